#include <QtTest>

#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "communication/backendcommunicator.h"
#include "communication/orvbackendrequestcreator.h"
#include "scriptedhttpserver.h"
#include "sessiontestsupport.h"

namespace {

const QByteArray LOGIN = "/v1/user/login";
const QByteArray DEVICES = "/v1/user/devices";

} // namespace

class TestBackendCommunicator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("ORV_CORE_CONFIG", m_home.filePath("orvcore.ini").toUtf8());
    }

    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->start());
        qputenv("ORV_BACKEND_URL", m_server->baseUrl().toUtf8());
        qputenv("ORV_SUPPORT_URL", m_server->baseUrl().toUtf8());
        m_server->script(LOGIN, scriptedReply(200, loginBody("jwt-x"), {{"Accesstoken", "sess-x"}}));
        m_communicator = std::make_unique<BackendCommunicator>();
        m_recorder = std::make_unique<ResponseRecorder>();
        m_recorder->attach(m_communicator.get());
    }

    void cleanup()
    {
        m_communicator.reset();
        m_recorder.reset();
        m_server.reset();
    }

    // Every operation reaches the worker slot of its name and comes back on its own signal:
    // while logged out, sign-up, login and settings go out, everything else is refused.
    void everyOperationIsAnsweredOnItsSignal()
    {
        BackendCommunicator* c = m_communicator.get();
        const QList<BackupFileData*> noFiles;
        const SnapshotJobList noJobs;
        const struct {
            const char* signal;
            std::function<void()> call;
            uint code;
        } operations[] = {
            {"signUpResponse", [c] { c->signUp("a@b.c", "pw", "en"); }, 0u},
            {"loginResponse", [c] { c->login("a@b.c", "pw"); }, 0u},
            {"loginResponse", [c] { c->login(QStringLiteral("Bearer t")); }, 0u},
            {"backendSettingsResponse", [c] { c->backendSettings(); }, 0u},
            {"changePasswordResponse", [c] { c->changePassword("old", "new"); }, 0x02000001u},
            {"userDevicesResponse", [c] { c->getUserDevices(); }, 0x02000001u},
            {"userSpaceResponse", [c] { c->getUserSpace(); }, 0x02000001u},
            {"registerDeviceResponse", [c] { c->registerDevice("box"); }, 0x02000001u},
            {"backupGetSnapshotDatesResponse", [c] { c->backupGetSnapshotDates("d", 10, "t"); }, 0x02000001u},
            {"backupAddShortcutsResponse", [c] { c->backupAddShortcuts("d", BackupShortcutDataList()); }, 0x02000001u},
            {"backupGetShortcutsResponse", [c] { c->backupGetShortcuts("d"); }, 0x02000001u},
            {"backupDirStructResponse", [c] { c->backupGetDirStruct("d", 1, 2, "t"); }, 0x02000001u},
            {"backupGetFilesResponse", [c] { c->backupGetFiles("d", "/p", 1, 2, "t", 3); }, 0x02000001u},
            {"backupFileVersionsResponse", [c] { c->backupFileVersions("d", "/f", "t", 5); }, 0x02000001u},
            {"searchInBackupAndDriveResponse", [c] { c->searchInBackupAndDrive(SearchFileData(), 4); }, 0x02000001u},
            {"backupDownloadFileResponse", [c] { c->backupDownloadFile("d", "/f", 1); }, 0x02000001u},
            {"fileGroupsExtensionsResponse", [c] { c->fileGroupsExtensions(); }, 0x02000001u},
            {"backupSnapshotStartResponse", [c] { c->backupSnapshotStart(12345678901ull); }, 0x02000001u},
            {"backupSnapshotCompleteResponse", [c] { c->backupSnapshotComplete(); }, 0x02000001u},
            {"backupBeginUploadResponse", [c, &noFiles] { c->backupBeginUpload(noFiles); }, 0x02000001u},
            {"backupUploadParamsResponse", [c, &noJobs] { c->backupAskUploadParams(noJobs); }, 0x02000001u},
            {"backupUploadUrlsResponse", [c] { c->backupGetUploadUrls(SnapshotUrlDataList()); }, 0x02000001u},
            {"backupCompleteUploadResponse", [c, &noJobs] { c->backupCompleteUpload(noJobs); }, 0x02000001u},
            {"deleteDirectoryResponse", [c] { c->deleteDirectory("/p", "d", 1, "t"); }, 0x02000001u},
            {"deleteBatchOfFilesResponse",
             [c] { c->deleteBatchOfFiles(DeleteBatchOfFilesDataList(), "d", 1); }, 0x02000001u},
            {"supportCreateTicketResponse", [c] { c->supportCreateTicket(1, "s", "m", "open"); }, 0x02000001u},
            {"supportGetTicketProblemTypesResponse", [c] { c->supportGetTicketProblemTypes(); }, 0x02000001u},
            {"supportGetTicketsResponse", [c] { c->supportGetTickets(7); }, 0x02000001u},
            {"supportMarkAsReadResponse", [c] { c->supportMarkAsRead(QSet<qint32>{1, 2}); }, 0x02000001u},
            {"supportReplyToTicketResponse", [c] { c->supportReplyToTicket(3, "s", "m"); }, 0x02000001u},
        };
        for (const auto& operation : operations) {
            // Back to logged out before each call (a login in the table logs in).
            c->logout();
            const int before = m_recorder->count(operation.signal);
            operation.call();
            QTRY_VERIFY2(m_recorder->count(operation.signal) == before + 1, operation.signal);
            QCOMPARE(m_recorder->last(operation.signal).code, operation.code);
        }
    }

    // The caller's id of a file listing and of a search comes back unchanged.
    void callerIdsComeBack()
    {
        QVERIFY(signIn());
        m_communicator->backupGetFiles("dev", "/", 0, 0, QString(), 7);
        QTRY_COMPARE(m_recorder->count("backupGetFilesResponse"), 1);
        m_communicator->backupGetFiles("dev", "/", 0, 0, QString(), -1);
        QTRY_COMPARE(m_recorder->count("backupGetFilesResponse"), 2);
        m_communicator->searchInBackupAndDrive(SearchFileData(), 9000000000LL);
        QTRY_COMPARE(m_recorder->count("searchInBackupAndDriveResponse"), 1);

        QList<qlonglong> ids;
        for (const RecordedResponse& response : qAsConst(m_recorder->m_responses)) {
            if (response.signal != QLatin1String("loginResponse")) {
                QCOMPARE(response.code, 0u);
                ids.append(response.id);
            }
        }
        QCOMPARE(ids, (QList<qlonglong>{7, -1, 9000000000LL}));
    }

    // Calls from one thread reach the worker in the order made (refusals are answered at once,
    // so their answers keep that order too).
    void callsKeepTheirOrder()
    {
        for (int id = 0; id < 20; ++id)
            m_communicator->backupGetFiles("dev", "/", 0, 0, QString(), id);
        QTRY_COMPARE(m_recorder->count("backupGetFilesResponse"), 20);
        for (int id = 0; id < 20; ++id)
            QCOMPARE(m_recorder->m_responses.at(id).id, qlonglong(id));
    }

    // The upload calls made on the back-end thread itself (the upload worker's) reach the worker
    // within the call: a refusal is answered before the call returns.
    void uploadCallsOnTheBackendThreadRunWithinTheCall()
    {
        using Response = void (BackendCommunicator::*)(uint, QByteArray);
        BackendCommunicator* c = m_communicator.get();
        const SnapshotJobList noJobs;
        const struct {
            const char* name;
            Response signal;
            std::function<void()> call;
        } operations[] = {
            {"negotiate", &BackendCommunicator::backupUploadParamsResponse, [c, &noJobs] { c->backupAskUploadParams(noJobs); }},
            {"urls", &BackendCommunicator::backupUploadUrlsResponse, [c] { c->backupGetUploadUrls(SnapshotUrlDataList()); }},
            {"complete", &BackendCommunicator::backupCompleteUploadResponse, [c, &noJobs] { c->backupCompleteUpload(noJobs); }},
        };
        auto* onThread = new QObject;
        onThread->moveToThread(c->workerThread());
        for (const auto& operation : operations) {
            // The spy records on the emitting thread; this one waits meanwhile.
            QSignalSpy spy(c, operation.signal);
            int answeredWithin = -1;
            QMetaObject::invokeMethod(onThread, [&] {
                operation.call();
                answeredWithin = spy.size();
            }, Qt::BlockingQueuedConnection);
            QVERIFY2(answeredWithin == 1, operation.name);
            QCOMPARE(spy.at(0).at(0).toUInt(), 0x02000001u);
        }
        onThread->deleteLater();
    }

    // A request handed over already built goes through the same gate.
    void builtRequestPassesTheGate()
    {
        OrvBackendRequestCreator creator;
        m_communicator->sendRequest(creator.userSpaceRequest());
        QTRY_COMPARE(m_recorder->count("userSpaceResponse"), 1);
        QCOMPARE(m_recorder->last("userSpaceResponse").code, 0x02000001u);
    }

    // Destroying the facade with a request in flight ends the thread without answering it.
    void destroyWhileInFlight()
    {
        m_server->script(DEVICES, scriptedReply(200, QByteArray(), {}, ScriptedReply::Hold));
        QVERIFY(signIn());
        m_communicator->getUserDevices();
        QTRY_COMPARE(requestsTo(*m_server, DEVICES).size(), 1);

        QElapsedTimer clock;
        clock.start();
        m_communicator.reset();
        QVERIFY(clock.elapsed() < 30000);
        QCoreApplication::processEvents();
        QCOMPARE(m_recorder->count("userDevicesResponse"), 0);
    }

    // A part list still due when its caller dropped the answers (its restore ended) is not given
    // to the next caller, and the ones queued behind it are not sent: the next restore's first
    // answer is its own.
    void droppedPartListsStayWithTheirCaller()
    {
        const QByteArray download = DOWNLOAD;
        QVERIFY(signIn());
        holdFirstPartList();
        m_server->script(download, scriptedReply(200, "[\"http://127.0.0.1:1/c\"]"));
        m_communicator->backupDownloadFile("dev", ":home:/a.txt", 0);
        m_communicator->backupDownloadFile("dev", ":home:/b.txt", 0);
        QTRY_COMPARE(requestsTo(*m_server, download).size(), 1);

        m_communicator->dropPartListAnswers();
        m_communicator->backupDownloadFile("dev", ":home:/c.txt", 0);
        m_server->releaseHeld();
        QTRY_COMPARE(requestsTo(*m_server, download).size(), 2);
        QTRY_COMPARE(m_recorder->count("backupDownloadFileResponse"), 1);
        QCOMPARE(m_recorder->last("backupDownloadFileResponse").code, 0u);
        QCOMPARE(m_recorder->last("backupDownloadFileResponse").body, QByteArray("[\"http://127.0.0.1:1/c\"]"));
        const QList<RecordedRequest> sent = requestsTo(*m_server, download);
        QVERIFY(sent.at(0).body.contains("a.txt"));
        QVERIFY(sent.at(1).body.contains("c.txt"));
        // Nothing else is on its way: the only other answer due was the dropped one.
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[]}"));
        m_communicator->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        QCOMPARE(m_recorder->count("backupDownloadFileResponse"), 1);
        QCOMPARE(requestsTo(*m_server, download).size(), 2);
    }

    // The part list after the one out is built while that one is out. Its caller dropping the
    // answers meanwhile drops it: the same file asked for again by the next caller leaves as
    // that caller's, and its answer reaches that caller.
    void partListBuiltAheadAndDroppedIsAskedAnew()
    {
        const QByteArray download = DOWNLOAD;
        QVERIFY(signIn());
        holdFirstPartList();
        m_server->script(download, scriptedReply(200, "[\"http://127.0.0.1:1/b\"]"));
        m_communicator->backupDownloadFile("dev", ":home:/a.txt", 0);
        QTRY_COMPARE(requestsTo(*m_server, download).size(), 1);
        m_communicator->backupDownloadFile("dev", ":home:/b.txt", 0);
        // Answered after the worker took b (calls to the worker run in order): b is built ahead.
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[]}"));
        m_communicator->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);

        m_communicator->dropPartListAnswers();
        m_communicator->backupDownloadFile("dev", ":home:/b.txt", 0);
        m_server->releaseHeld();
        QTRY_COMPARE(m_recorder->count("backupDownloadFileResponse"), 1);
        QCOMPARE(m_recorder->last("backupDownloadFileResponse").code, 0u);
        QCOMPARE(m_recorder->last("backupDownloadFileResponse").body, QByteArray("[\"http://127.0.0.1:1/b\"]"));
        const QList<RecordedRequest> sent = requestsTo(*m_server, download);
        QCOMPARE(sent.size(), 2);
        OrvBackendRequestCreator fresh;
        const std::unique_ptr<IOrvHttpRequest> expected(fresh.backupDownloadFileRequest("dev", ":home:/b.txt", 0));
        QCOMPARE(sent.at(1).body, expected->getBody());
        QCOMPARE(sent.at(1).headers.value("accesstoken"), QByteArray("sess-x"));
    }

    // One built ahead when the communicator goes: nothing more is sent, nothing is answered.
    void destroyWithAPartListBuiltAhead()
    {
        const QByteArray download = DOWNLOAD;
        QVERIFY(signIn());
        m_server->script(download, scriptedReply(200, "[]", {}, ScriptedReply::Hold));
        m_communicator->backupDownloadFile("dev", ":home:/a.txt", 0);
        QTRY_COMPARE(requestsTo(*m_server, download).size(), 1);
        m_communicator->backupDownloadFile("dev", ":home:/b.txt", 0);
        m_server->script(DEVICES, scriptedReply(200, "{\"data\":[]}"));
        m_communicator->getUserDevices();
        QTRY_COMPARE(m_recorder->count("userDevicesResponse"), 1);
        m_communicator.reset();
        m_server->releaseHeld();
        QCOMPARE(requestsTo(*m_server, download).size(), 1);
        QCOMPARE(m_recorder->count("backupDownloadFileResponse"), 0);
    }

    // Part lists asked for from a thread of their own, as a restore asks: the first half one at
    // a time (each asked while none is out), the rest two ahead (asked while one is out). Every
    // one goes out, one at a time in the order asked, and the answers come in that order.
    void partListsAskedFromAnotherThreadKeepTheirOrder()
    {
        const QByteArray download = DOWNLOAD;
        constexpr int FILES = 60;
        QVERIFY(signIn());
        for (int i = 0; i < FILES; ++i)
            m_server->scriptOnce(download, scriptedReply(200, "[\"http://127.0.0.1:1/" + QByteArray::number(i) + "\"]"));

        QThread askerThread;
        askerThread.start();
        auto* asker = new QObject;
        asker->moveToThread(&askerThread);
        const auto stop = qScopeGuard([&askerThread, asker] {
            QMetaObject::invokeMethod(asker, [asker] { delete asker; }, Qt::BlockingQueuedConnection);
            askerThread.quit();
            askerThread.wait();
        });
        int asked = 0; // on the asker's thread only
        BackendCommunicator* c = m_communicator.get();
        const auto ask = [c, &asked] {
            if (asked < FILES)
                c->backupDownloadFile("dev", QStringLiteral(":home:/f%1.txt").arg(asked++), 0);
        };
        connect(c, &BackendCommunicator::backupDownloadFileResponse, asker, [&asked, ask] {
            ask();
            if (asked == FILES / 2)
                ask();
        });
        QMetaObject::invokeMethod(asker, ask);
        QTRY_COMPARE(m_recorder->count("backupDownloadFileResponse"), FILES);

        const QList<RecordedResponse> answers = m_recorder->all("backupDownloadFileResponse");
        const QList<RecordedRequest> sent = requestsTo(*m_server, download);
        QCOMPARE(sent.size(), FILES);
        for (int i = 0; i < FILES; ++i) {
            QCOMPARE(answers.at(i).code, 0u);
            QCOMPARE(answers.at(i).body, "[\"http://127.0.0.1:1/" + QByteArray::number(i) + "\"]");
            QVERIFY2(sent.at(i).body.contains("f" + QByteArray::number(i) + ".txt&"), sent.at(i).body.constData());
        }
    }

private:
    static constexpr const char* DOWNLOAD = "/v1/backup/download_file";

    bool signIn()
    {
        m_communicator->login("a@b.c", "pw");
        return QTest::qWaitFor([this] { return m_recorder->count("loginResponse") == 1; });
    }

    // The first part list is answered with one address only once released.
    void holdFirstPartList()
    {
        m_server->scriptOnce(DOWNLOAD, scriptedReply(200, "[\"http://127.0.0.1:1/a\"]", {}, ScriptedReply::Hold));
    }

    QTemporaryDir m_home;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<BackendCommunicator> m_communicator;
    std::unique_ptr<ResponseRecorder> m_recorder;
};

QTEST_GUILESS_MAIN(TestBackendCommunicator)
#include "tst_backendcommunicator.moc"
