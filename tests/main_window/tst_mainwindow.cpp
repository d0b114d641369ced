/*
 * Drives a real MainWindow through shows, clicks, connection changes and logins, and checks the
 * outcome in two records: the journal written by the counting pages and the events kept by the
 * tracking recorder. Qt Test calls init() and cleanup() around each case, so a case starts with
 * newly installed managers and an empty journal. A case then builds its window with makeWindow()
 * and mostly gets it on screen with showNormally(), because the first show ends in the tray. Both
 * records are cleared just before the step under test, which lets the comparisons be exact.
 */
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

#include "../tray/fakesystrayicon.h"
#include "account/useraccount.h"
#include "countingpage.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infobar/infobar.h"
#include "gui/tray/orvtray.h"
#include "gui/views/orvviewsstack.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "navbuttons.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// Takes what the desktop opener is given, per scheme.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler(), "open", so it has to stay
    // invocable and take a single QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

// Covers each scheme used in the help link cases, so a link that is opened against expectation
// lands in the recorder and is counted instead of reaching the desktop.
const QStringList kSchemes = {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file"),
                              QStringLiteral("javascript"), QStringLiteral("orvtest")};

} // namespace

// This program's application sees "-minimized" on its command line, as after a start at login:
// the first showWindow() of every window here leaves it in the tray.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void minimizedStartLeavesWindowInTheTray();
    void everyShowActivatesTheCurrentPageAgain();
    void showWithResetReturnsToNewBackupAndTheDefaultGeometry();
    void resizeSetsStripAndLogoWidths();
    void titleBarHitTest();
    void helpOpensOnlyWebLinks();
    void connectionLostAndBack();
    void signOutThenSignInInitialisesThePagesOnce();
    void resolutionMetricsFollowTheScale();
    void unknownActionsAndTheDriveBadgeChangeNothing();
    void minimiseAndCloseLeaveTheAppInTheTray();
    void logoFollowsActivation();

private:
    // A set-up window whose three views each hold one counting page (41, 11, 21).
    MainWindow* makeWindow();
    // The first show (to the tray), then a normal one.
    void showNormally(MainWindow* window);
    QStringList tracked() const;

    GuiTestLook m_look;
    std::unique_ptr<TrackingRecorder> m_recorder;
    SettingsManager* m_settings = nullptr;
    UserAccount* m_account = nullptr;
    std::unique_ptr<MainWindow> m_window;
    // The pages keep a pointer to this list, so between steps it is emptied in place.
    QStringList m_journal;
};

void TestMainWindow::init()
{
    m_look.installStandardLookWithSkin();
    // The recorder is built on the newly installed tracking manager. The settings come before the
    // account, whose constructor takes them.
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    m_settings = m_look.install(new SettingsManager);
    m_account = m_look.install(new UserAccount(nullptr, m_settings, nullptr));
    m_journal.clear();
}

void TestMainWindow::cleanup()
{
    // Takes things down in the reverse order of their creation: the window goes while the recorder
    // and the installed managers are still there, and the look is cleared last. Qt Test runs this
    // after a failed case too.
    m_window.reset();
    m_recorder.reset();
    m_look.clear();
}

MainWindow* TestMainWindow::makeWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_window->setupWindow();
    OrvViewsStack* stack = m_window->viewsStack();
    // The first number is the view, the second its page, and 11 occurs as both: view 11 holds page
    // 41, view 12 holds page 11 and view 13 holds page 21. A switch from view 13 to view 11
    // therefore reads "-21", "+41" in the journal.
    const QList<QPair<int, CountingPage*>> pages = {{11, new CountingPage(41, false, &m_journal)},
                                                   {12, new CountingPage(11, true, &m_journal)},
                                                   {13, new CountingPage(21, true, &m_journal)}};
    for (const auto& entry : pages) {
        IOrvView* view = stack->view(entry.first);
        view->addPage(entry.second, "sub_navbar_item bg_blue sub_navbar_item_first", OrvTrString("Page", "Test"),
                      QStringLiteral(":/subnavigation/backup_"));
        view->showInitialPage(entry.second->pageId());
    }
    // Drops whatever the setup itself recorded, so that a case sees only its own steps.
    m_journal.clear();
    m_recorder->clear();
    return m_window.get();
}

void TestMainWindow::showNormally(MainWindow* window)
{
    // The first call uses up the start in the tray and leaves the window hidden; the second one
    // makes it visible.
    window->showWindow(false);
    window->showWindow(false);
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

QStringList TestMainWindow::tracked() const
{
    QStringList out;
    // Joins the two parts into one string that is easy to compare, such as "MainWindow|Shown".
    for (const TrackedEvent& e : m_recorder->events())
        out.append(e.category + QLatin1Char('|') + e.action);
    return out;
}

void TestMainWindow::minimizedStartLeavesWindowInTheTray()
{
    MainWindow* w = makeWindow();
    QVERIFY(w->isFirstShow());
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 12);

    w->showWindow(false);
    QVERIFY(!w->isFirstShow());
    QVERIFY(!w->isVisible());
    QVERIFY(!w->isDockIconShown());
    // The start in the tray is tracked as a show followed by a hide, although the window ends up
    // invisible.
    QCOMPARE(tracked(), (QStringList{"MainWindow|Shown", "MainWindow|Hidden"}));

    w->showWindow(false);
    QVERIFY(w->isVisible());
    QVERIFY(w->isDockIconShown());
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 12);
}

void TestMainWindow::everyShowActivatesTheCurrentPageAgain()
{
    MainWindow* w = makeWindow();
    showNormally(w);
    m_journal.clear();
    w->showWindow(false);
    w->showWindow(false);
    // Showing a window that is already visible activates page 11 again, with no "-11" between the
    // two entries.
    QCOMPARE(m_journal, (QStringList{"+11", "+11"}));
}

void TestMainWindow::showWithResetReturnsToNewBackupAndTheDefaultGeometry()
{
    MainWindow* w = makeWindow();
    showNormally(w);
    const QRect defaultGeometry = w->geometry();
    QVERIFY(defaultGeometry.width() >= 960 && defaultGeometry.height() >= 600);

    w->showView(13, 0, true);
    // Moves the left edge by 40 and the right by 140, the top by 30 and the bottom by 90. The
    // window thus becomes 100 wider and 60 taller as well as displaced, so both position and size
    // have to be restored.
    w->setGeometry(defaultGeometry.adjusted(40, 30, 140, 90));
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 13);
    m_recorder->clear();

    w->showWindow(true);
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 12);
    QCOMPARE(w->geometry(), defaultGeometry);
    QVERIFY(w->isVisible());
    // The switch back is not a navigation of the user's.
    QVERIFY(!tracked().contains(QStringLiteral("Page11|Shown")));
}

void TestMainWindow::resizeSetsStripAndLogoWidths()
{
    MainWindow* w = makeWindow();
    showNormally(w);
    w->resize(1200, 700);
    QCOMPARE(w->ui().m_wInner->size(), QSize(1200, 700));
    // 0.57 x 1200 lies just below 684 in double precision.
    QCOMPARE(w->ui().m_wInfoBar->width(), 683);
    QCOMPARE(w->ui().m_logoPlaceholder->width(), 300);
    w->resize(1001, 700);
    // 0.57 x 1001 is 570.57 and a quarter of 1001 is 250.25; the expected widths are these values
    // rounded down.
    QCOMPARE(w->ui().m_wInfoBar->width(), 570);
    QCOMPARE(w->ui().m_logoPlaceholder->width(), 250);
}

// One window for every case: building one (its real views under the skin) is most of what a
// case costs, and these only look at it or click its Help button.
void TestMainWindow::titleBarHitTest()
{
    const QList<QPair<QString, bool>> targets = {{"m_lblLogo", true},      {"spacer", true},
                                                 {"m_wInfoBar", false},    {"m_btnMinimize", false},
                                                 {"m_btnMaximize", false}, {"m_btnClose", false},
                                                 {"m_vsMainViews", false}};
    MainWindow* w = makeWindow();
    showNormally(w);
    for (const auto& target : targets) {
        QPoint global;
        if (target.first == QLatin1String("spacer")) {
            // The empty title bar right of the status strip.
            const QWidget* strip = w->ui().m_wInfoBar;
            // Ten pixels beyond the strip's right edge. mapToGlobal() also accepts points outside
            // the widget.
            global = strip->mapToGlobal(QPoint(strip->width() + 10, 10));
        } else {
            const QWidget* widget = w->findChild<QWidget*>(target.first);
            QVERIFY2(widget, qPrintable(target.first));
            global = widget->mapToGlobal(widget->rect().center());
        }
        // The target's name is the failure message, since all the targets share this one check.
        QVERIFY2(w->isTitleBarAt(global.x(), global.y()) == target.second, qPrintable(target.first));
    }
}

void TestMainWindow::helpOpensOnlyWebLinks()
{
    const QList<QPair<QString, bool>> links = {{"https://help.orvane.test/guide?topic=1", true},
                                               {"http://help.orvane.test/", true},
                                               {"", false},
                                               {"file:///etc/passwd", false},
                                               {"javascript:alert(1)", false},
                                               {"orvtest://x", false}};
    UrlRecorder opener;
    for (const QString& scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, &opener, "open");
    // A failing check returns from the function at once, so the handlers are removed by a guard.
    // It is declared after the recorder and therefore runs before the recorder is destroyed.
    const auto unset = qScopeGuard([] {
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    });
    MainWindow* w = makeWindow();
    showNormally(w);

    // The link is read from the settings at each click.
    for (const auto& link : links) {
        m_settings->setBackendLinks({{int(BackendLink::HelpLink), link.first}});
        opener.urls.clear();
        m_recorder->clear();
        // The expected warning has to be announced before the click. Qt Test also fails the case
        // if the message never arrives, so each refused link, the empty one included, must produce
        // it.
        if (!link.second)
            QTest::ignoreMessage(QtWarningMsg, "Not valid url");
        QTest::mouseClick(nav_test::button(w->viewsStack()->navBar(), 23), Qt::LeftButton);
        const QByteArray name = link.first.isEmpty() ? QByteArrayLiteral("(empty)") : link.first.toUtf8();
        QVERIFY2(opener.urls.size() == (link.second ? 1 : 0), name.constData());
        if (link.second)
            QVERIFY2(opener.urls.first() == QUrl(link.first), name.constData());
        // The click is tracked whether or not the link is opened, and button 23 leaves view 12
        // current.
        QVERIFY2(tracked() == QStringList{"Navigation|Item Activated: 23"}, name.constData());
        QVERIFY2(w->viewsStack()->currentView()->viewId() == 12, name.constData());
    }
}

void TestMainWindow::connectionLostAndBack()
{
    MainWindow* w = makeWindow();
    showNormally(w);
    w->showView(13, 0, true);
    OrvNavBar* bar = w->viewsStack()->navBar();
    m_journal.clear();
    m_recorder->clear();

    w->setConnectionAvailable(false);
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 11);
    QVERIFY(!nav_test::button(bar, 12)->isEnabled());
    QVERIFY(!nav_test::button(bar, 13)->isEnabled());
    QVERIFY(nav_test::button(bar, 11)->isEnabled());
    // The dashboard is shown first, then every page is told.
    QCOMPARE(m_journal.mid(0, 2), (QStringList{"-21", "+41"}));
    // The order in which the pages are told is not part of the check, so these entries are sorted
    // before the comparison.
    QStringList told = m_journal.mid(2);
    told.sort();
    QCOMPARE(told, (QStringList{"conn 11 0", "conn 21 0", "conn 41 0"}));
    QVERIFY(m_recorder->events().isEmpty());

    // Reporting the same state a second time must not reach the pages again.
    m_journal.clear();
    w->setConnectionAvailable(false);
    QVERIFY(m_journal.isEmpty());

    w->setConnectionAvailable(true);
    // The window stays on view 11 and does not go back to view 13. The exact list below also shows
    // that no page is activated or deactivated when the connection returns.
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 11);
    QVERIFY(nav_test::button(bar, 12)->isEnabled());
    QVERIFY(nav_test::button(bar, 13)->isEnabled());
    m_journal.sort();
    QCOMPARE(m_journal, (QStringList{"conn 11 1", "conn 21 1", "conn 41 1"}));
    // The states repeat it on every change of their conditions.
    m_journal.clear();
    w->setConnectionAvailable(true);
    QVERIFY(m_journal.isEmpty());
    QVERIFY(m_recorder->events().isEmpty());
}

void TestMainWindow::signOutThenSignInInitialisesThePagesOnce()
{
    MainWindow* w = makeWindow();
    showNormally(w);
    m_recorder->clear();
    m_journal.clear();

    w->reset();
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 11);
    // Looks for single entries instead of comparing the whole list, because the switch to view 11
    // may add entries of its own.
    QVERIFY(m_journal.contains("reset 41") && m_journal.contains("reset 11") && m_journal.contains("reset 21"));
    QVERIFY(m_recorder->events().isEmpty());

    m_journal.clear();
    // A non-zero result initialises nothing. The first zero initialises each page once, and a
    // further zero without another reset() adds nothing.
    emit m_account->loginCompleted(0x2000001u);
    QVERIFY(m_journal.isEmpty());
    emit m_account->loginCompleted(0);
    m_journal.sort();
    QCOMPARE(m_journal, (QStringList{"init 11", "init 21", "init 41"}));
    m_journal.clear();
    emit m_account->loginCompleted(0);
    QVERIFY(m_journal.isEmpty());
}

void TestMainWindow::resolutionMetricsFollowTheScale()
{
    // Replaces the look from init() before any window exists, so the window is built at scale 1.5.
    // Only the tracking manager is installed again, and this case uses neither m_settings nor
    // m_account.
    m_look.clear();
    m_look.installStandardLook(1.5f);
    m_look.installDefaultSkin();
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    MainWindow* w = makeWindow();
    // The minimum of 960 x 600 times 1.5 gives 1440 x 900, and 96 dpi times 1.5 gives 144.
    QCOMPARE(w->minimumWindowSize(), QSize(1440, 900));
    QCOMPARE(w->logicalDpiX(), 144);
    QCOMPARE(w->logicalDpiY(), 144);
    QCOMPARE(w->physicalDpiX(), 144);
    QCOMPARE(w->physicalDpiY(), 144);
    // A plain frame of the same size serves as the yardstick: width in millimetres and colour
    // depth must equal its values, although the dpi figures follow the scale.
    QFrame plain;
    plain.resize(w->size());
    QCOMPARE(w->widthMM(), plain.widthMM());
    QCOMPARE(w->depth(), plain.depth());
}

void TestMainWindow::unknownActionsAndTheDriveBadgeChangeNothing()
{
    UrlRecorder opener;
    for (const QString& scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, &opener, "open");
    // A valid link is set, so an id that wrongly triggered the help action would show up in the
    // recorder.
    m_settings->setBackendLinks({{int(BackendLink::HelpLink), QStringLiteral("https://help.orvane.test/")}});
    MainWindow* w = makeWindow();
    showNormally(w);
    m_recorder->clear();
    // Id 11 is a view's id, yet passed as an action it must not switch away from view 12.
    for (int id : {0, 11, 20, 25, 61})
        w->onActionBtnClicked(id);
    // Announced before the call that causes it. The pattern accepts the message with or without a
    // space before the number.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No item with id: ?14")));
    w->setNavOverlayValue(14, 3);
    for (const QString& scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
    QVERIFY(opener.urls.isEmpty());
    QVERIFY(m_recorder->events().isEmpty());
    QCOMPARE(w->viewsStack()->currentView()->viewId(), 12);
}

void TestMainWindow::minimiseAndCloseLeaveTheAppInTheTray()
{
    // A status bar shows the icon, so the application has a way back.
    m_look.install(new OrvTray(new FakeSysTrayIcon, nullptr));
    MainWindow* w = makeWindow();
    showNormally(w);
    m_journal.clear();
    m_recorder->clear();

    QTest::mouseClick(w->ui().m_btnMinimize, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->isDockIconShown());
    // Minimising hides the window, deactivating its current page exactly once and tracking a
    // single event.
    QCOMPARE(m_journal, QStringList{"-11"});
    QCOMPARE(tracked(), QStringList{"MainWindow|Hidden"});

    // Brings the window back, so that the close button is tested from a visible state as well.
    w->showWindow(false);
    QVERIFY(w->isVisible());
    QVERIFY(w->isDockIconShown());
    QTest::mouseClick(w->ui().m_btnClose, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->isDockIconShown());
}

void TestMainWindow::logoFollowsActivation()
{
    MainWindow* w = makeWindow();
    showNormally(w);
    const QImage active = QPixmap(QStringLiteral(":/mainwnd/header_logo_215_70.png")).toImage();
    const QImage inactive = QPixmap(QStringLiteral(":/mainwnd/header_logo_bw_215_70.png")).toImage();
    // A resource that fails to load gives a null image, and two null images compare equal. Without
    // this check the comparisons below could pass with no logo at all.
    QVERIFY(!active.isNull() && !inactive.isNull());
    w->activateWindow();
    // The window system grants activation asynchronously, so the logo is read only after the wait.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->ui().m_lblLogo->pixmap(Qt::ReturnByValue).toImage(), active);

    // A second top-level window takes the activation away while the main window stays open.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(w->ui().m_lblLogo->pixmap(Qt::ReturnByValue).toImage(), inactive);
}

int main(int argc, char** argv)
{
    GuiTestHome home;
    // The application gets a copy of the arguments with "-minimized" added, while qExec() below
    // gets the original ones and never sees the extra option. With argc 1 the copy holds the
    // program name, the option and the closing null pointer, and appArgc is 2.
    std::vector<char*> appArgs(argv, argv + argc);
    char minimized[] = "-minimized";
    appArgs.push_back(minimized);
    appArgs.push_back(nullptr);
    // QApplication keeps a reference to this count and uses the argument array, so both are
    // declared outside the block and outlive it.
    int appArgc = argc + 1;
    int result = 0;
    {
        QApplication app(appArgc, appArgs.data());
        // The cases hide and close windows. By default Qt may quit the application when the last
        // visible one closes, which would disturb the event loops of later waits.
        QApplication::setQuitOnLastWindowClosed(false);
        // Declared after the application and so destroyed before it, as widgets need a living
        // QApplication.
        TestMainWindow tests;
        result = QTest::qExec(&tests, argc, argv);
    }
    // Runs once the block has ended, when both the tests and the application are gone.
    delete OrvDeskCore::instance();
    return result;
}

#include "tst_mainwindow.moc"
