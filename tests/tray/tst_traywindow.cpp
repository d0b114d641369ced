/*
 * Checks the tray's popup window: where it opens, how its details panel changes its size, the
 * arrow that points at it, its menus and its page switches. For each test init sets up settings, a
 * recording IPC client, a states registry and a tray around a fake icon, and the tests reach the
 * window through that tray. The position rule is tested first on made-up screens and then through
 * the real window. Many window slots are called by name, and results are read from geometry,
 * labels, settings, the registry's context and the recorder.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QtTest>

#include "account/useraccount.h"
#include "dialogdriver.h"
#include "fakesystrayicon.h"
#include "gui/orvdeskcore.h"
#include "gui/collaborationinvitations/coinvitationswidget.h"
#include "gui/jobsview/jobsview.h"
#include "gui/jobsview/moreinfocontent.h"
#include "gui/jobsview/pagebackuprestore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/states/infostatehandlerregistry.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmenu.h"
#include "gui/tray/orvtray.h"
#include "gui/tray/orvtrayarrow.h"
#include "gui/tray/orvtraywindowbase.h"
#include "gui/tray/traymenu.h"
#include "gui/wizards/traypopupposition.h"
#include "gui/wizards/wizardinitial.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "orvjobs/jobdata.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"
#include "states/statesmanagersholder.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

#include <memory>

using namespace gui_test;

namespace {
// The override counts and does not call the base class, so signing out in a test goes no further
// than the counter.
class RecordingIpc : public IpcCommunicator
{
public:
    void logout() override { ++logouts; }
    int logouts = 0;
};

// Builds the smallest record the details panel needs. Type 0 is titled "Backup - Details" and type
// 1 "Restore - Details".
JobData job(qint64 id, int type)
{
    JobData data;
    data.insert(JobDataField::JobId, id);
    data.insert(JobDataField::JobType, type);
    return data;
}
} // namespace

class TestTrayWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void placement_data();
    void placement();
    void showAtFollowsTheScreen_data();
    void showAtFollowsTheScreen();
    void arrowCountsDown();
    void arrowSlidesTowardsTheWindow_data();
    void arrowSlidesTowardsTheWindow();
    void sidePanelGrowsAndShrinksOnce();
    void jobUpdatesOfOtherJobsAreIgnored();
    void pageButtonSetsTheStatesContext();
    void connectionLossReachesThePagesOnly();
    void trayMenuOpensAwayFromTheBar();
    // Qt Test runs slots in the order of declaration, so this test, whose last row leaves the core
    // closing, stands near the end.
    void gearMenu_data();
    void gearMenu();
    void screenshot();

private:
    OrvTrayWindowBase* window() const { return m_tray->trayWindow(); }
    int arrowShowsLeft() const
    {
        return m_settings->value(SettingsGroup::General, SettingsKey::NumberTrayArrowShows).toInt();
    }
    // Calls a slot by name with the data and a null rectangle. The name and argument types are
    // matched at run time, so a renamed slot or changed signature fails here and not at compile
    // time.
    static void invoke(QObject* target, const char* slot, const QVariant& data)
    {
        QVERIFY(QMetaObject::invokeMethod(target, slot, Q_ARG(QVariant, data), Q_ARG(QRect, QRect())));
    }

    GuiTestLook m_look;
    SettingsManager* m_settings = nullptr;
    RecordingIpc* m_ipc = nullptr;
    FakeSysTrayIcon* m_icon = nullptr;
    OrvTray* m_tray = nullptr;
    // Owned by the test itself; the states holder gets only a raw pointer, which decides the order
    // in cleanup.
    std::unique_ptr<InfoStateHandlerRegistry> m_registry;
};

void TestTrayWindow::init()
{
    m_look.installStandardLookWithSkin();
    m_settings = m_look.install(new SettingsManager);
    m_settings->loadUserSettings(QStringLiteral("tray-window"));
    // Written after the load, because every test loads the same user: arrowCountsDown then starts
    // from 2 whatever count an earlier test left behind.
    m_settings->setValue(SettingsGroup::General, SettingsKey::NumberTrayArrowShows, 2);
    m_ipc = new RecordingIpc;
    // Installed under the base type, while m_ipc keeps the derived one so that the counter can be
    // read.
    m_look.install<IpcCommunicator>(m_ipc);
    // The registry and its holder come before the tray, since the tray window has to find them
    // when it registers its handler; pageButtonSetsTheStatesContext expects that handler as soon
    // as init is done.
    m_registry.reset(new InfoStateHandlerRegistry);
    m_look.install(new StatesManagersHolder)->setInfoStateHandlerRegistry(m_registry.get());
    m_icon = new FakeSysTrayIcon;
    m_tray = m_look.install(new OrvTray(m_icon, nullptr));
}

void TestTrayWindow::cleanup()
{
    // The installed objects go first. The holder still points at the registry, so freeing the
    // registry earlier would leave a dangling pointer while they are destroyed.
    m_look.clear();
    m_registry.reset();
}

// The part of the screen missing from the available area decides the edge: 30 pixels at the top
// give 1, 40 at the bottom 0, 40 at the left 2 and 40 at the right 3. The icon only affects the
// position along that edge.
void TestTrayWindow::placement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("pulled"); // the icon pulls the window towards it
    // Screen 1600 x 1000, margin 10.
    QTest::newRow("top, icon") << QRect(0, 30, 1600, 970) << QRect(1000, 0, 22, 22) << 1 << true;
    QTest::newRow("top, no icon") << QRect(0, 30, 1600, 970) << QRect() << 1 << false;
    // Centred on this icon, a window of any width would end beyond x 1600, so the corner position
    // is expected, as with no icon.
    QTest::newRow("top, icon far right") << QRect(0, 30, 1600, 970) << QRect(1590, 0, 22, 22) << 1 << false;
    QTest::newRow("bottom, icon") << QRect(0, 0, 1600, 960) << QRect(1000, 970, 22, 22) << 0 << true;
    QTest::newRow("bottom, no icon") << QRect(0, 0, 1600, 960) << QRect() << 0 << false;
    QTest::newRow("left, icon") << QRect(40, 0, 1560, 1000) << QRect(5, 300, 22, 22) << 2 << true;
    QTest::newRow("left, no icon") << QRect(40, 0, 1560, 1000) << QRect() << 2 << false;
    QTest::newRow("right, icon") << QRect(0, 0, 1560, 1000) << QRect(1570, 300, 22, 22) << 3 << true;
    QTest::newRow("right, no icon") << QRect(0, 0, 1560, 1000) << QRect() << 3 << false;
}

void TestTrayWindow::placement()
{
    QFETCH(QRect, available);
    QFETCH(QRect, icon);
    QFETCH(int, edge);
    QFETCH(bool, pulled);
    const QSize size = window()->size();
    // With the side panel closed the header takes up the full width of the window.
    QCOMPARE(size.width(), window()->header()->width());
    const int w = size.width();
    const int h = size.height();
    QPoint expected;
    if (edge == 0 || edge == 1) {
        // Pulled, the window is centred on the icon: with a width of 324, 1000 - (324 - 22) / 2 =
        // 849, and both centres lie at 1011. Otherwise it goes to the far corner; QRect::right()
        // is the last pixel inside, 1599 here, giving 1599 - 324 - 10 = 1265.
        expected.setX(pulled ? icon.left() - (w - icon.width()) / 2 : available.right() - w - 10);
        expected.setY(edge == 1 ? available.top() + 10 : available.bottom() - h - 10);
    } else {
        // For a bar at the side the axes swap: the icon sets the height and the edge sets x.
        // Without an icon the window sits at the bottom.
        expected.setY(pulled ? icon.top() - (h - icon.height()) / 2 : available.bottom() - h - 10);
        expected.setX(edge == 2 ? available.left() + 10 : available.right() - w - 10);
    }
    int gotEdge = -1;
    // The screen is passed in as numbers, so the result doesn't depend on the display the test
    // runs on.
    const QPoint got = calcTrayPopupPosition(QRect(0, 0, 1600, 1000), available, icon, size, 10, &gotEdge);
    QCOMPARE(gotEdge, edge);
    QCOMPARE(got, expected);
}

void TestTrayWindow::showAtFollowsTheScreen_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::newRow("icon") << QRect(400, 500, 22, 22);
    QTest::newRow("no icon") << QRect();
}

void TestTrayWindow::showAtFollowsTheScreen()
{
    QFETCH(QRect, icon);
    QScreen* screen = QGuiApplication::primaryScreen();
    int edge = -1;
    // The expected place comes from the same function with the real screen, so this checks that
    // showAt uses it with a margin of 10, not the arithmetic, which placement covers.
    const QPoint expected = calcTrayPopupPosition(screen->geometry(), screen->availableGeometry(), icon,
                                                  window()->size(), 10, &edge);
    window()->showAt(icon, false);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QCOMPARE(window()->pos(), expected);
    QCOMPARE(window()->edge(), edge);
    QVERIFY(window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window()->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void TestTrayWindow::arrowCountsDown()
{
    OrvTrayArrow* arrow = window()->trayArrow();
    // Each automatic opening with an arrow uses up one show: 2 becomes 1 here and 0 at the second
    // opening. The third opens without an arrow and leaves the count at 0, never below it.
    m_tray->autoSpawnTray();
    QVERIFY(window()->isVisible());
    QVERIFY(window()->isShownByTray());
    QVERIFY(arrow->isVisible());
    QCOMPARE(arrowShowsLeft(), 1);
    // The whole show: slide and fade in, 3 s, fade out; then it hides by itself.
    QCOMPARE(arrow->sequence()->totalDuration(), 500 + 3000 + 250);
    // The sequence takes 3750 ms, so the timeout leaves over six seconds for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!arrow->isVisible(), 10000);

    window()->hide();
    m_tray->autoSpawnTray();
    QVERIFY(arrow->isVisible());
    QCOMPARE(arrowShowsLeft(), 0);
    // Hiding the window takes the arrow with it, long before its sequence would end.
    window()->hide();
    QVERIFY(!arrow->isVisible());
    m_tray->autoSpawnTray();
    QVERIFY(!arrow->isVisible());
    QCOMPARE(arrowShowsLeft(), 0);
}

void TestTrayWindow::arrowSlidesTowardsTheWindow_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<int>("endY");
    // For a top bar the arrow lies below the window: it starts at 490 and slides up to 410, where
    // the extra 1 steps past the window's last pixel row, 394.
    QTest::addColumn<int>("startY");
    // Window from (500, 100) to (824, 394); arrow 252 x 275, gap 15, slide 80.
    QTest::newRow("top bar") << 1 << true << 394 + 15 + 1 << 394 + 16 + 80;
    // Here the arrow lies above the window: it starts at -270 and slides down to -190, which
    // leaves the gap of 15 between its lower end and the window.
    QTest::newRow("bottom bar") << 0 << false << 100 - 275 - 15 << 100 - 290 - 80;
    QTest::newRow("right bar") << 3 << false << 100 - 275 - 15 << 100 - 290 - 80;
}

void TestTrayWindow::arrowSlidesTowardsTheWindow()
{
    QFETCH(int, edge);
    QFETCH(bool, rotated);
    QFETCH(int, endY);
    QFETCH(int, startY);
    OrvTrayArrow arrow;
    arrow.showArrow(edge, QPoint(500, 100), QPoint(824, 394));
    // The corners are inclusive, so 500 to 824 is 325 pixels wide. Integer division gives (325 -
    // 252) / 2 = 36 and the arrow is centred at x 536.
    const int x = 500 + (325 - 252) / 2;
    QCOMPARE(arrow.isRotated(), rotated);
    QCOMPARE(arrow.startPos(), QPoint(x, startY));
    QCOMPARE(arrow.endPos(), QPoint(x, endY));
    QVERIFY(arrow.isVisible());
    arrow.hideArrow();
    QVERIFY(!arrow.isVisible());
    // Hiding must also stop the animation, or it would go on running for an arrow that nobody
    // sees.
    QCOMPARE(arrow.sequence()->state(), QAbstractAnimation::Stopped);
}

void TestTrayWindow::sidePanelGrowsAndShrinksOnce()
{
    window()->showAt(QRect(), false);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    const QRect closed = window()->geometry();
    invoke(window(), "onMoreInfoClicked", QVariant::fromValue(job(7, 1)));
    QVERIFY(window()->infoContainer()->isVisible());
    QCOMPARE(window()->infoContainer()->headerLabel()->text(), QStringLiteral("Restore - Details"));
    QCOMPARE(window()->shownJobId(), qint64(7));
    const QRect open = window()->geometry();
    QVERIFY(open.width() > closed.width());
    // The panel is added on the left: the right side stays put, and x moves by the growth in
    // width.
    QCOMPARE(open.right(), closed.right());
    // A second job while the panel is open only changes its content. Growing again here would
    // widen the window with every click.
    invoke(window(), "onMoreInfoClicked", QVariant::fromValue(job(8, 0)));
    QCOMPARE(window()->geometry(), open);
    QCOMPARE(window()->infoContainer()->headerLabel()->text(), QStringLiteral("Backup - Details"));
    // The invitations use the same container as the job details, so the size must not change for
    // them either.
    QVERIFY(QMetaObject::invokeMethod(window(), "onCoInvBarClicked", Q_ARG(bool, true)));
    QCOMPARE(window()->geometry(), open);
    QCOMPARE(window()->infoContainer()->headerLabel()->text(), QStringLiteral("Collaboration Invites"));
    QCOMPARE(window()->infoContainer()->contentWidget(), window()->coInvitationsWidget());

    QVERIFY(QMetaObject::invokeMethod(window(), "closeInfoContainer"));
    QCOMPARE(window()->geometry(), closed);
    QVERIFY(!window()->infoContainer()->isVisible());
    // -1 means that no job is shown; 0 can't serve for that, as a record without an id counts as
    // job 0.
    QCOMPARE(window()->shownJobId(), qint64(-1));
    // Closing twice must not shrink the window a second time.
    QVERIFY(QMetaObject::invokeMethod(window(), "closeInfoContainer"));
    QCOMPARE(window()->geometry(), closed);
}

void TestTrayWindow::jobUpdatesOfOtherJobsAreIgnored()
{
    window()->showAt(QRect(), false);
    invoke(window(), "onMoreInfoClicked", QVariant::fromValue(job(5, 0)));
    // Reads the label anew at each call, so every comparison sees the text as it is after the
    // latest update.
    auto shownFiles = [this] {
        return gui_test::namedChild<QLabel>(*window()->moreInfoContent(), "m_lblFilesValue")->text();
    };
    auto update = [this](qint64 id, const QString& files) {
        JobData data = job(id, 0);
        data.insert(JobDataField::NumFiles, files);
        QVERIFY(QMetaObject::invokeMethod(window(), "onBackupJobUpdated", Q_ARG(QVariant, QVariant::fromValue(data))));
    };
    update(5, QStringLiteral("40"));
    QCOMPARE(shownFiles(), QStringLiteral("40"));
    // The panel still shows job 5, so the 20 files of job 6 must not replace its 40.
    update(6, QStringLiteral("20"));
    QCOMPARE(shownFiles(), QStringLiteral("40"));
    // Once closed, not even its own job's updates reach it.
    window()->hide();
    update(5, QStringLiteral("1"));
    QCOMPARE(shownFiles(), QStringLiteral("40"));
    // A record without id or type is a backup with id 0.
    invoke(window(), "onMoreInfoClicked", QVariant::fromValue(JobData()));
    QCOMPARE(window()->shownJobId(), qint64(0));
}

void TestTrayWindow::pageButtonSetsTheStatesContext()
{
    const auto handlers = m_registry->handlers();
    QCOMPARE(handlers.size(), 1);
    QCOMPARE(handlers.at(0).first, 0);
    QCOMPARE(m_registry->context(InfoStateHandlerRegistry::TrayWindow), 0);
    window()->showAt(QRect(), false);
    // Button 52 moves the window's context to 20 and button 51 brings it back to 0; the registry
    // is how the rest of the program learns of the page.
    QVERIFY(QMetaObject::invokeMethod(window(), "onNavBtnClicked", Q_ARG(int, 52)));
    QCOMPARE(m_registry->context(InfoStateHandlerRegistry::TrayWindow), 20);
    invoke(window(), "onMoreInfoClicked", QVariant::fromValue(job(3, 0)));
    QVERIFY(window()->infoContainer()->isVisible());
    // Changing the page also closes the details opened above.
    QVERIFY(QMetaObject::invokeMethod(window(), "onNavBtnClicked", Q_ARG(int, 51)));
    QCOMPARE(m_registry->context(InfoStateHandlerRegistry::TrayWindow), 0);
    QVERIFY(!window()->infoContainer()->isVisible());
    QVERIFY(QMetaObject::invokeMethod(window(), "onNavBtnClicked", Q_ARG(int, 60)));
    QCOMPARE(m_registry->context(InfoStateHandlerRegistry::TrayWindow), 0);
}

void TestTrayWindow::connectionLossReachesThePagesOnly()
{
    window()->showAt(QRect(), false);
    auto* page = window()->jobsView()->findChild<PageBackupRestore*>();
    QVERIFY(page);
    const QList<OrvElidedButton*> buttons{namedChild<OrvElidedButton>(*page, "m_btnMyBackups"),
                                          namedChild<OrvElidedButton>(*page, "m_btnNewBackup")};
    window()->setConnectionAvailable(false);
    QVERIFY(!window()->isConnectionAvailable());
    // The list stays usable ("More Info..." still opens the details); the page's buttons that
    // need the back end are off and drawn faded.
    QVERIFY(window()->jobsView()->isEnabled());
    for (OrvElidedButton* button : buttons) {
        QVERIFY(!button->isButtonEnabled());
        QVERIFY(button->opacity() < 1.0);
    }
    // Details must open without a connection too, here for a restore job.
    invoke(window(), "onMoreInfoClicked", QVariant::fromValue(job(9, 1)));
    QVERIFY(window()->infoContainer()->isVisible());
    window()->setConnectionAvailable(true);
    // Both the enabled flag and the full opacity have to come back, not just one of them.
    for (OrvElidedButton* button : buttons) {
        QVERIFY(button->isButtonEnabled());
        QCOMPARE(button->opacity(), 1.0);
    }
}

void TestTrayWindow::trayMenuOpensAwayFromTheBar()
{
    // A screen whose whole height is free counts as one with a bar on the right: the menu opens
    // to the left of the point and above it.
    QScreen* screen = QGuiApplication::primaryScreen();
    // The positions below hold only for this edge, so a display with its bar elsewhere fails here
    // first, with a clear cause.
    QCOMPARE(getTaskbarEdge(screen->geometry(), screen->availableGeometry()), int(TaskbarEdge::Right));
    TrayMenu menu;
    QCOMPARE(menu.exitAction()->text(), QStringLiteral("Exit Orvane Backup"));
    const QPoint point(400, 500);
    menu.popupAt(point);
    QVERIFY(menu.isVisible());
    // More than half the menu has to lie left of the point: for a width of 200, x must be under
    // 300. A menu merely centred on the point would fail.
    QVERIFY(menu.x() < point.x() - menu.width() / 2);
    QVERIFY(menu.y() < point.y());
    menu.hide();
}

void TestTrayWindow::gearMenu_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("sign out") << 0;
    QTest::newRow("other") << 7;
    QTest::newRow("exit") << 1; // last: the core stays closing afterwards
}

void TestTrayWindow::gearMenu()
{
    QFETCH(int, id);
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    WizardInitial* wizard = m_look.install(new WizardInitial);
    // Set to 1 so that the reset to 0 on signing out can be seen.
    wizard->m_startupDone = 1;
    window()->showAt(QRect(), false);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QTest::mouseClick(window()->gearButton(), Qt::LeftButton);
    QVERIFY(window()->gearPopup()->isVisible());
    // Emitting the signal instead of clicking an entry also allows an id such as 7, which must
    // have no effect.
    emit window()->gearMenu()->btnClicked(id);

    // Id 0 logs out once, shows the wizard and resets its startup flag; id 1 only records the
    // closing event; id 7 does none of this.
    QCOMPARE(m_ipc->logouts, id == 0 ? 1 : 0);
    QCOMPARE(wizard->isVisible(), id == 0);
    QCOMPARE(wizard->m_startupDone, id == 0 ? 0 : 1);
    QCOMPARE(recorder.count(QStringLiteral("Application_Closed")), id == 1 ? 1 : 0);
}

void TestTrayWindow::screenshot()
{
    m_tray->autoSpawnTray();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    invoke(window(), "onMoreInfoClicked", QVariant::fromValue(job(9, 0)));
    // An empty result means that no picture was saved. The picture's content isn't compared.
    QVERIFY(!saveScreenshot(window(), QStringLiteral("tray_window")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestTrayWindow)
#include "tst_traywindow.moc"
