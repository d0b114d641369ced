/*
 * Drives a BackendCommunicatorWorker against a scripted local HTTP server and checks both sides of
 * it: the requests that reach the server and the answers the worker signals to its caller. Before
 * each test a fresh server gets a successful login reply; the test then starts a worker with its
 * own timings, scripts further replies by path and calls the worker's methods. The worker runs in
 * the test's own thread, so replies are handled while the QTRY macros spin the event loop, and
 * with the one-hour timings the maintenance tick is called by hand. A script has to be in place
 * before the call or tick that sends the request it answers. The workers' log output gathers in
 * one temporary directory and is searched for passwords and tokens after the last test.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include "communication/backendcommunicatorworker.h"
#include "communication/orvbackendrequestcreator.h"
#include "eventlog/eventlogger.h"
#include "logsecretscanner.h"
#include "scriptedhttpserver.h"
#include "sessiontestsupport.h"

// Lets a ScriptedReply be a column of a data table, as in reloginGivesUp_data. The macro has to
// stand at global scope, so it cannot move into the unnamed namespace below.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

const QString EMAIL = QStringLiteral("ann@example.org");
const QString PASSWORD = QStringLiteral("pw-Secret&7=x");
// The tokens all differ, so the header of a recorded request tells which reply its token came
// from. A token added here also belongs in the list that cleanupTestCase searches the logs for.
const QByteArray JWT1 = "jwt-first-9f8e7d";
const QByteArray JWT2 = "jwt-second-1a2b3c";
const QByteArray SESSION1 = "sess-one-5566";
const QByteArray SESSION2 = "sess-two-7788";
const QByteArray SESSION3 = "sess-three-9900";

// Each path serves twice: to script the server's reply and to look up the requests that arrived,
// so both sides always mean the same endpoint.
const QByteArray LOGIN = "/v1/user/login";
const QByteArray DEVICES = "/v1/user/devices";
const QByteArray SPACE = "/v1/user/fetch_space";
const QByteArray PING = "/v1/user/ping";
const QByteArray LOGOUT = "/v1/user/logout";
const QByteArray SETTINGS = "/v1/settings/general";
const QByteArray ADD_DEVICE = "/v1/user/add_device";

// Picks the call to make in malformedSuccessBodies. The values travel through the data table as
// plain int, so the enum needs no metatype declaration of its own.
enum MalformedOp { OpLogin, OpSnapshotStart, OpSnapshotComplete, OpUploadUrls, OpDownload, OpDevices };

// Long enough that nothing happens on its own: the test ticks by hand.
BackendSessionTimings manualTicks()
{
    // 3600 * 1000 ms is one hour, far beyond the length of a test. The other timings keep their
    // defaults, and a test that needs a short deadline or time-out changes the returned copy
    // before it starts the worker.
    BackendSessionTimings timings;
    timings.maintenanceIntervalMs = 3600 * 1000;
    timings.pingIntervalMs = 3600 * 1000;
    return timings;
}

} // namespace

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// _data, and calls init() and cleanup() around each row. Helpers therefore sit in the plain
// private section further down; as slots they would be run as tests too.
class TestSessionWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A queued signal can carry an argument only if its type is known to the meta-type system,
        // so the request pointer is registered before a worker exists.
        qRegisterMetaType<IOrvHttpRequest*>();
        // If the temporary directory could not be made, this ends initTestCase with a failure and
        // Qt Test runs none of the tests, so none works with paths that lead nowhere.
        QVERIFY(m_home.isValid());
        qputenv("ORV_CORE_CONFIG", m_home.filePath("orvcore.ini").toUtf8());
        // Every warning of the worker goes to a real log, checked for secrets at the end.
        EventLogger::initEventLogger(m_home.filePath("logs"), QByteArray());
    }

    // Runs once after the last test, while m_home still exists, so it covers what all the workers
    // logged. On failure the message shows one hit per line. The list holds the password and the
    // five tokens, but not the e-mail address.
    void cleanupTestCase()
    {
        const QStringList hits = LogSecretScanner::scan(
            m_home.filePath("logs"),
            {PASSWORD, QString::fromLatin1(JWT1), QString::fromLatin1(JWT2), QString::fromLatin1(SESSION1),
             QString::fromLatin1(SESSION2), QString::fromLatin1(SESSION3)});
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join(QLatin1Char('\n'))));
    }

    // A new server for each test or data row means that scripts and recorded requests start empty
    // and counts can be compared exactly. Its address may differ each time, so the environment is
    // set again here, before startWorker creates the worker. A failure here keeps the test itself
    // from running.
    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->start());
        qputenv("ORV_BACKEND_URL", m_server->baseUrl().toUtf8());
        qputenv("ORV_SUPPORT_URL", m_server->baseUrl().toUtf8());
        // Standing reply for logins: it is used again for each login until a test scripts another
        // one for the same path.
        m_server->script(LOGIN, scriptedReply(200, loginBody(JWT1), {{"Accesstoken", SESSION1}}));
    }

    void cleanup()
    {
        // The worker goes first, because it signals to the recorder and talks to the server. A
        // test that failed before startWorker leaves null pointers here, which reset() accepts.
        m_worker.reset();
        m_recorder.reset();
        m_server.reset();
    }

    // Login by e-mail opens the session; later requests carry the reply's token, and a reply
    // that brings back the previous token does not undo a newer one.
    void loginOpensSessionAndTokensRotate()
    {
        startWorker(manualTicks());
        // Set before the login because the login request itself is expected to carry the access
        // id.
        m_worker->setAccessId(QStringLiteral("client-42"));
        m_worker->login(EMAIL, PASSWORD);
        QTRY_COMPARE(m_recorder->count("loginResponse"), 1);
        QCOMPARE(m_recorder->last("loginResponse").code, 0u);
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedIn);

        // A new token arrives with the reply, so this request still carries SESSION1 and the next
        // one SESSION2. The devices reply then brings SESSION1 back, and the device registration
        // after it must still go out with SESSION2.
        m_server->script(SPACE, scriptedReply(200, "{}", {{"Accesstoken", SESSION2}}));
        m_worker->getUserSpace();
        QTRY_COMPARE(m_recorder->count("userSpaceResponse"), 1);
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[]}", {{"Accesstoken", SESSION1}}));
        m_worker->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        QCOMPARE(m_recorder->last("userDevicesResponse").body, QByteArray("{\"data\":[]}"));
        // No reply is scripted for this path: the test needs the request's headers and the fact
        // that it was answered, so the result code is not compared.
        m_worker->registerDevice(QStringLiteral("laptop"));
        QTRY_COMPARE(m_recorder->count("registerDeviceResponse"), 1);

        const RecordedRequest login = requestsTo(*m_server, LOGIN).value(0);
        // No session exists yet when the first login leaves, so it must carry no session token at
        // all, not even an empty one.
        QVERIFY(!login.headers.contains("accesstoken"));
        QCOMPARE(login.headers.value("accessid"), QByteArray("client-42"));
        QCOMPARE(requestsTo(*m_server, SPACE).value(0).headers.value("accesstoken"), SESSION1);
        QCOMPARE(requestsTo(*m_server, DEVICES).value(0).headers.value("accesstoken"), SESSION2);
        QCOMPARE(requestsTo(*m_server, ADD_DEVICE).value(0).headers.value("accesstoken"), SESSION2);
    }

    // A 401 on a request is held, a token login goes out, the request is resent with the new
    // session token and reported once.
    void unauthorizedRequestIsResentAfterTokenLogin()
    {
        startWorker(manualTicks());
        loginByEmail();

        m_server->script(DEVICES, scriptedReply(401, errorBody("101003")));
        m_worker->getUserDevices();
        // The 401 shows up as a held request and a changed state. Nothing may be reported at this
        // point, since the caller is to get one answer, that of the resend.
        QTRY_COMPARE(m_worker->pendingCount(), 1);
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::ReloginWanted);
        QCOMPARE(m_recorder->count("userDevicesResponse"), 0);

        // Both replies have to be changed before the tick: the tick sends the token login, and its
        // success sends the held request again without a further call from the test.
        m_server->script(LOGIN, scriptedReply(200, loginBody(JWT2), {{"Accesstoken", SESSION2}}));
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[1]}"));
        m_worker->onMaintenanceTimeout();
        // Compared without waiting, because the tick sends the token login before it returns.
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::ReloginInProgress);
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        QCOMPARE(m_recorder->last("userDevicesResponse").code, 0u);
        QCOMPARE(m_recorder->last("userDevicesResponse").body, QByteArray("{\"data\":[1]}"));
        QCOMPARE(m_recorder->count("loginResponse"), 1); // the token login is not reported
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedIn);

        // Two logins: the one by e-mail, then the one by token. The second proves itself with
        // JWT1, the token from the first reply, and has an empty body; JWT2 arrives only in its
        // own reply.
        const QList<RecordedRequest> logins = requestsTo(*m_server, LOGIN);
        QCOMPARE(logins.size(), 2);
        QCOMPARE(logins.at(1).headers.value("authorization"), QByteArray("Bearer " + JWT1));
        QVERIFY(logins.at(1).body.isEmpty());
        const QList<RecordedRequest> devices = requestsTo(*m_server, DEVICES);
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0).headers.value("accesstoken"), SESSION1);
        QCOMPARE(devices.at(1).headers.value("accesstoken"), SESSION2);
    }

    // Logged out: ordinary requests are refused without going out, settings go out, and a
    // logout waits for the next login and then keeps the header it was built with.
    void gateWhileLoggedOut()
    {
        // No login here: the worker starts logged out, which is the state under test.
        startWorker(manualTicks());
        m_worker->getUserDevices();
        QCOMPARE(m_recorder->count("userDevicesResponse"), 1); // at once, not after a round trip
        QCOMPARE(m_recorder->last("userDevicesResponse").code, 0x02000001u);
        QVERIFY(m_recorder->last("userDevicesResponse").body.isEmpty());

        m_server->script(SETTINGS, scriptedReply(200, "{\"help_link_url\":\"h\"}"));
        m_worker->backendSettings();
        QTRY_COMPARE(m_recorder->count("backendSettingsResponse"), 1);
        QCOMPARE(m_recorder->last("backendSettingsResponse").code, 0u);

        // Unlike the devices request above, a logout is not refused: it is held as pending and
        // stays unanswered until a session opens.
        m_worker->logout();
        QCOMPARE(m_worker->pendingCount(), 1);
        QCOMPARE(m_recorder->count("logoutResponse"), 0);

        // Nothing but the login is needed to release the held logout; no tick is made in this
        // test.
        m_worker->login(EMAIL, PASSWORD);
        QTRY_COMPARE(m_recorder->count("logoutResponse"), 1);
        // The logout path has no script in this test, so success here also rests on the server's
        // reply to a path that was not scripted.
        QCOMPARE(m_recorder->last("logoutResponse").code, 0u);
        QCOMPARE(requestsTo(*m_server, DEVICES).size(), 0);
        const QList<RecordedRequest> logouts = requestsTo(*m_server, LOGOUT);
        QCOMPARE(logouts.size(), 1);
        // The logout was built before the login, so it cannot know SESSION1. A missing header
        // passes as well, because value() then gives an empty array.
        QVERIFY(logouts.at(0).headers.value("accesstoken") != SESSION1);
    }

    // A caller's login while a re-login is wanted or under way goes out at once and is answered,
    // whichever login reply comes back first.
    void callerLoginDuringRelogin()
    {
        startWorker(manualTicks());
        loginByEmail();

        m_server->script(DEVICES, scriptedReply(401, errorBody("101003")));
        m_worker->getUserDevices();
        QTRY_COMPARE(m_worker->pendingCount(), 1);
        // The held request is resent as soon as the caller's login succeeds, so the good reply
        // must be in place before that login. Otherwise the resend would meet the 401 again.
        m_server->script(DEVICES, scriptedReply(200, "{}"));
        m_worker->login(EMAIL, PASSWORD); // ReloginWanted
        // Two answers: one for loginByEmail and one for this login. The caller's login also ends
        // the wanted re-login, as the held devices request is answered without a tick.
        QTRY_COMPARE(m_recorder->count("loginResponse"), 2);
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedIn);

        m_server->script(DEVICES, scriptedReply(401, errorBody("101003")));
        m_worker->getUserDevices();
        QTRY_COMPARE(m_worker->pendingCount(), 1);
        m_server->script(DEVICES, scriptedReply(200, "{}"));
        // The caller's login goes out first, so its reply tends to arrive during the token login.
        m_worker->login(EMAIL, PASSWORD);
        // With the caller's login still out, the tick starts the token login as well, so two login
        // replies are now on their way in either order.
        m_worker->onMaintenanceTimeout();
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::ReloginInProgress);
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 2);
        // The devices answer may come after the first of the two login replies. Waiting until
        // nothing is in flight makes sure that the later one has been handled before the counts
        // and the final state are compared.
        QTRY_COMPARE(m_worker->inFlightCount(), 0);
        QCOMPARE(m_recorder->count("loginResponse"), 3);
        // Four logins reached the server: loginByEmail, the two by the caller and one by token.
        // Three were answered to the caller, because the token login is not reported.
        QCOMPARE(requestsTo(*m_server, LOGIN).size(), 4);
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedIn);
    }

    // Five failed token logins in a row: the queue is refused in order, one notice, session gone.
    void reloginGivesUp_data()
    {
        // The second column chooses the notice expected at the end: an authentication error when
        // the logins were refused, a missing connection when they got no reply.
        QTest::addColumn<ScriptedReply>("loginReply");
        QTest::addColumn<bool>("authenticationFailure");
        QTest::newRow("401") << scriptedReply(401, errorBody("101003")) << true;
        // Hold keeps the reply back and this test never releases it, so each attempt ends by the
        // worker's own reply time-out.
        QTest::newRow("time-out") << scriptedReply(200, QByteArray(), {}, ScriptedReply::Hold) << false;
    }

    void reloginGivesUp()
    {
        QFETCH(ScriptedReply, loginReply);
        QFETCH(bool, authenticationFailure);
        BackendSessionTimings timings = manualTicks();
        timings.httpCheckIntervalMs = 50;
        // In the time-out row each of the five attempts lasts about this long, so the row takes
        // some 10 s in all. The 20 s allowed for each attempt in the loop leave ample room.
        timings.httpReplyTimeoutMs = 2000;
        startWorker(timings);
        loginByEmail();

        const QByteArray refusal = errorBody("101003");
        m_server->script(DEVICES, scriptedReply(401, refusal));
        // Must come after loginByEmail, which needs the successful login reply from init() to open
        // the session that is then lost.
        m_server->script(LOGIN, loginReply);
        m_worker->getUserDevices();
        QTRY_COMPARE(m_worker->pendingCount(), 1);
        m_worker->getUserSpace(); // held by the gate, never sent
        QCOMPARE(m_worker->pendingCount(), 2);

        // Attempts 1 to 4 must fall back to ReloginWanted, which the next round checks at its top.
        // The fifth ends in LoggedOut, checked after the loop. The wait is therefore for leaving
        // ReloginInProgress, which holds in both cases.
        for (int attempt = 1; attempt <= 5; ++attempt) {
            QCOMPARE(m_worker->state(), BackendCommunicatorWorker::ReloginWanted);
            m_worker->onMaintenanceTimeout();
            QCOMPARE(m_worker->state(), BackendCommunicatorWorker::ReloginInProgress);
            QTRY_VERIFY_WITH_TIMEOUT(m_worker->state() != BackendCommunicatorWorker::ReloginInProgress, 20000);
        }
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedOut);
        QCOMPARE(m_worker->pendingCount(), 0);
        QCOMPARE(m_recorder->m_authenticationErrors, authenticationFailure ? 1 : 0);
        QCOMPARE(m_recorder->m_noConnection, authenticationFailure ? 0 : 1);
        // One login by e-mail and five by token.
        QCOMPARE(requestsTo(*m_server, LOGIN).size(), 6);

        // The responses are compared by position because the order matters: the held requests are
        // answered in the order they were asked. The devices request hands on the body of its 401,
        // while the space request was never sent and so has no body to give.
        QCOMPARE(m_recorder->m_responses.size(), 3);
        QCOMPARE(m_recorder->m_responses.at(0).signal, QStringLiteral("loginResponse"));
        QCOMPARE(m_recorder->m_responses.at(1).signal, QStringLiteral("userDevicesResponse"));
        QCOMPARE(m_recorder->m_responses.at(1).code, 0x02000001u);
        QCOMPARE(m_recorder->m_responses.at(1).body, refusal); // its last failed reply
        QCOMPARE(m_recorder->m_responses.at(2).signal, QStringLiteral("userSpaceResponse"));
        QCOMPARE(m_recorder->m_responses.at(2).code, 0x02000001u);
        QVERIFY(m_recorder->m_responses.at(2).body.isEmpty());

        // The session is forgotten: nothing is sent until the next login.
        m_worker->onMaintenanceTimeout();
        m_worker->getUserDevices();
        QCOMPARE(m_recorder->count("userDevicesResponse"), 2);
        QCOMPARE(requestsTo(*m_server, DEVICES).size(), 1);
    }

    // A 200 login reply without a token is answered as failed and opens no session, so nothing is
    // sent with a blank authorisation later: requests are refused, no token login goes out.
    void loginWithoutTokenOpensNoSession()
    {
        startWorker(manualTicks());
        // The reply has a session token in its header but no login token in its body. The header
        // alone must not open a session, since a later token login would have nothing to prove
        // itself with.
        m_server->script(LOGIN, scriptedReply(200, "{}", {{"Accesstoken", SESSION1}}));
        m_worker->login(EMAIL, PASSWORD);
        QTRY_COMPARE(m_recorder->count("loginResponse"), 1);
        QCOMPARE(m_recorder->last("loginResponse").code, 0x01000020u);
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedOut);

        m_worker->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        QCOMPARE(m_recorder->last("userDevicesResponse").code, 0x02000001u);
        // A tick while logged out must not start a re-login: the login count stays at 1 and
        // neither of the two notices is given, which the sum of 0 checks at once.
        m_worker->onMaintenanceTimeout();
        QCOMPARE(m_recorder->m_authenticationErrors + m_recorder->m_noConnection, 0);
        QCOMPARE(requestsTo(*m_server, LOGIN).size(), 1);
        QVERIFY(requestsTo(*m_server, DEVICES).isEmpty());
    }

    // A 200 whose body is not what the operation returns is an error of its own, not success:
    // operations x bodies (a portal's HTML page, empty, an array, an object without the field).
    void malformedSuccessBodies_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<uint>("code");
        const QByteArray html = "<html><body>Please sign in to the network</body></html>";
        const QByteArray empty;
        const QByteArray array = "[]";
        // One operation of the table: good is a body the worker must accept, withoutField is valid
        // JSON that lacks what the operation needs. For snapshot/complete that is versions, as its
        // faulty body still has snapshot_date.
        struct Op
        {
            int op;
            const char* name;
            QByteArray good;
            QByteArray withoutField;
        };
        const Op ops[] = {
            {OpLogin, "login", loginBody(JWT1), "{\"token_type\":\"Bearer\"}"},
            {OpSnapshotStart, "snapshot/start", "{\"snapshot_date\":\"1700000000\"}", "{\"date\":1}"},
            {OpSnapshotComplete, "snapshot/complete", "{\"snapshot_date\":1700000000,\"versions\":20}", "{\"snapshot_date\":1}"},
            {OpUploadUrls, "upload_urls", "{\"batch\":[]}", "{\"urls\":[]}"},
            {OpDownload, "download_file", "[\"http://storage/p0\"]", "{\"url\":\"x\"}"},
        };
        for (const Op& op : ops) {
            QTest::newRow(qPrintable(QStringLiteral("%1, well formed").arg(op.name))) << op.op << op.good << 0u;
            QTest::newRow(qPrintable(QStringLiteral("%1, HTML").arg(op.name))) << op.op << html << 0x01000020u;
            QTest::newRow(qPrintable(QStringLiteral("%1, empty").arg(op.name))) << op.op << empty << 0x01000020u;
            // The download's answer is itself an array, so [] is not a wrong kind of body for it
            // and gets no row. The five operations thus give 24 rows, five each and four for the
            // download.
            if (op.op != OpDownload)
                QTest::newRow(qPrintable(QStringLiteral("%1, []").arg(op.name))) << op.op << array << 0x01000020u;
            QTest::newRow(qPrintable(QStringLiteral("%1, without the field").arg(op.name)))
                << op.op << op.withoutField << 0x01000020u;
        }
        // An operation whose callers read no field: any JSON document, or nothing, is fine.
        QTest::newRow("user devices, array") << int(OpDevices) << array << 0u;
        QTest::newRow("user devices, empty") << int(OpDevices) << empty << 0u;
        QTest::newRow("user devices, HTML") << int(OpDevices) << html << 0x01000020u;
    }

    void malformedSuccessBodies()
    {
        QFETCH(int, op);
        QFETCH(QByteArray, body);
        QFETCH(uint, code);
        startWorker(manualTicks());
        // Login is handled apart: its body decides whether a session opens at all, so the state is
        // compared with the code. The other operations need an open session first.
        if (op == OpLogin) {
            m_server->script(LOGIN, scriptedReply(200, body, {{"Accesstoken", SESSION1}}));
            m_worker->login(EMAIL, PASSWORD);
            QTRY_COMPARE(m_recorder->count("loginResponse"), 1);
            QCOMPARE(m_recorder->last("loginResponse").code, code);
            QCOMPARE(m_worker->state(),
                     code == 0 ? BackendCommunicatorWorker::LoggedIn : BackendCommunicatorWorker::LoggedOut);
            return;
        }
        loginByEmail();
        struct Call
        {
            QByteArray path;
            QString signal;
        };
        // Maps each remaining operation to the path that gets the body and the signal that reports
        // it. An operation added to the enum needs an entry here and a case in the switch below;
        // without a case it would call getUserDevices.
        const QMap<int, Call> calls{{OpSnapshotStart, {"/v1/backup/snapshot/start", "backupSnapshotStartResponse"}},
                                    {OpSnapshotComplete, {"/v1/backup/snapshot/complete", "backupSnapshotCompleteResponse"}},
                                    {OpUploadUrls, {"/v1/backup/upload_urls", "backupUploadUrlsResponse"}},
                                    {OpDownload, {"/v1/backup/download_file", "backupDownloadFileResponse"}},
                                    {OpDevices, {DEVICES, "userDevicesResponse"}}};
        const Call call = calls.value(op);
        m_server->script(call.path, scriptedReply(200, body));
        switch (op) {
        // The arguments do not matter here, as the server gives the scripted body whatever the
        // request contains.
        case OpSnapshotStart: m_worker->backupSnapshotStart(10); break;
        case OpSnapshotComplete: m_worker->backupSnapshotComplete(); break;
        case OpUploadUrls: m_worker->backupGetUploadUrls({}); break;
        case OpDownload: m_worker->backupDownloadFile("dev", ":home:/a.txt", 0); break;
        default: m_worker->getUserDevices(); break;
        }
        QTRY_COMPARE(m_recorder->count(call.signal), 1);
        QCOMPARE(m_recorder->last(call.signal).code, code);
        QCOMPARE(m_recorder->last(call.signal).body, body); // passed on as it came
        // A malformed body is a failure of the one call, not of the session: the worker stays
        // logged in and holds nothing for a resend.
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedIn);
        QCOMPARE(m_worker->pendingCount(), 0);
    }

    // Pings belong to an open session. That none is sent can only be shown by waiting: 400 ms is
    // room for about 13 ping intervals of 30 ms. The login afterwards must bring a ping, which
    // proves that the timers were running and that the zero was not due to an idle worker.
    void noPingWhileLoggedOut()
    {
        BackendSessionTimings timings;
        timings.maintenanceIntervalMs = 10;
        timings.pingIntervalMs = 30;
        startWorker(timings);
        QTest::qWait(400);
        QCOMPARE(requestsTo(*m_server, PING).size(), 0);
        m_worker->login(EMAIL, PASSWORD);
        QTRY_VERIFY(requestsTo(*m_server, PING).size() >= 1);
    }

    // The ping is never reported, refreshes the session token and passes on profile_update.
    void keepAlive_data()
    {
        // An empty value stands for a reply without the header. Of the values sent, 0 and false in
        // either spelling mean no update, and the others, even a word such as yes, mean one.
        QTest::addColumn<QByteArray>("profileUpdate");
        QTest::addColumn<bool>("notified");
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("yes") << QByteArray("yes") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("FALSE") << QByteArray("FALSE") << false;
    }

    void keepAlive()
    {
        QFETCH(QByteArray, profileUpdate);
        QFETCH(bool, notified);
        QList<QPair<QByteArray, QByteArray>> headers = {{"Accesstoken", SESSION3}};
        if (!profileUpdate.isEmpty())
            headers.append({"profile_update", profileUpdate});
        m_server->script(PING, scriptedReply(200, "{}", headers));

        BackendSessionTimings timings;
        timings.maintenanceIntervalMs = 10;
        timings.pingIntervalMs = 100;
        startWorker(timings);
        loginByEmail();
        // The first ping still carries the login's token. Once two have gone out and nothing is in
        // flight, a ping reply has been handled, so the devices request below must carry SESSION3.
        QTRY_VERIFY(requestsTo(*m_server, PING).size() >= 2);
        QTRY_COMPARE(m_worker->inFlightCount(), 0);
        QCOMPARE(requestsTo(*m_server, PING).at(0).headers.value("accesstoken"), SESSION1);

        m_worker->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        QCOMPARE(requestsTo(*m_server, DEVICES).value(0).headers.value("accesstoken"), SESSION3);
        QCOMPARE(m_recorder->m_responses.size(), 2); // login and devices, no ping
        // Compared as none or some, because the number of pings, and with it the number of
        // notices, depends on timing.
        QCOMPARE(m_recorder->m_profileUpdates > 0, notified);
    }

    // A request answered 401 after every successful re-login is reported after five resends.
    void resendIsCapped()
    {
        // Short ticks let the worker go round by itself: 401, token login, resend. Pings stay an
        // hour away so that they add no traffic of their own.
        BackendSessionTimings timings;
        timings.maintenanceIntervalMs = 10;
        timings.pingIntervalMs = 3600 * 1000;
        startWorker(timings);
        loginByEmail();

        const QByteArray refusal = errorBody("101003");
        m_server->script(DEVICES, scriptedReply(401, refusal));
        m_worker->getUserDevices();
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder->count("userDevicesResponse"), 1, 30000);
        // Not the code of a refusal without a session, 0x02000001: here each re-login worked and
        // the request itself kept failing.
        QCOMPARE(m_recorder->last("userDevicesResponse").code, 0x04000003u);
        QCOMPARE(m_recorder->last("userDevicesResponse").body, refusal);
        // The first send plus the resends, and likewise the login by e-mail plus one token login
        // before each resend. With five resends that is six of each: the sixth 401 is reported and
        // starts no further login, so the worker ends logged in.
        QCOMPARE(requestsTo(*m_server, DEVICES).size(), 1 + BackendCommunicatorWorker::MAX_RESENDS);
        QCOMPARE(requestsTo(*m_server, LOGIN).size(), 1 + BackendCommunicatorWorker::MAX_RESENDS);
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedIn);
        QCOMPARE(m_worker->pendingCount(), 0);
    }

    // A backup's calls share one deadline: once one ran out of it, the backup's other calls are
    // answered as timed out at once, and its later ones are not even sent, until the next backup
    // starts. Other requests are not held up by it.
    void backupCallsShareOneDeadline()
    {
        BackendSessionTimings timings = manualTicks();
        // Short enough to wait for. Expiry is acted on by the maintenance tick, which the test
        // makes by hand, so it decides when the worker notices.
        timings.requestDeadlineMs = 2000;
        startWorker(timings);
        loginByEmail();
        const QByteArray complete = "/v1/backup/complete_upload";
        const QByteArray urls = "/v1/backup/upload_urls";
        const QByteArray begin = "/v1/backup/begin_upload";
        const ScriptedReply held = scriptedReply(200, QByteArray(), {}, ScriptedReply::Hold);
        m_server->script(complete, held);
        // The worker is given a pointer to this job, so it is a local of the whole test and
        // outlives the calls that use it.
        SnapshotJob job;
        job.jobId = QStringLiteral("j1");
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        m_worker->backupCompleteUpload({&job});
        QTRY_COMPARE(requestsTo(*m_server, complete).size(), 1);
        // The backup's time is over now, but no tick has noticed it, so the next backup call is
        // still sent.
        QTRY_VERIFY_WITH_TIMEOUT(sinceFirst.elapsed() > timings.requestDeadlineMs, 10000);
        m_server->script(urls, held); // sent now: its own deadline is far ahead
        m_worker->backupGetUploadUrls({SnapshotUrlData(job.jobId, {1}, {})});
        QTRY_COMPARE(requestsTo(*m_server, urls).size(), 1);

        // One tick answers both calls before it returns: the first because its deadline passed,
        // the second because it belongs to the same backup, though it was sent moments ago.
        m_worker->onMaintenanceTimeout();
        QCOMPARE(m_recorder->count("backupCompleteUploadResponse"), 1);
        QCOMPARE(m_recorder->count("backupUploadUrlsResponse"), 1);
        QCOMPARE(m_recorder->last("backupCompleteUploadResponse").code, 0x01000004u);
        QCOMPARE(m_recorder->last("backupUploadUrlsResponse").code, 0x01000004u);
        QCOMPARE(m_worker->inFlightCount(), 0);

        // Answered within the call, so the count is compared without waiting. That it never
        // reached the server shows at the end, where one begin_upload is recorded for two calls.
        m_worker->backupBeginUpload({});
        QCOMPARE(m_recorder->count("backupBeginUploadResponse"), 1);
        QCOMPARE(m_recorder->last("backupBeginUploadResponse").code, 0x01000004u);
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[]}"));
        m_worker->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        QCOMPARE(m_recorder->last("userDevicesResponse").code, 0u);

        m_server->script("/v1/backup/snapshot/start", scriptedReply(200, "{\"snapshot_date\":\"1700000000\"}"));
        m_server->script(begin, scriptedReply(200, "{\"batch\":[]}"));
        // Starting a snapshot begins the next backup and lifts the refusal, so the same
        // begin_upload call now goes out and succeeds.
        m_worker->backupSnapshotStart(1);
        QTRY_COMPARE(m_recorder->count("backupSnapshotStartResponse"), 1);
        m_worker->backupBeginUpload({});
        QTRY_COMPARE(m_recorder->count("backupBeginUploadResponse"), 2);
        QCOMPARE(m_recorder->last("backupBeginUploadResponse").code, 0u);
        QCOMPARE(requestsTo(*m_server, begin).size(), 1);
        QCOMPARE(requestsTo(*m_server, complete).size(), 1); // never resent
    }

    // Part lists go out one at a time: one asked for while another is out waits for that one's
    // answer (here its deadline) and leaves then; the answers come in the order asked.
    void partListsOneAtATime()
    {
        BackendSessionTimings timings = manualTicks();
        timings.requestDeadlineMs = 1000;
        startWorker(timings);
        loginByEmail();
        const QByteArray download = "/v1/backup/download_file";
        // The one-time reply goes to the first request, a.txt, and is never released. The standing
        // reply below it answers b.txt.
        m_server->scriptOnce(download, scriptedReply(200, QByteArray(), {}, ScriptedReply::Hold));
        m_server->script(download, scriptedReply(200, "[\"http://127.0.0.1:1/b\"]"));
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        m_worker->backupDownloadFile("dev", ":home:/a.txt", 0);
        m_worker->backupDownloadFile("dev", ":home:/b.txt", 0);
        QTRY_COMPARE(requestsTo(*m_server, download).size(), 1);
        // Other requests are not held up meanwhile.
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[]}"));
        m_worker->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        // Still one after a full round trip of another request: b.txt is waiting, not merely slow
        // to arrive.
        QCOMPARE(requestsTo(*m_server, download).size(), 1);
        QCOMPARE(m_recorder->count("backupDownloadFileResponse"), 0);

        QTRY_VERIFY_WITH_TIMEOUT(sinceFirst.elapsed() > timings.requestDeadlineMs, 10000);
        // The tick times out a.txt and thereby frees the way for b.txt. Although b.txt was asked
        // just as long ago, it is not timed out with it, so the time spent waiting does not count
        // against it.
        m_worker->onMaintenanceTimeout();
        QTRY_COMPARE(m_recorder->count("backupDownloadFileResponse"), 2);
        const QList<RecordedResponse> answers = m_recorder->all("backupDownloadFileResponse");
        QCOMPARE(answers.at(0).code, 0x01000004u); // timed out
        QCOMPARE(answers.at(1).code, 0u);
        QCOMPARE(answers.at(1).body, QByteArray("[\"http://127.0.0.1:1/b\"]"));
        const QList<RecordedRequest> sent = requestsTo(*m_server, download);
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent.at(0).body.contains("a.txt"));
        QVERIFY(sent.at(1).body.contains("b.txt"));
        QCOMPARE(m_worker->inFlightCount(), 0);
    }

    // The part list asked for next is sent before an answer is handed on; when it is refused at
    // once (here: the session ended meanwhile), its refusal still comes after that answer.
    void refusedPartListAnswersAfterTheOneBefore()
    {
        startWorker(manualTicks());
        loginByEmail();
        const QByteArray download = "/v1/backup/download_file";
        // Holding the first answer lets the logout finish while a.txt is still out, so its answer
        // arrives when the session is already gone.
        m_server->scriptOnce(download, scriptedReply(200, "[\"http://127.0.0.1:1/a\"]", {}, ScriptedReply::Hold));
        m_server->script(LOGOUT, scriptedReply(200, "{}"));
        m_worker->backupDownloadFile("dev", ":home:/a.txt", 0);
        m_worker->backupDownloadFile("dev", ":home:/b.txt", 0);
        m_worker->backupDownloadFile("dev", ":home:/c.txt", 0);
        QTRY_COMPARE(requestsTo(*m_server, download).size(), 1);
        m_worker->logout();
        QTRY_COMPARE(m_recorder->count("logoutResponse"), 1);
        // Releases the answer to a.txt. Now b.txt and then c.txt have their turn, and both are
        // refused without being sent, as the single recorded download shows.
        m_server->releaseHeld();
        QTRY_COMPARE(m_recorder->count("backupDownloadFileResponse"), 3);
        const QList<RecordedResponse> answers = m_recorder->all("backupDownloadFileResponse");
        // The answer to a.txt counts as a success although the session ended meanwhile, and it
        // stays ahead of the two refusals. For those any code but 0 will do.
        QCOMPARE(answers.at(0).code, 0u);
        QCOMPARE(answers.at(0).body, QByteArray("[\"http://127.0.0.1:1/a\"]"));
        QVERIFY(answers.at(1).code != 0u);
        QVERIFY(answers.at(2).code != 0u);
        QCOMPARE(requestsTo(*m_server, download).size(), 1);
        QCOMPARE(m_worker->inFlightCount(), 0);
    }

    // A part list that waits for the one before it (and is built meanwhile) leaves with the
    // session of the moment it leaves: the token and the access id that came meanwhile, not
    // those it was asked or built with.
    void waitingPartListLeavesWithTheSessionOfItsSend()
    {
        startWorker(manualTicks());
        m_worker->setAccessId(QStringLiteral("access-old"));
        loginByEmail();
        const QByteArray download = "/v1/backup/download_file";
        m_server->scriptOnce(download, scriptedReply(200, "[\"http://127.0.0.1:1/a\"]", {}, ScriptedReply::Hold));
        m_server->script(download, scriptedReply(200, "[\"http://127.0.0.1:1/b\"]"));
        m_worker->backupDownloadFile("dev", ":home:/a.txt", 0);
        m_worker->backupDownloadFile("dev", ":home:/b.txt", 0);
        QTRY_COMPARE(requestsTo(*m_server, download).size(), 1);
        // While b.txt waits, this reply renews the session token, and the access id changes just
        // after. Both happen before the release, so b.txt leaves with a session that differs from
        // the one it was asked in.
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[]}", {{"Accesstoken", SESSION2}}));
        m_worker->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        m_worker->setAccessId(QStringLiteral("access-new"));
        m_server->releaseHeld();
        QTRY_COMPARE(m_recorder->count("backupDownloadFileResponse"), 2);
        const QList<RecordedRequest> sent = requestsTo(*m_server, download);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).headers.value("accesstoken"), SESSION1);
        QCOMPARE(sent.at(0).headers.value("accessid"), QByteArray("access-old"));
        // A separate creator builds the same request again for comparison. It knows nothing of the
        // worker's session, so just the body is taken from it and the headers are checked by
        // value.
        OrvBackendRequestCreator fresh;
        const std::unique_ptr<IOrvHttpRequest> expected(fresh.backupDownloadFileRequest("dev", ":home:/b.txt", 0));
        QCOMPARE(sent.at(1).body, expected->getBody());
        QCOMPARE(sent.at(1).headers.value("accesstoken"), SESSION2);
        QCOMPARE(sent.at(1).headers.value("accessid"), QByteArray("access-new"));
        const QList<RecordedResponse> answers = m_recorder->all("backupDownloadFileResponse");
        QCOMPARE(answers.at(0).body, QByteArray("[\"http://127.0.0.1:1/a\"]"));
        QCOMPARE(answers.at(1).body, QByteArray("[\"http://127.0.0.1:1/b\"]"));
    }

    // An upload pass's request built ahead goes out only when the pass asks for exactly its
    // parts, with the session of its send; any other ask goes out as asked.
    void preparedUploadUrls_data()
    {
        QTest::addColumn<SnapshotUrlDataList>("prepared");
        QTest::addColumn<SnapshotUrlDataList>("asked");
        // Two jobs, each with its file parts and then its signature parts. The other rows change
        // this list by one step each, so that a loose comparison shows.
        const SnapshotUrlDataList pass{SnapshotUrlData("j1", {2, 3}, {1}), SnapshotUrlData("j2", {1}, {})};
        QTest::newRow("the same parts") << pass << pass;
        QTest::newRow("a part more") << pass << SnapshotUrlDataList{SnapshotUrlData("j1", {1, 2, 3}, {1}), pass.at(1)};
        QTest::newRow("a job fewer") << pass << SnapshotUrlDataList{pass.at(0)};
        // Part 3 of j1 moves from the file parts to the signature parts. The job still has three
        // parts in total, so comparing counts would take the two lists for the same.
        QTest::newRow("signature part for a file part")
            << pass << SnapshotUrlDataList{SnapshotUrlData("j1", {2}, {1, 3}), pass.at(1)};
        QTest::newRow("nothing prepared") << SnapshotUrlDataList{} << pass;
    }

    void preparedUploadUrls()
    {
        QFETCH(SnapshotUrlDataList, prepared);
        QFETCH(SnapshotUrlDataList, asked);
        startWorker(manualTicks());
        m_worker->setAccessId(QStringLiteral("access-old"));
        loginByEmail();
        const QByteArray urls = "/v1/backup/upload_urls";
        m_server->script(urls, scriptedReply(200, "{\"batch\":[]}"));
        // Prepared before the token and the access id change, so a request sent with the session
        // it was built in would show SESSION1 and access-old.
        m_worker->prepareUploadUrls(prepared);
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[]}", {{"Accesstoken", SESSION2}}));
        m_worker->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        m_worker->setAccessId(QStringLiteral("access-new"));
        m_worker->backupGetUploadUrls(asked);
        QTRY_COMPARE(m_recorder->count("backupUploadUrlsResponse"), 1);
        QCOMPARE(m_recorder->last("backupUploadUrlsResponse").code, 0u);

        OrvBackendRequestCreator fresh;
        // Built from what was asked, not from what was prepared: in the rows where they differ,
        // sending the prepared request would give another body and fail here.
        const std::unique_ptr<IOrvHttpRequest> expected(fresh.backupUploadUrls(asked));
        const QList<RecordedRequest> sent = requestsTo(*m_server, urls);
        // One request for one ask: preparing must not send anything by itself.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).body, expected->getBody());
        QCOMPARE(sent.at(0).headers.value("accesstoken"), SESSION2);
        QCOMPARE(sent.at(0).headers.value("accessid"), QByteArray("access-new"));
        // Used once: the next ask of the same parts is built anew.
        m_worker->backupGetUploadUrls(asked);
        QTRY_COMPARE(m_recorder->count("backupUploadUrlsResponse"), 2);
        QCOMPARE(requestsTo(*m_server, urls).value(1).body, expected->getBody());
    }

private:
    // Needs the server addresses that init() puts in the environment. The recorder is attached
    // before onThreadStart so that it misses no signal. Calling onThreadStart directly, with no
    // thread started, keeps the worker in the test's thread, where its state and counters can be
    // read between events.
    void startWorker(const BackendSessionTimings& timings)
    {
        m_worker = std::make_unique<BackendCommunicatorWorker>(nullptr, timings);
        m_recorder = std::make_unique<ResponseRecorder>();
        m_recorder->attach(m_worker.get());
        m_worker->onThreadStart();
    }

    // Opens a session and returns once it is open, so the login path must have a successful reply
    // scripted. It counts from the answers already recorded, so it also works after earlier
    // logins. A failed check returns from this helper alone: the test is marked as failed, but its
    // caller goes on.
    void loginByEmail()
    {
        const int before = m_recorder->count("loginResponse");
        m_worker->login(EMAIL, PASSWORD);
        QTRY_COMPARE(m_recorder->count("loginResponse"), before + 1);
        QCOMPARE(m_worker->state(), BackendCommunicatorWorker::LoggedIn);
    }

    // Shared by all tests, unlike the three members below it, which live for one test or row.
    // Declared first, it is destroyed last.
    QTemporaryDir m_home;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<ResponseRecorder> m_recorder;
    std::unique_ptr<BackendCommunicatorWorker> m_worker;
};

// Runs the tests with a QCoreApplication, which gives networking and timers their event loop
// without a display. The class with Q_OBJECT is defined in this source file, so the generated moc
// code has to be included after it.
QTEST_GUILESS_MAIN(TestSessionWorker)
#include "tst_sessionworker.moc"
