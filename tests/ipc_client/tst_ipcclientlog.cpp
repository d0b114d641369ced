/*
 * Sends known secrets through two IPC client classes, drives both into the paths that write log
 * records, and then searches the log folder for those secrets. Both clients talk in turn to one
 * ScriptedIpcService, which is stopped to force a loss and started again for the second client.
 * The log is read only after both clients have been destroyed.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "eventlog/eventlogger.h"
#include "eventlog/logrecordreader.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/refactor/ipccommunicator.h"
#include "ipc/refactor/ipcrequestcreator.h"
#include "logsecretscanner.h"
#include "scriptedipcservice.h"

// Passwords and tokens handed to the IPC clients never reach the log, also on the paths that log.
class TestIpcClientLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secretsStayOutOfTheLog();

private:
    QTemporaryDir m_dir;
};

namespace {
const QString kPassword = QStringLiteral("Pa55-word-xyzzy");
const QString kNewPassword = QStringLiteral("N3w-pass-plugh");
const QString kToken = QStringLiteral("eyJ-token-frobozz");
const QString kEmail = QStringLiteral("someone@example.org");
} // namespace

void TestIpcClientLog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The logger is set up before a client exists, so that the records land in the folder that is
    // read back at the end.
    EventLogger::initEventLogger(m_dir.filePath(QStringLiteral("logs")), QByteArray("title"));
}

void TestIpcClientLog::secretsStayOutOfTheLog()
{
    const QString name = m_dir.filePath(QStringLiteral("ipc"));
    // Clients take no name in their constructors; this variable leads them to the name the service
    // listens on.
    qputenv("ORV_IPC_NAME", name.toUtf8());
    ScriptedIpcService service(name);
    QVERIFY(service.start());
    {
        IpcCommunicator communicator(nullptr, 100);
        // Queued before the link is up, so the connect path logs with them waiting.
        communicator.login(kEmail, kPassword);
        communicator.login(kToken);
        communicator.signUp(kEmail, kPassword, QStringLiteral("en"));
        communicator.changePassword(kPassword, kNewPassword);
        QSignalSpy connected(&communicator, &IpcCommunicator::connected);
        communicator.connect();
        QVERIFY(connected.wait(20000));
        // Two logins, one sign-up and one password change make four messages.
        QVERIFY(service.waitForMessages(4));
        // An unreadable reply is logged by type.
        QSignalSpy marker(&communicator, &IpcCommunicator::profileUpdate);
        // The token itself is the payload, so logging the content of an unreadable reply would
        // leak it into the scanned files. The profile update sent behind it shows when the reply
        // has been handled.
        service.send(IpcMessage(toCode(IpcMessageType::BackupGetFiles), kToken.toUtf8(), 0));
        service.send(IpcMessage(toCode(IpcMessageType::ProfileUpdate), QByteArray(), 0));
        QVERIFY(marker.wait(20000));
        // Losing the service for good logs the dropped requests.
        QSignalSpy disconnected(&communicator, &IpcCommunicator::disconnected);
        service.stop();
        // This login is made with the service gone, so a request holding a password is waiting
        // when the client gives up.
        communicator.login(kEmail, kPassword);
        QVERIFY(disconnected.wait(20000));
    }
    {
        // Messages survive stop(), so without clearing, the four from the first client would
        // satisfy the wait for two below.
        service.clearReceived();
        QVERIFY(service.start());
        service_refactor::IpcCommunicator communicator(100);
        communicator.startUp();
        communicator.login(kEmail, kPassword);
        communicator.send(service_refactor::IpcRequestCreator::changePasswordRequest(kPassword, kNewPassword));
        QSignalSpy connected(&communicator, &service_refactor::IpcCommunicator::connected);
        communicator.connect();
        QVERIFY(connected.wait(20000));
        QVERIFY(service.waitForMessages(2));
        QSignalSpy disconnected(&communicator, &service_refactor::IpcCommunicator::disconnected);
        service.stop();
        QVERIFY(disconnected.wait(20000));
    }

    QList<QByteArray> texts;
    LogRecordReader reader;
    QVERIFY2(reader.readFolder(m_dir.filePath(QStringLiteral("logs")), texts), qPrintable(reader.error()));
    const QByteArray all = texts.join('\n');
    // These two checks prove that the logging paths really ran; an empty log would pass the scan
    // for secrets without showing anything.
    QVERIFY2(all.contains("unreadable payload of message type 14"), all.right(2000).constData());
    QVERIFY(all.contains("stayed unreachable"));
    const QStringList hits = LogSecretScanner::scan(m_dir.filePath(QStringLiteral("logs")),
                                                    {kPassword, kNewPassword, kToken, kEmail});
    QVERIFY2(hits.isEmpty(), qPrintable(hits.join('\n')));
}

QTEST_GUILESS_MAIN(TestIpcClientLog)
#include "tst_ipcclientlog.moc"
