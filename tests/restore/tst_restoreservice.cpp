// RestoreStart over IPC to the real orvservice, read back from its log.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "eventlog/logrecordreader.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "orvconstants.h"
#include "restore/restoreresultcode.h"
#include "servicelauncher.h"

class TestRestoreService : public QObject
{
    Q_OBJECT
private slots:
    void requestReachesIdleState();
};

void TestRestoreService::requestReachesIdleState()
{
    registerIpcMetaTypes();
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // A name inside the temporary folder keeps this service apart from another one on the same
    // machine.
    const QString ipcName = home.filePath(QStringLiteral("orv-ipc"));
    // Declared after home, so the process is ended before the folder it works in is removed.
    QProcess service;
    QVERIFY(ServiceLauncher::start(service, QStringLiteral(ORVSERVICE_PATH), home.path(), ipcName,
                                   QStringLiteral("http://127.0.0.1:9")));

    IpcClientQt client;
    // The spy is in place before the connection is asked for, so the signal cannot be missed.
    QSignalSpy connected(&client, &IIpcClient::connected);
    client.connect(ipcName);
    QVERIFY(connected.wait(30000));
    RestoreFileData file;
    file.insert(RestoreFileDataField::Action, 1);
    file.insert(RestoreFileDataField::FilePath, QStringLiteral(":home:/a.txt"));
    // The jobs differ in id and file list; the location is a folder in the temporary home, and the
    // expected log line below repeats it.
    const auto send = [&](qint64 jobId, const RestoreFileDataList& files) {
        client.sendMessage(IpcMessage(toCode(IpcMessageType::RestoreStart),
                                      IpcDataSerializator::makeRestoreStart(home.filePath(QStringLiteral("R")),
                                                                            QStringLiteral("dev-7"), QStringLiteral("Laptop"),
                                                                            jobId, files, false)));
    };
    QSignalSpy received(&client, &IIpcClient::messageReceived);
    send(4, {});
    // The same record twice counts as two files in the log line.
    send(5, {file, file});
    // The empty request is answered at once, as a restore of nothing that failed, and does not
    // keep the next one out.
    QTRY_VERIFY_WITH_TIMEOUT(received.size() >= 2, 60000);
    const auto message = [&](int i) { return received.at(i).at(0).value<IpcMessage>(); };
    QCOMPARE(message(0).getType(), toCode(IpcMessageType::RestoreInProgress));
    QCOMPARE(message(0).getStatus(), 0u);
    QCOMPARE(IpcDataSerializator::parseUint32(message(0).getPayload()), 0u);
    QCOMPARE(message(1).getType(), toCode(IpcMessageType::RestoreCompleted));
    QCOMPARE(message(1).getStatus(), 0u);
    quint32 completed = 1, error = 0;
    QDateTime finished;
    QVERIFY(IpcDataSerializator::parseRestoreCompleted(message(1).getPayload(), completed, finished, error));
    QCOMPARE(completed, 0u);
    QCOMPARE(error, RestoreResultCode::NothingToRestore);

    // The service was started with this folder as its home, so its log is looked for below it.
    const QString logDir = home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH;
    const QByteArray wanted = QStringLiteral("Restore started: job 5 files 2 device \"dev-7\" location \"%1\" structure false")
                                  .arg(home.filePath(QStringLiteral("R")))
                                  .toUtf8();
    QList<QByteArray> texts;
    // Reads the folder afresh on each call, since the service is still running. texts is emptied
    // first so that records of an earlier try are not counted again.
    const auto logged = [&](const QByteArray& needle) {
        texts.clear();
        LogRecordReader reader;
        reader.readFolder(logDir, texts);
        int n = 0;
        for (const QByteArray& t : qAsConst(texts))
            n += t.contains(needle) ? 1 : 0;
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(logged(wanted), 1, 60000);
    // Looked at after job 5 has been logged: job 4 was sent before it, so its start would be in
    // the log by now.
    QCOMPARE(logged("Restore started: job 4"), 0);

    // terminate() asks the process to quit (SIGTERM on Unix), so a normal exit with code 0 shows
    // that the service ended by its own shutdown, with job 5 already accepted.
    service.terminate();
    QVERIFY(service.waitForFinished(60000));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestRestoreService)
#include "tst_restoreservice.moc"
