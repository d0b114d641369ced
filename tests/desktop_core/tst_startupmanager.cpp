/*
 * Runs the start-up sequence with real managers against a scripted service, while a fake set of
 * windows records what the sequence asks for. A test stores the token, user name and flags it
 * needs, scripts the replies, starts the service and then the sequence, and waits for its
 * `finished` signal or for a request to close. The managers are new in each rig, but settings and
 * the log record are shared by the whole process, so they are reset between tests. Results are
 * read from three sides: the recorded window calls, the number of requests the service received,
 * and the stored settings and states.
 */
#include <QtTest>

#include <QDesktopServices>

#include "account/useraccount.h"
#include "databasemodule/databasemanager.h"
#include "deskcoretestenv.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessagetypes.h"
#include "orvjobs/backupgroupsmanager.h"
#include "orvjobs/orvjobsmanager.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"
#include "settings/settingsmanager.h"
#include "settings/supportphones.h"
#include "startup/backendlink.h"
#include "startup/istartupui.h"
#include "startup/startupmanager.h"
#include "states/statesmanagersholder.h"
#include "decisionstates/decisionstatemachine.h"

using namespace deskcore_test;

namespace {

const QString kEmail = QStringLiteral("startup@example.org");
constexpr int kWait = 30000;

// Every message of the process, to check that no secret reaches the log.
QStringList s_messages;
QtMessageHandler s_previousHandler = nullptr;
// Passes each message on to the handler that was installed before, so the normal test output still
// appears.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    s_messages.append(message);
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

quint16 t(IpcMessageType type)
{
    return quint16(type);
}

// Records what the sequence asks of the windows; the error box answers from a script.
class FakeUi : public IStartUpUi
{
public:
    void showSplash(const QString& text) override { splashTexts.append(text); splashShown = true; }
    void deleteSplash() override { splashShown = false; }
    // Answers come from the front of the list, and an empty list means Close. With {Retry, Close}
    // the first box retries and the second closes; a box no test planned for also closes, so the
    // sequence cannot retry for ever.
    int execErrorDialog() override
    {
        ++errorDialogs;
        return errorChoices.isEmpty() ? Close : errorChoices.takeFirst();
    }
    bool isWizardVisible() const override { return wizardVisible; }
    void showWizardPage(int pageId) override { wizardPages.append(pageId); wizardVisible = true; }
    void hideWizard() override { wizardVisible = false; ++wizardHides; }
    void setWizardStartupCompleted(int completed) override { startupCompleted = completed; }
    void showMainWindow() override { ++mainWindowShows; }
    void showTrayIcon() override { ++trayShows; }
    // Resets the real account too, because the sequence goes on afterwards and has to find the
    // user signed out. The pointer is null until the rig sets it.
    void resetApp() override { ++resets; if (account) account->reset(); }
    void closeApp() override { ++closes; }

    UserAccount* account = nullptr;
    QStringList splashTexts;
    bool splashShown = false;
    int errorDialogs = 0;
    QList<int> errorChoices;
    bool wizardVisible = false;
    QList<int> wizardPages;
    int wizardHides = 0;
    int startupCompleted = 0;
    int mainWindowShows = 0;
    int trayShows = 0;
    int resets = 0;
    int closes = 0;
};

// Takes the place of the browser. QDesktopServices calls the slot by its name, so `open` must
// remain a slot and keep that name.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// One sequence with real managers against the scripted service.
struct Rig
{
    explicit Rig(const QString& ipcName)
        : replies(ipcName), ipc(nullptr, 200), account(&ipc, &settings, &database), groups(&ipc)
    {
        jobs.init(&ipc, &database);
        ui.account = &account;
        StartUpManager::Context c;
        c.ipc = &ipc;
        c.settings = &settings;
        c.account = &account;
        c.backupGroups = &groups;
        c.jobs = &jobs;
        c.processing = &processing;
        c.states = &states;
        c.tags = &tags;
        c.ui = &ui;
        // Created only once the context is filled and the jobs manager is initialized. The context
        // holds plain pointers, so the rig keeps ownership of everything in it.
        manager.reset(new StartUpManager(c));
        states.initialize();
    }
    ~Rig()
    {
        // Processing stops first, then the sequence goes while the managers it points to still
        // exist. Disconnecting comes last, so the sequence cannot react to the lost connection.
        processing.stopAll();
        manager.reset();
        ipc.disconnect();
    }

    // Members are built in this order and destroyed in reverse: the account needs the
    // communicator, settings and database declared above it, and the scripted service outlives its
    // client.
    ScriptedReplies replies;
    IpcCommunicator ipc;
    SettingsManager settings;
    DatabaseManager database;
    UserAccount account;
    BackupGroupsManager groups;
    OrvJobsManager jobs;
    ProcessingManager processing;
    StatesManagersHolder states;
    TagManager tags;
    FakeUi ui;
    QScopedPointer<StartUpManager> manager;
};

bool condition(const StatesManagersHolder& states, StateCondition c)
{
    // A condition that was never set reads as false.
    return states.manager(StatesManagersHolder::Info)->getConditions().value(quint8(c), false);
}

} // namespace

class TestStartUpManager : public QObject
{
    Q_OBJECT
public:
    explicit TestStartUpManager(TestHome* home) : m_home(home) {}

private slots:
    void init();
    void withoutTokenOpensWizard_data();
    void withoutTokenOpensWizard();
    void tokenSignInRunsTheChain_data();
    void tokenSignInRunsTheChain();
    void unregisteredDeviceOpensNamePage();
    void signedOutCategoryOpensLoginWithoutBox();
    void firstRunErrorOffersRetry();
    void laterRunsOnlyReportTheCode();
    void freshInstallationCountedOnce();
    void defaultShortcutsEndWithHome();

private:
    TestHome* m_home;
    UrlCatcher m_urls;
};

// Qt Test calls this before every test function and every data row. The settings outlive a rig, so
// a token or user name left by one test would change the path of the next. The URL handler keeps
// https links from opening a browser, and clearing its list makes the count start at zero.
void TestStartUpManager::init()
{
    SettingsManager::removeAuthToken();
    SettingsManager::setUsername(QString());
    SettingsManager::removeHideSplashScreen();
    SettingsManager::setFreshInstallation(false);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    m_urls.urls.clear();
}

void TestStartUpManager::withoutTokenOpensWizard_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("page");
    // The remembered name decides the page: without one the wizard opens on 121, with one on 122.
    QTest::newRow("first start") << QString() << 121;
    QTest::newRow("user remembered") << QStringLiteral("someone@example.org") << 122;
}

void TestStartUpManager::withoutTokenOpensWizard()
{
    QFETCH(QString, user);
    QFETCH(int, page);
    SettingsManager::setUsername(user);
    Rig rig(m_home->ipcName());
    rig.replies.scriptSignedInPath(kEmail, SettingsManager::getDeviceId(), false);
    // Two of the support numbers come with the reply; the third from this installation's settings.
    rig.replies.setReply(quint16(IpcMessageType::BackendSettings), 0,
                         "{\"help_link_url\":\"https://help.invalid/\",\"support_phone_ireland\":\"+000 1\","
                         "\"support_phone_usa\":\" +000 2 \"}");
    // The USA number is given twice on purpose: the reply's " +000 2 " must win over "+000 9" from
    // the environment, and it is trimmed. The toll-free number is missing from the reply, so "000
    // 3" is taken from the environment.
    qputenv("ORV_SUPPORT_PHONE_USA", "+000 9");
    qputenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE", "000 3");
    QVERIFY(rig.replies.start());
    QSignalSpy finished(rig.manager.data(), &StartUpManager::finished);
    rig.manager->start();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QCOMPARE(rig.ui.wizardPages, QList<int>{page});
    const SupportPhones phones = SupportPhones::read(&rig.settings);
    QCOMPARE(QStringList({phones.ireland, phones.usa, phones.usaTollFree}),
             QStringList({QStringLiteral("+000 1"), QStringLiteral("+000 2"), QStringLiteral("000 3")}));
    // The environment belongs to the whole process, so the values would otherwise reach later rows
    // and tests.
    qunsetenv("ORV_SUPPORT_PHONE_USA");
    qunsetenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE");
    QVERIFY(!rig.ui.splashTexts.contains(QStringLiteral("Signing in...")));
    QCOMPARE(rig.replies.count(t(IpcMessageType::LoginToken)), 0);
    QCOMPARE(rig.replies.count(t(IpcMessageType::ClientInfo)), 1);
    QCOMPARE(rig.settings.backendLinks().value(int(BackendLink::HelpLink)), QStringLiteral("https://help.invalid/"));
    // A link the reply does not contain reads as an empty string, and the run still succeeds.
    QCOMPARE(rig.settings.backendLinks().value(int(BackendLink::EulaLink)), QString());
}

void TestStartUpManager::tokenSignInRunsTheChain_data()
{
    QTest::addColumn<bool>("hideSplash");
    QTest::addColumn<bool>("hasBackup");
    QTest::newRow("splash, no backup") << false << false;
    QTest::newRow("splash hidden, has backup") << true << true;
}

void TestStartUpManager::tokenSignInRunsTheChain()
{
    QFETCH(bool, hideSplash);
    QFETCH(bool, hasBackup);
    // Cleared before the token is made, so the search at the end covers the messages of this run
    // only.
    s_messages.clear();
    SettingsManager::setAuthToken(makeToken(kEmail));
    SettingsManager::setHideSplashScreen(hideSplash);
    Rig rig(m_home->ipcName());
    rig.replies.scriptSignedInPath(kEmail, SettingsManager::getDeviceId(), hasBackup);
    QVERIFY(rig.replies.start());
    QSignalSpy finished(rig.manager.data(), &StartUpManager::finished);
    QSignalSpy retrieved(&rig.jobs, &OrvJobsManager::jobsRetrieved);
    rig.manager->start();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QCOMPARE(rig.ui.splashTexts.contains(QStringLiteral("Signing in...")), !hideSplash);
    QVERIFY(!rig.ui.splashShown);
    QVERIFY(rig.ui.wizardPages.isEmpty());
    QCOMPARE(rig.ui.mainWindowShows, 1);
    QCOMPARE(rig.ui.trayShows, 1);
    QCOMPARE(rig.ui.startupCompleted, 1);
    QVERIFY(rig.account.isLoggedIn());
    QCOMPARE(rig.account.hasBackup(), hasBackup);
    QCOMPARE(rig.account.getDeviceName(), QStringLiteral("This PC"));
    QCOMPARE(rig.account.getTotalSpace(), quint64(5000));
    QCOMPARE(SettingsManager::getUsername(), kEmail);
    QCOMPARE(rig.replies.count(t(IpcMessageType::BackupGetSnapshotDates)), 1);
    // Exactly one of the two conditions is set, depending on what the service reports about the
    // device.
    QCOMPARE(condition(rig.states, StateCondition::BackupCompleted), hasBackup);
    QCOMPARE(condition(rig.states, StateCondition::NoBackup), !hasBackup);
    // The jobs may arrive before or after `finished`, so the spy's count is looked at first;
    // waiting alone would miss a signal that has already come.
    QVERIFY(retrieved.count() > 0 || retrieved.wait(kWait));
    QCOMPARE(rig.ui.errorDialogs, 0);
    // Looks for a part of the token rather than the whole, so a token logged in pieces or inside a
    // longer text is found too.
    const QString payload = jwtPart(kEmail);
    for (const QString& message : qAsConst(s_messages))
        QVERIFY2(!message.contains(payload), qPrintable(message));
}

void TestStartUpManager::unregisteredDeviceOpensNamePage()
{
    SettingsManager::setAuthToken(makeToken(kEmail));
    Rig rig(m_home->ipcName());
    // The service knows only another device. The sign-in itself succeeds, but the backup scripted
    // here belongs to that other device, so the account must report none and the wizard asks for a
    // name.
    rig.replies.scriptSignedInPath(kEmail, QStringLiteral("not-this-device"), true);
    QVERIFY(rig.replies.start());
    QSignalSpy finished(rig.manager.data(), &StartUpManager::finished);
    rig.manager->start();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QCOMPARE(rig.ui.wizardPages, QList<int>{124});
    QVERIFY(condition(rig.states, StateCondition::NoBackup));
    QVERIFY(rig.account.isLoggedIn());
    QVERIFY(!rig.account.hasBackup());
    // A request of ours, sent now, arrives after anything the start-up had sent.
    rig.ipc.driveGetCurrentState();
    QTRY_COMPARE_WITH_TIMEOUT(rig.replies.count(t(IpcMessageType::DriveCurrentState)), 1, kWait);
    QCOMPARE(rig.replies.count(t(IpcMessageType::BackupGetSnapshotDates)), 0);
    QCOMPARE(rig.replies.count(t(IpcMessageType::GetLastJobData)), 0);
    QCOMPARE(rig.ui.mainWindowShows, 0);
}

void TestStartUpManager::signedOutCategoryOpensLoginWithoutBox()
{
    SettingsManager::setAuthToken(makeToken(kEmail));
    SettingsManager::setUsername(kEmail);
    Rig rig(m_home->ipcName());
    rig.replies.scriptSignedInPath(kEmail, SettingsManager::getDeviceId(), false);
    // This code means the user is signed out: the account is reset and the login page opens with
    // no box, and the run still ends with 0. The code 0x05000001 for the same request, used
    // further down, opens the error box instead.
    rig.replies.setReply(t(IpcMessageType::LoginToken), 0x2000001, "{}");
    QVERIFY(rig.replies.start());
    QSignalSpy finished(rig.manager.data(), &StartUpManager::finished);
    rig.manager->start();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QCOMPARE(rig.ui.errorDialogs, 0);
    QCOMPARE(rig.ui.resets, 1);
    QVERIFY(SettingsManager::getAuthToken().isEmpty());
    QCOMPARE(rig.ui.wizardPages, QList<int>{122});
    // The service may receive the logout later than `finished` is emitted here, so the count is
    // polled.
    QTRY_COMPARE_WITH_TIMEOUT(rig.replies.count(t(IpcMessageType::Logout)), 1, kWait);
}

void TestStartUpManager::firstRunErrorOffersRetry()
{
    Rig rig(m_home->ipcName());
    rig.replies.scriptSignedInPath(kEmail, SettingsManager::getDeviceId(), false);
    rig.replies.setReply(t(IpcMessageType::BackendSettings), 0x01000005, "");
    rig.ui.errorChoices = {IStartUpUi::Retry, IStartUpUi::Close};
    QVERIFY(rig.replies.start());
    QSignalSpy finished(rig.manager.data(), &StartUpManager::finished);
    rig.manager->start();
    // Waits for the close request because this run never emits `finished`. The settings request
    // fails, Retry sends it again, it fails again and Close ends the run: two boxes and two
    // requests.
    QTRY_COMPARE_WITH_TIMEOUT(rig.ui.closes, 1, kWait);
    QCOMPARE(rig.ui.errorDialogs, 2);
    // Retry asked for the back-end settings again; the connection steps were not repeated.
    QCOMPARE(rig.replies.count(t(IpcMessageType::BackendSettings)), 2);
    QCOMPARE(rig.replies.count(t(IpcMessageType::ClientInfo)), 1);
    QCOMPARE(finished.count(), 0);
}

void TestStartUpManager::laterRunsOnlyReportTheCode()
{
    Rig rig(m_home->ipcName());
    rig.replies.scriptSignedInPath(kEmail, SettingsManager::getDeviceId(), false);
    QVERIFY(rig.replies.start());
    QSignalSpy finished(rig.manager.data(), &StartUpManager::finished);
    rig.manager->start();
    QVERIFY(finished.wait(kWait)); // no token: wizard, first run over
    // Drops the first run's result, so that first() below is the code of the second run.
    finished.clear();

    // A later sign-in whose category fetch fails.
    rig.replies.setReply(t(IpcMessageType::FileGroupsExtensions), 0x05000003, "");
    // Once a first run has ended, a failure opens no box and resets nothing; the code only travels
    // in `finished`, for the listener to act on.
    rig.account.login(kEmail, QStringLiteral("secret"));
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0x05000003u);
    QCOMPARE(rig.ui.errorDialogs, 0);
    QCOMPARE(rig.ui.resets, 0);
}

void TestStartUpManager::freshInstallationCountedOnce()
{
    SettingsManager::setFreshInstallation(true);
    Rig rig(m_home->ipcName());
    rig.replies.scriptSignedInPath(kEmail, SettingsManager::getDeviceId(), false);
    rig.replies.setReply(t(IpcMessageType::LoginToken), 0x05000001, "");
    SettingsManager::setAuthToken(makeToken(kEmail));
    // One Retry is enough: the second pass finds no token and does not fail. Any further box would
    // be answered with Close.
    rig.ui.errorChoices = {IStartUpUi::Retry};
    QVERIFY(rig.replies.start());
    QSignalSpy finished(rig.manager.data(), &StartUpManager::finished);
    rig.manager->start();
    // The refused token is dropped; Retry then finds none and opens the wizard.
    QVERIFY(finished.wait(kWait));
    QCOMPARE(rig.ui.errorDialogs, 1);
    QVERIFY(!SettingsManager::isFreshInstallation());
    QCOMPARE(rig.replies.count(t(IpcMessageType::BackendSettings)), 2);
    // The settings step ran twice, but the flag was cleared after the first count, so the page was
    // opened once.
    QCOMPARE(m_urls.urls.size(), 1);
    QCOMPARE(m_urls.urls.first(), QUrl(StartUpManager::DEFAULT_THANK_YOU_URL));
}

void TestStartUpManager::defaultShortcutsEndWithHome()
{
    TagManager tags;
    const BackupShortcutDataList list = StartUpManager::defaultBackupShortcuts(tags);
    QCOMPARE(list.size(), 7);
    QCOMPARE(list.first().value(0).toString(), QStringLiteral(":desktop:"));
    QCOMPARE(list.last().value(0).toString(), QStringLiteral(":home:"));
    // Field 0 holds the tag and field 1 the shown name. For the home folder that is the last part
    // of its path, so "/home/user" gives "user".
    QCOMPARE(list.last().value(1).toString(), QDir(QDir::homePath()).dirName());
}

int main(int argc, char** argv)
{
    TestHome home;
    // Installed before the application object is built, so messages from its start are recorded
    // too.
    s_previousHandler = qInstallMessageHandler(recordMessage);
    // The windows are faked and no widget is created, so the GUI application class is enough;
    // QDesktopServices belongs to the same module.
    QGuiApplication app(argc, argv);
    TestStartUpManager test(&home);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupmanager.moc"
