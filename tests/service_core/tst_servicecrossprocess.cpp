// The real orvservice between the back-end double and a desktop-side test client.

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "doubleinstance.h"
#include "eventlog/logrecordreader.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "logsecretscanner.h"
#include "orvconstants.h"

using namespace double_test;
using S = IpcDataSerializator;
using T = IpcMessageType;

namespace {

// One desktop-side connection that keeps everything the service sends it.
class TestClient
{
public:
    explicit TestClient(const QString& name)
    {
        // Both handlers are hooked up before connect() is called, so nothing the service sends can
        // arrive unrecorded. They capture this, so the object has to stay where it was built for
        // as long as m_client lives.
        QObject::connect(&m_client, &IIpcClient::messageReceived, [this](IpcMessage m) { m_received << m; });
        QObject::connect(&m_client, &IIpcClient::disconnected, [this] { m_disconnected = true; });
        m_name = name;
    }

    bool connect()
    {
        // wait() counts only signals that arrive while it runs. The result is therefore true when
        // the event loop delivers connected after m_client.connect() has returned, and false once
        // 30 s pass without it.
        QSignalSpy connected(&m_client, &IIpcClient::connected);
        m_client.connect(m_name);
        return connected.wait(30000);
    }

    void send(T type, const QByteArray& payload = QByteArray()) { m_client.sendMessage(IpcMessage(toCode(type), payload)); }

    // The first message of the given type, waiting for it.
    bool take(T type, IpcMessage& out, int timeoutMs = 60000)
    {
        // qWaitFor checks the condition once before it waits, so a reply that is already stored is
        // found at once. Between checks it runs the event loop, which is what lets new messages
        // reach m_received.
        return QTest::qWaitFor(
            [&] {
                for (int i = 0; i < m_received.size(); ++i) {
                    if (m_received.at(i).getType() == toCode(type)) {
                        // Taking the message out keeps one reply from satisfying two calls.
                        // Messages of other types stay in the list, for a later take() or for
                        // receivedCount().
                        out = m_received.takeAt(i);
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
    }

    bool disconnected() const { return m_disconnected; }
    int receivedCount() const { return m_received.size(); }

private:
    IpcClientQt m_client;
    QString m_name;
    QList<IpcMessage> m_received;
    bool m_disconnected = false;
};

// Peak resident memory of a process in KiB (VmHWM), -1 when unreadable.
qint64 peakRssKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   51234 kB" loses its first 6 characters and the blanks around
        // it, then is split at the space, which gives 51234.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray be(quint32 value, int bytes)
{
    QByteArray out;
    // Highest byte first: be(0x0102, 2) gives the bytes 01 02. Bits above the requested width are
    // dropped.
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
    return out;
}

} // namespace

class TestServiceCrossProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void bigFrameBeforeHandshake();
    void conversation();

private:
    QTemporaryDir m_home;
    QString m_ipcName;
    DoubleInstance m_double;
    QProcess m_service;
};

void TestServiceCrossProcess::initTestCase()
{
    registerIpcMetaTypes();
    QVERIFY(m_home.isValid());
    // Qt Test runs no test function after a failure in here but still calls cleanupTestCase(),
    // which for that reason checks the process state before it stops anything.
    QVERIFY(!qEnvironmentVariable("ORV_BACKEND_DOUBLE").isEmpty());
    QVERIFY(m_double.start());

    m_ipcName = m_home.filePath(QStringLiteral("orv-ipc"));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(m_double.port());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The home and XDG directories all lie in the temporary directory, so the service doesn't
    // touch the user's own files, and conversation() knows where to look for the log.
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("ORV_CORE_CONFIG"), m_home.filePath(QStringLiteral("no-such.ini")));
    env.insert(QStringLiteral("ORV_IPC_NAME"), m_ipcName);
    env.insert(QStringLiteral("ORV_BACKEND_URL"), url);
    env.insert(QStringLiteral("ORV_SUPPORT_URL"), url);
    env.insert(QStringLiteral("ORV_TRACKING_URL"), QString());
    env.remove(QStringLiteral("ORV_LOGS_KEY"));
    m_service.setProcessEnvironment(env);
    m_service.setProcessChannelMode(QProcess::ForwardedChannels);
    m_service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
    QVERIFY(m_service.waitForStarted(30000));
    // waitForStarted() only tells that the process runs. The socket file shows up later, and the
    // tests connect to it without any retry of their own.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_ipcName), 60000);
}

void TestServiceCrossProcess::cleanupTestCase()
{
    if (m_service.state() != QProcess::NotRunning) {
        m_service.terminate();
        if (!m_service.waitForFinished(60000))
            m_service.kill();
    }
    m_double.stop();
}

// A frame of valid form and 200 MiB, before any handshake: the service refuses it on its header
// and closes, so its memory does not grow with what the sender pushes.
void TestServiceCrossProcess::bigFrameBeforeHandshake()
{
    const qint64 pid = m_service.processId();
    // VmHWM is a high-water mark that doesn't fall when memory is given back, so even a
    // short-lived buffer shows in the second reading.
    const qint64 peakBefore = peakRssKiB(pid);
    QVERIFY(peakBefore > 0);
    constexpr quint32 payloadSize = 200u * 1024u * 1024u;
    QLocalSocket raw;
    raw.connectToServer(m_ipcName);
    QVERIFY(raw.waitForConnected(10000));
    // The length field counts the whole frame, itself included: 4 + 2 + 2 + 4 bytes written here,
    // the payload, and 4 closing bytes, hence payloadSize + 16. For 209715200 bytes of payload it
    // holds 209715216, or 0C 80 00 10 on the wire.
    raw.write(be(payloadSize + 16, 4) + be(toCode(T::Login), 2) + be(0, 2) + be(payloadSize, 4));
    const QByteArray chunk(1024 * 1024, 'x');
    quint64 sent = 0;
    while (sent < payloadSize && raw.state() == QLocalSocket::ConnectedState) {
        if (raw.write(chunk) != chunk.size())
            break;
        sent += quint64(chunk.size());
        // write() only fills the socket's buffer in this process. Without draining it after each
        // chunk the loop could queue all 200 MiB locally, and sent would say nothing about how
        // much the service had let through.
        while (raw.bytesToWrite() > 0 && raw.state() == QLocalSocket::ConnectedState) {
            if (!raw.waitForBytesWritten(10000))
                break;
        }
    }
    if (raw.state() == QLocalSocket::ConnectedState) {
        raw.write(be(0, 4));
        raw.waitForBytesWritten(10000);
    }
    const bool closed = QTest::qWaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 30000);
    const qint64 peakAfter = peakRssKiB(pid);
    // The figures are printed ahead of the checks, so they are in the output even when one of the
    // checks fails.
    qInfo("pre-handshake 200 MiB frame: %llu MiB pushed before the close, service peak RSS %lld -> %lld KiB",
          sent / (1024 * 1024), peakBefore, peakAfter);
    QVERIFY2(closed, "the service kept the connection");
    QVERIFY2(sent < payloadSize, "the service took in the whole frame");
    // Growth, not an absolute figure: the sanitizers' own share of the peak grows with the code.
    QVERIFY2(peakAfter - peakBefore < 32 * 1024, qPrintable(QStringLiteral("%1 -> %2").arg(peakBefore).arg(peakAfter)));
    QCOMPARE(m_service.state(), QProcess::Running);
}

void TestServiceCrossProcess::conversation()
{
    TestClient first(m_ipcName);
    QVERIFY(first.connect());
    first.send(T::ClientInfo, S::makeClientInfo(kDevice));
    first.send(T::Login, S::makeLogin(kEmail, kPassword));
    IpcMessage m;
    QVERIFY(first.take(T::Login, m));
    QCOMPARE(m.getStatus(), 0u);
    const QJsonObject login = QJsonDocument::fromJson(m.getPayload()).object();
    QVERIFY2(!login.value(login::VALUE_JWT_TOKEN).toString().isEmpty(), m.getPayload().constData());

    first.send(T::UserDevices);
    QVERIFY(first.take(T::UserDevices, m));
    QCOMPARE(m.getStatus(), 0u);
    QVERIFY2(!QJsonDocument::fromJson(m.getPayload()).isNull(), m.getPayload().constData());

    first.send(T::GetLastJobData);
    QVERIFY(first.take(T::GetLastJobData, m));
    // The record starts with an entry in it, so the comparison with an empty JobData holds only if
    // the parser really replaced the content. The flag success below starts as true for the same
    // reason.
    JobData job{{1, 1}};
    QVERIFY(S::parseLastJobData(m.getPayload(), job));
    QCOMPARE(job, JobData());

    first.send(T::StartUpdater, S::makeStartUpdaterRequest(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("true")}));
    QVERIFY(first.take(T::StartUpdater, m));
    bool success = true;
    QVERIFY(S::parseStartUpdaterResult(m.getPayload(), success));
    QVERIFY(!success);

    // Nothing a client sends stops the service: unknown, outbound and malformed requests change nothing.
    for (quint16 code : {0, 17, 20, 26, 35, 47, 999})
        first.send(static_cast<T>(code), QByteArray("junk"));
    // The explicit length is needed because the payload is two zero bytes; without it the text
    // would end at the first of them and the payload would be empty.
    first.send(T::DeleteDirectory, QByteArray("\x00\x00", 2));

    // A second client replaces the first once its handshake is done.
    TestClient second(m_ipcName);
    QVERIFY(second.connect());
    QTRY_VERIFY_WITH_TIMEOUT(first.disconnected(), 30000);
    second.send(T::UserSpace);
    QVERIFY(second.take(T::UserSpace, m));
    QCOMPARE(m.getStatus(), 0u);
    // Every reply the first client waited for was taken out of its list, so an empty list shows
    // that none of the junk requests was answered.
    QCOMPARE(first.receivedCount(), 0);
    QCOMPARE(m_service.state(), QProcess::Running);

    // It ends on SIGTERM only, cleanly; its log has the start line and none of the secrets.
    m_service.terminate();
    // The log is read only after the process has ended, when it can no longer be writing to it.
    QVERIFY(m_service.waitForFinished(60000));
    QCOMPARE(m_service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_service.exitCode(), 0);
    const QString logDir = m_home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH;
    QList<QByteArray> texts;
    LogRecordReader reader;
    QVERIFY2(reader.readFolder(logDir, texts), qPrintable(reader.error()));
    bool started = false;
    bool endLogged = false; // with us as the sender, so an outside kill can be told apart
    const QByteArray ending = "Ending on signal 15 (SIGTERM) sent by pid " + QByteArray::number(QCoreApplication::applicationPid());
    for (const QByteArray& t : texts) {
        started = started || t.contains("Orvane Service is starting up...");
        endLogged = endLogged || t.contains(ending);
    }
    QVERIFY(started);
    QVERIFY(endLogged);
    // The token comes from the login reply at the start, where it was checked to be non-empty, so
    // the scan looks for a value that was really in use.
    const QStringList leaks = LogSecretScanner::scan(logDir, {kPassword, login.value(login::VALUE_JWT_TOKEN).toString()});
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestServiceCrossProcess)
#include "tst_servicecrossprocess.moc"
