// RestoreStart over IPC to the real orvservice, read back from its log.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "eventlog/logrecordreader.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "orvconstants.h"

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
    const QString ipcName = home.filePath(QStringLiteral("orv-ipc"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("ORV_CORE_CONFIG"), home.filePath(QStringLiteral("no-such.ini")));
    env.insert(QStringLiteral("ORV_IPC_NAME"), ipcName);
    env.insert(QStringLiteral("ORV_BACKEND_URL"), QStringLiteral("http://127.0.0.1:9"));
    env.insert(QStringLiteral("ORV_TRACKING_URL"), QString());
    env.remove(QStringLiteral("ORV_LOGS_KEY"));
    QProcess service;
    service.setProcessEnvironment(env);
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
    QVERIFY(service.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ipcName), 60000);

    IpcClientQt client;
    QSignalSpy connected(&client, &IIpcClient::connected);
    client.connect(ipcName);
    QVERIFY(connected.wait(30000));
    RestoreFileData file;
    file.insert(RestoreFileDataField::Action, 1);
    file.insert(RestoreFileDataField::FilePath, QStringLiteral(":home:/a.txt"));
    const auto send = [&](qint64 jobId, const RestoreFileDataList& files) {
        client.sendMessage(IpcMessage(toCode(IpcMessageType::RestoreStart),
                                      IpcDataSerializator::makeRestoreStart(home.filePath(QStringLiteral("R")),
                                                                            QStringLiteral("dev-7"), QStringLiteral("Laptop"),
                                                                            jobId, files, false)));
    };
    send(4, {});
    send(5, {file, file});

    const QString logDir = home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH;
    const QByteArray wanted = QStringLiteral("Restore started: job 5 files 2 device \"dev-7\" location \"%1\" structure false")
                                  .arg(home.filePath(QStringLiteral("R")))
                                  .toUtf8();
    QList<QByteArray> texts;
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
    QCOMPARE(logged("Restore started: job 4"), 0);

    service.terminate();
    QVERIFY(service.waitForFinished(60000));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestRestoreService)
#include "tst_restoreservice.moc"
