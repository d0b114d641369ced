/*
 * Drives a UserAccount against scripted service replies and checks what it sends, signals and
 * stores. The replies, the connection, the settings and the database are built once in
 * initTestCase() and shared, while init() gives every test a new account. A typical test scripts a
 * reply, puts a QSignalSpy on the account, makes the call, waits for the signal and then compares
 * the state. The reply has to be scripted before the call that asks for it. SettingsManager values
 * outlive a test, so a stored token or user name may still be there when the next one starts.
 */
#include <QtTest>

#include "../database/dbtestsupport.h"
#include "account/useraccount.h"
#include "databasemodule/databasemanager.h"
#include "deskcoretestenv.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessagetypes.h"
#include "settings/settingsmanager.h"

using namespace deskcore_test;

namespace {

// Milliseconds, and an upper limit only: a spy's wait() returns as soon as its signal arrives, so
// passing tests don't spend this time.
constexpr int kWait = 30000;

// Gives the number that setReply() and count() are keyed by.
quint16 t(IpcMessageType type)
{
    return quint16(type);
}

} // namespace

class TestUserAccount : public QObject
{
    Q_OBJECT
public:
    // Keeps a plain pointer; the home belongs to main() and must outlive this object.
    explicit TestUserAccount(TestHome* home) : m_home(home) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void spaceDefaultsUntilAnswered();
    void loginWithoutCredentialsSendsNothing();
    void keptCredentialsSignIn();
    void reloginSendsOneRequest();
    void reloginWithoutTokenReportsOnce();
    void failedReloginKeepsTokenAndRetries();
    void failedLoginDropsStoredToken();
    void emailFromToken_data();
    void emailFromToken();
    void devicesInReplyOrder();
    void failedRegistrationKeepsName();
    void secondAnswerKeepsTheName();
    void trayArrowCountStoredOnce();
    void emptyEmailOpensNothing();

private:
    // A request that is always answered: once its answer is in, every earlier request has
    // reached the service.
    void roundTrip();

    TestHome* m_home;
    // The order of these members matters. They are destroyed from the last to the first, so the
    // account goes before the database, settings and connection whose raw pointers it was given.
    QScopedPointer<ScriptedReplies> m_replies;
    QScopedPointer<IpcCommunicator> m_ipc;
    QScopedPointer<SettingsManager> m_settings;
    QScopedPointer<DatabaseManager> m_database;
    QScopedPointer<UserAccount> m_account;
};

void TestUserAccount::initTestCase()
{
    m_replies.reset(new ScriptedReplies(m_home->ipcName()));
    m_replies->scriptSignedInPath(QStringLiteral("account@example.org"), SettingsManager::getDeviceId(), false);
    // The service has to be up before connect() below, with its replies already scripted.
    QVERIFY(m_replies->start());
    m_ipc.reset(new IpcCommunicator(nullptr, 200));
    // The spy is made before connect() so that the signal can't be missed.
    QSignalSpy connected(m_ipc.data(), &IpcCommunicator::connected);
    m_ipc->connect();
    QVERIFY(connected.wait(kWait));
    m_settings.reset(new SettingsManager);
    m_database.reset(new DatabaseManager);
}

void TestUserAccount::cleanupTestCase()
{
    // The account was built with a raw pointer to the connection, so it is dropped before the
    // connection is closed and deleted.
    m_account.reset();
    m_ipc->disconnect();
    m_ipc.reset();
}

void TestUserAccount::init()
{
    // Tests replace single replies through setReply(), and m_replies lives on between them.
    // Scripting the whole path again keeps one test's failure reply from reaching the next.
    m_replies->scriptSignedInPath(QStringLiteral("account@example.org"), SettingsManager::getDeviceId(), false);
    m_account.reset(new UserAccount(m_ipc.data(), m_settings.data(), m_database.data()));
    // Counting starts from zero here, so a test that expects 0 or 1 requests isn't misled by those
    // of an earlier test.
    m_replies->clearCounts();
}

void TestUserAccount::roundTrip()
{
    // Listens on the connection, not on the account, so it works whatever state the account is in.
    // On a time-out QVERIFY records the failure but returns only from this helper; the calling
    // test runs on.
    QSignalSpy space(m_ipc.data(), &IpcCommunicator::userSpaceResult);
    m_ipc->getUserSpace();
    QVERIFY(space.wait(kWait));
}

void TestUserAccount::spaceDefaultsUntilAnswered()
{
    // Before any answer the total is 2^31, which is 2 GiB when read as bytes, and nothing is used.
    QCOMPARE(m_account->getTotalSpace(), quint64(2147483648ULL));
    QCOMPARE(m_account->getUsedSpace(), quint64(0));
    // The total is larger than 32 bits can hold (4294967295), so a value cut to 32 bits on the way
    // would come out as 1705032704 and fail the comparison below.
    m_replies->setReply(t(IpcMessageType::UserSpace), 0, "{\"total\":6000000000,\"used\":5}");
    QSignalSpy updated(m_account.data(), &UserAccount::userSpaceUpdated);
    m_account->updateUserSpace();
    QVERIFY(updated.wait(kWait));
    QCOMPARE(m_account->getTotalSpace(), quint64(6000000000ULL));
    QCOMPARE(m_account->getUsedSpace(), quint64(5));
    QVERIFY(m_account->isUserSpaceUpdateActive());
    // reset() has to bring back the default total as well as clear the active flag, both of which
    // the answer had changed.
    m_account->reset();
    QCOMPARE(m_account->getTotalSpace(), quint64(2147483648ULL));
    QVERIFY(!m_account->isUserSpaceUpdateActive());
}

void TestUserAccount::loginWithoutCredentialsSendsNothing()
{
    // Setting credentials first makes this a test of clearCredentials(), not just of a new account
    // that had none.
    m_account->setCredentials(QStringLiteral("a@example.org"), QStringLiteral("pw"));
    m_account->clearCredentials();
    QSignalSpy completed(m_account.data(), &UserAccount::loginCompleted);
    m_account->login();
    // There is no wait before this check: login() must emit the error itself, before it returns.
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().at(0).toUInt(), 0x8000001u);
    // A count of zero proves nothing while a request could still be on its way. After this later
    // request is answered, a Login message would have been counted.
    roundTrip();
    QCOMPARE(m_replies->count(t(IpcMessageType::Login)), 0);
}

void TestUserAccount::keptCredentialsSignIn()
{
    m_account->setCredentials(QStringLiteral("kept@example.org"), QStringLiteral("pässword"));
    QSignalSpy completed(m_account.data(), &UserAccount::loginCompleted);
    m_account->login();
    QVERIFY(completed.wait(kWait));
    QCOMPARE(completed.first().at(0).toUInt(), 0u);
    QCOMPARE(m_replies->count(t(IpcMessageType::Login)), 1);
    QVERIFY(m_account->getAuthToken().startsWith(QStringLiteral("Bearer ")));
    // The token is held twice, in the account and in the settings, and a successful sign-in must
    // leave both the same.
    QCOMPARE(SettingsManager::getAuthToken(), m_account->getAuthToken());
}

void TestUserAccount::reloginSendsOneRequest()
{
    // A signed-in account holds its token.
    QSignalSpy completed(m_account.data(), &UserAccount::loginCompleted);
    m_account->login(makeToken(QStringLiteral("account@example.org")));
    QVERIFY(completed.wait(kWait));
    // Signing in with a token is itself a LoginToken request. Without clearing here the count
    // below would be 2 instead of 1.
    m_replies->clearCounts();
    completed.clear();

    // Both calls are made before the test waits for an answer, so the second finds the first still
    // pending and must join it instead of sending again.
    m_account->relogin();
    m_account->relogin();
    QVERIFY(completed.wait(kWait));
    // Gives a second request, had there been one, time to reach the service before the counts are
    // read.
    roundTrip();
    QCOMPARE(m_replies->count(t(IpcMessageType::LoginToken)), 1);
    QCOMPARE(completed.count(), 1);
}

void TestUserAccount::reloginWithoutTokenReportsOnce()
{
    QSignalSpy completed(m_account.data(), &UserAccount::loginCompleted);
    // The new account has no token of its own, even if an earlier test left one in the settings.
    // The error must come before relogin() returns, as the next line doesn't wait.
    m_account->relogin();
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().at(0).toUInt(), 0x8000002u);
    // With the missing token already reported, neither another attempt nor a scheduled one may
    // signal again, and no retry may stay pending.
    m_account->relogin();
    m_account->scheduleRelogin();
    QCOMPARE(completed.count(), 1);
    QVERIFY(!m_account->isReloginScheduled());
    roundTrip();
    QCOMPARE(m_replies->count(t(IpcMessageType::LoginToken)), 0);
}

void TestUserAccount::failedReloginKeepsTokenAndRetries()
{
    QSignalSpy completed(m_account.data(), &UserAccount::loginCompleted);
    m_account->login(makeToken(QStringLiteral("account@example.org")));
    QVERIFY(completed.wait(kWait));
    const QString token = m_account->getAuthToken();
    completed.clear();

    // Changed only after the sign-in above, because login with a token and relogin() draw on the
    // same scripted reply.
    m_replies->setReply(t(IpcMessageType::LoginToken), 0x01000005, "");
    m_account->relogin();
    QVERIFY(completed.wait(kWait));
    QCOMPARE(completed.first().at(0).toUInt(), 0x01000005u);
    // A failed relogin must leave both copies of the token alone, since the retry it schedules
    // needs one.
    QCOMPARE(m_account->getAuthToken(), token);
    QCOMPARE(SettingsManager::getAuthToken(), token);
    QVERIFY(m_account->isReloginScheduled());
}

void TestUserAccount::failedLoginDropsStoredToken()
{
    // Stored directly, so there is a token to lose whichever tests ran before. Unlike the failed
    // relogin, this failed login must empty the stored token and schedule no retry.
    SettingsManager::setAuthToken(makeToken(QStringLiteral("account@example.org")));
    m_replies->setReply(t(IpcMessageType::LoginToken), 0x2000001, "");
    QSignalSpy completed(m_account.data(), &UserAccount::loginCompleted);
    m_account->login(SettingsManager::getAuthToken());
    QVERIFY(completed.wait(kWait));
    QCOMPARE(completed.first().at(0).toUInt(), 0x2000001u);
    QVERIFY(SettingsManager::getAuthToken().isEmpty());
    QVERIFY(!m_account->isReloginScheduled());
}

void TestUserAccount::emailFromToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("email");
    const QString payload = jwtPart(QStringLiteral("a@example.org"));
    // A token needs exactly two dots, and the e-mail comes from the middle part. The "h" and "s"
    // around it are mere fillers, so this row also shows that neither has to be decodable.
    // Malformed tokens must give an empty string.
    QTest::newRow("well formed") << QStringLiteral("Bearer h.%1.s").arg(payload) << QStringLiteral("a@example.org");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one dot") << QStringLiteral("Bearer h.%1").arg(payload) << QString();
    QTest::newRow("three dots") << QStringLiteral("Bearer h.%1.s.x").arg(payload) << QString();
    QTest::newRow("payload not JSON") << QStringLiteral("Bearer h.bm90IGpzb24.s") << QString();
    QTest::newRow("payload not base64") << QStringLiteral("Bearer h.*&^%.s") << QString();
    // {"authentication":"i?>j~@x.org"} encodes with '-' and '_' in base64url.
    const QByteArray json = QByteArrayLiteral("{\"authentication\":\"i?>j~@x.org\"}");
    QTest::newRow("base64url characters")
        << QStringLiteral("Bearer h.%1.s").arg(QString::fromLatin1(json.toBase64(
               QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)))
        << QStringLiteral("i?>j~@x.org");
    // Here the same JSON keeps '+', '/' and its padding: 32 bytes become 44 characters ending in
    // one '=', against 43 in the row above. Both spellings must decode to the same address.
    QTest::newRow("standard base64 accepted")
        << QStringLiteral("Bearer h.%1.s").arg(QString::fromLatin1(json.toBase64())) << QStringLiteral("i?>j~@x.org");
}

void TestUserAccount::emailFromToken()
{
    QFETCH(QString, token);
    QFETCH(QString, email);
    // A static call, so the result depends on the token alone and not on who is signed in.
    QCOMPARE(UserAccount::emailFromToken(token), email);
}

void TestUserAccount::devicesInReplyOrder()
{
    m_replies->setReply(t(IpcMessageType::UserDevices), 0,
                        "[[\"Laptop\",\"id-1\"],[\"broken\"],[\"Desktop\",\"id-2\"]]");
    QSignalSpy updated(m_account.data(), &UserAccount::userDevicesUpdated);
    m_account->updateUserDevices();
    QVERIFY(updated.wait(kWait));
    QCOMPARE(updated.first().at(0).toUInt(), 0u);
    // The reply lists name before id, while Device takes the id first. The entry with one element
    // is skipped, and the rest keep their order.
    const QList<UserAccount::Device> expected = {{QStringLiteral("id-1"), QStringLiteral("Laptop")},
                                                 {QStringLiteral("id-2"), QStringLiteral("Desktop")}};
    QCOMPARE(m_account->getDevices(), expected);

    // A failed answer keeps the list.
    m_replies->setReply(t(IpcMessageType::UserDevices), 0x01000005, "");
    // Without this, first() below would still return the result of the successful answer.
    updated.clear();
    m_account->updateUserDevices();
    QVERIFY(updated.wait(kWait));
    QCOMPARE(updated.first().at(0).toUInt(), 0x01000005u);
    QCOMPARE(m_account->getDevices(), expected);
}

void TestUserAccount::failedRegistrationKeepsName()
{
    m_account->setDeviceName(QStringLiteral("Old name"));
    m_replies->setReply(t(IpcMessageType::RegisterDevice), 0x06000002, "");
    QSignalSpy registered(m_account.data(), &UserAccount::userDeviceRegistered);
    // The new name may take effect only when the service confirms it, so the refusal has to leave
    // "Old name" in place.
    m_account->registerDevice(QStringLiteral("New name"));
    QVERIFY(registered.wait(kWait));
    QCOMPARE(registered.first().at(0).toUInt(), 0x06000002u);
    QCOMPARE(m_account->getDeviceName(), QStringLiteral("Old name"));

    m_replies->setReply(t(IpcMessageType::RegisterDevice), 0, "{}");
    registered.clear();
    // The same call with a good answer shows that the refusal above left nothing behind that
    // blocks a later registration.
    m_account->registerDevice(QStringLiteral("New name"));
    QVERIFY(registered.wait(kWait));
    QCOMPARE(m_account->getDeviceName(), QStringLiteral("New name"));
}

// A registration that timed out on a page and the next one are both answered: the second answer
// finds no pending name and must not store an empty one.
void TestUserAccount::secondAnswerKeepsTheName()
{
    m_account->setDeviceName(QStringLiteral("Old name"));
    m_replies->setReply(t(IpcMessageType::RegisterDevice), 0, "{}");
    QSignalSpy registered(m_account.data(), &UserAccount::userDeviceRegistered);
    m_account->registerDevice(QStringLiteral("First name"));
    // Called before the first answer is handled, so "Second name" is the pending name by the time
    // that answer arrives.
    m_account->registerDevice(QStringLiteral("Second name"));
    QTRY_COMPARE_WITH_TIMEOUT(registered.count(), 2, kWait);
    QCOMPARE(m_account->getDeviceName(), QStringLiteral("Second name"));
}

void TestUserAccount::trayArrowCountStoredOnce()
{
    QSignalSpy completed(m_account.data(), &UserAccount::loginCompleted);
    // init() scripted the replies for another address; they must match the token used below.
    m_replies->scriptSignedInPath(QStringLiteral("tray@example.org"), SettingsManager::getDeviceId(), false);
    m_account->login(makeToken(QStringLiteral("tray@example.org")));
    QVERIFY(completed.wait(kWait));

    QVERIFY(m_account->loadUserData());
    QCOMPARE(SettingsManager::getUsername(), QStringLiteral("tray@example.org"));
    QCOMPARE(m_settings->value(SettingsGroup::General, SettingsKey::NumberTrayArrowShows).toInt(), 5);
    // Any value other than the initial 5 will do. If the second loadUserData() wrote the initial
    // value again, the 2 would be lost.
    m_settings->setValue(SettingsGroup::General, SettingsKey::NumberTrayArrowShows, 2);
    QVERIFY(m_account->loadUserData());
    QCOMPARE(m_settings->value(SettingsGroup::General, SettingsKey::NumberTrayArrowShows).toInt(), 2);
}

void TestUserAccount::emptyEmailOpensNothing()
{
    // Database calls are answered in order: once this one is, the connections opened by
    // earlier tests have reported, and the spy below sees only what this test causes.
    QVERIFY(!dbtest::answer(m_database.data(), &DatabaseManager::getJobsDone, [&] { m_database->getJobs(); }, kWait).isEmpty());

    // A known value, so that a user name overwritten with an empty one would show.
    SettingsManager::setUsername(QStringLiteral("before@example.org"));
    QSignalSpy connected(m_database.data(), &DatabaseManager::connected);
    // This account never signed in and has no e-mail, so the load must fail before it touches the
    // user name or the database.
    QVERIFY(!m_account->loadUserData());
    QCOMPARE(SettingsManager::getUsername(), QStringLiteral("before@example.org"));
    // Answered after a connection it would have opened.
    QVERIFY(!dbtest::answer(m_database.data(), &DatabaseManager::getJobsDone, [&] { m_database->getJobs(); }, kWait).isEmpty());
    QCOMPARE(connected.count(), 0);
}

int main(int argc, char** argv)
{
    TestHome home;
    QCoreApplication app(argc, argv);
    // Declared last and so destroyed first: the objects the test owns go while the application and
    // the home still exist.
    TestUserAccount test(&home);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_useraccount.moc"
