// The service's back-end client against orvbackend-double: login, keep-alive and a transparent
// re-login when the session token expires, and giving up when token logins are refused.

#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "communication/backendcommunicator.h"

namespace {

const QString EMAIL = QStringLiteral("e2e@example.org");
const QString PASSWORD = QStringLiteral("e2e-Password-1");

// One orvbackend-double on loopback at a free port, with one account.
class DoubleProcess
{
public:
    ~DoubleProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(60000))
                m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool start(const QStringList& extra)
    {
        QStringList args = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                            m_dataDir.path(), QStringLiteral("--user"), EMAIL + QLatin1Char(':') + PASSWORD};
        args += extra;
        m_process.setProgram(qEnvironmentVariable("ORV_BACKEND_DOUBLE"));
        m_process.setArguments(args);
        m_process.start();
        if (!m_process.waitForStarted(30000))
            return false;
        QByteArray out;
        while (!out.contains('\n')) {
            if (!m_process.waitForReadyRead(60000))
                return false;
            out += m_process.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n')).trimmed();
        const QByteArray prefix = "listening on ";
        if (!line.startsWith(prefix))
            return false;
        m_baseUrl = QString::fromLatin1(line.mid(prefix.size()));
        return true;
    }

    QString baseUrl() const { return m_baseUrl; }

private:
    QTemporaryDir m_dataDir;
    QProcess m_process;
    QString m_baseUrl;
};

struct Answer
{
    uint code;
    QByteArray body;
};

} // namespace

class TestSessionAgainstDouble : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("ORV_CORE_CONFIG", m_home.filePath("orvcore.ini").toUtf8());
    }

    // Sessions of the double live one second; pings and requests after that get 401 and the
    // client logs in again with the stored token without telling anybody.
    void expiredSessionIsRenewed()
    {
        DoubleProcess backend;
        QVERIFY(backend.start({QStringLiteral("--token-ttl=1")}));
        std::unique_ptr<BackendCommunicator> client = startClient(backend.baseUrl());

        client->login(EMAIL, PASSWORD);
        QTRY_COMPARE_WITH_TIMEOUT(m_logins.size(), 1, 30000);
        QCOMPARE(m_logins.at(0).code, 0u);

        client->getUserDevices();
        QTRY_COMPARE_WITH_TIMEOUT(m_devices.size(), 1, 30000);
        QCOMPARE(m_devices.at(0).code, 0u);

        QTest::qWait(1500); // the session expires while pings go out
        client->getUserDevices();
        client->getUserSpace();
        QTRY_COMPARE_WITH_TIMEOUT(m_devices.size(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m_spaces.size(), 1, 30000);
        QCOMPARE(m_devices.at(1).code, 0u);
        QCOMPARE(m_spaces.at(0).code, 0u);
        QVERIFY(m_spaces.at(0).body.contains("total"));
        QCOMPARE(m_logins.size(), 1);
        QCOMPARE(m_authenticationErrors, 0);
        QCOMPARE(m_noConnection, 0);
    }

    // The double refuses every token login: after five the queued request is refused and the
    // desktop side is told about the authentication error.
    void refusedTokenLoginsEndTheSession()
    {
        DoubleProcess backend;
        QVERIFY(backend.start({QStringLiteral("--token-ttl=1"), QStringLiteral("--fail-token-logins=100")}));
        std::unique_ptr<BackendCommunicator> client = startClient(backend.baseUrl());

        client->login(EMAIL, PASSWORD);
        QTRY_COMPARE_WITH_TIMEOUT(m_logins.size(), 1, 30000);
        QCOMPARE(m_logins.at(0).code, 0u);
        QTest::qWait(1500);
        client->getUserDevices();
        QTRY_COMPARE_WITH_TIMEOUT(m_authenticationErrors, 1, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_devices.size(), 1, 30000);
        QCOMPARE(m_devices.at(0).code, 0x02000001u);
        QCOMPARE(m_noConnection, 0);
    }

    // The double holds every upload completion longer than the reply time-out. Time-outs count
    // toward the resend cap, and the deadline after the first send ends the resends earlier; either
    // way the caller gets one answer with a transport error, never a hang.
    void hungRequestIsAnswered_data()
    {
        QTest::addColumn<qint64>("deadlineMs");
        QTest::addColumn<bool>("resendsSpent");
        QTest::newRow("resend cap") << qint64(3600000) << true;
        QTest::newRow("deadline") << qint64(2500) << false;
    }

    void hungRequestIsAnswered()
    {
        QFETCH(qint64, deadlineMs);
        QFETCH(bool, resendsSpent);
        DoubleProcess backend;
        QVERIFY(backend.start({QStringLiteral("--slow-ms=2500"), QStringLiteral("--slow-path=^/v1/backup/complete_upload$")}));
        BackendSessionTimings timings;
        timings.httpCheckIntervalMs = 100;
        timings.httpReplyTimeoutMs = 1000;
        timings.requestDeadlineMs = deadlineMs;
        std::unique_ptr<BackendCommunicator> client = startClient(backend.baseUrl(), timings);
        QList<Answer> completions;
        connect(client.get(), &BackendCommunicator::backupCompleteUploadResponse, this,
                [&](uint code, QByteArray body) { completions.append({code, body}); });

        client->login(EMAIL, PASSWORD);
        QTRY_COMPARE_WITH_TIMEOUT(m_logins.size(), 1, 30000);
        QCOMPARE(m_logins.at(0).code, 0u);
        SnapshotJob job;
        job.jobId = QStringLiteral("job-1");
        client->backupCompleteUpload({&job});
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 1, 60000);
        QCOMPARE(completions.at(0).code >> 24, 0x01u); // no HTTP reply: transport group
        QCOMPARE(m_logins.size(), 1);

        // Every resend follows a token login, each a session of its own at the double.
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(backend.baseUrl() + "/_double/state"))));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 30000));
        const int sessions = QJsonDocument::fromJson(reply->readAll()).object().value("sessions").toInt();
        const int tries = sessions; // the first send plus one per resend
        if (resendsSpent)
            QCOMPARE(tries, 1 + BackendCommunicatorWorker::MAX_RESENDS);
        else
            QVERIFY2(tries >= 2 && tries < 1 + BackendCommunicatorWorker::MAX_RESENDS, qPrintable(QString::number(tries)));
    }

private:
    std::unique_ptr<BackendCommunicator> startClient(const QString& baseUrl,
                                                     BackendSessionTimings timings = BackendSessionTimings())
    {
        qputenv("ORV_BACKEND_URL", baseUrl.toUtf8());
        qputenv("ORV_SUPPORT_URL", baseUrl.toUtf8());
        m_logins.clear();
        m_devices.clear();
        m_spaces.clear();
        m_authenticationErrors = 0;
        m_noConnection = 0;

        timings.maintenanceIntervalMs = 20;
        timings.pingIntervalMs = 200;
        auto client = std::make_unique<BackendCommunicator>(timings);
        connect(client.get(), &BackendCommunicator::loginResponse, this,
                [this](uint code, QByteArray body) { m_logins.append({code, body}); });
        connect(client.get(), &BackendCommunicator::userDevicesResponse, this,
                [this](uint code, QByteArray body) { m_devices.append({code, body}); });
        connect(client.get(), &BackendCommunicator::userSpaceResponse, this,
                [this](uint code, QByteArray body) { m_spaces.append({code, body}); });
        connect(client.get(), &BackendCommunicator::authenticationError, this, [this] { ++m_authenticationErrors; });
        connect(client.get(), &BackendCommunicator::noConnection, this, [this] { ++m_noConnection; });
        client->setAccessId(QStringLiteral("device-e2e"));
        return client;
    }

    QTemporaryDir m_home;
    QList<Answer> m_logins;
    QList<Answer> m_devices;
    QList<Answer> m_spaces;
    int m_authenticationErrors = 0;
    int m_noConnection = 0;
};

QTEST_GUILESS_MAIN(TestSessionAgainstDouble)
#include "tst_sessionagainstdouble.moc"
