// The core in-process: one instance, manager lifetime in order, and the replies the communicator
// sends to the current desktop client.

#include <QTemporaryDir>
#include <QtTest>

#include "backup/backupmanager.h"
#include "communication/backendcommunicator.h"
#include "communication/clientcommunicator.h"
#include "filestorage/filestoragecomm.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipcmessagewait.h"
#include "lastjob/lastjobmanager.h"
#include "orvservcore.h"
#include "rdiff/rdiffmanager.h"
#include "restore/restoremanager.h"
#include "sleep/appsleepmanager.h"
#include "tracking/trackingmanager.h"

using S = IpcDataSerializator;
using T = IpcMessageType;

// Runs one core through its whole life, and QtTest calls the slots in the order declared here,
// which matters. The clean-up without initialize has to come first, oneInstance then starts the
// core and connects the client that the following tests use, and the last test takes both down.
// Moving a test out of this order, or running one of the middle ones alone, leaves it without a
// core or a client.
class TestServCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cleanUpWithoutInitializeDoesNothing();
    void oneInstance();
    void backendAnswersBecomeReplies_data();
    void backendAnswersBecomeReplies();
    void lastJobDataReportedThenForgotten_data();
    void lastJobDataReportedThenForgotten();
    void updaterIsAnsweredFalse();
    void enginesNoticesReachTheClient();
    void cleanUpDeletesInOrder();

private:
    IpcMessage nextReply(quint16 type);

    QTemporaryDir m_dir;
    IpcClientQt* m_client = nullptr;
    // Filled by the handler connected in oneInstance. Tests clear it before they trigger a reply,
    // so leftovers from an earlier row are not mistaken for the answer.
    QList<IpcMessage> m_received;
};

void TestServCore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The environment is set before the first initialize, so the endpoint opens inside the
    // temporary directory.
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
    // No test creates none.ini, so the path points at a configuration file that does not exist.
    qputenv("ORV_CORE_CONFIG", m_dir.filePath(QStringLiteral("none.ini")).toUtf8());
    qputenv("ORV_IPC_NAME", m_dir.filePath(QStringLiteral("svc")).toUtf8());
    registerIpcMetaTypes();
}

void TestServCore::cleanupTestCase()
{
    // Null when the last test has run to its end, and deleting null does nothing. When a test
    // stopped early, the client is still here and goes before the core.
    delete m_client;
    OrvServCore::getInstance()->cleanUp();
}

void TestServCore::cleanUpWithoutInitializeDoesNothing()
{
    OrvServCore* core = OrvServCore::getInstance();
    core->cleanUp();
    // The managers are created by initialize, so before it the pointers are null, and cleanUp must
    // cope with that without creating anything.
    QVERIFY(!core->m_trackingManager);
    QVERIFY(!core->m_clientCommunicator);
    QVERIFY(!core->m_lastJobManager);
}

void TestServCore::oneInstance()
{
    OrvServCore* core = OrvServCore::getInstance();
    QCOMPARE(OrvServCore::getInstance(), core);
    core->initialize();
    QVERIFY(core->m_trackingManager);
    QVERIFY(core->m_backendCommunicator);
    QVERIFY(core->m_clientCommunicator);
    QVERIFY(core->m_fileStorageComm);
    QVERIFY(core->m_rdiffManager);
    QVERIFY(core->m_restoreManager);
    QVERIFY(core->m_lastJobManager);
    QVERIFY(core->m_appSleepManager);
    QVERIFY(!core->m_reservedManager);

    // The endpoint opens on the communicator's thread once every manager exists.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_dir.filePath(QStringLiteral("svc"))), 10000);
    // Created only after the socket file exists; an earlier attempt could find nothing to connect
    // to.
    m_client = new IpcClientQt;
    // With this object as the context, the handler runs on the test's thread, so m_received needs
    // no lock.
    connect(m_client, &IIpcClient::messageReceived, this, [this](IpcMessage m) { m_received << m; });
    // Attached before connect() so that the signal cannot be missed.
    QSignalSpy connected(m_client, &IIpcClient::connected);
    m_client->connect();
    QVERIFY(connected.wait(10000));
}

// Callers count on three things: the wait lets events run until the message is in, the message is
// removed from m_received, and the result has type 0 if none came.
IpcMessage TestServCore::nextReply(quint16 type)
{
    return takeReceivedMessage(m_received, type);
}

void TestServCore::backendAnswersBecomeReplies_data()
{
    QTest::addColumn<QByteArray>("signalName");
    // The type the client must receive, or 0 when the signal must not reach it.
    QTest::addColumn<int>("type");
    QTest::newRow("login") << QByteArray("loginResponse") << int(T::Login);
    QTest::newRow("sign-up") << QByteArray("signUpResponse") << int(T::SignUp);
    QTest::newRow("password") << QByteArray("changePasswordResponse") << int(T::ChangePassword);
    QTest::newRow("logout") << QByteArray("logoutResponse") << int(T::Logout);
    QTest::newRow("devices") << QByteArray("userDevicesResponse") << int(T::UserDevices);
    QTest::newRow("space") << QByteArray("userSpaceResponse") << int(T::UserSpace);
    QTest::newRow("register") << QByteArray("registerDeviceResponse") << int(T::RegisterDevice);
    QTest::newRow("dates") << QByteArray("backupGetSnapshotDatesResponse") << int(T::BackupGetSnapshotDates);
    QTest::newRow("add shortcuts") << QByteArray("backupAddShortcutsResponse") << int(T::BackupAddShortcuts);
    QTest::newRow("shortcuts") << QByteArray("backupGetShortcutsResponse") << int(T::BackupGetShortcuts);
    QTest::newRow("dir struct") << QByteArray("backupDirStructResponse") << int(T::BackupDirStruct);
    QTest::newRow("versions") << QByteArray("backupFileVersionsResponse") << int(T::BackupFileVersions);
    // The signal and the message type order their words differently, so the pair cannot be derived
    // from the name.
    QTest::newRow("snapshot complete") << QByteArray("backupSnapshotCompleteResponse")
                                       << int(T::BackupCompleteSnapshot);
    QTest::newRow("file groups") << QByteArray("fileGroupsExtensionsResponse") << int(T::FileGroupsExtensions);
    QTest::newRow("delete dir") << QByteArray("deleteDirectoryResponse") << int(T::DeleteDirectory);
    QTest::newRow("delete batch") << QByteArray("deleteBatchOfFilesResponse") << int(T::DeleteBatchOfFiles);
    QTest::newRow("create ticket") << QByteArray("supportCreateTicketResponse") << int(T::SupportCreateTicket);
    QTest::newRow("problem types") << QByteArray("supportGetTicketProblemTypesResponse")
                                   << int(T::SupportGetTicketProblemTypes);
    QTest::newRow("tickets") << QByteArray("supportGetTicketsResponse") << int(T::SupportGetTickets);
    QTest::newRow("mark read") << QByteArray("supportMarkAsReadResponse") << int(T::SupportMarkAsRead);
    QTest::newRow("reply ticket") << QByteArray("supportReplyToTicketResponse") << int(T::SupportReplyToTicket);
    QTest::newRow("settings") << QByteArray("backendSettingsResponse") << int(T::BackendSettings);
    // Answers of the engines' own calls are not forwarded.
    QTest::newRow("snapshot start") << QByteArray("backupSnapshotStartResponse") << 0;
    QTest::newRow("begin upload") << QByteArray("backupBeginUploadResponse") << 0;
    QTest::newRow("download") << QByteArray("backupDownloadFileResponse") << 0;
}

void TestServCore::backendAnswersBecomeReplies()
{
    QFETCH(QByteArray, signalName);
    QFETCH(int, type);
    QObject* backend = OrvServCore::getInstance()->m_backendCommunicator;
    QVERIFY(backend);
    m_received.clear();
    // The body carries the signal's own name, such as {"from":"loginResponse"}, so a reply wired
    // to the wrong signal is told apart by its payload.
    const QByteArray body = "{\"from\":\"" + signalName + "\"}";
    const uint error = 0x03000005u;
    // Signals can be invoked by name, which lets one test body serve every row. The call fails if
    // the name or the (uint, QByteArray) signature does not match, so a renamed signal is noticed
    // here.
    QVERIFY(QMetaObject::invokeMethod(backend, signalName.constData(), Qt::DirectConnection, Q_ARG(uint, error),
                                      Q_ARG(QByteArray, body)));
    if (type == 0) {
        // A later notice overtakes nothing: once it is in, the forwarded-nothing answer was dropped.
        emit OrvServCore::getInstance()->m_backendCommunicator->noConnection();
        QVERIFY(nextReply(toCode(T::NoConnection)).getType() != 0);
        // The notice itself was taken out above, so anything still in the list would be a
        // forwarded answer.
        QVERIFY(m_received.isEmpty());
        return;
    }
    const IpcMessage m = nextReply(quint16(type));
    QCOMPARE(int(m.getType()), type);
    QCOMPARE(m.getPayload(), body);
    // The backend's error code must arrive unchanged as the message status, next to the body and
    // not in place of it.
    QCOMPARE(m.getStatus(), error);
}

void TestServCore::lastJobDataReportedThenForgotten_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("secondEmpty");
    // State 0 means the job has ended: the first request gets the record and the second an empty
    // one. With state 4 both requests get the same record.
    QTest::newRow("finished job") << 0 << true;
    QTest::newRow("running job") << 4 << false;
}

void TestServCore::lastJobDataReportedThenForgotten()
{
    QFETCH(int, state);
    QFETCH(bool, secondEmpty);
    LastJobManager* store = OrvServCore::getInstance()->m_lastJobManager;
    store->setLastJobData(12, qint64(99));
    store->setLastJobData(11, 0);
    store->setLastJobData(6, state);
    m_received.clear();

    // Copied before the first request, because answering that request empties the store for an
    // ended job.
    const JobData expected = store->getLastJobData();
    for (int round = 0; round < 2; ++round) {
        m_client->sendMessage(IpcMessage(toCode(T::GetLastJobData), QByteArray()));
        const IpcMessage m = nextReply(toCode(T::GetLastJobData));
        QCOMPARE(m.getType(), toCode(T::GetLastJobData));
        QCOMPARE(m.getStatus(), 0u);
        JobData got;
        QVERIFY(S::parseLastJobData(m.getPayload(), got));
        // Round 0 must return the full record in both rows; only round 1 depends on the state.
        QCOMPARE(got, (round == 1 && secondEmpty) ? JobData() : expected);
    }
    // clearLastJobData keeps a record whose state is 4, so the running row has to be marked as
    // ended first, or its data would stay in the shared store.
    store->setLastJobData(6, 0);
    store->clearLastJobData();
}

void TestServCore::updaterIsAnsweredFalse()
{
    m_received.clear();
    // The request names a real program, yet the answer must still be false.
    m_client->sendMessage(IpcMessage(toCode(T::StartUpdater),
                                     S::makeStartUpdaterRequest(QStringLiteral("/bin/sh"), {QStringLiteral("-c")})));
    const IpcMessage m = nextReply(toCode(T::StartUpdater));
    // Starts as true, so a parser that left it untouched would fail the comparison.
    bool success = true;
    QVERIFY(S::parseStartUpdaterResult(m.getPayload(), success));
    QCOMPARE(success, false);
}

void TestServCore::enginesNoticesReachTheClient()
{
    OrvServCore* core = OrvServCore::getInstance();
    m_received.clear();
    // Files failing with E come back with E, the body and the caller's id; search likewise.
    emit core->m_backendCommunicator->backupGetFilesResponse(0x01000002u, QByteArray("{\"e\":1}"), 7);
    const IpcMessage files = nextReply(toCode(T::BackupGetFiles));
    QCOMPARE(files.getStatus(), 0x01000002u);
    quint32 error = 0;
    QByteArray body;
    qint32 id = 0;
    QVERIFY(S::parseBackupGetFilesResult(files.getPayload(), error, body, id));
    // The error travels twice, in the payload and as the message status, and the two must agree.
    QCOMPARE(error, 0x01000002u);
    QCOMPARE(body, QByteArray("{\"e\":1}"));
    QCOMPARE(id, 7);

    // A negative id checks that the sign survives the 64-bit field.
    emit core->m_backendCommunicator->searchInBackupAndDriveResponse(5u, QByteArray("[]"), qlonglong(-1));
    const IpcMessage search = nextReply(toCode(T::SearchInBackupAndDrive));
    qint64 searchId = 0;
    QVERIFY(S::parseSearchInBackupAndDriveResult(search.getPayload(), error, body, searchId));
    QCOMPARE(searchId, qint64(-1));
    QCOMPARE(search.getStatus(), 5u);

    // Session notices: empty payload, status 0.
    emit core->m_backendCommunicator->profileUpdate();
    emit core->m_backendCommunicator->authenticationError();
    // Replies are picked by type, so this does not test which of the two notices came first.
    QCOMPARE(nextReply(toCode(T::ProfileUpdate)).getPayload(), QByteArray());
    QCOMPARE(nextReply(toCode(T::AuthenticationError)).getStatus(), 0u);

    // Engine notices from another thread keep their order.
    QThread* engine = QThread::create([core] {
        for (int i = 0; i < 5; ++i)
            core->m_clientCommunicator->sendMessage(
                IpcMessage(toCode(T::BackupUploadProgress), S::makeBackupUploadProgress(i * 20, 10 - i, i)));
    });
    engine->start();
    engine->wait();
    delete engine;
    // The count works because each earlier message was taken out by nextReply; one left behind
    // would make the size wrong.
    QTRY_COMPARE_WITH_TIMEOUT(m_received.size(), 5, 10000);
    for (int i = 0; i < 5; ++i) {
        qint32 progress = -1, done = -1;
        qint64 eta = 0;
        QVERIFY(S::parseBackupUploadProgress(m_received.at(i).getPayload(), progress, eta, done));
        QCOMPARE(progress, i * 20);
    }
}

void TestServCore::cleanUpDeletesInOrder()
{
    OrvServCore* core = OrvServCore::getInstance();
    QStringList order;
    // The connection has no context object, so the name is added directly when the object is
    // destroyed, on whichever thread deletes it. A null manager is skipped, and its missing name
    // then fails the comparison below.
    const auto watch = [&order](QObject* o, const QString& name) {
        if (o)
            QObject::connect(o, &QObject::destroyed, [&order, name] { order << name; });
    };
    watch(core->m_trackingManager, QStringLiteral("tracking"));
    watch(core->m_restoreManager, QStringLiteral("restore"));
    watch(core->m_backupManager, QStringLiteral("backup"));
    watch(core->m_rdiffManager, QStringLiteral("rdiff"));
    watch(core->m_fileStorageComm, QStringLiteral("storage"));
    watch(core->m_clientCommunicator, QStringLiteral("client"));
    watch(core->m_backendCommunicator, QStringLiteral("backend"));
    watch(core->m_appSleepManager, QStringLiteral("sleep"));
    // The client goes before the core, and the pointer is reset so that cleanupTestCase does not
    // delete it again.
    delete m_client;
    m_client = nullptr;

    // The order is compared right after this returns, so every watched object must be gone by
    // then; a deletion left for later would be missing from the list.
    core->cleanUp();
    // The backup manager is stopped at its place but deleted once no other thread can reach what
    // it frees.
    QCOMPARE(order, (QStringList{"tracking", "restore", "rdiff", "storage", "client", "backend", "backup", "sleep"}));
    // The store is not among the watched objects; only its pointer is checked.
    QVERIFY(!core->m_lastJobManager);
    QVERIFY(!core->m_clientCommunicator);
    // cleanUp takes down the managers but not the instance, so the pointer stays valid for the
    // second call and for cleanupTestCase.
    QCOMPARE(OrvServCore::getInstance(), core);
    core->cleanUp(); // twice is harmless
}

QTEST_GUILESS_MAIN(TestServCore)
#include "tst_servcore.moc"
