/*
 * Runs one timed download at a time and reports its average speed in bytes per second. startTest
 * sends the request and keeps the reply in m_reply, which doubles as the running flag;
 * onReplyReceived turns the buffered byte count and the elapsed time into the figure, clears the
 * flag and emits the signal.
 */
#include "netspeedtester.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>

#include "coresettings.h"

const QString NetSpeedTester::TEST_FILE_URL_SETTING = QStringLiteral("speedtest/url");
const QString NetSpeedTester::DEFAULT_TEST_FILE_URL = QStringLiteral("https://storage.invalid/speedtest/5MB.bin");
const QString NetSpeedTester::STALL_TIMEOUT_SETTING = QStringLiteral("speedtest/stall_ms");

NetSpeedTester::NetSpeedTester(QObject* parent)
    : QObject(parent), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    // The function-local static registers the type once, however many testers are created.
    static const int typeId = qRegisterMetaType<NetSpeedTester::TestType>("TestType");
    Q_UNUSED(typeId)
    connect(&m_networkManager, &QNetworkAccessManager::sslErrors, this, &NetSpeedTester::onSslErrors);
}

NetSpeedTester::~NetSpeedTester()
{
    if (m_reply) {
        // Disconnecting comes first because abort() emits finished, which would otherwise call
        // onReplyReceived and announce a result during destruction.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void NetSpeedTester::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void NetSpeedTester::startTest()
{
    if (m_reply)
        return;
    const QUrl url(CoreSettings::value(TEST_FILE_URL_SETTING, DEFAULT_TEST_FILE_URL).toString().trimmed(),
                   QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::User, QVariant::fromValue(static_cast<int>(Download)));
    // A host that accepts and then sends nothing would otherwise keep the test (and whoever waits
    // for its figure) running forever. The timer restarts with every byte received.
    bool ok = false;
    int stallMs = CoreSettings::value(STALL_TIMEOUT_SETTING, DEFAULT_STALL_TIMEOUT_MS).toInt(&ok);
    // Text that is not a number, zero and negative values fall back to the default; a transfer
    // time-out of 0 would switch the stall check off.
    if (!ok || stallMs <= 0)
        stallMs = DEFAULT_STALL_TIMEOUT_MS;
    request.setTransferTimeout(stallMs);
    m_startTime = m_clock();
    m_reply = m_networkManager.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &NetSpeedTester::onReplyReceived);
}

void NetSpeedTester::onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    Q_UNUSED(reply)
    // Never ignored: the reply then fails and the test reports 0.
    QStringList texts;
    for (const QSslError& error : errors)
        texts << error.errorString();
    qWarning().noquote() << "Speed test TLS errors:" << texts.join(QStringLiteral("; "));
}

void NetSpeedTester::onReplyReceived()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != m_reply)
        return;
    bool ok = false;
    int type = reply->request().attribute(QNetworkRequest::User).toInt(&ok);
    if (!ok)
        type = Download;

    qulonglong speed = 0;
    if (type == Download && reply->error() == QNetworkReply::NoError) {
        // Whole seconds, at least 1, so a quick download or a clock set back cannot divide by zero
        // or a negative number: 5000000 bytes in 4 s give 1250000, in 0.3 s 5000000.
        const qint64 seconds = std::max<qint64>(m_startTime.secsTo(m_clock()), 1);
        // The body is never read, so everything received is still buffered.
        speed = static_cast<qulonglong>(reply->bytesAvailable()) / static_cast<qulonglong>(seconds);
    }
    // Deletion is deferred because the reply is still emitting its signal. m_reply is cleared
    // before the emit so that a connected slot can start the next test at once.
    reply->deleteLater();
    m_reply = nullptr;
    emit downloadSpeedCalced(speed);
}
