// A start request sent as the very first message, as soon as the service's socket appears, must
// reach the engine every time: the engines connect to the client communicator on their own threads,
// and the service may listen only once they have.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "backup/backupfiledata.h"
#include "communication/backendcommunicator.h"
#include "communication/clientcommunicator.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "lastjob/lastjobmanager.h"
#include "orvservcore.h"
#include "ipc/ipcrecordkeys.h"
#include "servicelauncher.h"

using S = IpcDataSerializator;
using T = IpcMessageType;

class TestServiceFirstRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerIpcMetaTypes(); }
    void startRequestRightAfterInitialize();
    void startRequestRightAfterTheSocketAppears();
};

// In-process, the tightest form of the race: the communicator emits the start request the moment
// initialize() has returned, as its dispatcher would for a request read right after listening.
void TestServiceFirstRequest::startRequestRightAfterInitialize()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    qputenv("ORV_CORE_CONFIG", dir.filePath(QStringLiteral("none.ini")).toUtf8());
    qputenv("ORV_BACKEND_URL", "http://127.0.0.1:9");
    qputenv("ORV_TRACKING_URL", "");
    QStringList missed;
    OrvServCore* core = OrvServCore::getInstance();
    for (int round = 0; round < 200; ++round) {
        // The core is a single instance taken through initialize() and cleanUp() again and again.
        // A socket name of its own for each round keeps a round from meeting the socket file of
        // the one before.
        qputenv("ORV_IPC_NAME", dir.filePath(QStringLiteral("svc-%1").arg(round)).toUtf8());
        core->initialize();
        const bool restore = round % 2 == 0;
        bool got = false;
        if (restore) {
            RestoreFileData file;
            file.insert(RestoreFileDataField::Action, 1);
            file.insert(RestoreFileDataField::FilePath, QStringLiteral(":home:/a.txt"));
            // The signal is emitted once and nothing repeats it. If the engine's connection were
            // not in place at this moment, the request would be lost, and the wait below would run
            // out and count as a miss.
            emit core->m_clientCommunicator->restoreStart(dir.filePath(QStringLiteral("R")), QStringLiteral("dev-1"),
                                                          QStringLiteral("Laptop"), round, {file}, false);
            LastJobManager* store = core->m_lastJobManager;
            got = QTest::qWaitFor([&] { return store->getLastJobData().value(12).toLongLong() == round; }, 10000);
        } else {
            // The spy exists before the request is emitted, and the wait asks whether it holds
            // anything, so an answer that comes before the waiting begins counts too.
            QSignalSpy asked(core->m_backendCommunicator, &BackendCommunicator::backupSnapshotStartResponse);
            BackupFileData file;
            file.insert(BackupFileDataField::AbsFileName, dir.filePath(QStringLiteral("no-such-file")));
            file.insert(BackupFileDataField::Size, 1);
            emit core->m_clientCommunicator->backupStartSnapshot({file}, round);
            got = QTest::qWaitFor([&] { return !asked.isEmpty(); }, 10000);
        }
        // A miss is noted rather than asserted, because a failing QVERIFY would return at once and
        // leave the core initialized. This way cleanUp() runs in missed rounds as well.
        if (!got)
            missed << QStringLiteral("round %1 (%2)").arg(round).arg(restore ? "restore" : "backup");
        core->cleanUp();
        // Each miss costs the full 10 s. Stopping at five keeps a broken start to about 50 s of
        // waiting, where 200 missed rounds would take over half an hour.
        if (missed.size() >= 5)
            break;
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
}

void TestServiceFirstRequest::startRequestRightAfterTheSocketAppears()
{
    constexpr int kRounds = 200;
    QStringList missed;
    for (int round = 0; round < kRounds; ++round) {
        const bool restore = round % 2 == 0;
        // Locals are destroyed in reverse order, so the directory, declared first, outlives the
        // process and the client even when a check returns early.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString ipcName = home.filePath(QStringLiteral("orv-ipc"));
        QProcess service;
        // Logged out, so both jobs end at their first back-end call, which is all this needs.
        QVERIFY(ServiceLauncher::start(service, QStringLiteral(ORVSERVICE_PATH), home.path(), ipcName,
                                       QStringLiteral("http://127.0.0.1:9")));

        IpcClientQt client;
        QList<IpcMessage> received;
        QObject::connect(&client, &IIpcClient::messageReceived, [&](IpcMessage m) { received << m; });
        QSignalSpy connected(&client, &IIpcClient::connected);
        client.connect(ipcName);
        QVERIFY(connected.wait(30000));
        quint16 expected = 0;
        if (restore) {
            RestoreFileData file;
            file.insert(RestoreFileDataField::Action, 1);
            file.insert(RestoreFileDataField::FilePath, QStringLiteral(":home:/a.txt"));
            client.sendMessage(IpcMessage(toCode(T::RestoreStart),
                                          S::makeRestoreStart(home.filePath(QStringLiteral("R")), QStringLiteral("dev-1"),
                                                              QStringLiteral("Laptop"), round, {file}, false)));
            // Each kind of job is recognised by a different message: a restore by its progress
            // report, a backup by its completion.
            expected = toCode(T::RestoreInProgress);
        } else {
            BackupFileData file;
            file.insert(BackupFileDataField::AbsFileName, home.filePath(QStringLiteral("no-such-file")));
            file.insert(BackupFileDataField::Size, 1);
            client.sendMessage(IpcMessage(toCode(T::BackupStartSnapshot), S::makeBackupStartSnapshot({file}, round)));
            expected = toCode(T::BackupCompleted);
        }
        const bool got = QTest::qWaitFor(
            [&] {
                // The list is new in each round and is filled from before the connection is made,
                // so a match belongs to this round's request and cannot have been missed. Messages
                // of other types are passed over.
                for (const IpcMessage& m : qAsConst(received)) {
                    if (m.getType() == expected)
                        return true;
                }
                return false;
            },
            20000);
        if (!got)
            missed << QStringLiteral("round %1 (%2)").arg(round).arg(restore ? "restore" : "backup");

        client.disconnect();
        service.terminate();
        // Unlike a missed request, a service that doesn't end cleanly fails the test right here.
        // The wait also makes sure that the process is gone before its home directory is removed.
        QVERIFY(service.waitForFinished(60000));
        QCOMPARE(service.exitStatus(), QProcess::NormalExit);
        QCOMPARE(service.exitCode(), 0);
    }
    // The message names the rounds and their kind, for example "round 4 (restore), round 7
    // (backup)", which shows whether one engine or both were late.
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestServiceFirstRequest)
#include "tst_servicefirstrequest.moc"
