// The session manager: its state table and stamping against the scripted server, re-login,
// give-up and keep-alive against the back-end double.

#include <QtTest>

#include <httplib.h>

#include "communication/orvhttpconstants.h"
#include "doubleinstance.h"
#include "scriptedhttpserver.h"
#include "sessionrig.h"

using namespace session_test;

namespace {

// hits() and waitForHits() compare these with the recorded path byte for byte, so they must be
// spelled exactly as they arrive at the server.
const QByteArray LOGIN = "/v1/user/login";
const QByteArray LOGOUT = "/v1/user/logout";
const QByteArray DEVICES = "/v1/user/devices";
const QByteArray SPACE = "/v1/user/fetch_space";
const QByteArray PING = "/v1/user/ping";

// The jwt is "J" in every such reply, so a later token login shows up as "Bearer J". The session
// goes into the Accesstoken header, and tests that script S1 and then S2 can tell which login a
// request was sent under.
ScriptedReply loginOk(const QByteArray& session)
{
    return scriptedReply(200, R"({"jwt":"J","token_type":"Bearer"})", {{"Accesstoken", session}});
}

// Keeps the order in which the server lists its requests, so at(0) is the earliest hit on the path
// and last() the newest. The list is empty when nothing arrived, so check or wait for a hit before
// indexing.
QList<RecordedRequest> hits(const ScriptedHttpServer& server, const QByteArray& path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest& r : server.requests())
        if (r.path == path)
            out.append(r);
    return out;
}

// Every message of the process, to check that no secret is logged.
QMutex g_logMutex;
// Guarded by g_logMutex, because Qt calls the message handler on whichever thread logs. It is not
// cleared between tests, so a check also covers what earlier tests logged.
QStringList g_log;
// Set once in initTestCase(). keepMessage() passes each message on to it, so normal test output
// goes on as before.
QtMessageHandler g_previousHandler = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        // The lock ends with the inner block, before the previous handler is called. QMutex is not
        // recursive, so a message logged from inside that handler would deadlock if the lock were
        // still held.
        QMutexLocker lock(&g_logMutex);
        g_log.append(text);
    }
    g_previousHandler(type, context, text);
}

// The match is case-sensitive, and a line that holds two of the secrets is listed twice. Empty
// secrets are skipped because every string contains the empty string, which would report the whole
// log.
QStringList loggedContaining(const QStringList& secrets)
{
    QMutexLocker lock(&g_logMutex);
    QStringList found;
    for (const QString& line : qAsConst(g_log))
        for (const QString& secret : secrets)
            if (!secret.isEmpty() && line.contains(secret))
                found.append(line);
    return found;
}

// Runs the event loop while it waits, so the manager under test can go on working. It asks for at
// least count hits and returns false after 30 seconds. A caller that needs an exact number must
// compare the size itself.
bool waitForHits(const ScriptedHttpServer& server, const QByteArray& path, int count)
{
    return QTest::qWaitFor([&] { return hits(server, path).size() >= count; }, 30000);
}

} // namespace

// Each test builds its own Rig, calls its manager, and reads the outcome from two sides: the rig's
// listener for what callers were told, and the server or double for what was really sent.
class TestBESession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(keepMessage);
    }

    void init()
    {
        // A new server for each test, so the hit counts start at zero and no scripted reply is
        // left over from the test before.
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->start());
        // Paths without a script are answered with this, so a test scripts just the replies it
        // cares about. The logout and the pings below rely on it.
        m_server->setDefaultReply(scriptedReply(200, "{}"));
    }

    void cleanup()
    {
        // The rig goes before the server, so its manager is gone by the time the address it talks
        // to closes.
        m_rig.reset();
        m_server.reset();
    }

    void connectionIssues_data()
    {
        QTest::addColumn<uint>("status");
        QTest::addColumn<uint>("error");
        QTest::addColumn<bool>("issue");
        // Error 204 is not among the errors that count below, so this row shows that status 401 is
        // enough by itself.
        QTest::newRow("HTTP 401") << 401u << 204u << true;
        // Status 0 leaves the decision to the error alone. The values cover 1 to 9, 99, 101 to
        // 105, 199 and 499.
        for (uint e : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 99u, 101u, 102u, 103u, 104u, 105u, 199u, 499u})
            QTest::newRow(qPrintable(QStringLiteral("error %1").arg(e))) << 0u << e << true;
        // These include the direct neighbours of the accepted values: 10, 98, 100 and 106. Status
        // 500 shows that a failing HTTP status other than 401 is not a connection issue in itself.
        for (uint e : {0u, 10u, 11u, 98u, 100u, 106u, 201u, 208u, 303u, 401u, 9999u})
            QTest::newRow(qPrintable(QStringLiteral("error %1 (not)").arg(e))) << 500u << e << false;
    }

    void connectionIssues()
    {
        QFETCH(uint, status);
        QFETCH(uint, error);
        QFETCH(bool, issue);
        QCOMPARE(BESessionManager::hasConnectionIssues(status, error), issue);
    }

    // state x call -> effect
    void stateTable_data()
    {
        // Four states times three calls give twelve rows. As stateTable() sets them up, 0 is
        // before any login, 1 has the first login unanswered, 2 has a token login unanswered after
        // a 401, and 3 has session S1 open.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("call");
        for (int state = 0; state <= 3; ++state)
            for (const char* call : {"login", "send", "logout"})
                QTest::newRow(qPrintable(QStringLiteral("state %1, %2").arg(state).arg(call))) << state << call;
    }

    // Brings the manager into the wanted state, notes the counts, makes one call and checks both
    // the answer and the traffic it caused.
    void stateTable()
    {
        QFETCH(int, state);
        QFETCH(QString, call);
        m_rig = std::make_unique<Rig>(m_server->baseUrl());
        Listener& l = *m_rig->listener;
        BERequestPtr trigger; // the request whose 401 starts the re-login of state 2
        if (state == 1) {
            // The held reply keeps the login unanswered, so state 1 lasts through the checks. The
            // wait below makes sure the login has reached the server before the call under test is
            // made.
            m_server->script(LOGIN, scriptedReply(200, {}, {}, ScriptedReply::Hold));
            m_rig->manager.login(QStringLiteral("a@b.c"), QStringLiteral("pw"));
            QVERIFY(waitForHits(*m_server, LOGIN, 1));
        } else if (state >= 2) {
            // Scripted for one use, so it serves the password login, and the held reply that state
            // 2 scripts afterwards meets the token login.
            m_server->scriptOnce(LOGIN, loginOk("S1"));
            m_rig->manager.login(QStringLiteral("a@b.c"), QStringLiteral("pw"));
            QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), 1, 30000);
            QCOMPARE(l.logins.at(0).status, 200u);
        }
        if (state == 2) {
            m_server->script(LOGIN, scriptedReply(200, {}, {}, ScriptedReply::Hold));
            // The 401 makes the manager log in again with its token. That login is held, which
            // keeps state 2 in place.
            m_server->scriptOnce(DEVICES, scriptedReply(401, "{}"));
            trigger = m_rig->send(BERequestCreator::userDevicesRequest());
            QVERIFY(waitForHits(*m_server, LOGIN, 2)); // the token login is in flight
        }
        // The set-up has already caused logins in states 1 to 3, so the checks look at growth. In
        // state 2, for example, two logins were sent and one was answered before the call.
        const int loginsBefore = hits(*m_server, LOGIN).size();
        const int answersBefore = l.logins.size();

        if (call == QLatin1String("login")) {
            // Just state 0 gets a reply scripted, since in the other states the new login must not
            // reach the server.
            if (state == 0)
                m_server->scriptOnce(LOGIN, loginOk("S1"));
            m_rig->manager.login(QStringLiteral("a@b.c"), QStringLiteral("pw"));
            QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), answersBefore + 1, 30000);
            const LoginAnswer answer = l.logins.last();
            // Status 200 comes with an accepted login and with one refused because another is open
            // or under way. The error and the response tell them apart.
            QCOMPARE(answer.status, 200u);
            if (state == 0) {
                QCOMPARE(answer.error, 0u);
                QVERIFY(answer.response.contains("jwt"));
                QCOMPARE(hits(*m_server, LOGIN).size(), loginsBefore + 1);
            } else {
                QCOMPARE(answer.error, uint(BESessionManager::ERROR_LOGIN_IN_PROGRESS));
                QVERIFY(answer.response.isEmpty());
                QCOMPARE(hits(*m_server, LOGIN).size(), loginsBefore);
            }
        } else if (call == QLatin1String("send")) {
            BERequestPtr request = m_rig->send(BERequestCreator::userSpaceRequest());
            // Without an open session the request is answered locally with error 9999 and status
            // 0, and nothing is sent. A first login still in flight (state 1) does not make the
            // request wait.
            if (state <= 1) {
                QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(request), 1, 30000);
                QCOMPARE(int(request->error), 9999);
                QCOMPARE(int(request->statusCode), 0);
                QVERIFY(hits(*m_server, SPACE).isEmpty());
            } else if (state == 2) {
                // The zero count means something only after the barrier. Without it the check
                // could run before the manager had looked at the request.
                QVERIFY(m_rig->barrier());
                QCOMPARE(l.finishedCount(request), 0); // waits for the new session
                QVERIFY(hits(*m_server, SPACE).isEmpty());
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(request), 1, 30000);
                QCOMPARE(int(request->statusCode), 200);
                QCOMPARE(hits(*m_server, SPACE).size(), 1);
                QCOMPARE(hits(*m_server, SPACE).at(0).headers.value("accesstoken"), QByteArray("S1"));
            }
        } else {
            // The expected effect is the same in all four states, even with no session: one logout
            // request and one loggedOut.
            m_rig->manager.logout();
            QTRY_COMPARE_WITH_TIMEOUT(l.loggedOut, 1, 30000);
            QCOMPARE(hits(*m_server, LOGOUT).size(), 1);
            // After the clean-up a request is refused again, and a held one got its one answer.
            BERequestPtr after = m_rig->send(BERequestCreator::userSpaceRequest());
            QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(after), 1, 30000);
            QCOMPARE(int(after->error), 9999);
            // Set in state 2 alone. Its 401 was not passed on, so when logout ends the wait the
            // request finishes with error 9999 and status 0 instead of 401.
            if (trigger) {
                QCOMPARE(l.finishedCount(trigger), 1);
                QCOMPARE(int(trigger->error), 9999);
                QCOMPARE(int(trigger->statusCode), 0);
            }
        }
    }

    // Follows the session token through its changes: none on the login, S1 after it, S2 once a
    // reply brings it, and still S2 after an empty one.
    void stamping()
    {
        m_rig = std::make_unique<Rig>(m_server->baseUrl());
        Listener& l = *m_rig->listener;
        // Set before login(), because the login request must already carry it.
        m_rig->manager.setAccessId(QStringLiteral("device-7"));
        m_server->scriptOnce(LOGIN, loginOk("S1"));
        m_rig->manager.login(QStringLiteral("a@b.c"), QStringLiteral("pw"));
        QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), 1, 30000);
        const RecordedRequest login = hits(*m_server, LOGIN).at(0);
        QCOMPARE(login.headers.value("accessid"), QByteArray("device-7"));
        QVERIFY(!login.headers.contains("accesstoken"));

        // A held request learns the token a later reply brings.
        m_server->script(SPACE, scriptedReply(200, {}, {}, ScriptedReply::Hold));
        // Still unanswered until the end of the test, as the last check confirms. Its token can
        // therefore change only through the reply to another request.
        BERequestPtr held = m_rig->send(BERequestCreator::userSpaceRequest());
        QVERIFY(waitForHits(*m_server, SPACE, 1));
        m_server->scriptOnce(DEVICES, scriptedReply(200, "[]", {{"Accesstoken", "S2"}}));
        BERequestPtr renewing = m_rig->send(BERequestCreator::userDevicesRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(renewing), 1, 30000);
        // The request that brings S2 was itself sent under S1; the new token counts from its reply
        // onwards.
        QCOMPARE(hits(*m_server, DEVICES).last().headers.value("accesstoken"), QByteArray("S1"));
        // Read from the request object, not from the server: the copy already sent carried the old
        // token, and this is the value a further copy would start from.
        QCOMPARE(held->headers.value(orv_http::HEAD_SESSION_ID).toString(), QStringLiteral("S2"));

        // An empty token in a reply changes nothing.
        m_server->scriptOnce(DEVICES, scriptedReply(200, "[]", {{"Accesstoken", ""}}));
        BERequestPtr empty = m_rig->send(BERequestCreator::userDevicesRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(empty), 1, 30000);
        // The reply with the empty token cannot show which token is current, so one more request
        // is sent and its headers are checked.
        BERequestPtr next = m_rig->send(BERequestCreator::userDevicesRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(next), 1, 30000);
        QCOMPARE(hits(*m_server, DEVICES).last().headers.value("accesstoken"), QByteArray("S2"));
        QCOMPARE(hits(*m_server, DEVICES).last().headers.value("accessid"), QByteArray("device-7"));
        QCOMPARE(l.finishedCount(held), 0);
    }

    void answersThatNeedNoNewSession()
    {
        m_rig = std::make_unique<Rig>(m_server->baseUrl());
        Listener& l = *m_rig->listener;
        m_server->scriptOnce(LOGIN, loginOk("S1"));
        m_rig->manager.login(QStringLiteral("a@b.c"), QStringLiteral("pw"));
        QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), 1, 30000);
        m_server->scriptOnce(DEVICES, scriptedReply(500, "oops"));
        BERequestPtr failed = m_rig->send(BERequestCreator::userDevicesRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(failed), 1, 30000);
        QCOMPARE(int(failed->statusCode), 500);
        // This enumerator has the value 401 in Qt, the same number as the HTTP status that starts
        // a re-login. The login count below shows that the two are not mixed up.
        QCOMPARE(int(failed->error), int(QNetworkReply::InternalServerError));
        QCOMPARE(failed->response, QByteArray("oops"));
        QCOMPARE(hits(*m_server, LOGIN).size(), 1);
    }

    void twoFailuresAtOnceAreSentOnceMore()
    {
        m_rig = std::make_unique<Rig>(m_server->baseUrl());
        Listener& l = *m_rig->listener;
        m_server->scriptOnce(LOGIN, loginOk("S1"));
        // Serves each login after the first. The one-time reply above is used up by the password
        // login, so S2 marks a session opened by a token login.
        m_server->script(LOGIN, loginOk("S2"));
        m_rig->manager.login(QStringLiteral("a@b.c"), QStringLiteral("pw"));
        QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), 1, 30000);
        // Each path refuses one copy. The next copy gets the default 200.
        m_server->scriptOnce(DEVICES, scriptedReply(401, "{}"));
        m_server->scriptOnce(SPACE, scriptedReply(401, "{}"));
        BERequestPtr a = m_rig->send(BERequestCreator::userDevicesRequest());
        BERequestPtr b = m_rig->send(BERequestCreator::userSpaceRequest());
        QTRY_VERIFY_WITH_TIMEOUT(l.finishedCount(a) == 1 && l.finishedCount(b) == 1, 30000);
        // The counts are read again after the barrier, to catch a second finish that arrives late.
        QVERIFY(m_rig->barrier());
        QCOMPARE(l.finishedCount(a), 1);
        QCOMPARE(l.finishedCount(b), 1);
        QCOMPARE(int(a->statusCode), 200);
        QCOMPARE(int(b->statusCode), 200);
        // Each is answered once, by a copy sent under the session a token login opened. (Under
        // load the second refusal may come from a copy sent after the first re-login, and the
        // reset of that second re-login cuts off the other request's copy in flight, which then
        // goes again: up to three copies, two re-logins.)
        const QList<RecordedRequest> logins = hits(*m_server, LOGIN);
        QVERIFY(logins.size() >= 2 && logins.size() <= 3);
        // Starts at 1 because the first login is the one with the password. "Bearer J" is the
        // token_type and the jwt of the login reply joined by a space.
        for (int i = 1; i < logins.size(); ++i)
            QCOMPARE(logins.at(i).headers.value("authorization"), QByteArray("Bearer J"));
        // At least two copies of each: the refused one and its repeat. The last is the one that
        // was answered, so it must carry S2.
        for (const QByteArray& path : {DEVICES, SPACE}) {
            const QList<RecordedRequest> sent = hits(*m_server, path);
            QVERIFY(sent.size() >= 2 && sent.size() <= 3);
            QCOMPARE(sent.last().headers.value("accesstoken"), QByteArray("S2"));
        }
    }

    void pingFollowsTheFirstAnswer()
    {
        m_rig = std::make_unique<Rig>(m_server->baseUrl(), 50);
        Listener& l = *m_rig->listener;
        m_server->scriptOnce(LOGIN, loginOk("S1"));
        m_rig->manager.login(QStringLiteral("a@b.c"), QStringLiteral("pw"));
        QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), 1, 30000);
        // A login alone starts no keep-alive.
        BERequestPtr marker = m_rig->send(BERequestCreator::userDevicesRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(marker), 1, 30000);
        QVERIFY(waitForHits(*m_server, PING, 2)); // and again after a good ping
        // One list for all paths, so the positions of devices and ping requests can be compared.
        // Separate hits() lists would lose that order.
        const QList<RecordedRequest> all = m_server->requests();
        // -1 means not seen yet, and the checks for a negative value keep the first position of
        // each path. A ping caused by the login alone would stand before the devices request and
        // fail the comparison.
        int devicesAt = -1, pingAt = -1;
        for (int i = 0; i < all.size(); ++i) {
            if (all.at(i).path == DEVICES && devicesAt < 0)
                devicesAt = i;
            if (all.at(i).path == PING && pingAt < 0)
                pingAt = i;
        }
        QVERIFY(devicesAt >= 0 && devicesAt < pingAt);
        QCOMPARE(all.at(pingAt).headers.value("accesstoken"), QByteArray("S1"));
    }

    // Against the double.

    void expiredSessionIsRenewedByToken()
    {
        double_test::DoubleInstance backend;
        // Sessions are short-lived here, so the test can wait for a real expiry instead of
        // scripting a 401.
        QVERIFY(backend.start({QStringLiteral("--token-ttl=2")}));
        m_rig = std::make_unique<Rig>(QStringLiteral("http://127.0.0.1:%1").arg(backend.port()));
        Listener& l = *m_rig->listener;
        m_rig->manager.setAccessId(double_test::kDevice);
        m_rig->manager.login(double_test::kEmail, double_test::kPassword);
        QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), 1, 30000);
        QCOMPARE(l.logins.at(0).status, 200u);
        QCOMPARE(l.logins.at(0).error, 0u);
        // Polls the double until it counts no session. The request below is then sure to meet an
        // expired one.
        QTRY_COMPARE_WITH_TIMEOUT(backend.state().value("sessions").toInt(), 0, 30000);

        BERequestPtr request = m_rig->send(BERequestCreator::userDevicesRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(request), 1, 30000);
        QVERIFY(m_rig->barrier());
        QCOMPARE(l.finishedCount(request), 1);
        QCOMPARE(int(request->statusCode), 200);
        QCOMPARE(int(request->error), 0);
        // The token the request ended up with, needed as one of the secrets to look for in the
        // log.
        const QString session = request->headers.value(orv_http::HEAD_SESSION_ID).toString();
        QVERIFY(!session.isEmpty());
        QCOMPARE(l.connectionLost, 0);
        const QString jwt = QJsonDocument::fromJson(l.logins.at(0).response).object().value("jwt").toString();
        // loggedContaining() skips empty secrets, so an empty jwt would make the log check pass
        // without testing anything.
        QVERIFY(!jwt.isEmpty());
        const QStringList leaked = loggedContaining({double_test::kPassword, jwt, session, "Bearer"});
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
    }

    void fiveRefusedTokenLoginsLoseTheConnection()
    {
        double_test::DoubleInstance backend;
        // With five token logins refused in a row the manager gives up. The password login is not
        // affected and still opens the first session.
        QVERIFY(backend.start({QStringLiteral("--token-ttl=2"), QStringLiteral("--fail-token-logins=5")}));
        m_rig = std::make_unique<Rig>(QStringLiteral("http://127.0.0.1:%1").arg(backend.port()));
        Listener& l = *m_rig->listener;
        m_rig->manager.setAccessId(double_test::kDevice);
        m_rig->manager.login(double_test::kEmail, double_test::kPassword);
        QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(backend.state().value("sessions").toInt(), 0, 30000);

        // Two requests, because giving up must end each one that waits for the new session, not
        // just the one that met the expiry first.
        BERequestPtr a = m_rig->send(BERequestCreator::userDevicesRequest());
        BERequestPtr b = m_rig->send(BERequestCreator::userSpaceRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.connectionLost, 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(l.finishedCount(a) == 1 && l.finishedCount(b) == 1, 30000);
        for (const BERequestPtr& r : {a, b}) {
            QCOMPARE(int(r->error), 9999);
            QCOMPARE(int(r->statusCode), 0);
        }
        // Logged out now: a new request is refused at once.
        BERequestPtr after = m_rig->send(BERequestCreator::userDevicesRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(after), 1, 30000);
        QCOMPARE(int(after->error), 9999);
        QCOMPARE(l.finishedCount(a), 1);
        const QString jwt = QJsonDocument::fromJson(l.logins.at(0).response).object().value("jwt").toString();
        const QStringList leaked = loggedContaining({double_test::kPassword, jwt, "Bearer"});
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
    }

    void failedPingStartsReLogin()
    {
        double_test::DoubleInstance backend;
        QVERIFY(backend.start());
        // Talks to the double directly, past the session manager, so arming the fault leaves the
        // manager's state alone.
        httplib::Client knob("127.0.0.1", backend.port());
        // With count=1 a single ping fails. Later pings succeed, so the re-login is the effect of
        // one failure.
        auto armed = knob.Get("/_double/fail_next?path=/v1/user/ping&count=1&status=500");
        QVERIFY(armed && armed->status == 200);
        m_rig = std::make_unique<Rig>(QStringLiteral("http://127.0.0.1:%1").arg(backend.port()), 50);
        Listener& l = *m_rig->listener;
        m_rig->manager.setAccessId(double_test::kDevice);
        m_rig->manager.login(double_test::kEmail, double_test::kPassword);
        QTRY_COMPARE_WITH_TIMEOUT(l.logins.size(), 1, 30000);
        QCOMPARE(backend.state().value("sessions").toInt(), 1);
        // The first answered request starts the keep-alive, so the armed fault is not met before
        // this point.
        BERequestPtr first = m_rig->send(BERequestCreator::userDevicesRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(first), 1, 30000);
        // The failed ping makes a token login, which opens a second session.
        QTRY_COMPARE_WITH_TIMEOUT(backend.state().value("sessions").toInt(), 2, 30000);
        QCOMPARE(backend.state().value("faults_injected").toInt(), 0); // knob faults are not counted there
        // Shows that the manager works on with the new session and that a failed ping does not
        // count as a lost connection.
        BERequestPtr later = m_rig->send(BERequestCreator::userSpaceRequest());
        QTRY_COMPARE_WITH_TIMEOUT(l.finishedCount(later), 1, 30000);
        QCOMPARE(int(later->statusCode), 200);
        QCOMPARE(l.connectionLost, 0);
    }

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
    // Declared after the server, so on destruction it also goes first, as in cleanup().
    std::unique_ptr<Rig> m_rig;
};

QTEST_GUILESS_MAIN(TestBESession)
#include "tst_besession.moc"
