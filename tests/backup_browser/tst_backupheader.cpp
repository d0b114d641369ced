// The backup browser with header over a fixture home: header modes, the device rename and its
// error pop-up, drops on the selected files, the watched folder and the copy of the selection.

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include "gui/filebrowser/orvdevicename.h"
#include "gui/guiutils.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "guitestapp.h"
#include "headerfixture.h"

using namespace header_fixture;

namespace {

// Drives a shown BackupSplitterWithHeader with synthesized mouse, key and drag events, emitted
// signals and direct calls, then compares its widgets, models and signals. One HeaderFixture
// serves the whole run, while each test builds its own header through makeHeader, which also makes
// a new root. A rename runs in two halves: renameDevice sends the request, and answerRename plays
// the reply on the shared account. Tests of the selection compare it with selectedPaths, which
// sorts, so lists expected from it must be sorted too.
const QString kLengthText = QStringLiteral("Device name must be between 3 and 120 characters");
const QString kExistsText = QStringLiteral("A device with this name already exists");
const QString kGeneralText =
    QStringLiteral("We could not complete your request due to unexpected problem on our side, please try again.");

// A drag of the URLs over the point of the header, then a drop when asked.
bool dragTo(BackupSplitterWithHeader& header, const QList<QUrl>& urls, const QPoint& pos, bool drop)
{
    // The drag events store only a pointer to the mime data, so it has to live until the last
    // sendEvent has returned.
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&header, &enter);
    // The move is sent straight to the header, so it goes out even when the enter event was
    // refused. The result therefore depends on the move and its position alone.
    QDragMoveEvent move(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&header, &move);
    if (!move.isAccepted())
        return false;
    if (drop) {
        QDropEvent dropEvent(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&header, &dropEvent);
    }
    // True says only that the move was accepted. What the drop did has to be checked by the
    // caller.
    return true;
}

// The events go to the header itself, so the centre of the viewport is converted to header
// coordinates. mapTo needs the header to be an ancestor of the viewport.
QPoint selectedFilesPoint(BackupSplitterWithHeader& header)
{
    QWidget* viewport = header.browser()->selectedFilesViewport();
    return viewport->mapTo(&header, viewport->rect().center());
}

// Found by object name, so a renamed widget would show up at run time as a null pointer and not as
// a compile error.
QWidget* dropArea(BackupSplitterWithHeader& header)
{
    return header.findChild<QWidget*>(QStringLiteral("m_wDrop"));
}

} // namespace

class TestBackupHeader : public QObject
{
    Q_OBJECT
    HeaderFixture m_fx;

private slots:
    // When this check fails, Qt Test runs none of the test functions, so they can rely on the
    // account and the wizard being there.
    void initTestCase() { QVERIFY(m_fx.setUpHeader()); }
    void cleanupTestCase() { m_fx.tearDown(); }
    // The account outlives each header. renameLengths leaves it with a name of up to 120 letters
    // and deviceNameShown with none, so the name is put back before each test and each data row.
    void init() { m_fx.account->setDeviceName(QStringLiteral("Office laptop")); }

    void headerModes();
    void deviceNameShown();
    void renameLengths_data();
    void renameLengths();
    void renameAnswers_data();
    void renameAnswers();
    void renameWithoutAnswer();
    void dropChecksAndLists();
    void dropAreaFollowsDrag();
    void doubleClickOpensFolder();
    void watchedFolderRefreshesOnce();
    void copyExpandsUnnamedContainers();
    void removalDuringSelectionUpdateEndsTheLoop();
};

void TestBackupHeader::headerModes()
{
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    auto* layout = header->findChild<QHBoxLayout*>(QStringLiteral("m_hlTop"));
    auto* wizardButton = header->findChild<OrvButton*>(QStringLiteral("m_btnLaunchWizard"));
    QVERIFY(layout && wizardButton);
    QCOMPARE(wizardButton->text(), QStringLiteral("Launch Wizard"));
    // The header is already shown here, so a false isVisible speaks of the button and not of a
    // hidden parent.
    QVERIFY(!header->findChild<QWidget*>(QStringLiteral("m_btnFileType"))->isVisible());

    header->setHeaderMode(0);
    // Both sides go through GuiUtils::scaled, which keeps the comparison independent of the scale
    // in use.
    QCOMPARE(layout->contentsMargins(),
             QMargins(GuiUtils::scaled(20), GuiUtils::scaled(8), GuiUtils::scaled(20), GuiUtils::scaled(8)));
    QVERIFY(wizardButton->isVisible());

    // The click belongs to mode 0, because mode 1 hides the button further down.
    QTest::mouseClick(wizardButton, Qt::LeftButton);
    QTRY_VERIFY(m_fx.wizard->isVisible());
    QCOMPARE(m_fx.wizard->currentPage(), 128);
    // The wizard belongs to the fixture and not to this header, so it would stay open during the
    // later tests.
    m_fx.wizard->hide();

    header->setHeaderMode(1);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, GuiUtils::scaled(20), GuiUtils::scaled(8)));
    QVERIFY(!wizardButton->isVisible());
    QCOMPARE(header->deviceNameMessage()->objectName(),
             QStringLiteral("BackupSplitterWithHeaderDeviceNameErrorInfoContainer"));
}

void TestBackupHeader::deviceNameShown()
{
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    QCOMPARE(header->deviceNameWidget()->name(), QStringLiteral("Office laptop"));
    // show() does nothing on a visible widget. Hiding first makes the second show a real one, in
    // which the header looks at the account's name again.
    header->hide();
    // Without a name the old texts stay and the gap is logged.
    m_fx.account->setDeviceName(QString());
    // This must be registered before the show that logs the text. Qt Test also fails the test when
    // the expected message never comes.
    QTest::ignoreMessage(QtWarningMsg, "No device name.");
    header->show();
    QCOMPARE(header->deviceNameWidget()->name(), QStringLiteral("Office laptop"));
}

// Each limit is tried from both sides: 2 and 121 are refused without a request, while 3 and 120
// are the shortest and longest names sent.
void TestBackupHeader::renameLengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("sent");
    QTest::newRow("2") << 2 << false;
    QTest::newRow("3") << 3 << true;
    QTest::newRow("120") << 120 << true;
    QTest::newRow("121") << 121 << false;
}

void TestBackupHeader::renameLengths()
{
    QFETCH(int, length);
    QFETCH(bool, sent);
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    const QString name(length, QLatin1Char('d'));
    renameDevice(*header, name);

    // Only a request that was sent leaves the name pending in the account.
    QCOMPARE(header->deviceNameWidget()->isChangePending(), sent);
    // The pop-up is the reverse of a sent request: with length 2 it is visible and nothing is
    // pending, with length 3 it stays hidden until the answer.
    QCOMPARE(header->deviceNameTooltip()->isVisible(), !sent);
    if (!sent) {
        QCOMPARE(header->deviceNameMessage()->getErrorDesc(), kLengthText);
        QCOMPARE(header->deviceNameMessage()->getErrorText(), QStringLiteral("Error"));
        QCOMPARE(header->deviceNameWidget()->name(), QStringLiteral("Office laptop"));
        return;
    }
    // Code 0 accepts the rename, and only then does the account itself carry the new name.
    m_fx.answerRename(0);
    QCOMPARE(m_fx.account->getDeviceName(), name);
    QCOMPARE(header->deviceNameWidget()->name(), name);
    QVERIFY(!header->deviceNameWidget()->isChangePending());
}

void TestBackupHeader::renameAnswers_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    // This is the same text that a locally refused length shows, so the user reads one message
    // whichever side refuses.
    QTest::newRow("length") << 0x3000006u << kLengthText;
    QTest::newRow("exists") << 0x4000006u << kExistsText;
    QTest::newRow("other") << 0x3000001u << kGeneralText;
}

void TestBackupHeader::renameAnswers()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    // "Studio" has 6 characters and passes the check for 3 to 120, so an error seen below can only
    // come from the answer.
    renameDevice(*header, QStringLiteral("Studio"));
    QVERIFY(header->deviceNameWidget()->isChangePending());
    m_fx.answerRename(code);
    QVERIFY(!header->deviceNameWidget()->isChangePending());
    QCOMPARE(header->deviceNameWidget()->name(), QStringLiteral("Office laptop"));
    QCOMPARE(header->deviceNameMessage()->getErrorDesc(), text);
    QVERIFY(header->deviceNameTooltip()->isVisible());

    // The slot let go of the account: a later answer, not ours, changes nothing here.
    header->deviceNameTooltip()->hide();
    m_fx.answerRename(0x4000006u);
    QVERIFY(!header->deviceNameTooltip()->isVisible());
    // The next rename is answered once again.
    renameDevice(*header, QStringLiteral("Studio 2"));
    m_fx.answerRename(0);
    QCOMPARE(header->deviceNameWidget()->name(), QStringLiteral("Studio 2"));
}

void TestBackupHeader::renameWithoutAnswer()
{
    // The variable is set only around makeHeader, so later headers keep their usual wait. To take
    // effect, the 300 ms must be read before makeHeader returns.
    qputenv("ORV_WIZARD_DEVICE_REGISTRATION_TIMEOUT_MS", "300");
    auto header = m_fx.makeHeader();
    qunsetenv("ORV_WIZARD_DEVICE_REGISTRATION_TIMEOUT_MS");
    QVERIFY(header);
    renameDevice(*header, QStringLiteral("Studio"));
    QVERIFY(header->deviceNameWidget()->isChangePending());
    // The service never answers: the wait ends like an unknown error and renaming works again.
    QTRY_VERIFY_WITH_TIMEOUT(!header->deviceNameWidget()->isChangePending(), 20000);
    QCOMPARE(header->deviceNameWidget()->name(), QStringLiteral("Office laptop"));
    QCOMPARE(header->deviceNameMessage()->getErrorDesc(), kGeneralText);
    QVERIFY(header->deviceNameTooltip()->isVisible());
    header->deviceNameTooltip()->hide();
    renameDevice(*header, QStringLiteral("Studio 2"));
    QVERIFY(header->deviceNameWidget()->isChangePending());
    m_fx.answerRename(0);
    QVERIFY(!header->deviceNameWidget()->isChangePending());
    QCOMPARE(header->deviceNameWidget()->name(), QStringLiteral("Studio 2"));
}

void TestBackupHeader::dropChecksAndLists()
{
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    // Both spies are attached before the drop, so the counts below cover the refused drag as well
    // as the accepted one.
    QSignalSpy loading(header.get(), &BackupSplitterWithHeader::loadingScreenNeeded);
    QSignalSpy loaded(header.get(), &BackupSplitterWithHeader::loadingScreenNotNeeded);
    const QString f = m_fx.home + QStringLiteral("/F/");
    // Four URLs go in and three entries are expected: the web address has no local path and must
    // add nothing to the selection.
    const QList<QUrl> urls{QUrl::fromLocalFile(f + "a"), QUrl::fromLocalFile(f + "b"),
                           QUrl::fromLocalFile(m_fx.usb + "/x.txt"), QUrl(QStringLiteral("https://example.test/a"))};

    // Outside the selected files the drag is refused.
    QVERIFY(!dragTo(*header, urls, QPoint(5, 5), false));
    QVERIFY(dragTo(*header, urls, selectedFilesPoint(*header), true));
    // The volume's only file checks the whole volume, which the list shows instead.
    QStringList expected{f + "a", f + "b", m_fx.usb};
    // The order of the home and volume paths is not known beforehand, so the expected list is
    // sorted just as selectedPaths sorts its own.
    expected.sort();
    QTRY_COMPARE(selectedPaths(*header), expected);
    // The whole drop is bracketed by one pair of signals, not one pair for each URL.
    QCOMPARE(loading.count(), 1);
    QCOMPARE(loaded.count(), 1);
    // List and tree have to agree: each listed path must also be found in the source model, fully
    // checked.
    for (const QString& path : selectedPaths(*header))
        QCOMPARE(int(header->sourceModel()->findItemByPath(path)->getCheckState()), int(Qt::Checked));
}

void TestBackupHeader::dropAreaFollowsDrag()
{
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    QVERIFY(dropArea(*header)->isVisible());
    header->dropIntoSelectedItems(m_fx.home + QStringLiteral("/F/a"));
    QTRY_VERIFY(header->hasSelectedItems());
    QVERIFY(!dropArea(*header)->isVisible());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(m_fx.home + QStringLiteral("/F/b"))});
    const QPoint pos = selectedFilesPoint(*header);
    // dragTo is not used here because it goes on to a move. This test needs the state between
    // enter and leave, with no drop.
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header.get(), &enter);
    QVERIFY(dropArea(*header)->isVisible());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(header.get(), &leave);
    QVERIFY(!dropArea(*header)->isVisible());

    // Removing the last selected file brings the drop area back.
    QSignalSpy changed(header.get(), &BackupSplitterWithHeader::itemSelectionChanged);
    // F/a is the only selected item, so row 0 is the last one left.
    emit header->browser()->selFilesRemoveClicked(header->selectedItemsModel()->index(0, 0));
    // Nothing is waited for, so the removal has to be finished by the time the emit returns.
    QCOMPARE(changed.count(), 1);
    QVERIFY(!header->hasSelectedItems());
    QVERIFY(dropArea(*header)->isVisible());
}

void TestBackupHeader::doubleClickOpensFolder()
{
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    QVERIFY(HeaderFixture::openFolder(*header, m_fx.home));
    const QModelIndex f = header->sourceModel()->indexForPath(m_fx.home + QStringLiteral("/F"));
    QVERIFY(f.isValid());
    // The signal carries an index of the source model, while the folder tree shows the proxy. The
    // current index is therefore compared after mapFromSource.
    emit header->browser()->folderDoubleClicked(f);
    QCOMPARE(header->watchedDir(), m_fx.home + QStringLiteral("/F/"));
    QCOMPARE(header->browser()->browseFoldersCurrentIndex(), header->foldersProxy()->mapFromSource(f));
}

void TestBackupHeader::watchedFolderRefreshesOnce()
{
    // Declared before the header, so it is destroyed after it: the directory is deleted only once
    // the header that watches it is gone.
    QTemporaryDir scratch(m_fx.home + QStringLiteral("/watchXXXXXX"));
    QVERIFY(scratch.isValid());
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    const QString folder = QDir::toNativeSeparators(scratch.path());
    QVERIFY(HeaderFixture::openFolder(*header, folder));
    OrvFsItem* item = header->sourceModel()->findItemByPath(folder);
    QVERIFY(item);
    // The first listing must be over before requests are counted, or its own request could be
    // mixed up with the refresh.
    QTRY_COMPARE(item->getPopulationState(), quint32(OrvFsItem::Populated));
    const int before = header->sourceModel()->requestsPosted();

    // The files are written without returning to the event loop in between. Five changes must lead
    // to one refresh, so the count is before + 1 and not before + 5.
    for (int i = 0; i < 5; ++i)
        QVERIFY(source_fixture::writeFile(folder + QStringLiteral("/new%1").arg(i)));
    QTRY_COMPARE_WITH_TIMEOUT(item->childCount(), 5, 10000);
    QTRY_COMPARE(item->getPopulationState(), quint32(OrvFsItem::Populated));
    QCOMPARE(header->sourceModel()->requestsPosted(), before + 1);

    // Leaving the folder stops watching it.
    header->browser()->setBrowseFoldersCurrentIndex(QModelIndex());
    QVERIFY(header->watchedDir().isEmpty());
}

void TestBackupHeader::copyExpandsUnnamedContainers()
{
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    // An unnamed root holding a named folder and an unnamed group with two named files.
    OrvFsItem container(QString(), OrvFsItem::Folder);
    auto* docs = new OrvFsItem(m_fx.home + QStringLiteral("/F"), OrvFsItem::Folder);
    auto* group = new OrvFsItem(QString(), OrvFsItem::Folder);
    group->appendChild(new OrvFsItem(m_fx.usb + QStringLiteral("/x.txt"), OrvFsItem::File));
    group->appendChild(new OrvFsItem(m_fx.usb2 + QStringLiteral("/x.txt"), OrvFsItem::File));
    container.appendChild(docs);
    container.appendChild(group);
    // Only the unnamed container is selected, so the three names expected below can come only from
    // expanding it and the group inside it.
    header->setSelectedItems(OrvFsItemSet{&container});

    OrvFsItemList copies = header->getSelectedItemsCopy();
    QStringList names;
    for (OrvFsItem* copy : qAsConst(copies)) {
        names << copy->getName();
        QVERIFY(copy != docs && !copy->getParent());
    }
    // The copies belong to the caller. None has a parent, so deleting them one by one cannot
    // delete an item twice.
    qDeleteAll(copies);
    // This list is not sorted: the copies must keep the order of the tree, first the folder, then
    // the two files of the group.
    QCOMPARE(names, (QStringList{m_fx.home + QStringLiteral("/F"), m_fx.usb + QStringLiteral("/x.txt"),
                                 m_fx.usb2 + QStringLiteral("/x.txt")}));
    // The container lives on the stack and is destroyed before the header. Emptying the selection
    // keeps the header from holding a pointer to it.
    header->setSelectedItems(OrvFsItemSet());
}

// Events run before each item is added; a volume removed meanwhile deletes items of the list.
void TestBackupHeader::removalDuringSelectionUpdateEndsTheLoop()
{
    auto header = m_fx.makeHeader();
    QVERIFY(header);
    OrvFsItem* a = header->sourceModel()->findItemByPath(m_fx.home + QStringLiteral("/F/a"));
    OrvFsItem* x = header->sourceModel()->findItemByPath(m_fx.usb + QStringLiteral("/x.txt"));
    QVERIFY(a && x);
    a->setCheckState(Qt::Checked);
    x->setCheckState(Qt::Checked);
    // This is itemsSelectionChanged, not the itemSelectionChanged that dropAreaFollowsDrag
    // watches. The names differ by one letter.
    QSignalSpy changed(header.get(), &BackupSplitterWithHeader::itemsSelectionChanged);
    // Queued, so the removal does not run here but when the handler of itemsAdded processes
    // events, in the middle of its loop.
    QMetaObject::invokeMethod(
        header.get(), [&] { header->removeSourcePath(m_fx.usb, m_fx.root.get()); }, Qt::QueuedConnection);
    emit header->sourceModel()->itemsAdded(OrvFsItemList{a, x});
    QCOMPARE(changed.count(), 1);
    // Even a is missing, although its volume stays: the loop ends altogether and does not just
    // skip x. The change is still reported once.
    QVERIFY(header->selectedItemsModel()->items().isEmpty());
    // x may point to a deleted item by now, so it is looked up again by path and not through the
    // pointer.
    QVERIFY(!header->sourceModel()->findItemByPath(m_fx.usb + QStringLiteral("/x.txt")));
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
ORV_GUI_TEST_MAIN(TestBackupHeader)
#include "tst_backupheader.moc"
