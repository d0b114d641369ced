/*
 * Starts a back-end double and the service as child processes, then drives one client through
 * connecting, signing in twice and a series of requests. The set-up order follows what each part
 * needs: the double reports its port, the service receives that port and a socket path through its
 * environment, and the client connects once the path exists. The first login reply supplies the
 * token for the second sign-in, so the steps of the test depend on one another.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "ipc/ipccommunicator.h"
#include "orvconstants.h"
#include "utils/utils.h"

// The desktop client against the real orvservice and the back-end double, on loopback, with a
// home of its own; every reply code is checked.
class TestIpcServiceLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void requestsAgainstTheService();

private:
    bool startDouble();
    QString m_error;
    QTemporaryDir m_home;
    QString m_ipcName;
    QProcess m_double;
    QProcess m_service;
    int m_port = 0;
};

namespace {
const QString kEmail = QStringLiteral("client@example.org");
const QString kPassword = QStringLiteral("link-test-pass");
constexpr int kReplyWait = 60000;
} // namespace

bool TestIpcServiceLink::startDouble()
{
    m_double.setProgram(QStringLiteral(ORV_BACKEND_DOUBLE_PATH));
    m_double.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                           m_home.filePath(QStringLiteral("double")), QStringLiteral("--user"),
                           kEmail + QLatin1Char(':') + kPassword});
    m_double.start();
    if (!m_double.waitForStarted(30000))
        return false;
    QByteArray out;
    // One read may bring only part of the line, so pieces are gathered up to the first newline.
    // The 60 s limit applies to each wait, not to the whole loop.
    while (!out.contains('\n')) {
        if (!m_double.waitForReadyRead(60000))
            return false;
        out += m_double.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n'));
    m_port = line.mid(line.lastIndexOf(':') + 1).toInt();
    return line.startsWith("listening on http://127.0.0.1:") && m_port > 0;
}

void TestIpcServiceLink::initTestCase()
{
    QVERIFY(m_home.isValid());
    QDir(m_home.path()).mkpath(QStringLiteral("double"));
    QDir(m_home.path()).mkpath(QStringLiteral("run"));
    QVERIFY2(startDouble(), "the back-end double did not start");

    m_ipcName = m_home.filePath(QStringLiteral("run/orv-ipc"));
    // The communicator is built without a socket name, so this process passes it through the
    // environment; the service is given the same one below.
    qputenv("ORV_IPC_NAME", m_ipcName.toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("ORV_IPC_NAME"), m_ipcName);
    env.insert(QStringLiteral("ORV_BACKEND_URL"), QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    env.insert(QStringLiteral("ORV_CORE_CONFIG"), m_home.filePath(QStringLiteral("orvcore.ini")));
    m_service.setProcessEnvironment(env);
    m_service.setProcessChannelMode(QProcess::ForwardedChannels);
    m_service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
    QVERIFY(m_service.waitForStarted(30000));
}

// Ends the service first, while the double is still up. Each process gets 60 s to leave after
// terminate() before kill(); one that is not running is skipped.
void TestIpcServiceLink::cleanupTestCase()
{
    for (QProcess* p : {&m_service, &m_double}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(60000)) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
}

void TestIpcServiceLink::requestsAgainstTheService()
{
    // Sanitizer builds start slowly: wait for the socket before the first attempt.
    QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(m_ipcName) || m_service.state() != QProcess::Running; },
                             60000),
             "orvservice never listened");
    // The wait above also ends when the service stops running, so an early exit is reported at
    // once instead of after 60 s. This check tells the two outcomes apart.
    QVERIFY2(QFileInfo::exists(m_ipcName), "orvservice ended before it listened");

    IpcCommunicator communicator(nullptr, 500);
    // The spy exists before the request goes out, so a quick answer cannot be missed; later steps
    // do the same.
    QSignalSpy connected(&communicator, &IpcCommunicator::connected);
    communicator.connect();
    QVERIFY(connected.wait(20000));

    QSignalSpy login(&communicator, &IpcCommunicator::loginResult);
    communicator.sendClientInfo(QStringLiteral("0123456789abcdef0123456789abcdef"));
    communicator.login(kEmail, kPassword);
    QVERIFY(login.wait(kReplyWait));
    QCOMPARE(login.first().at(0).toUInt(), 0u);
    const QString json = login.first().at(1).toString();
    const QJsonObject reply = QJsonDocument::fromJson(json.toUtf8()).object();
    QVERIFY2(!reply.isEmpty(), qPrintable(json));

    // A token sign-in carries the token as the desktop keeps it: "<type> <jwt>".
    const QString jwt = reply.value(login::VALUE_JWT_TOKEN).toString();
    QVERIFY2(!jwt.isEmpty(), qPrintable(json));
    // Without this, first() below would still return the password reply.
    login.clear();
    communicator.login(Utils::formatAuthToken(jwt, reply.value(login::VALUE_TOKEN_TYPE).toString()));
    QVERIFY(login.wait(kReplyWait));
    QVERIFY2(login.first().at(0).toUInt() == 0u, qPrintable(login.first().at(1).toString()));

    QSignalSpy devices(&communicator, &IpcCommunicator::userDevicesResult);
    communicator.getUserDevices();
    QVERIFY(devices.wait(kReplyWait));
    QVERIFY2(devices.first().at(0).toUInt() == 0u, qPrintable(devices.first().at(1).toString()));

    QSignalSpy files(&communicator, &IpcCommunicator::backupGetFilesResult);
    communicator.backupGetFiles(QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("/"), 0, 10,
                                QString(), 7);
    QVERIFY(files.wait(kReplyWait));
    // The 7 passed as the request's last argument must come back with the reply.
    QCOMPARE(files.first().at(2).toInt(), 7);
    QVERIFY2(files.first().at(0).toUInt() == 0u, qPrintable(files.first().at(1).toString()));

    QSignalSpy job(&communicator, &IpcCommunicator::lastJobData);
    communicator.getLastJobData();
    QVERIFY(job.wait(kReplyWait));

    QSignalSpy updater(&communicator, &IpcCommunicator::startUpdaterResult);
    // The expected answer is a refusal: the signal must arrive and carry false.
    communicator.startUpdater(QStringLiteral("/bin/true"), {});
    QVERIFY(updater.wait(kReplyWait));
    QCOMPARE(updater.first().at(0).toBool(), false);
}

QTEST_GUILESS_MAIN(TestIpcServiceLink)
#include "tst_ipcservicelink.moc"
