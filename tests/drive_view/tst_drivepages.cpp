// The drive page, the empty-drive page and the drive view, alone, in the main window and
// against the drive test host over the real IPC link.
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QSignalMapper>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "account/useraccount.h"
#include "driveviewtestkit.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"
#include "gui/collaborationinvitations/coinvitationsbar.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/mainwindow.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/alternatinghovertreeview.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdropwidget.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/drive/drivemodel.h"
#include "gui/views/drive/orvdropindicatorstyle.h"
#include "gui/models/deletedfilesproxy.h"
#include "gui/views/drive/pagedeletedfiles.h"
#include "gui/views/drive/pagedrive.h"
#include "gui/views/drive/pagedriveempty.h"
#include "gui/views/orvviewsstack.h"
#include "gui/views/viewdrive.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcrecordkeys.h"
#include "screenshots.h"
#include "selection/datedpathnode.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"

using namespace drive_view_test;

namespace {

// Upper bound in milliseconds for the waits of the host test. A wait ends as soon as its condition
// holds, so the large value costs time only when something fails.
constexpr int kWait = 20000;

// The row of that name under the parent, or an invalid index.
QModelIndex rowNamed(const DriveModel& model, const QString& name, const QModelIndex& parent = QModelIndex())
{
    // Only the direct children of the parent are compared, and the first match wins. To reach a
    // nested entry, look up its folder first and pass that index, as the host test does for a.txt
    // below docs.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data(DriveModel::NameRole).toString() == name)
            return index;
    }
    return QModelIndex();
}

// Feeds the widget's drag handlers with events built by hand, so no real drag session or pointer
// is needed. The event only borrows the mime data, which must outlive the call. A type other than
// DragEnter or Drop is sent as a leave, and the mime data is then ignored.
void sendDrag(QWidget* target, QEvent::Type type, const QMimeData* mime)
{
    const QPoint pos = target->rect().center();
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        // sendEvent() returns after the widget has handled the event, so its answer can be read
        // here. A failing check marks the test as failed but leaves only this helper; the calling
        // test runs on.
        QVERIFY(event.isAccepted());
        QCOMPARE(event.dropAction(), Qt::CopyAction);
    } else if (type == QEvent::Drop) {
        QDropEvent event(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    } else {
        QDragLeaveEvent event;
        QApplication::sendEvent(target, &event);
    }
}

} // namespace

// init() gives each test a new skin, icon cache and IPC communicator through m_look, and cleanup()
// clears them. The IPC name and the desktop folder are set once and shared, so files that
// drivePageScreenshot() writes stay in the folder until endToEndWithTheDriveHost() empties it.
class TestDrivePages : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;
    // A member rather than a local, because the "ipc" path inside it goes into the environment
    // once and has to stay valid for all tests.
    QTemporaryDir m_ipcDir;
    QString m_desktop;
    // Replaced by init() before each test and not reset by cleanup(), so it is meaningful only
    // inside a running test.
    IpcCommunicator* m_ipc = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_ipcDir.isValid());
        // QtTest runs initTestCase() before the first init(), so the name is in the environment
        // before the first communicator is built.
        qputenv("ORV_IPC_NAME", m_ipcDir.filePath("ipc").toUtf8());
        // A queued connection can carry a custom argument only if its type is registered under the
        // name used in the signal's signature.
        qRegisterMetaType<DriveNotificationList>("DriveNotificationList");
        m_desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QVERIFY(QDir().mkpath(m_desktop));
    }

    void init()
    {
        m_look.installStandardLookWithSkin();
        m_look.install(new DelegateIconCache);
        m_ipc = m_look.install(new IpcCommunicator(nullptr, 250));
    }

    void cleanup() { m_look.clear(); }

    void drivePageBuilt()
    {
        PageDrive page;
        QCOMPARE(page.pageId(), 31);
        QCOMPARE(page.trackingName(), QString("PageDrive"));
        QVERIFY(page.isNavigable());
        QCOMPARE(page.objectName(), QString("PageDriveClass"));
        AlternatingHoverTreeView* tree = page.treeView();
        QCOMPARE(tree->model(), page.model());
        QCOMPARE(tree->treePosition(), 1);
        QCOMPARE(tree->dragDropMode(), QAbstractItemView::DropOnly);
        QVERIFY(tree->viewport()->acceptDrops());
        QVERIFY(tree->viewport()->hasMouseTracking());
        QCOMPARE(tree->selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(page.model()->columnCount(), 6);
        QCOMPARE(page.searchField()->placeholderText(), QString("Search in Drive..."));
        QCOMPARE(page.openFolderButton()->text(), QString("Open Drive Folder"));

        QSignalSpy mapped(page.buttonMapper(), &QSignalMapper::mappedInt);
        // The position in the list is the action id, so the list needs one entry per action. Ids
        // 1, 5, 6 and 7 start enabled. The loop clicks the disabled buttons too, which makes the
        // mapped ids below proof that a dimmed button sends nothing.
        const QList<bool> enabled{false, true, false, false, false, true, true, true};
        for (int id = 0; id < PageDrive::ActionCount; ++id) {
            OrvElidedButton* button = page.actionButton(id);
            QCOMPARE(button->isButtonEnabled(), enabled[id]);
            QCOMPARE(button->opacity(), enabled[id] ? 1.0 : 0.3);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QList<int> ids;
        // qAsConst keeps the loop from detaching, and so copying, the list that the spy is built
        // on.
        for (const QList<QVariant>& call : qAsConst(mapped))
            ids << call.first().toInt();
        QCOMPARE(ids, QList<int>({1, 5, 6, 7}));

        // The field is filled first, since an empty one would pass the check without anything
        // reacting to searchStopped.
        page.searchField()->setText("report");
        emit page.searchField()->searchStopped();
        QVERIFY(page.searchField()->text().isEmpty());
    }

    void activateBorrowsTheBarOnce()
    {
        {
            // No InvitationManager is installed at this point, so activate() has no bar to borrow
            // and must leave the layout as it was.
            PageDrive alone;
            const int items = alone.contentLayout()->count();
            alone.activate();
            QCOMPARE(alone.contentLayout()->count(), items);
        }
        auto* manager = m_look.install(new InvitationManager);
        CoInvitationsBar* bar = manager->getCoInvitationsBar(co_invitations::MainWindowType);
        // This page takes the bar first, so the activation of the second page has to move it over.
        // That is why its layout must no longer know the bar at the end.
        PageDrive other;
        other.activate();
        PageDrive page;
        // Counted before the bar arrives. With 4 items, two activations must give 5 and not 6, and
        // the bar must sit at index 3, just ahead of the item that was last before.
        const int items = page.contentLayout()->count();
        page.activate();
        page.activate();
        QVBoxLayout* layout = page.contentLayout();
        QCOMPARE(layout->count(), items + 1);
        QCOMPARE(layout->indexOf(bar), items - 1);
        QCOMPARE(layout->itemAt(layout->count() - 2)->widget(), static_cast<QWidget*>(bar));
        QCOMPARE(other.contentLayout()->indexOf(bar), -1);
        QCOMPARE(manager->pendingCount(), 3);
        // The bar goes with the page that holds it last; the manager forgets it.
        bar->setParent(nullptr);
    }

    void drivePageScreenshot()
    {
        QDir().mkpath(m_desktop + "/Projects");
        QDir().mkpath(m_desktop + "/Shared team");
        writeFile(m_desktop + "/Projects/plan.txt", QByteArray(2048, 'p'));
        writeFile(m_desktop + "/report.pdf", QByteArray(150000, 'r'));
        writeFile(m_desktop + "/photo.jpg", QByteArray(900000, 'j'));
        writeFile(m_desktop + "/notes.txt", "n");
        PageDrive page;
        page.resize(1000, 420);
        // The two signals are emitted by hand in the order of a real session, connection first and
        // state second, so the page fills without a host process.
        emit m_ipc->connected();
        emit m_ipc->driveCurrentState({stateRecord("Projects", 0), stateRecord("Shared team", 1, true, true, true),
                                       stateRecord("Projects/plan.txt", 0, false, false, true),
                                       stateRecord("report.pdf", 2, true), stateRecord("photo.jpg", 1),
                                       stateRecord("notes.txt", 0, false, false, true)});
        DriveModel* model = page.model();
        // Six records give five top-level rows, because Projects/plan.txt becomes a child of
        // Projects.
        QCOMPARE(model->rowCount(), 5);
        page.treeView()->expandAll();
        // Hovering is set through the model role, so the picture shows a highlighted row wherever
        // the mouse pointer is.
        QVERIFY(model->setData(model->index(0, 0), true, DriveModel::HoveredRowRole));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!gui_test::saveScreenshot(&page, "drive_page").isEmpty());
    }

    void skinChangeRecolours()
    {
        PageDrive page;
        SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
        QVERIFY(skin);
        QCOMPARE(page.dropIndicatorStyle()->penColor(), QColor("#8BBCF4"));
        // The colour is loaded before skinChanged is emitted, so that a slot reading the skin
        // during the signal finds the new value. The other way round, the page would pick up the
        // old colour again.
        QVERIFY(OrvDeskCoreTestAccess::loadSkinFromStr(
            skin, QStringLiteral(R"([{"id": "[field_focus_border]", "color": "#123456"}])")));
        emit skin->skinChanged();
        QCOMPARE(page.dropIndicatorStyle()->penColor(), QColor("#123456"));
    }

    void drivePageRetranslates()
    {
        PageDrive page;
        TestTranslator translator;
        // The page exists before the translator is installed, so the translated texts can appear
        // only if live widgets and the model react to the change of language. The first argument
        // is the translation context, which differs for the page and its model.
        translator.add("PageDrive", "Open Drive Folder", "Ordner");
        translator.add("PageDrive", "Move", "Verschieben");
        translator.add("DriveModel", "Name", "Titel");
        translator.install();
        QCOMPARE(page.openFolderButton()->text(), QString("Ordner"));
        QCOMPARE(page.actionButton(PageDrive::Move)->text(), QString("Verschieben"));
        // This text belongs to the model and not to a widget, so it shows that the header follows
        // the language as well.
        QCOMPARE(page.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Titel"));
        // Taking the translator out must bring the source texts back, which shows that the page
        // translates from them again and does not keep the last result.
        translator.install(false);
        QCOMPARE(page.openFolderButton()->text(), QString("Open Drive Folder"));
    }

    void emptyPageDragAndDrop()
    {
        PageDriveEmpty page;
        QCOMPARE(page.pageId(), 35);
        QVERIFY(!page.isNavigable());
        OrvDropWidget* area = page.dropArea();
        QSignalSpy dropped(&page, &PageDriveEmpty::itemsDropped);

        // Plain text is accepted on entering as well, since sendDrag() checks that, and it lights
        // up the area. Leaving must clear the hover state, and no drop follows, so this round adds
        // nothing to the spy.
        QMimeData text;
        text.setText("words");
        sendDrag(area, QEvent::DragEnter, &text);
        QVERIFY(area->isHovered());
        sendDrag(area, QEvent::DragLeave, &text);
        QVERIFY(!area->isHovered());

        QMimeData files;
        // The second name holds a space, to show that itemsDropped carries decoded local paths and
        // not percent-encoded URLs.
        files.setUrls({QUrl::fromLocalFile("/tmp/one.txt"), QUrl::fromLocalFile("/tmp/two words.txt")});
        sendDrag(area, QEvent::DragEnter, &files);
        sendDrag(area, QEvent::Drop, &files);
        QVERIFY(!area->isHovered());
        QMimeData web;
        web.setUrls({QUrl("https://example.test/a"), QUrl("https://example.test/b")});
        sendDrag(area, QEvent::DragEnter, &web);
        sendDrag(area, QEvent::Drop, &web);
        // Two drops, two signals: entering and leaving the area must not emit.
        QCOMPARE(dropped.count(), 2);
        QCOMPARE(dropped.at(0).first().toStringList(), QStringList({"/tmp/one.txt", "/tmp/two words.txt"}));
        // A URL that is not a local file has no local path. Each one still keeps its place as an
        // empty string, so two web addresses give two empty entries, and a receiver of
        // itemsDropped can meet such entries.
        QCOMPARE(dropped.at(1).first().toStringList(), QStringList({"", ""}));
    }

    void emptyPageStripAndLanguage()
    {
        PageDriveEmpty page;
        OrvAnimation* strip = page.introStrip();
        QCOMPARE(strip->frameCount(), 46);
        QVERIFY(!strip->isRunning());
        page.activate();
        QVERIFY(strip->isRunning());
        // The second activate() must rewind the running strip without starting another timer,
        // which the unchanged id shows.
        const int timer = strip->timerId();
        // The strip has to leave frame 0 first, or the rewind checked below could not be told from
        // standing still.
        QTRY_VERIFY(strip->currentFrame() > 0);
        page.activate();
        // Read straight after activate(), with no return to the event loop in between, so no timer
        // tick can have moved the strip on.
        QCOMPARE(strip->currentFrame(), 0);
        QCOMPARE(strip->timerId(), timer);

        // The cache key identifies the pixmap's content and is shared by its copies. An equal key
        // after the language change means that the icon was not loaded again.
        const qint64 icon = page.emptyIconLabel()->pixmap(Qt::ReturnByValue).cacheKey();
        TestTranslator translator;
        translator.add("PageDriveEmpty", "Your drive is empty...", "Leer...");
        translator.add("PageDriveEmpty", "Welcome to Orvane Drive!", "Willkommen!");
        translator.install();
        QCOMPARE(page.emptyTextLabel()->text(), QString("Leer..."));
        // The title has a translation too, yet the test pins that it keeps the text it was built
        // with, while the text of the empty page follows the language.
        QCOMPARE(page.titleLabel()->text(), QString("Welcome to Orvane Drive!"));
        QCOMPARE(page.emptyIconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), icon);
        translator.install(false);

        page.resize(900, 560);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Waits for frame 20 of the 46, so that the picture shows the strip well into its run and
        // not its start.
        QTRY_VERIFY(strip->currentFrame() >= 20);
        QVERIFY(!gui_test::saveScreenshot(&page, "drive_empty_page").isEmpty());
    }

    void viewOpensOnEmptyPageAndButtonSwitches()
    {
        // The order follows the dependencies: the account takes the settings manager in its
        // constructor, and the window is built once these objects are installed.
        m_look.install(new TrackingManager);
        SettingsManager* settings = m_look.install(new SettingsManager);
        m_look.install(new UserAccount(nullptr, settings, nullptr));
        MainWindow* window = m_look.install(new MainWindow);
        window->setupWindow();
        auto* view = new ViewDrive;
        view->initialize();
        QCOMPARE(view->pageIds().size(), 6);
        // The default page and the opening page differ on purpose here: 31 is the default, but the
        // view starts on the empty page, 35.
        QCOMPARE(view->defaultPageId(), 31);
        QCOMPARE(view->currentPage()->pageId(), 35);
        // The deleted-files page lists the deleted rows of the view's activity list.
        auto* deleted = qobject_cast<PageDeletedFiles*>(view->page(36));
        QVERIFY(deleted);
        QVERIFY(qobject_cast<DeletedFilesProxy*>(deleted->model()));
        QCOMPARE(deleted->model()->rowCount(), 1);
        QCOMPARE(deleted->model()->headerData(0, Qt::Horizontal).toString(), QString("Deleted File(s)"));
        OrvNavBtn* deletedButton = view->navBar()->button(36);
        QVERIFY(deletedButton);
        QCOMPARE(deletedButton->text().trimmed(), QString("Deleted files"));
        // Page 35 is not navigable, so the bar must have no button for it, while the deleted-files
        // page, 36, has one.
        QVERIFY(!view->navBar()->button(35));
        window->viewsStack()->addView(view, 0, OrvTrString("Drive", "Test"), QStringLiteral(":/navigation/backup_"),
                                      "nav_btn");
        // Page 35 is named explicitly because the navigation bar offers no way to it. The click
        // below then has to switch to page 31 and leave the view itself current.
        window->showView(14, 35, false);
        auto* empty = qobject_cast<PageDriveEmpty*>(view->page(35));
        QVERIFY(empty);
        QTest::mouseClick(empty->openFolderButton(), Qt::LeftButton);
        QCOMPARE(window->viewsStack()->currentView(), static_cast<IOrvView*>(view));
        QCOMPARE(view->currentPage()->pageId(), 31);
    }

    // The test host watches the desktop folder that the model takes as its drive root.
    void endToEndWithTheDriveHost()
    {
        // Removes what earlier tests left, so the rows found later come from this test alone. The
        // docs folder is gone as well, and writeFile() has to create it along with the file.
        QDir(m_desktop).removeRecursively();
        QVERIFY(writeFile(m_desktop + "/docs/a.txt", "aaa"));
        QVERIFY(writeFile(m_desktop + "/b.txt", "bb"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Host and communicator find each other by this name, so it must be the same path that
        // initTestCase() put into this process's environment.
        env.insert("ORV_IPC_NAME", m_ipcDir.filePath("ipc"));
        QProcess host;
        host.setProcessEnvironment(env);
        // The host's error output goes straight to the test's own, while its standard output stays
        // readable for the "ready" check.
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(QStringLiteral(ORV_DRIVE_HOST), {m_desktop});
        QVERIFY(host.waitForStarted(kWait));
        QByteArray out;
        // The output is collected over all polls, because the word can arrive in pieces, such as
        // "rea" and then "dy", which no single read would match.
        QTRY_VERIFY_WITH_TIMEOUT((out += host.readAllStandardOutput()).contains("ready"), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_ipcDir.filePath("ipc")), kWait);

        PageDrive page;
        DriveModel* model = page.model();
        // The spy is set up before connect(), so that the signal cannot slip by unrecorded.
        QSignalSpy connected(m_ipc, &IpcCommunicator::connected);
        m_ipc->connect();
        QVERIFY(connected.wait(kWait));
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(*model, "b.txt").isValid() && rowNamed(*model, "docs").isValid(), kWait);
        const QModelIndex docs = rowNamed(*model, "docs");
        QVERIFY(docs.data(DriveModel::IsFolderRole).toBool());
        // The file's row can arrive later than its folder's, so it gets a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(*model, "a.txt", docs).isValid(), kWait);
        QCOMPARE(rowNamed(*model, "b.txt").data(DriveModel::SizeRole).value<quint64>(), quint64(2));

        QVERIFY(writeFile(m_desktop + "/docs/new.txt", "fresh"));
        // The docs index is looked up again at each poll, because a QModelIndex is not meant to be
        // kept while rows are being inserted.
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(*model, "new.txt", rowNamed(*model, "docs")).isValid(), kWait);
        const QModelIndex fresh = rowNamed(*model, "new.txt", rowNamed(*model, "docs"));
        QCOMPARE(fresh.data(DriveModel::StatusRole).toInt(), 1);
        // The size is the byte count of the content: "fresh" has 5 bytes, as "bb" gave 2 above.
        QCOMPARE(fresh.data(DriveModel::SizeRole).value<quint64>(), quint64(5));

        // The client leaves first, and then the host's standard input is closed. That is the only
        // request to stop the host gets, so a normal exit with code 0 shows that it ends by
        // itself.
        m_ipc->disconnect();
        host.closeWriteChannel();
        QVERIFY(host.waitForFinished(kWait));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
    }
};

ORV_GUI_TEST_MAIN(TestDrivePages)
#include "tst_drivepages.moc"
