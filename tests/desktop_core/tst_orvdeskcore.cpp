/*
 * Takes the application core through one whole life in a single process, from first access to
 * deletion, against a scripted service that plays the back end. Qt Test runs the private slots in
 * declaration order, and they share one core, one set of scripted replies and one box presser. A
 * test therefore starts from the state the one before it left: not initialized, signed out, signed
 * in, signed out by the service, reconnected, closed. Moving a slot or running it alone changes
 * what it finds. The tests send notices from the service side and wait with signal spies or
 * polling for the core to react.
 */
#include <functional>

#include <QtTest>

#include <QApplication>
#include "gui/orvwidgets/orvbuttonwidget.h"

#include "account/useraccount.h"
#include "decisionstates/decisionstatemachine.h"
#include "deskcoretestenv.h"
#include "filesystem/excludeitemsmanager.h"
#include "logcapture.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/language/languagemanager.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/spritecache.h"
#include "gui/tray/orvtray.h"
#include "gui/wizards/wizardinitial.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessagetypes.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"
#include "states/statesmanagersholder.h"

using namespace deskcore_test;

namespace {

const QString kEmail = QStringLiteral("core@example.org");
// Upper limit in milliseconds for one wait; a wait ends as soon as its condition holds, so only a
// failing run takes this long.
constexpr int kWait = 60000;

quint16 t(IpcMessageType type)
{
    return quint16(type);
}

// Presses a button of every box that comes up, and remembers the boxes' titles.
class BoxPresser : public QObject
{
public:
    // Polls every 50 ms, because a modal box may run its own event loop inside the call that
    // opened it. The timer still fires in that loop while the code that opened the box is blocked.
    BoxPresser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<DlgGeneralError*>(QApplication::activeModalWidget());
            // A box can stay visible for several ticks after its button was pressed, so the last
            // one handled is skipped. The QPointer turns null when that box is deleted, so a new
            // box at the same address is not mistaken for it.
            if (!box || !box->isVisible() || box == m_last)
                return;
            m_last = box;
            titles.append(box->errorContent()->titleText());
            if (before)
                before();
            DlgGeneralErrorContent* content = box->errorContent();
            // Emits the button's signal directly, so the slots run without a mouse event, focus or
            // a screen position. The parentheses let the condition choose the button first.
            emit(pressAccept ? content->acceptButton() : content->rejectButton())->clicked();
        });
        m_timer.start(50);
    }

    QStringList titles;
    bool pressAccept = true;
    std::function<void()> before;

private:
    QTimer m_timer;
    QPointer<DlgGeneralError> m_last;
};

// Warnings of the skin engine and of Qt's style-sheet parser.
QStringList lookWarnings(const QStringList& warnings)
{
    // Matching is case-sensitive, hence both spellings of "skin file". A warning that contains
    // several markers is still listed once.
    static const QStringList markers = {QStringLiteral("Skin file"), QStringLiteral("skin file"),
                                        QStringLiteral("tmpl file"), QStringLiteral("ERROR:"),
                                        QStringLiteral("Empty array."), QStringLiteral("Empty object at"),
                                        QStringLiteral("stylesheet")};
    QStringList found;
    for (const QString& warning : warnings)
        if (std::any_of(markers.cbegin(), markers.cend(), [&](const QString& m) { return warning.contains(m); }))
            found << warning;
    return found;
}

// Dereferences the core's states holder unchecked, so it may be called only between initialize()
// and the teardown.
bool noConnection()
{
    StatesManagersHolder* states = OrvDeskCore::instance()->getStatesManagersHolder();
    return states->manager(StatesManagersHolder::Info)->getConditions().value(quint8(StateCondition::NoConnection));
}

} // namespace

// Borrows the TestHome, which must outlive it. The presser's timer starts with construction, so
// the application object has to exist first.
class TestOrvDeskCore : public QObject
{
    Q_OBJECT
public:
    explicit TestOrvDeskCore(TestHome* home) : m_home(home), m_replies(home->ipcName()) {}

private slots:
    void accessorsNullBeforeInitialize();
    void firstStartOpensCreateAccount();
    void raiseBeforeAnyShowShowsNothing();
    void noConnectionWhileSignedOutDoesNothing();
    void wizardSignInShowsMainWindow();
    void reloginClearsNoConnection();
    void lostBackEndLeavesTheSetupWizardShown_data();
    void lostBackEndLeavesTheSetupWizardShown();
    void lostBackEndLeavesTheMainWindowShown_data();
    void lostBackEndLeavesTheMainWindowShown();
    void authenticationErrorLeadsToLogin();
    void lostServiceOffersRetry();
    void closeAppTwiceTearsDownOnce();

private:
    // The service reports the back end gone; `seen` runs once the core has dealt with that (it is
    // connected after the core). Returns after the sign-in that follows, which must succeed.
    void loseBackEnd(const std::function<void()>& seen);

    TestHome* m_home;
    ScriptedReplies m_replies;
    BoxPresser m_presser;
};

// The core exists before initialize() but has none of its managers yet. The last two calls have no
// check after them: the test passes if they return without touching a missing manager.
void TestOrvDeskCore::accessorsNullBeforeInitialize()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    QCOMPARE(core, OrvDeskCore::instance());
    QVERIFY(!core->getMainWindow());
    QVERIFY(!core->getIpcCommunicator());
    QVERIFY(!core->getUserAccount());
    QVERIFY(!core->getStartUpManager());
    QVERIFY(!core->getSettingsManager());
    QVERIFY(!core->isClosing());
    core->retranslate();
    core->onMessageReceived(QStringLiteral("-raise"));
}

void TestOrvDeskCore::firstStartOpensCreateAccount()
{
    m_replies.scriptSignedInPath(kEmail, SettingsManager::getDeviceId(), false);
    // The service listens before initialize() runs, so the core's first connection attempt can
    // find it.
    QVERIFY(m_replies.start());
    // A language the table does not offer: the core starts in English and stores it.
    SettingsManager::setLanguage(QStringLiteral("de_DE"));
    OrvDeskCore* core = OrvDeskCore::instance();
    // The capture covers initialize() and one round of events, so warnings from work that was only
    // posted are caught as well. It ends before the checks.
    LogCapture log;
    log.install();
    core->initialize();
    QApplication::processEvents();
    log.uninstall();
    QCOMPARE(lookWarnings(log.warnings()), QStringList());
    QVERIFY(core->getMainWindow() && core->getUserAccount() && core->getStartUpManager());
    QVERIFY(core->getLanguageManager() && core->getUiScale());
    QCOMPARE(core->getLanguageManager()->getCurrentLanguage().localeCode, QStringLiteral("en_US"));
    QCOMPARE(SettingsManager::getLanguage(), QStringLiteral("en_US"));
    // The look: the default skin's sheet is installed, the caches are ready.
    QVERIFY(core->getSkinManager());
    QCOMPARE(core->getSkinManager()->getColor(QStringLiteral("[text]")), QColor(0x33, 0x33, 0x33));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("#333333")));
    QVERIFY(core->getSpriteCache());
    QCOMPARE(core->getSpriteCache()->getSprite(1).size(), QSize(200, 7200));
    QVERIFY(core->getDelegateIconCache());
    QVERIFY(!core->getDelegateIconCache()->checkBoxPixmap(1, 2).isNull());
    // The wizard opens only after replies from the service, so it is polled, while the objects
    // above must be ready when initialize() returns.
    QTRY_VERIFY_WITH_TIMEOUT(core->getWizardInitial()->isVisible(), kWait);
    QCOMPARE(core->getWizardInitial()->currentPage(), 121);
    QVERIFY(!core->getMainWindow()->isVisible());
}

void TestOrvDeskCore::raiseBeforeAnyShowShowsNothing()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // With the wizard hidden no window is left, which is the case where a raise request might
    // bring up the main window too early. The last line shows the wizard again because the next
    // test expects it.
    core->getWizardInitial()->hideQuietly();
    core->onMessageReceived(QStringLiteral("-raise"));
    QVERIFY(!core->getMainWindow()->isVisible());
    QVERIFY(core->getMainWindow()->isFirstShow());
    core->onMessageReceived(QStringLiteral("-unknown"));
    QVERIFY(!core->isClosing());
    core->getWizardInitial()->showPage(121);
}

void TestOrvDeskCore::noConnectionWhileSignedOutDoesNothing()
{
    m_replies.clearCounts();
    m_replies.service().send(IpcMessage(t(IpcMessageType::NoConnection), QByteArray(), 0));
    // The space request is a fence: it goes out after the notice, so by the time its result
    // arrives the core has had the notice. Only then does a count of zero sign-ins mean anything.
    QSignalSpy space(OrvDeskCore::instance()->getIpcCommunicator(), &IpcCommunicator::userSpaceResult);
    OrvDeskCore::instance()->getIpcCommunicator()->getUserSpace();
    QVERIFY(space.wait(kWait));
    QCOMPARE(m_replies.count(t(IpcMessageType::LoginToken)), 0);
    QVERIFY(!noConnection());
    QVERIFY(OrvDeskCore::instance()->getWizardInitial()->isVisible());
}

void TestOrvDeskCore::wizardSignInShowsMainWindow()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // Created before the sign-in starts, so the signal cannot be missed. Its first argument is the
    // result code, 0 for success.
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    core->getUserAccount()->login(kEmail, QStringLiteral("pw"));
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(core->getMainWindow()->isVisible(), kWait);
    QVERIFY(!core->getWizardInitial()->isVisible());
    QVERIFY(core->getUserAccount()->isLoggedIn());
    QCOMPARE(core->getWizardInitial()->m_startupDone, 1);
    // The sign-in opened the user's store, and the exclusions came with it.
    QVERIFY(core->getExcludeItemsManager());
    QCOMPARE(core->getExcludeItemsManager()->excludedPaths().size(), 4);
}

// While signed in, the same notice makes the core sign in again by itself: exactly one token
// request, the condition cleared at the end, and no box shown.
void TestOrvDeskCore::reloginClearsNoConnection()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    m_replies.clearCounts();
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    m_replies.service().send(IpcMessage(t(IpcMessageType::NoConnection), QByteArray(), 0));
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QCOMPARE(m_replies.count(t(IpcMessageType::LoginToken)), 1);
    QVERIFY(!noConnection());
    QVERIFY(m_presser.titles.isEmpty());

    // Repaired: a later failed run no longer reaches the core.
    finished.clear();
    m_replies.setReply(t(IpcMessageType::FileGroupsExtensions), 0x05000003, "");
    core->getUserAccount()->login(kEmail, QStringLiteral("pw"));
    QVERIFY(finished.wait(kWait));
    // A scheduled sign-in here would show that the core still acted on the result of this failed
    // run.
    QVERIFY(!core->getUserAccount()->isReloginScheduled());
    // The replies are shared with the tests that follow, which need this request to succeed again.
    m_replies.setReply(t(IpcMessageType::FileGroupsExtensions), 0, "{}");
}

void TestOrvDeskCore::loseBackEnd(const std::function<void()>& seen)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // Qt calls directly connected slots in the order of connection: the core's, then `seen`, then
    // the spy's. When the wait on `notice` succeeds, `seen` has already sampled the state.
    const QMetaObject::Connection connection =
        connect(core->getIpcCommunicator(), &IpcCommunicator::noConnection, this, seen);
    QSignalSpy notice(core->getIpcCommunicator(), &IpcCommunicator::noConnection);
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    m_replies.service().send(IpcMessage(t(IpcMessageType::NoConnection), QByteArray(), 0));
    const bool noticed = notice.wait(kWait);
    // Disconnected before the first check, because QVERIFY returns from this function on failure.
    // The callback refers to local variables of the caller and must not stay connected after they
    // are gone.
    disconnect(connection);
    QVERIFY(noticed);
    // The sign-in may end while the notice is still being waited for; the second half accepts a
    // result the spy already holds.
    QVERIFY(finished.wait(kWait) || !finished.isEmpty());
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
}

void TestOrvDeskCore::lostBackEndLeavesTheSetupWizardShown_data()
{
    QTest::addColumn<int>("page");
    // The casts are needed because the type of a value must match its column exactly. The rows run
    // one after another on the same core, so each has to end signed in.
    QTest::newRow("name your device") << int(PageId::NameYourPc);
    QTest::newRow("scanning files") << int(PageId::ScanningFiles);
    QTest::newRow("schedule") << int(PageId::SetupSchedule);
    QTest::newRow("not enough space") << int(PageId::NotEnoughSpaceBackup);
    QTest::newRow("start protecting") << int(PageId::StartProtecting);
    QTest::newRow("what to back up") << int(PageId::WhatDoYouWantToBackup);
    QTest::newRow("finish") << int(PageId::FinishBackup);
}

// Signed in, on a page of the setup wizard, the back end goes: with neither a notification
// service nor a tray to say so, the wizard stays on its page while the core signs in again; the
// sign-in then leads on to the main window.
void TestOrvDeskCore::lostBackEndLeavesTheSetupWizardShown()
{
    QFETCH(int, page);
    OrvDeskCore* core = OrvDeskCore::instance();
    QVERIFY(core->getUserAccount()->isLoggedIn());
    QVERIFY(!core->getTray()->canShowMessages());
    WizardInitial* wizard = core->getWizardInitial();
    wizard->showPage(page);
    QVERIFY(wizard->isVisible());
    // Sampled inside the callback and checked later: by the end the wizard has given way to the
    // main window, and a QVERIFY in the lambda would return from the lambda only.
    bool shown = false;
    int shownPage = 0;
    loseBackEnd([&] {
        shown = wizard->isVisible();
        shownPage = wizard->currentPage();
    });
    // A failed check in loseBackEnd() leaves only that function, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(shown);
    QCOMPARE(shownPage, page);
    QTRY_VERIFY_WITH_TIMEOUT(core->getMainWindow()->isVisible(), kWait);
    QVERIFY(!noConnection());
    QVERIFY(m_presser.titles.isEmpty());
}

void TestOrvDeskCore::lostBackEndLeavesTheMainWindowShown_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("recoveryWizard");
    QTest::newRow("dashboard") << int(ViewId::Dashboard) << false;
    QTest::newRow("new backup") << int(ViewId::Backup) << false;
    QTest::newRow("my backups") << int(ViewId::Restore) << false;
    QTest::newRow("disaster recovery over it") << int(ViewId::Restore) << true;
}

// Signed in, on a view of the main window (or in the disaster-recovery wizard that replaces it),
// the back end goes: the main window is on screen with the dashboard and the views that need the
// back end disabled, and they come back with the sign-in.
void TestOrvDeskCore::lostBackEndLeavesTheMainWindowShown()
{
    QFETCH(int, view);
    QFETCH(bool, recoveryWizard);
    OrvDeskCore* core = OrvDeskCore::instance();
    QVERIFY(core->getUserAccount()->isLoggedIn());
    MainWindow* window = core->getMainWindow();
    // Set up explicitly, since the previous row may have left another view open.
    window->showWindow(false);
    window->showView(view, 0, false);
    QCOMPARE(window->viewsStack()->currentView()->viewId(), view);
    if (recoveryWizard) {
        core->getWizardDisasterRecovery()->showPage(PageId::RecoveryDetails);
        QVERIFY(!window->isVisible());
    }
    OrvNavBar* bar = window->viewsStack()->navBar();
    // The flags start at the opposite of what is expected, so a callback that never ran fails the
    // checks below.
    bool shown = false;
    int shownView = 0;
    bool backupEnabled = true;
    bool lost = false;
    bool recoveryShown = true;
    loseBackEnd([&] {
        shown = window->isVisible();
        recoveryShown = core->getWizardDisasterRecovery()->isVisible();
        shownView = window->viewsStack()->currentView()->viewId();
        backupEnabled = bar->button(ViewId::Backup)->isEnabled();
        lost = noConnection();
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(shown);
    QVERIFY(!recoveryShown);
    QCOMPARE(shownView, int(ViewId::Dashboard));
    QVERIFY(!backupEnabled);
    // The same condition at two moments: set when the notice was handled, cleared once the sign-in
    // had finished.
    QVERIFY(lost);
    QVERIFY(!noConnection());
    QTRY_VERIFY_WITH_TIMEOUT(bar->button(ViewId::Backup)->isEnabled(), kWait);
    QVERIFY(window->isVisible());
    QVERIFY(m_presser.titles.isEmpty());
}

void TestOrvDeskCore::authenticationErrorLeadsToLogin()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    QVERIFY(core->getUserAccount()->isLoggedIn());
    m_replies.service().send(IpcMessage(t(IpcMessageType::AuthenticationError), QByteArray(), 0));
    QTRY_VERIFY_WITH_TIMEOUT(core->getWizardInitial()->isVisible(), kWait);
    QCOMPARE(m_presser.titles, QStringList{QStringLiteral("Authentication Required")});
    QCOMPARE(core->getWizardInitial()->currentPage(), 122);
    // Back to 0 from the 1 that the wizard sign-in had set. The stored token is gone too, so a
    // later start could not sign in with it.
    QCOMPARE(core->getWizardInitial()->m_startupDone, 0);
    QVERIFY(!core->getUserAccount()->isLoggedIn());
    QVERIFY(SettingsManager::getAuthToken().isEmpty());
    QVERIFY(!core->isClosing());

    // Signed out now: a second notice shows no box. The spy comes after the core, so it fires
    // once the core has dealt with the notice, and only after a box it would open was closed.
    QSignalSpy again(core->getIpcCommunicator(), &IpcCommunicator::authenticationError);
    m_replies.service().send(IpcMessage(t(IpcMessageType::AuthenticationError), QByteArray(), 0));
    QVERIFY(again.wait(kWait));
    QCOMPARE(m_presser.titles.size(), 1);
}

void TestOrvDeskCore::lostServiceOffersRetry()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    m_presser.titles.clear();
    m_replies.clearCounts();
    // The service comes back before Retry is pressed.
    m_presser.before = [this] { QVERIFY(m_replies.start()); };
    m_replies.stop();
    QSignalSpy connected(core->getIpcCommunicator(), &IpcCommunicator::connected);
    QVERIFY(connected.wait(kWait));
    QCOMPARE(m_presser.titles, QStringList{QStringLiteral("Service Problem")});
    // A request of ours, sent after the reconnection, arrives after anything the core sent for it.
    core->getIpcCommunicator()->getLastJobData();
    QTRY_COMPARE_WITH_TIMEOUT(m_replies.count(t(IpcMessageType::GetLastJobData)), 1, kWait);
    // The core is signed out here, and reconnecting must not repeat the first steps of the
    // start-up.
    QCOMPARE(m_replies.count(t(IpcMessageType::BackendSettings)), 0);
    QCOMPARE(m_replies.count(t(IpcMessageType::ClientInfo)), 0);
    // The presser lives on into the next test, where another box would otherwise start the service
    // again.
    m_presser.before = nullptr;
}

void TestOrvDeskCore::closeAppTwiceTearsDownOnce()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->closeApp();
    QVERIFY(core->isClosing());
    // A second request to end while the first is under way. The teardown is not finished when
    // closeApp() returns, so its end is polled for below.
    core->onMessageReceived(QStringLiteral("-terminate"));
    QTRY_VERIFY_WITH_TIMEOUT(!core->getMainWindow(), kWait);
    QVERIFY(!core->getIpcCommunicator());
    QVERIFY(!core->getUserAccount());
    QVERIFY(!core->getExcludeItemsManager());
    QVERIFY(!core->getUiScale());
    QVERIFY(!core->getLanguageManager());
    QVERIFY(!core->getSkinManager());
    QVERIFY(!core->getSpriteCache());
    QVERIFY(!core->getDelegateIconCache());
    // Closing once more, with the managers already gone, must do nothing.
    core->closeApp();
    QCoreApplication::sendPostedEvents(); // a second teardown it queued would run now
    delete core;
    // After the deletion instance() builds a fresh core instead of returning the old pointer; it
    // is deleted as well so that none is left at exit.
    QVERIFY(OrvDeskCore::instance() != nullptr);
    delete OrvDeskCore::instance();
}

int main(int argc, char** argv)
{
    // Built first and, as locals go in reverse order, destroyed last, so it is there for the whole
    // life of the application and the test object.
    TestHome home;
    QApplication app(argc, argv);
    // The tests hide and show top-level windows; without this, closing the last one could quit the
    // application in the middle of a wait.
    QApplication::setQuitOnLastWindowClosed(false);
    TestOrvDeskCore test(&home);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orvdeskcore.moc"
