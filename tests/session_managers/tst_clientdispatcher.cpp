// The session-based IPC dispatcher over the real local socket: every handled code through the
// session manager to the scripted server or the back-end double, and what it answers.

#include <QtTest>

#include <QTemporaryDir>

#include <functional>

#include "clientcommunicator_refactor.h"
#include "coresettings.h"
#include "doubleinstance.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "lastjob/lastjobmanager.h"
#include "orvservcore.h"
#include "scriptedhttpserver.h"
#include "sessionrig.h"
#include "socks5relay.h"

using namespace session_test;
using Dispatcher = service_refactor::ClientCommunicator;
using S = IpcDataSerializator;

namespace {

const QByteArray LOGIN = "/v1/user/login";

// One received IPC message. http and body are filled by reading the payload as an HTTP response;
// tests of codes with another payload format parse payload themselves. The default type 0 marks a
// reply that did not come.
struct Reply
{
    quint16 type = 0;
    quint32 status = 0;
    uint http = 0;
    QByteArray body;
    QByteArray payload;
};

} // namespace

// A message goes from m_client over the socket to the dispatcher, on to the manager in m_rig and
// out to the server. The answer comes back the same way into m_replies.
class TestClientDispatcher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Both variables are set before the first dispatcher starts, so the socket lies in this
        // test's own directory and cannot meet that of a running service.
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
        qputenv("ORV_IPC_NAME", m_dir.filePath(QStringLiteral("svc")).toUtf8());
        // The core object is shared by the whole process, and lastJobDataClearedOnlyWhenIdle()
        // reaches the store through it. This class owns the store and deletes it in
        // cleanupTestCase().
        OrvServCore::getInstance()->m_lastJobManager = new LastJobManager;
    }

    void cleanupTestCase()
    {
        delete OrvServCore::getInstance()->m_lastJobManager;
        // Reset so that the shared object, which outlives the tests, does not keep a pointer to
        // the deleted store.
        OrvServCore::getInstance()->m_lastJobManager = nullptr;
    }

    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->start());
        m_server->setDefaultReply(scriptedReply(200, "{\"ok\":1}"));
        // Answers every login of the test, so loginOverIpc() works without a script of its own and
        // the session is always S1.
        m_server->script(LOGIN, scriptedReply(200, R"({"jwt":"J","token_type":"Bearer"})", {{"Accesstoken", "S1"}}));
    }

    void cleanup()
    {
        // Users go before what they use: the client, then the dispatcher, which was given a plain
        // pointer to the manager, then the rig that owns the manager, and the server last.
        m_client.reset();
        m_dispatcher.reset();
        m_rig.reset();
        m_server.reset();
    }

    void noSessionManagerStartsNothing()
    {
        Dispatcher dispatcher(nullptr);
        // Does more than quiet the output: Qt Test fails the function if this critical message
        // does not appear.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("without a session manager"));
        dispatcher.startUp();
        QVERIFY(!dispatcher.isRunning());
        dispatcher.sendMessage(IpcMessage(7, QByteArray(), 0)); // dropped, nothing to send it
    }

    // code, payload -> the back-end call made, reply code
    void requests_data()
    {
        // The code is both the type sent and the type expected back. Path and body describe the
        // back-end call that the payload must turn into, with the body in its exact field order
        // and percent-encoding.
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");

        // One file with one snapshot date. The date is 7 seconds after the epoch, so it appears as
        // 7 in the expected body.
        const DeleteBatchOfFilesDataList files{DeleteBatchOfFilesData("/a", {QDateTime::fromSecsSinceEpoch(7, Qt::UTC)})};
        // Keys 0, 1 and 9 end up as device_id, base_item_name and token. The keys left out are
        // still sent, as fields with an empty value.
        const SearchFileData search{{0, "dev"}, {1, "x"}, {9, "t"}};
        QTest::newRow("4 sign-up") << 4 << S::makeSignUp("a@b.c", "pw", "en") << QByteArray("/v1/user/signup")
                                   << QByteArray("email=a%40b.c&password=pw&locale=en");
        QTest::newRow("6 change password") << 6 << S::makeChangePassword("o", "n")
                                           << QByteArray("/v1/user/change_password") << QByteArray("old=o&new=n");
        QTest::newRow("7 devices") << 7 << QByteArray() << QByteArray("/v1/user/devices") << QByteArray();
        QTest::newRow("8 space") << 8 << QByteArray() << QByteArray("/v1/user/fetch_space") << QByteArray();
        QTest::newRow("9 add device") << 9 << S::makeRegisterDevice("Box") << QByteArray("/v1/user/add_device")
                                      << QByteArray("device=Box");
        // A page size of 0 is sent as an empty field, not as "0". Compare code 13, where 6 is sent
        // as page_size=6.
        QTest::newRow("10 snapshot dates") << 10 << S::makeBackupGetSnapshotDates("dev", 0, "t")
                                           << QByteArray("/v1/backup/snapshot/get_dates")
                                           << QByteArray("device_id=dev&page_size=&token=t");
        // Key 0 becomes the name and key 1 the value of a JSON object. The encoded text in the
        // body reads {"t":"p"}.
        QTest::newRow("11 add shortcuts")
            << 11 << S::makeBackupAddShortcuts("dev", {BackupShortcutData{{0, "t"}, {1, "p"}}})
            << QByteArray("/v1/backup/add_shortcuts") << QByteArray("device_id=dev&shortcuts_map=%7B%22t%22%3A%22p%22%7D");
        QTest::newRow("12 get shortcuts") << 12 << S::makeBackupGetShortcuts("dev")
                                          << QByteArray("/v1/backup/get_shortcuts") << QByteArray("device_id=dev");
        QTest::newRow("13 dir structure") << 13 << S::makeBackupDirStruct("dev", 5, 6, "t")
                                          << QByteArray("/v1/backup/dir_structure")
                                          << QByteArray("device_id=dev&snapshot_date=5&page_size=6&token=t");
        // The 77 is the id. It appears nowhere in the expected body, and the same goes for the 99
        // of code 27.
        QTest::newRow("14 get files, id not sent") << 14 << S::makeBackupGetFiles("dev", "/p", 5, 6, "t", 77)
                                                   << QByteArray("/v1/backup/get_files")
                                                   << QByteArray("device_id=dev&parent_directory=%2Fp&snapshot_date=5&page_size=6&token=t");
        QTest::newRow("15 file versions") << 15 << S::makeBackupFileVersions("dev", "/f", "t", 3)
                                          << QByteArray("/v1/backup/file_version")
                                          << QByteArray("device_id=dev&abs_file_name=%2Ff&token=t&page_size=3");
        QTest::newRow("27 search, id not sent")
            << 27 << S::makeSearchInBackupAndDrive(search, 99) << QByteArray("/v1/search/search")
            << QByteArray("device_id=dev&base_item_name=x&page_size=&file_min_size=&file_max_size=&item_date_from="
                          "&item_date_to=&token=t");
        QTest::newRow("29 file groups") << 29 << QByteArray() << QByteArray("/v1/settings/file_groups") << QByteArray();
        QTest::newRow("33 delete directory") << 33 << S::makeDeleteDirectory("/d", "dev", 4, "t")
                                             << QByteArray("/v1/backup/delete_directory")
                                             << QByteArray("directory=%2Fd&device_id=dev&snapshot_date=4&token=t");
        // Nested lists are flattened into indexed names. Decoded, the fields are
        // batch[0][abs_file_name]=/a and batch[0][snapshot_dates][0]=7.
        QTest::newRow("34 delete files") << 34 << S::makeDeleteBatchOfFiles(files, "dev", 4)
                                         << QByteArray("/v1/backup/delete_files")
                                         << QByteArray("batch%5B0%5D%5Babs_file_name%5D=%2Fa"
                                                       "&batch%5B0%5D%5Bsnapshot_dates%5D%5B0%5D=7&device_id=dev&snapshot_date=4");
        QTest::newRow("37 create ticket") << 37 << S::makeSupportCreateTicket(2, "s", "m", "open")
                                          << QByteArray("/v1/support/create_ticket")
                                          << QByteArray("ticket_problem_type_id=2&subject=s&message=m&status=open");
        QTest::newRow("38 problem types") << 38 << QByteArray() << QByteArray("/v1/support/get_ticket_problem_types")
                                          << QByteArray();
        QTest::newRow("39 tickets") << 39 << S::makeUint32(12) << QByteArray("/v1/support/get_tickets_after_date")
                                    << QByteArray("date=12");
        QTest::newRow("40 mark as read") << 40 << S::makeSupportMarkAsRead({5}) << QByteArray("/v1/support/mark_as_read")
                                         << QByteArray("messages%5B0%5D=5");
        QTest::newRow("41 reply to ticket") << 41 << S::makeSupportReplyToTicket(3, "s", "m")
                                            << QByteArray("/v1/support/reply_to_ticket")
                                            << QByteArray("ticket_id=3&subject=s&message=m");
        QTest::newRow("42 back-end settings") << 42 << QByteArray() << QByteArray("/v1/settings/general") << QByteArray();
    }

    // Runs one row through the whole chain: log in, ask, then check the reply and the request that
    // was recorded.
    void requests()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QVERIFY(startAll(m_server->baseUrl()));
        // Without a session the manager would refuse most of these requests with 9999, and nothing
        // would reach the server.
        QVERIFY(loginOverIpc());
        // Status 201 and a body with the code in it, "answer-7" for code 7, cannot be confused
        // with the default reply or with the login's.
        m_server->scriptOnce(path, scriptedReply(201, "answer-" + QByteArray::number(code)));

        const Reply reply = ask(code, payload);
        QCOMPARE(int(reply.type), code);
        QCOMPARE(reply.status, 0u);
        QCOMPARE(reply.http, 201u);
        QCOMPARE(reply.body, "answer-" + QByteArray::number(code));
        const RecordedRequest sent = m_server->requests().last();
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.body, body);
        // Sign-up is sent without a session token even though a session is open. A missing header
        // reads as an empty QByteArray, so the comparison covers both cases.
        QCOMPARE(sent.headers.value("accesstoken"), code == 4 ? QByteArray() : QByteArray("S1"));
    }

    void unansweredCodes()
    {
        QVERIFY(startAll(m_server->baseUrl()));
        QVERIFY(loginOverIpc());
        // Codes 16, 18 and 28 come out of the dispatcher as signals instead of back-end requests,
        // so spies are needed to see them.
        QSignalSpy drive(m_dispatcher.get(), &Dispatcher::driveCurrentState);
        QSignalSpy backup(m_dispatcher.get(), &Dispatcher::backupStartSnapshot);
        QSignalSpy restore(m_dispatcher.get(), &Dispatcher::restoreStart);
        // The login has already been counted, so the check below compares growth and not the
        // total.
        const int sentBefore = m_server->requestCount();
        m_client->sendMessage(IpcMessage(16, QByteArray(), 0));
        m_client->sendMessage(IpcMessage(18, S::makeBackupStartSnapshot({BackupFileData{{0, "/f"}}}, 5), 0));
        m_client->sendMessage(IpcMessage(28, S::makeRestoreStart("/to", "dev", "Box", 6, {}, true), 0));
        // These codes get no reply and cause no back-end request. The marker further down proves
        // both at once.
        for (int code : {19, 35, 44, 45, 46, 0, 47})
            m_client->sendMessage(IpcMessage(quint16(code), QByteArray(), 0));
        // A truncated payload is dropped, unanswered and unsent.
        m_client->sendMessage(IpcMessage(9, S::makeRegisterDevice("A long device name").left(6), 0));
        m_client->sendMessage(IpcMessage(33, S::makeDeleteDirectory("/d", "dev", 4, "t").left(9), 0));
        // Client info with an empty id changes nothing; a real one is the next Accessid.
        m_client->sendMessage(IpcMessage(36, S::makeClientInfo(QString()), 0));
        // Messages on one socket arrive in order, so this request comes after all those above. If
        // its answer is the first to arrive and the server has seen one more request, none of the
        // others was answered or sent on.
        const Reply marker = ask(7, QByteArray());
        QCOMPARE(int(marker.type), 7);
        QCOMPARE(m_replies.size(), 0); // nothing else was answered
        QCOMPARE(m_server->requestCount(), sentBefore + 1);
        // Still the id that startAll() set, so the empty client info did not replace it.
        QCOMPARE(m_server->requests().last().headers.value("accessid"), QByteArray("first-client"));
        QCOMPARE(drive.count(), 1);
        QCOMPARE(backup.count(), 1);
        // The second signal argument is the 5 given to makeBackupStartSnapshot(), so the payload
        // was decoded and not just counted.
        QCOMPARE(backup.at(0).at(1).toLongLong(), 5);
        QCOMPARE(restore.count(), 1);
        QCOMPARE(restore.at(0).at(2).toString(), QStringLiteral("Box"));

        m_client->sendMessage(IpcMessage(36, S::makeClientInfo(QStringLiteral("second-client")), 0));
        // The reply itself does not matter. Waiting for it makes sure the request is recorded
        // before its headers are read.
        ask(8, QByteArray());
        QCOMPARE(m_server->requests().last().headers.value("accessid"), QByteArray("second-client"));
    }

    void proxyOnlyForBackendTraffic()
    {
        // Records each target it is asked to connect to, which shows whether a request went
        // through the proxy.
        Socks5Relay relay;
        QVERIFY(relay.start());
        QVERIFY(startAll(m_server->baseUrl()));
        QVERIFY(loginOverIpc());
        IOrvHttpProxy proxy;
        proxy.setType(IOrvHttpProxy::Socks5Proxy);
        proxy.setHostName(QStringLiteral("127.0.0.1"));
        proxy.setPort(relay.port());
        // Code 30 has no reply of its own, so the next answer belongs to the request that follows.
        // The login was made before this, without the proxy.
        m_client->sendMessage(IpcMessage(30, S::makeProxySettings(proxy), 0));
        QCOMPARE(ask(7, QByteArray()).http, 200u);
        // One request, one target: the proxy carries the back-end call, while the IPC messages go
        // over the local socket.
        QCOMPARE(relay.targets().size(), 1);
        m_client->sendMessage(IpcMessage(31, QByteArray(), 0));
        QCOMPARE(ask(7, QByteArray()).http, 200u);
        // Still 1 after code 31, so the second request reached the server directly.
        QCOMPARE(relay.targets().size(), 1);
    }

    void lastJobDataClearedOnlyWhenIdle()
    {
        QVERIFY(startAll(m_server->baseUrl()));
        // The same store the dispatcher reads, since both reach it through the core object. Data
        // set here is what code 32 returns.
        LastJobManager* store = OrvServCore::getInstance()->m_lastJobManager;
        store->setLastJobData(6, 4); // in progress
        store->setLastJobData(1, QStringLiteral("job"));
        // Two rounds, because the clearing would happen after a read: the first alone would pass
        // even if it wiped the data.
        for (int round = 0; round < 2; ++round) { // a running job's data stays
            const Reply reply = ask(32, QByteArray());
            QCOMPARE(int(reply.type), 32);
            JobData data;
            QVERIFY(S::parseLastJobData(reply.payload, data));
            QCOMPARE(data.value(1).toString(), QStringLiteral("job"));
        }
        // With key 6 at 0 the job is over. The next read still returns the data and clears it, so
        // the read after that finds nothing.
        store->setLastJobData(6, 0);
        JobData data;
        QVERIFY(S::parseLastJobData(ask(32, QByteArray()).payload, data));
        QCOMPARE(data.value(1).toString(), QStringLiteral("job"));
        QVERIFY(S::parseLastJobData(ask(32, QByteArray()).payload, data));
        QVERIFY(data.isEmpty());
    }

    void updaterStartsNothing()
    {
        QVERIFY(startAll(m_server->baseUrl()));
        const QString marker = m_dir.filePath(QStringLiteral("updater-ran"));
        // If the command were run, the shell would create the marker file. Its absence shows that
        // nothing was started, whatever the reply says.
        const Reply reply = ask(43, S::makeStartUpdaterRequest(QStringLiteral("/bin/sh"),
                                                               {QStringLiteral("-c"), QStringLiteral("touch ") + marker}));
        QCOMPARE(int(reply.type), 43);
        // Starts as true, so the false checked below must come from the parsed reply.
        bool success = true;
        QVERIFY(S::parseStartUpdaterResult(reply.payload, success));
        QVERIFY(!success);
        QVERIFY(!QFile::exists(marker));
    }

    // Against the double: login, no session, a login while one is open, logout.
    void sessionRepliesFromTheDouble()
    {
        double_test::DoubleInstance backend;
        QVERIFY(backend.start());
        QVERIFY(startAll(QStringLiteral("http://127.0.0.1:%1").arg(backend.port())));
        // The double is given its own known device id in place of the one startAll() set, and this
        // must arrive before the login that uses it.
        m_client->sendMessage(IpcMessage(36, S::makeClientInfo(double_test::kDevice), 0));

        // No login yet: the refusal comes from the manager with status 9999, so there is no HTTP
        // status and no body.
        const Reply refused = ask(7, QByteArray());
        QCOMPARE(int(refused.type), 7);
        QCOMPARE(refused.http, 0u);
        QVERIFY(refused.body.isEmpty());
        QCOMPARE(refused.status, 9999u);

        // Sent without waiting for the answer, so the next login meets one that is still in
        // progress.
        m_client->sendMessage(IpcMessage(2, S::makeLogin(double_test::kEmail, double_test::kPassword), 0));
        const Reply again = ask(2, S::makeLogin(double_test::kEmail, double_test::kPassword));
        // ask() takes whatever reply arrives first, and that is the refusal of the second login.
        // The answer to the first login is therefore read afterwards.
        const Reply first = next();
        // The second login is answered at once, before the back end answers the first.
        QCOMPARE(int(again.type), 2);
        QCOMPARE(again.http, 200u);
        QVERIFY(again.body.isEmpty());
        QCOMPARE(again.status, 10000u);
        QCOMPARE(int(first.type), 2);
        QCOMPARE(first.http, 200u);
        QCOMPARE(first.status, 0u);
        QVERIFY(first.body.contains("\"jwt\""));

        // Code 3 logs in with a token, but its reply has type 2 like that of a password login. It
        // is refused with 10000 because a session is open.
        const Reply wrong = ask(3, S::makeLogin(QStringLiteral("Bearer x")));
        QCOMPARE(int(wrong.type), 2);
        QCOMPARE(wrong.status, 10000u);

        const Reply devices = ask(7, QByteArray());
        QCOMPARE(devices.http, 200u);
        QCOMPARE(devices.status, 0u);

        const Reply out = ask(5, QByteArray());
        QCOMPARE(int(out.type), 5);
        QVERIFY(out.payload.isEmpty());
        QCOMPARE(out.status, 0u);
        // The same refusal as before the login, so the logout really ended the session for later
        // requests.
        QCOMPARE(ask(7, QByteArray()).status, 9999u);
    }

    // An expired session is renewed unseen: one reply per request; refused token logins end
    // every waiting request with 9999.
    void expiredSessionOverIpc_data()
    {
        QTest::addColumn<bool>("refuseTokens");
        QTest::newRow("token login accepted") << false;
        QTest::newRow("five token logins refused") << true;
    }

    void expiredSessionOverIpc()
    {
        QFETCH(bool, refuseTokens);
        double_test::DoubleInstance backend;
        QStringList flags = {QStringLiteral("--token-ttl=2")};
        if (refuseTokens)
            flags << QStringLiteral("--fail-token-logins=5");
        QVERIFY(backend.start(flags));
        QVERIFY(startAll(QStringLiteral("http://127.0.0.1:%1").arg(backend.port())));
        m_client->sendMessage(IpcMessage(36, S::makeClientInfo(double_test::kDevice), 0));
        const Reply login = ask(2, S::makeLogin(double_test::kEmail, double_test::kPassword));
        QCOMPARE(login.http, 200u);
        // Waits for the session to end at the back end, so that both requests below meet an
        // expired one.
        QTRY_COMPARE_WITH_TIMEOUT(backend.state().value("sessions").toInt(), 0, 30000);

        // Two requests without a wait between them, so that both are pending during the renewal.
        m_client->sendMessage(IpcMessage(7, QByteArray(), 0));
        m_client->sendMessage(IpcMessage(8, QByteArray(), 0));
        // Items in a braced list are evaluated left to right, so this holds the replies in order
        // of arrival. That order is not fixed, hence the sort by type before they are checked.
        QList<Reply> replies = {next(), next()};
        std::sort(replies.begin(), replies.end(), [](const Reply& a, const Reply& b) { return a.type < b.type; });
        QCOMPARE(int(replies.at(0).type), 7);
        QCOMPARE(int(replies.at(1).type), 8);
        for (const Reply& reply : replies) {
            QCOMPARE(reply.status, refuseTokens ? 9999u : 0u);
            QCOMPARE(reply.http, refuseTokens ? 0u : 200u);
        }
        // Nothing further for them: the next answer is the one to this login.
        const Reply marker = ask(2, S::makeLogin(double_test::kEmail, double_test::kPassword));
        QCOMPARE(int(marker.type), 2);
        // The marker also shows the state left behind. After five refusals the manager is logged
        // out and a password login succeeds with 0; after a renewal the session is still open and
        // the login is refused with 10000.
        QCOMPARE(marker.status, refuseTokens ? 0u : 10000u);
        QVERIFY(m_replies.isEmpty());
    }

private:
    // The order matters: the manager must exist before the dispatcher that gets its address, and
    // the dispatcher must listen before the client connects. Returns false if the connection is
    // not up within 30 seconds.
    bool startAll(const QString& base)
    {
        m_rig = std::make_unique<Rig>(base);
        // A recognisable id, so that unansweredCodes() can tell an unchanged id from a replaced
        // one.
        m_rig->manager.setAccessId(QStringLiteral("first-client"));
        m_dispatcher = std::make_unique<Dispatcher>(&m_rig->manager);
        m_dispatcher->startUp();
        m_client = std::make_unique<IpcClientQt>();
        // With this object as context the slot runs on the test's own thread, so m_replies needs
        // no lock. Replies are added while a wait runs the event loop.
        connect(m_client.get(), &IIpcClient::messageReceived, this, [this](IpcMessage message) {
            Reply reply;
            reply.type = message.getType();
            reply.status = message.getStatus();
            reply.payload = message.getPayload();
            S::parseHttpResponse(reply.payload, reply.http, reply.body);
            m_replies.append(reply);
        });
        QSignalSpy connected(m_client.get(), &IIpcClient::connected);
        m_client->connect(CoreSettings::ipcServerPath());
        return connected.wait(30000);
    }

    // Needs startAll() first. Checking status as well as http matters, because a login refused as
    // already in progress also comes with http 200.
    bool loginOverIpc()
    {
        const Reply reply = ask(2, S::makeLogin(QStringLiteral("a@b.c"), QStringLiteral("pw")));
        return reply.type == 2 && reply.http == 200 && reply.status == 0;
    }

    // Takes the oldest unread reply and waits up to 30 seconds for one. After a timeout it returns
    // a default Reply, whose type 0 then fails the caller's comparison.
    Reply next()
    {
        if (!QTest::qWaitFor([this] { return !m_replies.isEmpty(); }, 30000))
            return Reply();
        return m_replies.takeFirst();
    }

    // Does not match the reply to the code; it returns the oldest one unread. Call it with
    // m_replies empty, unless the test means to read an earlier answer.
    Reply ask(int code, const QByteArray& payload)
    {
        m_client->sendMessage(IpcMessage(quint16(code), payload, 0));
        return next();
    }

    // Declared first and so destroyed last, which keeps the socket's directory in place until the
    // members below are gone.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<Dispatcher> m_dispatcher;
    std::unique_ptr<IpcClientQt> m_client;
    // Filled by the slot in startAll() and emptied by next(). Tests check that it is empty to
    // prove that no extra reply came.
    QList<Reply> m_replies;
};

QTEST_GUILESS_MAIN(TestClientDispatcher)
#include "tst_clientdispatcher.moc"
