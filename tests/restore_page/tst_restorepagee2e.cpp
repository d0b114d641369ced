// The restore page of the signed-in desktop core against the real orvservice and the back-end
// double: a fixture folder backed up three times with one file changed in between, a second
// device of the account without any backup; devices, snapshot dates, the tree, search and the
// versions of the changed file come from the double.

#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

#include "account/useraccount.h"
#include "coreservicefixture.h"
#include "gui/filebrowser/restoresplitterview.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcrecordkeys.h"
#include "gui/language/languagemanager.h"
#include "gui/mainwindow.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restoresearchmodel.h"
#include "gui/models/restore/restoretreeproxy.h"
#include "gui/models/restoretablemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "gui/restore/orvcalendarsnapshots.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipfileversions.h"
#include "gui/views/iorvview.h"
#include "gui/views/mainwindow/viewrestore/nothingtorestore.h"
#include "gui/views/mainwindow/viewrestore/pagerestore.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "gui/views/orvviewsstack.h"
#include "guitestapp.h"
#include "records/comboboxitem.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resgetsnapshotdatesunit.h"
#include "startup/startupmanager.h"

namespace {

const QString kEmail = QStringLiteral("restorepage@example.org");
const QString kPassword = QStringLiteral("restore-pass");
const QString kThisPc = QStringLiteral("Restore PC");
const QString kOtherPc = QStringLiteral("Empty PC");
// Milliseconds. This limit covers start-up, single network answers and shutdown; backUp doubles it
// to four minutes for the completion signal.
constexpr int kWait = 120000;
// A step of the page once the service has what it needs: a listing or two from the double.
constexpr int kStep = 30000;

// A call as another computer of the account makes it; the status, or 0 without an answer.
int postAsOtherComputer(const QString& url, const QList<QPair<QString, QString>>& fields, QByteArray* token)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accessid", "restore-page-other");
    request.setRawHeader("User-Agent", "Orvane Backup test");
    // An empty token marks the first call, the login, which goes out without this header. The
    // token from its answer is stored through the pointer further down, so the caller passes the
    // same variable again for the next call.
    if (!token->isEmpty())
        request.setRawHeader("Accesstoken", *token);
    QUrlQuery form;
    for (const auto& field : fields)
        form.addQueryItem(field.first, QString::fromUtf8(QUrl::toPercentEncoding(field.second)));
    QNetworkReply* reply = network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    QSignalSpy done(reply, &QNetworkReply::finished);
    // A reply that has already finished would not emit the signal again, and the wait would then
    // run to its full timeout, so isFinished is asked first.
    if (!reply->isFinished() && !done.wait(kWait))
        return 0;
    if (token->isEmpty())
        *token = reply->rawHeader("Accesstoken");
    // When the request ended without an HTTP answer the attribute is an invalid variant and toInt
    // gives 0, the same value as after a timeout. Callers compare with 200 and so treat both as
    // failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

// Replaces the whole content and creates missing parent folders. A short write counts as failure.
// The file is closed when the local object goes out of scope, so a following backup reads a closed
// file.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

// One long scenario in a single slot. Core, login and snapshots are set up once and shared, and
// the steps build on each other, so a failed check ends the scenario at that point.
class TestRestorePageE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void devicesDatesTreeSearchVersions();

private:
    bool backUp(const QStringList& files);

    // Owns the service and back-end for the whole run. It has to outlive the core that talks to
    // them, which is why cleanupTestCase closes the core before the reset.
    std::unique_ptr<ServiceFixture> m_fixture;
};

void TestRestorePageE2e::initTestCase()
{
    m_fixture = gui_test::makeCoreServiceFixture();
    // The service must be up and the account known before the core is initialized, because
    // start-up below is expected to end signed in without any input from the test.
    QVERIFY2(m_fixture->start(kEmail, kPassword, kThisPc), qPrintable(m_fixture->error()));
    // A second computer of the account that never backed up.
    const QString url = m_fixture->backendUrl();
    // Filled by the login call and sent with add_device, which puts the second device into the
    // same account.
    QByteArray token;
    QCOMPARE(postAsOtherComputer(url + QStringLiteral("/v1/user/login"),
                                 {{QStringLiteral("email"), kEmail}, {QStringLiteral("password"), kPassword}}, &token),
             200);
    QVERIFY(!token.isEmpty());
    QCOMPARE(postAsOtherComputer(url + QStringLiteral("/v1/user/add_device"), {{QStringLiteral("device"), kOtherPc}},
                                 &token),
             200);

    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    // The wait counts only emissions that arrive while it runs, so finished has to come from the
    // event loop after initialize has returned. Its first argument is expected to be 0.
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(core->getMainWindow()->isVisible(), kWait);
}

void TestRestorePageE2e::cleanupTestCase()
{
    QVERIFY(gui_test::closeStartedCore(kWait));
    m_fixture.reset();
}

// Runs one backup in the service and blocks until its result is there. It returns false on a
// timeout, on a file count other than the one asked for, or when the third value of the signal is
// not 0.
bool TestRestorePageE2e::backUp(const QStringList& files)
{
    // Each backup its own snapshot second.
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    // If start is 1700000000, the backup begins at 1700000001 or later. The next call then reads a
    // start of at least 1700000001 and waits beyond that, so two backups cannot begin in the same
    // second.
    if (!QTest::qWaitFor([start] { return QDateTime::currentSecsSinceEpoch() > start; }, kWait))
        return false;
    // Straight to the service: the snapshots are what this test is about, not the jobs list.
    IpcCommunicator* ipc = OrvDeskCore::instance()->getIpcCommunicator();
    BackupFileDataList records;
    // Sizes are read from disk here, at each call, so a file rewritten between two backups goes in
    // with its new size.
    for (const QString& path : files)
        records.append(BackupFileData{{BackupFileDataField::AbsFileName, path},
                                      {BackupFileDataField::Size, qulonglong(QFileInfo(path).size())}});
    // The spy is attached before the request is sent, so it sees a completion however early it
    // comes.
    QSignalSpy completed(ipc, &IpcCommunicator::backupCompleted);
    // The second argument grows with every call because start does: 1700000000 gives
    // 1700000000001, and the next call gives at least 1700000001001.
    ipc->backupStartSnapshot(records, start * 1000 + 1);
    if (!completed.wait(kWait * 2))
        return false;
    // The first value must equal the number of files passed, which is 3 in this test even for the
    // runs where only one of them changed.
    if (completed.first().at(0).toUInt() != uint(files.size()) || completed.first().at(2).toUInt() != 0) {
        qWarning() << "backup ended with" << completed.first();
        return false;
    }
    return true;
}

void TestRestorePageE2e::devicesDatesTreeSearchVersions()
{
    // The fixture folder has to lie directly in the home folder, because the tree is searched
    // further down for ":home:/fixture/Reports".
    const QString folder = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("fixture"));
    const QString changed = folder + QStringLiteral("/Reports/report-a.txt");
    const QStringList files{changed, folder + QStringLiteral("/Reports/report-b.txt"),
                            folder + QStringLiteral("/notes.txt")};
    // The three contents of report-a.txt are 13, 22 and 30 bytes long, so each rewrite changes the
    // size as well as the text. The other two files stay as written here.
    QVERIFY(writeFile(files.at(0), QByteArray("first version")));
    QVERIFY(writeFile(files.at(1), QByteArray("b")));
    QVERIFY(writeFile(files.at(2), QByteArray("notes")));
    QVERIFY(backUp(files));
    QVERIFY(writeFile(changed, QByteArray("second version, longer")));
    QVERIFY(backUp(files));
    QVERIFY(writeFile(changed, QByteArray("third version, the longest one")));
    QVERIFY(backUp(files));

    OrvDeskCore* core = OrvDeskCore::instance();
    MainWindow* window = core->getMainWindow();
    auto* page = qobject_cast<PageRestore*>(window->viewsStack()->view(13)->page(21));
    QVERIFY(page);
    window->showView(13, 21, true);
    QVERIFY(page->isActive());

    // Both devices, this one current; the latest of three dates on the button.
    OrvComboBox* selector = page->deviceSelector();
    QTRY_COMPARE_WITH_TIMEOUT(selector->count(), 2, kStep);
    QCOMPARE(selector->currentText(), kThisPc);
    QStringList names;
    // Names are collected in selector order, so a position in this list can be used later as an
    // index of the selector.
    for (int i = 0; i < selector->count(); ++i)
        names << selector->itemData(i, ComboBoxItem::TextRole).toString();
    QVERIFY(names.contains(kOtherPc));
    QTRY_VERIFY_WITH_TIMEOUT(page->calendarButton()->isEnabled(), kStep);
    QVERIFY(page->latestSnapshotDate() != 0);
    // The expected text goes through the same language manager as the page, so the check holds in
    // whatever language the test runs.
    QCOMPARE(page->calendarButton()->text(), core->getLanguageManager()->dateTimeToRelativeString(
                                                 QDateTime::fromSecsSinceEpoch(page->latestSnapshotDate())));
    QTest::mouseClick(page->calendarButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(page->calendarTooltip()->isVisible(), kStep);
    // The dates the calendar was given: the three snapshots, newest first.
    auto* dates = new ResGetSnapshotDatesUnit(page->deviceId(), core->getIpcCommunicator());
    QSignalSpy datesDone(dates, &ResGetSnapshotDatesUnit::done);
    core->getProcessingManager()->addUnit(dates);
    QVERIFY(datesDone.wait(kStep));
    QCOMPARE(datesDone.first().at(0).toUInt(), 0u);
    // If the argument held another type, value would give an empty list, and the size check below
    // would report it.
    const QList<quint64> snapshots = datesDone.first().at(1).value<QList<quint64>>();
    QCOMPARE(snapshots.size(), 3);
    // The list holds 64-bit seconds and the page an unsigned int, so the first entry, the newest,
    // is narrowed before comparing.
    QCOMPARE(uint(snapshots.first()), page->latestSnapshotDate());
    QTest::mouseClick(page->calendarButton(), Qt::LeftButton);
    QVERIFY(!page->calendarTooltip()->isVisible());

    // The device without a backup: the empty state, the selector still usable.
    const int other = names.indexOf(kOtherPc);
    const int mine = names.indexOf(kThisPc);
    selector->setCurrentIndex(other);
    // Emitted by hand after the index is set, so that whatever listens to the signal already finds
    // the new index in the selector.
    emit selector->currentIndexChanged(other);
    QTRY_VERIFY_WITH_TIMEOUT(page->nothingToRestore()->isVisible(), kStep);
    QVERIFY(page->topCover()->isVisible());
    QVERIFY(page->bottomCover()->isVisible());
    QVERIFY(selector->isEnabled());
    QVERIFY(!page->calendarButton()->isEnabled());
    // The empty text shows that the date of the previous device has not been left on the button.
    QCOMPARE(page->calendarButton()->text(), QString());
    selector->setCurrentIndex(mine);
    emit selector->currentIndexChanged(mine);
    QTRY_VERIFY_WITH_TIMEOUT(page->calendarButton()->isEnabled(), kStep);
    QVERIFY(!page->nothingToRestore()->isVisible());
    RestoreModel* tree = page->restoreModel();
    // Lookups by path need a root and a finished refresh; both are awaited here because switching
    // back to this device loads the tree again.
    QTRY_VERIFY_WITH_TIMEOUT(tree->rootItem() && !tree->isRefreshing(), kStep);

    // Browsing: the backed-up folder and its files.
    const QString reportsPath = QStringLiteral(":home:/fixture/Reports");
    QModelIndex reports;
    // The macro evaluates its expression again on each try, so the lookup is repeated until the
    // folder has been listed, and reports keeps the last result.
    QTRY_VERIFY_WITH_TIMEOUT((reports = tree->findIndexByPath(reportsPath)).isValid(), kStep);
    page->browser()->selectBrowseFolder(page->restoreTreeProxy()->mapFromSource(reports));
    // The item pointer belongs to the source model, so it is taken from reports and not from the
    // proxy index given to the browser.
    auto* reportsItem = static_cast<RestoreItemData*>(reports.internalPointer());
    QTRY_COMPARE_WITH_TIMEOUT(reportsItem->getContentState(), quint32(RestoreItemData::ContentLoaded), kStep);
    QCOMPARE(reportsItem->childCount(), 2);

    // Checking both files turns them into one row for the folder.
    SelectedFilesRestoreModel* selected = page->selectedFilesModel();
    // The first file leaves Reports partly checked; the second fills it, and the list folds both
    // into one row. Parents are updated before the signal goes out, because the folding depends on
    // their state.
    for (RestoreItemData* file : reportsItem->getChildren()) {
        file->setCheckState(Qt::Checked);
        file->updateParentsCheckState();
        emit page->browser()->folderCheckStateChanged(tree->indexOfItem(file));
    }
    QCOMPARE(selected->rowCount(), 1);
    QCOMPARE(selected->index(0, 0).data(FileItemRole::NameRole).toString(), QStringLiteral("Reports"));
    // Back to one file, whose versions the pop-up lists.
    RestoreItemData* reportA = reportsItem->findChild(QStringLiteral("report-a.txt"));
    QVERIFY(reportA);
    RestoreItemData* reportB = reportsItem->findChild(QStringLiteral("report-b.txt"));
    // Reports is no longer full, so its row is replaced by the one file in it that is still
    // checked.
    reportB->setCheckState(Qt::Unchecked);
    reportB->updateParentsCheckState();
    emit page->browser()->folderCheckStateChanged(tree->indexOfItem(reportB));
    QCOMPARE(selected->rowCount(), 1);
    QCOMPARE(selected->index(0, 0).data(FileItemRole::NameRole).toString(), QStringLiteral("report-a.txt"));
    QVERIFY(reportA->hasSeveralVersions());

    // Column 2 is the file version column; the point is where the pop-up is asked to open.
    emit page->browser()->selFilesPrevVersionsClicked(selected->index(0, 2), QPoint(500, 400));
    QTRY_VERIFY_WITH_TIMEOUT(page->versionsTooltip()->isVisible(), kStep);
    const FileVersionsDataList versions = page->fileVersions()->versions();
    QCOMPARE(versions.size(), 3);
    QListView* list = page->fileVersions()->versionsView();
    // Versions are listed newest first, so the last row is the oldest. The click goes to the
    // viewport because visualRect gives viewport coordinates and item views take their mouse
    // events there.
    const QModelIndex oldest = list->model()->index(list->model()->rowCount() - 1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(oldest).center());
    QTRY_VERIFY_WITH_TIMEOUT(!page->versionsTooltip()->isVisible(), kStep);
    // The row shows the version a restore fetches: the oldest one now.
    QVERIFY(reportA->getShownDate() < reportA->getDate());
    QCOMPARE(selected->index(0, 2).data(FileItemRole::VersionDateRole).toString(),
             core->getLanguageManager()->dateTimeToString(QDateTime::fromSecsSinceEpoch(reportA->getShownDate())));

    // Search by three letters of the names: files and the folder, with their paths.
    OrvSearchField* field = page->searchField();
    field->setText(QStringLiteral("rep"));
    QTest::keyClick(field, Qt::Key_Return);
    RestoreSearchModel* results = page->restoreSearchModel();
    // Reports, report-a.txt and report-b.txt match, notes.txt does not. The folder is found
    // although the text is typed in lower case.
    QTRY_VERIFY_WITH_TIMEOUT(results->rowCount() >= 3, kStep);
    QVERIFY(page->isSearchMode());
    RestoreTableModel* table = page->restoreTableModel();
    QStringList titles;
    for (int i = 0; i < table->columnCount(); ++i)
        titles << table->headerData(i, Qt::Horizontal).toString();
    QVERIFY2(titles.contains(QStringLiteral("File Path")), qPrintable(titles.join(',')));
    // Keeps the last folder among the results. The final comparison expects it to be Reports, so
    // another matching folder in the fixture could break this step.
    int folderRow = -1;
    for (int row = 0; row < results->rowCount(); ++row)
        if (results->index(row, 0).data(RestoreModel::IsFolderRole).toBool())
            folderRow = row;
    QVERIFY(folderRow >= 0);
    emit page->browser()->folderDoubleClicked(results->index(folderRow, 0));
    QVERIFY(!page->isSearchMode());
    // The browser reports an index of the proxy, which is mapped back so that both sides belong to
    // the tree model.
    QCOMPARE(page->restoreTreeProxy()->mapToSource(page->browser()->browseFoldersCurrentIndex()),
             QModelIndex(tree->findIndexByPath(reportsPath)));
}

ORV_GUI_TEST_MAIN(TestRestorePageE2e)
#include "tst_restorepagee2e.moc"
