#include <QScreen>
#include <QtTest>

#include "account/useraccount.h"
#include "gui/jobsview/jobsview.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/states/norecenthistory.h"
#include "gui/tooltips/tooltipmenu.h"
#include "gui/tray/orvtray.h"
#include "gui/tray/orvtraywindowbase.h"
#include "gui/views/dashboard/pagedashboard.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "gui/wizards/wizardinitial.h"
#include "guitestapp.h"
#include "screenshots.h"
#include "coreservicefixture.h"
#include "startup/startupmanager.h"

namespace {

const QString kEmail = QStringLiteral("window@example.org");
const QString kPassword = QStringLiteral("main-window-pass");
const QString kDeviceName = QStringLiteral("Test PC");
constexpr int kWait = 120000;

} // namespace

// The desktop core in this process, signed in by the token orvdemo-signin kept, against the real
// orvservice and the back-end double.
class TestMainWindowSignIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void storedTokenSignInShowsTheMainWindow();

private:
    std::unique_ptr<ServiceFixture> m_fixture;
};

void TestMainWindowSignIn::initTestCase()
{
    m_fixture = gui_test::makeCoreServiceFixture();
    QVERIFY2(m_fixture->start(kEmail, kPassword, kDeviceName), qPrintable(m_fixture->error()));
}

void TestMainWindowSignIn::cleanupTestCase()
{
    QVERIFY(gui_test::closeStartedCore(kWait));
    m_fixture.reset();
}

void TestMainWindowSignIn::storedTokenSignInShowsTheMainWindow()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    MainWindow* window = core->getMainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), kWait);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!core->getWizardInitial()->isVisible());
    QVERIFY(core->getUserAccount()->isLoggedIn());
    QCOMPARE(core->getUserAccount()->getDeviceName(), kDeviceName);
    QVERIFY(core->getTray()->isTrayIconShown());

    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window->windowTitle(), QStringLiteral("Orvane Backup"));
    const QRect screen = window->screen()->geometry();
    QCOMPARE(window->size(), QSize(qRound(0.7f * float(screen.width())), qRound(0.7f * float(screen.height()))));
    QVERIFY(qAbs(window->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(window->geometry().center().y() - screen.center().y()) <= 1);
    QCOMPARE(window->viewsStack()->currentView()->viewId(), 12);

    // The bar from the left: the views and Settings, then past the spacer the other actions.
    OrvNavBar* bar = window->viewsStack()->navBar();
    QStringList left;
    QStringList right;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<OrvNavBtn*>(bar->widgetForAction(action));
        if (button && button->isVisible())
            (button->alignment() == 0 ? left : right).append(button->text());
    }
    QCOMPARE(left, (QStringList{"Dashboard", "New Backup", "My Backups", "Settings"}));
    QCOMPARE(right, (QStringList{"Support", "Help", "About"}));
    QCOMPARE(bar->currentId(), 12);
    QVERIFY(bar->button(12)->isChecked());
    QVERIFY(bar->button(21)->x() + bar->button(21)->width() < bar->button(22)->x());

    const QString shot = gui_test::saveScreenshot(window, QStringLiteral("main_window"));
    QVERIFY(!shot.isEmpty());

    // The dashboard of a device without a backup.
    QTest::mouseClick(bar->button(11), Qt::LeftButton);
    QCOMPARE(window->viewsStack()->currentView()->viewId(), 11);
    auto* dashboard = qobject_cast<PageDashboard*>(window->viewsStack()->currentView()->page(41));
    QVERIFY(dashboard);
    QVERIFY(dashboard->isVisible());
    QVERIFY(dashboard->backupButton()->isEnabled());
    QCOMPARE(dashboard->backupButton()->currentState(), dashboard->backupButton()->state(1));
    QVERIFY(!dashboard->restoreButton()->isEnabled());
    QVERIFY(!dashboard->driveButton()->isVisible());
    // Tall enough for the recent jobs, which a 1000 px screen's default geometry is not.
    window->resize(window->width(), window->height() + 150);
    QTRY_VERIFY(dashboard->jobsView()->isVisible());
    auto* noHistory = dashboard->jobsView()->findChild<NoRecentHistory*>();
    QVERIFY(noHistory);
    QTRY_VERIFY(noHistory->isVisible());
    QVERIFY(!gui_test::saveScreenshot(window, QStringLiteral("main_window_dashboard")).isEmpty());

    // "Sign Out" from the tray's gear menu ends the sign-in at the back end.
    const int before = m_fixture->doubleState(kWait).value(QStringLiteral("sessions")).toInt(-1);
    QVERIFY(before > 0);
    OrvTrayWindowBase* tray = core->getTray()->trayWindow();
    emit tray->gearMenu()->btnClicked(0);
    QTRY_VERIFY_WITH_TIMEOUT(core->getWizardInitial()->isVisible(), kWait);
    QVERIFY(!core->getUserAccount()->isLoggedIn());
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->doubleState(kWait).value(QStringLiteral("sessions")).toInt(-1), before - 1,
                              kWait);
}

ORV_GUI_TEST_MAIN(TestMainWindowSignIn)
#include "tst_mainwindowsignin.moc"
