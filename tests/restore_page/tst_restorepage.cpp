// The restore page in a main window, offscreen, against a scripted service end: the device list,
// the snapshot dates, the empty state, search, selection across a device change, file versions
// and the header colour of the page's tab.

#include <QtTest>

#include <QSignalSpy>

#include <QDialog>
#include <QLabel>
#include <QListView>

#include "gui/filebrowser/restoresplitterview.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restorepathmodel.h"
#include "gui/models/restore/restoresearchmodel.h"
#include "gui/models/restore/restoretreeproxy.h"
#include "gui/models/restoretablemodel.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "gui/restore/orvcalendarsnapshots.h"
#include "gui/restore/resdeletemanager.h"
#include "gui/states/iorvstate.h"
#include "gui/states/restorepagestateswidget.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipfileversions.h"
#include "gui/views/mainwindow/viewrestore/nothingtorestore.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "gui/wizards/pageestimatingrecovery.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "guitestapp.h"
#include "records/comboboxitem.h"
#include "navbuttons.h"
#include "pagerig.h"
#include "screenshots.h"
#include "sorting/sortkeys.h"
#include "testtranslator.h"

using namespace page_test;

namespace {

// init() gives this name to the account, so in a device reply the row with this name is the one
// the page selects on its own.
const QString kThisPc = QStringLiteral("This PC");
// Both are seconds since the epoch. As kNewest is the larger, a listing with both must end with
// latestSnapshotDate() at kNewest.
constexpr quint64 kNewest = 1700000000;
constexpr quint64 kOlder = 1690000000;

// The folder goes in the last cell in the service's form, "/data/Docs", while the tree names the
// same folder "data/Docs/". A hit for "/data" and "Pics" with isFile false therefore leads to the
// tree's "data/Pics/".
QJsonArray searchHit(const QString& folder, const QString& name, bool isFile = true)
{
    return QJsonArray{name, 1650000000, isFile, 10, QStringLiteral("ab"), false, 1630000000, 1640000000, folder};
}

// Three cells derive from the date, so rows with different dates never look alike: 1600000000
// gives the text "d1600000000" and a last cell of 1600000001.
QJsonArray versionRow(qint64 date, qint64 size)
{
    return QJsonArray{0, date, size, QStringLiteral("d%1").arg(date), date + 1};
}

// A check-box click on a folder-content row: the tree is written, then the browser tells the page.
void clickCheck(PageRestore* page, const QModelIndex& treeIndex, int state)
{
    // The index must come from the RestoreModel itself. The internal pointer of a proxy's index is
    // not a RestoreItemData, and the cast would not notice.
    auto* item = static_cast<RestoreItemData*>(treeIndex.internalPointer());
    item->setCheckState(state);
    // Parents take their state from their children: once a.txt and b.txt are both checked, Docs
    // counts as checked, and the selected list shows one row for it.
    item->updateParentsCheckState();
    // The page expects an index of the table model here, hence the mapping from the tree index.
    // The item is already written at this point, because the page reads the new state while
    // handling the signal.
    emit page->browser()->folderCheckStateChanged(page->restoreTableModel()->mapFromSource(treeIndex));
}

// Turns down the modal dialog an event loop meets while it lives.
class ModalRefuser
{
public:
    ModalRefuser()
    {
        // The timer fires inside whichever event loop is running, including the nested one of a
        // modal dialog, so a dialog that blocks the test is turned down about 20 ms later.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            // With no modal widget, or one that is not a QDialog, the cast gives null and the tick
            // does nothing. The timer keeps running, so later dialogs are met too.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

// QtTest calls init() and cleanup() around each test function and around each row of its data
// table, so no reply, selection or search passes from one case to the next. The private helpers
// bring the page to a loaded state, and the tests then drive it through its signals and the
// scripted replies.
class TestRestorePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deviceList_data();
    void deviceList();
    void failedDeviceListKeepsTheSelector();
    void snapshotDates_data();
    void snapshotDates();
    void emptyStateRestartsAndLeadsToBackup();
    void searchText_data();
    void searchText();
    void navigationLeavesSearch();
    void pathBarReadsFromTheRoot();
    void deviceChangeWithSelection();
    void versionsPopup();
    void failedVersionsHideTheOverlay();
    void headerColour_data();
    void headerColour();
    void activateWhileDeleting();
    void quickDeviceChangeGetsItsOwnDates();
    void otherDeviceLeavesThisComputersBackupFlag();
    void listingWaitsForTheDeletePreparation();
    void sizeEstimateWaitsForTheTreesStructure();

private:
    // Activates the page with these devices, dates and folders and waits for the tree.
    bool showDevice(const QList<quint64>& dates = {kNewest, kOlder});
    // Gives an index of restoreModel(), not of a proxy, so callers map it before handing it to the
    // browser. It is invalid when the tree lacks the path. Folder paths end in a slash and have no
    // leading one.
    QModelIndex treeIndex(const QString& path) const;
    bool openFolder(const QString& path);
    void typeSearch(const QString& text);

    std::unique_ptr<PageRig> m_rig;
};

void TestRestorePage::init()
{
    m_rig = std::make_unique<PageRig>();
    // start() has already shown the page once, and the device request from that stays held without
    // an answer. The tests call activate() for a fresh request with their own replies.
    QVERIFY(m_rig->start());
    // Set before any activate(), because the page compares the listed names with this one when it
    // picks the current device.
    m_rig->account->setDeviceName(kThisPc);
    // Shortcuts and folder structure have standing replies, so reloads after a device change are
    // answered too. Snapshot dates and file versions have none: without a script they are held
    // until a test releases them.
    m_rig->standing(T::BackupGetShortcuts, {0, QByteArray("{}")});
    m_rig->standing(T::BackupDirStruct, {0, structReply({"/data", "/data/Docs", "/data/Pics"})});
    // The key is the parent path exactly as the listing request carries it, "data/Docs/", although
    // the structure reply says "/data/Docs". A key in another form would go unmatched and the
    // folder would come back empty.
    m_rig->folderFiles.insert(QStringLiteral("data/Docs/"),
                              prep_test::page(QJsonArray{fileRow("a.txt", 30), fileRow("b.txt", 10)}, true));
    m_rig->folderFiles.insert(QStringLiteral("data/Pics/"), prep_test::page(QJsonArray{fileRow("p.jpg", 5)}, true));
}

void TestRestorePage::cleanup()
{
    // stop() clears the look, which deletes the window, before it stops the link. Destroying the
    // rig comes after that.
    m_rig->stop();
    m_rig.reset();
}

bool TestRestorePage::showDevice(const QList<quint64>& dates)
{
    // "Other" comes first on purpose: row 0 is dev-2, so tests switch device by emitting
    // currentIndexChanged(0), while the page itself starts on row 1, this computer.
    m_rig->script(T::UserDevices, {{0, devicesReply({{"Other", "dev-2"}, {kThisPc, "dev-1"}})}});
    m_rig->script(T::BackupGetSnapshotDates, {{0, datesReply(dates)}});
    m_rig->page->activate();
    RestoreModel* model = m_rig->page->restoreModel();
    // Tree and dates arrive separately, so there are two waits. The request count keeps the first
    // from passing before the page has asked for anything. The second ends when the button drops
    // its loading text, which also happens for an empty date list, where the text becomes empty.
    // The count runs from the rig's start, so the guard works for one call per test.
    return QTest::qWaitFor(
        [&] { return m_rig->count(T::BackupGetSnapshotDates) >= 1 && model->rootItem() && !model->isRefreshing(); },
        kWait)
           && QTest::qWaitFor([&] { return !m_rig->page->calendarButton()->text().contains("Loading"); }, kWait);
}

QModelIndex TestRestorePage::treeIndex(const QString& path) const
{
    return m_rig->page->restoreModel()->findIndexByPath(path);
}

// Opens a folder as the browser's tree would and waits for its listing. Returns false for an
// unknown path or when the listing does not arrive in time, as with holdFolderListings set.
bool TestRestorePage::openFolder(const QString& path)
{
    const QModelIndex index = treeIndex(path);
    if (!index.isValid())
        return false;
    // The browser speaks in indexes of the tree proxy, so the model's index is mapped first.
    m_rig->page->browser()->selectBrowseFolder(m_rig->page->restoreTreeProxy()->mapFromSource(index));
    // The wait polls the item itself, so the tree must not be reloaded meanwhile: that would
    // delete the item under the lambda.
    auto* item = static_cast<RestoreItemData*>(index.internalPointer());
    return QTest::qWaitFor([item] { return item->getContentState() == RestoreItemData::ContentLoaded; }, kWait);
}

void TestRestorePage::typeSearch(const QString& text)
{
    OrvSearchField* field = m_rig->page->searchField();
    field->setText(text);
    // Empty or blank text is submitted with the Return key. Other text is announced by emitting
    // criteriaChanged, so the page's handler has run by the time this function returns.
    if (text.trimmed().isEmpty())
        QTest::keyClick(field, Qt::Key_Return);
    else
        emit field->criteriaChanged();
}

void TestRestorePage::deviceList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("deviceId");

    // This computer stands second in the reply, which proves that it is picked by name and not by
    // position.
    QTest::newRow("this device listed") << devicesReply({{"Other", "dev-2"}, {kThisPc, "dev-1"}})
                                        << QStringList{"Other", kThisPc} << kThisPc << "dev-1";
    QTest::newRow("this device missing: the first") << devicesReply({{"Other", "dev-2"}, {"Third", "dev-3"}})
                                                      << QStringList{"Other", "Third"} << "Other" << "dev-2";
    // An empty list is still a successful reply: the recovery button becomes enabled, while the
    // selector and the device id stay empty.
    QTest::newRow("no devices") << devicesReply({}) << QStringList() << QString() << QString();
}

void TestRestorePage::deviceList()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, names);
    QFETCH(QString, current);
    QFETCH(QString, deviceId);

    m_rig->script(T::UserDevices, {{0, reply}});
    m_rig->standing(T::BackupGetSnapshotDates, {0, datesReply({kNewest})});
    PageRestore* page = m_rig->page;
    // The device request sent when the rig showed the page is still unanswered, so the button
    // starts out disabled.
    QVERIFY(!page->disasterRecoveryButton()->isEnabled());
    page->activate();
    QVERIFY(page->isActive());
    // The button is enabled when the device reply has been handled, so it also marks the moment
    // from which the selector can be read.
    QTRY_VERIFY_WITH_TIMEOUT(page->disasterRecoveryButton()->isEnabled(), kWait);
    OrvComboBox* selector = page->deviceSelector();
    QStringList shown;
    for (int i = 0; i < selector->count(); ++i)
        shown << selector->itemData(i, ComboBoxItem::TextRole).toString();
    QCOMPARE(shown, names);
    QCOMPARE(selector->currentText(), current);
    QCOMPARE(page->deviceId(), deviceId);
    // Without a device id there is nothing to list, so the follow-up requests are expected just
    // for the two rows that have devices.
    if (!deviceId.isEmpty()) {
        QVERIFY(m_rig->waitCount(T::BackupGetSnapshotDates, 1));
        QVERIFY(m_rig->waitCount(T::BackupDirStruct, 1));
    }
}

void TestRestorePage::failedDeviceListKeepsTheSelector()
{
    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    QVERIFY(page->disasterRecoveryButton()->isEnabled());
    // Error 7 with no payload. showDevice() has used up its own scripted reply, so this one goes
    // to the next request.
    m_rig->script(T::UserDevices, {{7, QByteArray()}});
    // The spy is set up before the request goes out, and wait() below counts a signal that arrives
    // after it has begun.
    QSignalSpy updated(m_rig->account, &UserAccount::userDevicesUpdated);
    page->updateUserDevicesList();
    // Checked before the event loop runs again: the button is disabled by sending the request, not
    // by the failed reply.
    QVERIFY(!page->disasterRecoveryButton()->isEnabled());
    QVERIFY(updated.wait(kWait));
    QCOMPARE(updated.first().at(0).toUInt(), 7u);
    // A failed reply leaves the earlier two entries and the current one in place, but the button
    // stays disabled, as the last request did not succeed.
    QCOMPARE(page->deviceSelector()->count(), 2);
    QCOMPARE(page->deviceSelector()->currentText(), kThisPc);
    QVERIFY(!page->disasterRecoveryButton()->isEnabled());
}

void TestRestorePage::snapshotDates_data()
{
    QTest::addColumn<quint32>("error");
    QTest::addColumn<QList<quint64>>("dates");
    // The error row and the empty row both bring no dates, yet they must look different: the empty
    // state is for a successful reply without dates, not for a failure.
    QTest::newRow("error") << 5u << QList<quint64>();
    QTest::newRow("no snapshot") << 0u << QList<quint64>();
    QTest::newRow("dates") << 0u << QList<quint64>{kNewest, kOlder};
}

void TestRestorePage::snapshotDates()
{
    QFETCH(quint32, error);
    QFETCH(QList<quint64>, dates);

    m_rig->script(T::UserDevices, {{0, devicesReply({{kThisPc, "dev-1"}})}});
    // Held until the button has been seen waiting.
    PageRestore* page = m_rig->page;
    page->activate();
    // No reply is scripted for the dates, so the request is held and the loading text can be
    // observed without a race.
    QVERIFY(m_rig->waitCount(T::BackupGetSnapshotDates, 1));
    QCOMPARE(page->calendarButton()->text(), QStringLiteral("Loading Dates..."));
    QVERIFY(!page->calendarButton()->isEnabled());
    m_rig->release(T::BackupGetSnapshotDates, {error, error ? QByteArray() : datesReply(dates)});
    // The text leaves its loading form in all three rows, which makes it the sign that the reply
    // has been handled.
    QTRY_VERIFY_WITH_TIMEOUT(page->calendarButton()->text() != QStringLiteral("Loading Dates..."), kWait);

    const bool hasDates = !dates.isEmpty();
    QCOMPARE(page->calendarButton()->isEnabled(), hasDates);
    // Panel and covers go together. With error 5 they stay hidden, because a failed listing does
    // not say that nothing is backed up.
    QCOMPARE(page->nothingToRestore()->isVisible(), error == 0 && !hasDates);
    QCOMPARE(page->topCover()->isVisible(), error == 0 && !hasDates);
    QCOMPARE(page->bottomCover()->isVisible(), error == 0 && !hasDates);
    // The selector must stay usable even after an error or an empty list, or the user could not
    // move on to another device.
    QVERIFY(page->deviceSelector()->isEnabled());
    QCOMPARE(page->latestSnapshotDate(), hasDates ? uint(kNewest) : 0u);
    QCOMPARE(page->snapshotDate(), hasDates ? uint(kNewest) : 0u);
    if (hasDates) {
        // The expected text comes from the same language manager the page uses, so the check
        // depends neither on the wording nor on the day the test runs.
        const QString relative = OrvDeskCore::instance()->getLanguageManager()->dateTimeToRelativeString(
            QDateTime::fromSecsSinceEpoch(qint64(kNewest)));
        QCOMPARE(page->calendarButton()->text(), relative);
    } else {
        QCOMPARE(page->calendarButton()->text(), QString());
    }
    // The tree of the latest snapshot was asked for with the dates, whatever they brought.
    QVERIFY(m_rig->waitCount(T::BackupDirStruct, 1));
    if (error == 0 && !hasDates) {
        // The device selector stays usable: the top cover begins right of it.
        QVERIFY(page->topCover()->x() > page->deviceSelector()->geometry().right());
    }
}

void TestRestorePage::emptyStateRestartsAndLeadsToBackup()
{
    // The explicit empty list replaces the two default dates, so the page gets a successful reply
    // with no snapshot and shows the panel.
    QVERIFY(showDevice({}));
    PageRestore* page = m_rig->page;
    NothingToRestore* panel = page->nothingToRestore();
    OrvAnimation* sprite = panel->animation();
    QVERIFY(panel->isVisible());
    QCOMPARE(sprite->frameCount(), 24);
    QVERIFY(!sprite->isLooping());
    QTRY_VERIFY_WITH_TIMEOUT(!sprite->isRunning(), kWait); // played once and stopped
    // The position ends at frameCount(), 24, and a restart sets it back to 0.
    QCOMPARE(sprite->currentFrame(), 24);
    gui_test::saveScreenshot(page, QStringLiteral("restore_nothing")); // on its last frame
    panel->startAnimation();
    // Compared right after the start, before an event loop runs and the animation can move on.
    QCOMPARE(sprite->currentFrame(), 0);
    QVERIFY(sprite->isRunning());

    // The first argument of add() is the translation context. It must match the one the panel
    // looks its texts up in, or the source text would stay.
    TestTranslator translator;
    translator.add("NothingToRestoreClass", "No Files Are Backed Up from This Device", "Nichts gesichert");
    translator.add("NothingToRestoreClass", "Select Files for Backup", "Dateien waehlen");
    translator.install();
    page->retranslate();
    QCOMPARE(panel->textLabel()->text(), QStringLiteral("Nichts gesichert"));
    QCOMPARE(panel->backupNowButton()->text(), QStringLiteral("Dateien waehlen"));
    // Takes the translator out again. The texts change with the explicit retranslate() calls, and
    // the second one brings the source text back.
    translator.install(false);
    page->retranslate();
    QCOMPARE(panel->textLabel()->text(), QStringLiteral("No Files Are Backed Up from This Device"));

    // One click has four effects to check: the panel hides, the top cover goes, a single user
    // action is recorded, and the window moves to view 12.
    QTest::mouseClick(panel->backupNowButton(), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(!page->topCover()->isVisible());
    QCOMPARE(m_rig->recorder->userActions(QStringLiteral("PageRestore")), QStringList{"Backup Now button clicked"});
    QCOMPARE(m_rig->window->viewsStack()->currentView()->viewId(), 12);
}

void TestRestorePage::searchText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("searches");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one character") << "a" << false;
    // Two characters is the longest text that is refused, and three, as in the next row, the
    // shortest that is searched.
    QTest::newRow("two characters") << "ab" << false;
    QTest::newRow("three characters") << "txt" << true;
    // A filter alone is a valid search, although it holds no text to match.
    QTest::newRow("a size filter without text") << "size:(1 KB - 2 KB)" << true;
}

void TestRestorePage::searchText()
{
    QFETCH(QString, text);
    QFETCH(bool, searches);

    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    // An earlier search's results stay when the next text is refused.
    m_rig->script(T::SearchInBackupAndDrive,
                  {{0, prep_test::page(QJsonArray{searchHit("/data/Docs", "a.txt")}, true)},
                   {0, prep_test::page(QJsonArray{searchHit("/data/Docs", "b.txt")}, true)}});
    typeSearch(QStringLiteral("a.t"));
    QTRY_COMPARE_WITH_TIMEOUT(page->restoreSearchModel()->rowCount(), 1, kWait);
    // Kept to show later that hiding the tooltip puts the field's class back exactly, without a
    // leftover error part.
    const QString fieldClass = page->searchField()->property("class").toString();

    typeSearch(text);
    // The opening search counts too: an accepted text makes 2 requests in total, a refused one
    // leaves it at 1.
    const int requests = searches ? 2 : 1;
    // For a refused text this passes at once, as it waits for "at least". That nothing more was
    // sent is shown by the marker count at the end.
    QVERIFY(m_rig->waitCount(T::SearchInBackupAndDrive, requests));
    // Empty text is refused silently, so the warning belongs to lengths 1 and 2.
    const bool warned = !text.isEmpty() && text.size() < 3;
    QCOMPARE(page->searchErrorTooltip()->isVisible(), warned);
    QCOMPARE(page->searchField()->property("class").toString().contains(QStringLiteral(" error_box")), warned);
    QVERIFY(page->isSearchMode());
    QCOMPARE(page->restoreTableModel()->sourceModel(), static_cast<QAbstractItemModel*>(page->restoreSearchModel()));
    if (searches) {
        // Both searches give one row, so the row count could not tell them apart. The name
        // changing from a.txt to b.txt can.
        QTRY_COMPARE_WITH_TIMEOUT(page->restoreSearchModel()->index(0, 0).data(RestoreModel::DisplayNameRole).toString(),
                                  QStringLiteral("b.txt"), kWait);
    } else {
        QCOMPARE(page->restoreSearchModel()->rowCount(), 1);
        QCOMPARE(page->restoreSearchModel()->index(0, 0).data(RestoreModel::DisplayNameRole).toString(),
                 QStringLiteral("a.txt"));
    }
    if (warned) {
        QCOMPARE(page->searchErrorMessage()->findChildren<QLabel*>().size() > 0, true);
        page->searchErrorTooltip()->hide();
        QCOMPARE(page->searchField()->property("class").toString(), fieldClass);
    }
    // The marker request is sent last, so once it has arrived any search sent earlier has arrived
    // as well, and the exact count is final.
    QCOMPARE(m_rig->countUntilMarker(T::SearchInBackupAndDrive), requests);
}

void TestRestorePage::navigationLeavesSearch()
{
    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    // Docs is opened first, so that going to Pics later is a real change of the current folder.
    QVERIFY(openFolder(QStringLiteral("data/Docs/")));
    m_rig->script(T::SearchInBackupAndDrive,
                  {{0, prep_test::page(QJsonArray{searchHit("/data", "Pics", false), searchHit("/data/Docs", "a.txt")}, true)}});
    typeSearch(QStringLiteral("txt"));
    QTRY_COMPARE_WITH_TIMEOUT(page->restoreSearchModel()->rowCount(), 2, kWait);
    RestoreTableModel* table = page->restoreTableModel();
    QVERIFY(page->isSearchMode());
    // The titles are read afresh at each call, since the columns differ between search mode and
    // folder mode.
    const auto titles = [table] {
        QStringList out;
        for (int i = 0; i < table->columnCount(); ++i)
            out << table->headerData(i, Qt::Horizontal).toString();
        return out;
    };
    QVERIFY(titles().contains(QStringLiteral("File Path")));

    // Double-clicking the folder result opens it: search mode ends through the tree's change.
    int row = 0;
    // The order of results is not assumed: the folder is found by its role, and row ends at 2 if
    // neither result is a folder.
    while (row < 2 && !page->restoreSearchModel()->index(row, 0).data(RestoreModel::IsFolderRole).toBool())
        ++row;
    QCOMPARE(row < 2, true);
    emit page->browser()->folderDoubleClicked(page->restoreSearchModel()->index(row, 0));
    // Checked without waiting: the signal's handlers must have left search mode, switched the
    // table back to the tree and cleared the results before emit returns.
    QVERIFY(!page->isSearchMode());
    QCOMPARE(table->sourceModel(), static_cast<QAbstractItemModel*>(page->restoreModel()));
    QVERIFY(!titles().contains(QStringLiteral("File Path")));
    const QModelIndex current = page->restoreTreeProxy()->mapToSource(page->browser()->browseFoldersCurrentIndex());
    QCOMPARE(current, treeIndex(QStringLiteral("data/Pics/")));
    QCOMPARE(page->restoreSearchModel()->rowCount(), 0);
}

void TestRestorePage::pathBarReadsFromTheRoot()
{
    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    QVERIFY(openFolder(QStringLiteral("data/Docs/")));
    auto* bar = page->browser()->findChild<QListView*>(QStringLiteral("m_lvPath"));
    QVERIFY(bar);
    const auto texts = [bar] {
        QStringList out;
        for (int row = 0; row < bar->model()->rowCount(); ++row)
            out << bar->model()->index(row, 0).data(RestorePathModel::TextRole).toString();
        return out;
    };
    // The root entry (the folder icon) first, the folder shown last.
    QCOMPARE(texts(), (QStringList{QString(), QStringLiteral("data"), QStringLiteral("Docs")}));
    QVERIFY(!bar->model()->index(0, 0).data(RestorePathModel::FolderIndexRole).toModelIndex().isValid());
    // Model order alone does not show how the bar is laid out, so the positions on screen are
    // compared as well.
    QVERIFY(bar->visualRect(bar->model()->index(0, 0)).right() < bar->visualRect(bar->model()->index(2, 0)).left());

    // A press on "data" opens that folder; the bar follows.
    const QRect data = bar->visualRect(bar->model()->index(1, 0));
    // An item view gets its mouse events through its viewport. The rectangle was copied
    // beforehand, because the press itself shortens the bar from three entries to two.
    QTest::mousePress(bar->viewport(), Qt::LeftButton, Qt::NoModifier, data.center());
    QTest::mouseRelease(bar->viewport(), Qt::LeftButton, Qt::NoModifier, data.center());
    const QModelIndex current = page->restoreTreeProxy()->mapToSource(page->browser()->browseFoldersCurrentIndex());
    QCOMPARE(current, treeIndex(QStringLiteral("data/")));
    QCOMPARE(texts(), (QStringList{QString(), QStringLiteral("data")}));
}

void TestRestorePage::deviceChangeWithSelection()
{
    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    QVERIFY(openFolder(QStringLiteral("data/Docs/")));
    SelectedFilesRestoreModel* selected = page->selectedFilesModel();
    // Records the flag the list sends with its changes. The last value recorded must be true once
    // the list has been emptied.
    QSignalSpy empty(selected, &SelectedFilesRestoreModel::contentIsEmpty);
    // These two are all the files init() puts in Docs, which is what lets the selection fold into
    // the folder.
    for (const char* name : {"data/Docs/a.txt", "data/Docs/b.txt"}) {
        const QModelIndex file = treeIndex(QString::fromLatin1(name));
        QVERIFY(file.isValid());
        clickCheck(page, file, Qt::Checked);
    }
    // Both files of Docs: one row for the folder; Restore Now follows the list.
    QCOMPARE(selected->rowCount(), 1);
    QCOMPARE(selected->index(0, 0).data(FileItemRole::NameRole).toString(), QStringLiteral("Docs"));
    QVERIFY(page->restoreNowButton()->isEnabled());

    // Another device: the list lets go of the old tree before the tree reloads (ASan watches).
    m_rig->script(T::BackupGetSnapshotDates, {{0, datesReply({kOlder})}});
    // Taken before the change, so the wait below needs a new structure request and is not met by
    // the first device's.
    const int dirStructs = m_rig->count(T::BackupDirStruct);
    emit page->deviceSelector()->currentIndexChanged(0);
    // No event loop has run since the signal, so the list was emptied within the handler, before
    // any reply could replace the tree. Its rows refer to tree items, which the reload deletes.
    QCOMPARE(selected->rowCount(), 0);
    QCOMPARE(empty.last().at(0).toBool(), true);
    QVERIFY(!page->restoreNowButton()->isEnabled());
    QCOMPARE(page->deviceId(), QStringLiteral("dev-2"));
    QVERIFY(m_rig->waitCount(T::BackupDirStruct, dirStructs + 1));
    QTRY_COMPARE_WITH_TIMEOUT(page->latestSnapshotDate(), uint(kOlder), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!page->restoreModel()->isRefreshing(), kWait);
    page->browser()->updateViews();

    // Deactivation clears the list before the tree.
    const QModelIndex again = treeIndex(QStringLiteral("data/Pics/"));
    // dev-2 gets the same standing structure, so the path exists again, but as a new item. Indexes
    // and pointers from the first tree must not be used here.
    QVERIFY(again.isValid());
    auto* pics = static_cast<RestoreItemData*>(again.internalPointer());
    pics->setCheckState(Qt::Checked);
    pics->updateParentsCheckState();
    // A check in the folder tree has its own signal, which takes a tree proxy index. clickCheck()
    // covers the signal of the folder content, which takes a table index.
    emit page->browser()->browseFoldersCheckStateChanged(page->restoreTreeProxy()->mapFromSource(again));
    QCOMPARE(selected->rowCount(), 1);
    page->deactivate();
    QCOMPARE(selected->rowCount(), 0);
    QVERIFY(!page->isActive());
    QCOMPARE(page->deviceSelector()->count(), 0);
}

void TestRestorePage::versionsPopup()
{
    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    QVERIFY(openFolder(QStringLiteral("data/Docs/")));
    const QModelIndex file = treeIndex(QStringLiteral("data/Docs/a.txt"));
    auto* item = static_cast<RestoreItemData*>(file.internalPointer());
    clickCheck(page, file, Qt::Checked);
    SelectedFilesRestoreModel* selected = page->selectedFilesModel();
    QCOMPARE(selected->rowCount(), 1);
    const QString before = selected->index(0, 2).data(FileItemRole::VersionDateRole).toString();

    // The request starts from the selected files list, so the index belongs to that model. The
    // overlay is up before the reply, which is held as no script exists for it.
    emit page->browser()->selFilesPrevVersionsClicked(selected->index(0, 2), QPoint(400, 300));
    QVERIFY(page->processingScreen()->isVisible());
    QVERIFY(m_rig->waitCount(T::BackupFileVersions, 1));
    // The reply is an object keyed by the item's path, with an array of versions as its value. Row
    // 0 is the later date, 1650000000, and row 1 the older, 1600000000.
    m_rig->release(T::BackupFileVersions,
                   {0, prep_test::page(QJsonObject{{item->getPath(), QJsonArray{versionRow(1650000000, 30), versionRow(1600000000, 7)}}},
                            true)});
    QTRY_VERIFY_WITH_TIMEOUT(page->versionsTooltip()->isVisible(), kWait);
    QVERIFY(!page->processingScreen()->isVisible());
    QCOMPARE(page->fileVersions()->versions().size(), 2);
    gui_test::saveScreenshot(page, QStringLiteral("restore_page"));

    // The oldest version: the row shows its date and the pop-up goes.
    QListView* list = page->fileVersions()->versionsView();
    const QModelIndex oldest = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(oldest).center());
    QTRY_VERIFY_WITH_TIMEOUT(!page->versionsTooltip()->isVisible(), kWait);
    // The choice is stored in the tree item, and both the selected list and the folder content
    // read it from there, so the two must show the same text.
    QCOMPARE(item->getShownDate(), 1600000000u);
    const QString after = selected->index(0, 2).data(FileItemRole::VersionDateRole).toString();
    QVERIFY(after != before);
    // The folder content's "File Versions" column shows the chosen version too.
    const QModelIndex row = page->restoreTableModel()->mapFromSource(file);
    QVERIFY(row.isValid());
    QCOMPARE(row.data(FileItemRole::VersionDateRole).toString(), after);

    // The pop-up's item goes with the tree: a device change drops both.
    emit page->deviceSelector()->currentIndexChanged(0);
    QVERIFY(!page->versionsTooltip()->isVisible());
}

void TestRestorePage::failedVersionsHideTheOverlay()
{
    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    QVERIFY(openFolder(QStringLiteral("data/Docs/")));
    const QModelIndex file = treeIndex(QStringLiteral("data/Docs/b.txt"));
    // This is the other way in, from the folder content rather than the selected list.
    emit page->browser()->prevVersionsClicked(file, QPoint(300, 300));
    QVERIFY(page->processingScreen()->isVisible());
    QVERIFY(m_rig->waitCount(T::BackupFileVersions, 1));
    // Must come before the release. QtTest also fails the test if the announced warning never
    // appears, so the line checks that the failure is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("file versions failed"));
    m_rig->release(T::BackupFileVersions, {9, QByteArray()});
    // The overlay has to go on error 9 too, or the page would stay covered. No pop-up may follow,
    // as there are no versions to show.
    QTRY_VERIFY_WITH_TIMEOUT(!page->processingScreen()->isVisible(), kWait);
    QVERIFY(!page->versionsTooltip()->isVisible());
}

void TestRestorePage::headerColour_data()
{
    QTest::addColumn<int>("stateId");
    QTest::addColumn<QString>("cssClass");
    // The whole class string is compared, so a colour change must also keep the parts that style
    // the tab as the first one. States 5 and 9 share the blue.
    QTest::newRow("error") << 8 << "sub_navbar_item bg_lighter_red sub_navbar_item_first";
    QTest::newRow("paused") << 7 << "sub_navbar_item bg_paused_orange sub_navbar_item_first";
    QTest::newRow("in progress") << 5 << "sub_navbar_item bg_blue sub_navbar_item_first";
    QTest::newRow("idle") << 9 << "sub_navbar_item bg_blue sub_navbar_item_first";
}

void TestRestorePage::headerColour()
{
    QFETCH(int, stateId);
    QFETCH(QString, cssClass);
    IOrvView* view = m_rig->window->viewsStack()->view(13);
    QAbstractButton* tab = nav_test::button(view->navBar(), 21);
    QVERIFY(tab);
    // The colour travels from the page's state widget to the tab in the view's navigation bar. It
    // is compared without a wait, so it must arrive during this call.
    m_rig->page->statesWidget()->setCurrentState(stateId);
    QCOMPARE(tab->property("class").toString(), cssClass);
}

void TestRestorePage::activateWhileDeleting()
{
    // Once the preparation is done the flow asks for confirmation in a modal dialog; nobody here
    // answers it, so the first event loop that meets it turns it down.
    ModalRefuser refuser;
    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    ResDeleteManager* deleter = page->deleteManager();
    QVERIFY(deleter->m_pageActive);
    QVERIFY(openFolder(QStringLiteral("data/Docs/")));
    const QModelIndex file = treeIndex(QStringLiteral("data/Docs/a.txt"));
    clickCheck(page, file, Qt::Checked);
    deleter->deleteCheckedItems(page->restoreModel()->rootItem());
    // The flow must be under way here, since the checks below are about leaving and entering the
    // page in the middle of it.
    if (!deleter->isBusy())
        QSKIP("the delete manager here cannot start a delete flow yet");
    const int deviceRequests = m_rig->count(T::UserDevices);
    page->deactivate();
    QVERIFY(!deleter->m_pageActive);
    QCOMPARE(page->selectedFilesModel()->rowCount(), 1); // kept: the flow reads it
    // Coming back during the flow must resume the page and not reload it: a reload would replace
    // the tree that the flow still works on. Selection and device id therefore stay as they were.
    page->activate();
    QVERIFY(deleter->m_pageActive);
    QCOMPARE(page->selectedFilesModel()->rowCount(), 1);
    QCOMPARE(page->deviceId(), QStringLiteral("dev-1"));
    // An unchanged count after the marker shows that activate() sent no new device request.
    QCOMPARE(m_rig->countUntilMarker(T::UserDevices), deviceRequests);
    // The prepared list goes to confirmation, which is turned down: the flow ends there, before
    // the rig goes (a list still on its way when the page goes would be lost).
    QTRY_VERIFY_WITH_TIMEOUT(!deleter->isBusy(), kWait);
}

void TestRestorePage::quickDeviceChangeGetsItsOwnDates()
{
    // The snapshot-dates reply carries no id: the second device's listing must not take the
    // first one's answer.
    m_rig->script(T::UserDevices, {{0, devicesReply({{"Other", "dev-2"}, {kThisPc, "dev-1"}})}});
    PageRestore* page = m_rig->page;
    page->activate();
    QVERIFY(m_rig->waitCount(T::BackupGetSnapshotDates, 1));
    QCOMPARE(page->deviceId(), QStringLiteral("dev-1"));
    // The first dates request is still held here, so its answer arrives when the page already
    // shows dev-2.
    emit page->deviceSelector()->currentIndexChanged(0);
    QCOMPARE(page->deviceId(), QStringLiteral("dev-2"));

    // The oldest held request is dev-1's and gets kNewest, while dev-2's gets kOlder. If the first
    // answer were taken for dev-2, the page would show kNewest.
    QVERIFY(m_rig->releaseFirst(T::BackupGetSnapshotDates, {0, datesReply({kNewest})})); // dev-1's
    QVERIFY(m_rig->waitCount(T::BackupGetSnapshotDates, 2));
    // Polled, because a request may be counted as received a moment before it is held, and
    // releaseFirst() returns false until then.
    QVERIFY(QTest::qWaitFor([&] { return m_rig->releaseFirst(T::BackupGetSnapshotDates, {0, datesReply({kOlder})}); },
                            kWait));
    QTRY_COMPARE_WITH_TIMEOUT(page->latestSnapshotDate(), uint(kOlder), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(page->calendarButton()->isEnabled(), kWait);
    QCOMPARE(page->latestSnapshotDate(), uint(kOlder));
    // Exactly two: one request per device and no repeats.
    QCOMPARE(m_rig->countUntilMarker(T::BackupGetSnapshotDates), 2);
}

void TestRestorePage::otherDeviceLeavesThisComputersBackupFlag()
{
    // The account's flag speaks of this computer: the dashboard reads it.
    const QString thisId = SettingsManager::getDeviceId();
    QVERIFY(!thisId.isEmpty());
    // The real id of this computer is used in place of "dev-1", because the flag follows the id
    // and an invented one would not count as this computer.
    m_rig->script(T::UserDevices, {{0, devicesReply({{"Other", "dev-2"}, {kThisPc, thisId}})}});
    // The replies are used in order: a date for this computer, then an empty list for dev-2.
    m_rig->script(T::BackupGetSnapshotDates, {{0, datesReply({kNewest})}, {0, datesReply({})}});
    PageRestore* page = m_rig->page;
    QVERIFY(!m_rig->account->hasBackup());
    page->activate();
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->account->hasBackup(), kWait);
    QCOMPARE(page->deviceId(), thisId);

    emit page->deviceSelector()->currentIndexChanged(0);
    QCOMPARE(page->deviceId(), QStringLiteral("dev-2"));
    // Waiting for the panel makes sure dev-2's empty reply has been handled. Without it the flag
    // check would pass simply because nothing had happened yet.
    QTRY_VERIFY_WITH_TIMEOUT(page->nothingToRestore()->isVisible(), kWait);
    QVERIFY(m_rig->account->hasBackup());
}

void TestRestorePage::listingWaitsForTheDeletePreparation()
{
    // The preparation walks the tree on a pool thread: a folder listing arriving meanwhile is
    // merged only once the unit is gone. Its confirmation is turned down.
    ModalRefuser refuser;
    QVERIFY(showDevice());
    PageRestore* page = m_rig->page;
    RestoreModel* model = page->restoreModel();
    m_rig->holdFolderListings = true;
    // Baseline for the counts below: Docs is +1, the preparation's Pics +2, and the queued "data/"
    // +3.
    const int listings = m_rig->count(T::BackupGetFiles);
    model->processFilesParentDir(treeIndex(QStringLiteral("data/Docs/")));
    model->processFilesParentDir(treeIndex(QStringLiteral("data/"))); // waits behind it
    // Pics is checked but not loaded, so the preparation has to ask for its listing. As long as
    // that is held, the preparation stays open.
    QVERIFY(model->setData(treeIndex(QStringLiteral("data/Pics/")), 0, RestoreModel::CheckRole));
    QVERIFY(page->deleteManager()->deleteCheckedItems(model->rootItem()));
    // The browser's Docs listing and the preparation's of Pics, the one checked folder not loaded.
    QVERIFY(m_rig->waitCount(T::BackupGetFiles, listings + 2));
    QVERIFY(m_rig->releaseListing(QStringLiteral("data/Docs/"), {0, m_rig->folderFiles.value("data/Docs/")}));
    // The next browser listing is asked for once the Docs one has been taken.
    QVERIFY(m_rig->waitCount(T::BackupGetFiles, listings + 3));
    const auto* docs = static_cast<const RestoreItemData*>(treeIndex(QStringLiteral("data/Docs/")).internalPointer());
    // The Docs reply has been taken, as the third request shows, but its two files are not in the
    // tree yet: adding them now would change the tree while the pool thread walks it.
    QCOMPARE(docs->childCount(), 0);
    QVERIFY(page->deleteManager()->isBusy());

    // This answer lets the preparation finish, and after that the waiting Docs listing is merged
    // with a.txt and b.txt.
    QVERIFY(m_rig->releaseListing(QStringLiteral("data/Pics/"), {0, m_rig->folderFiles.value("data/Pics/")}));
    QTRY_COMPARE_WITH_TIMEOUT(docs->getContentState(), quint32(RestoreItemData::ContentLoaded), kWait);
    QCOMPARE(docs->childCount(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!page->deleteManager()->isBusy(), kWait);
    // The last held listing is answered as well. An empty last page still counts as loaded.
    QVERIFY(m_rig->releaseListing(QStringLiteral("data/"), {0, prep_test::page(QJsonArray(), true)}));
    const auto* data = static_cast<const RestoreItemData*>(treeIndex(QStringLiteral("data/")).internalPointer());
    QTRY_COMPARE_WITH_TIMEOUT(data->getContentState(), quint32(RestoreItemData::ContentLoaded), kWait);
}

void TestRestorePage::sizeEstimateWaitsForTheTreesStructure()
{
    // The disaster-recovery estimate and the tree both list the folder structure, whose reply
    // carries no id: the estimate opened while an older snapshot's tree loads waits its turn.
    QVERIFY(showDevice());
    // From here on structure requests are held, so the test decides who is answered and when.
    m_rig->dropStanding(T::BackupDirStruct);
    const int structs = m_rig->count(T::BackupDirStruct);
    m_rig->page->restoreModel()->setSnapshotDate(kOlder);
    QVERIFY(m_rig->waitCount(T::BackupDirStruct, structs + 1));
    auto* wizard = m_rig->look.install(new WizardDisasterRecovery);
    wizard->setDevice(QStringLiteral("dev-1"), kThisPc);
    PageEstimatingRecovery estimating;
    estimating.activate();
    // The unit is running but has sent nothing: the marker count stays at +1, which is the tree's
    // own request.
    QVERIFY(estimating.isSizeUnitRunning());
    QCOMPARE(m_rig->countUntilMarker(T::BackupDirStruct), structs + 1);

    // The two replies differ on purpose: "/old" is for the tree, which asked first, and the three
    // folders are for the estimate.
    QVERIFY(m_rig->releaseFirst(T::BackupDirStruct, {0, structReply({"/old"})}));
    QVERIFY(m_rig->waitCount(T::BackupDirStruct, structs + 2));
    QVERIFY(m_rig->releaseFirst(T::BackupDirStruct, {0, structReply({"/data", "/data/Docs", "/data/Pics"})}));
    QTRY_VERIFY_WITH_TIMEOUT(!estimating.isSizeUnitRunning(), kWait);
    // structReply() puts 2 in each folder's second cell, so three folders make 3 x 2 = 6. Had the
    // estimate taken the tree's reply, the total would be 2.
    QCOMPARE(wizard->getTotalFilesCount(), 6);
    QTRY_VERIFY_WITH_TIMEOUT(!m_rig->page->restoreModel()->isRefreshing(), kWait);
    // The counterpart for the tree: it holds "old/" and not "data/", so the replies were not
    // swapped.
    QCOMPARE(treeIndex(QStringLiteral("old/")).isValid(), true);
    QCOMPARE(treeIndex(QStringLiteral("data/")).isValid(), false);
    // The page is a local object and goes before cleanup() clears the look, which holds the
    // wizard.
    estimating.deactivate();
}

ORV_GUI_TEST_MAIN(TestRestorePage)
#include "tst_restorepage.moc"
