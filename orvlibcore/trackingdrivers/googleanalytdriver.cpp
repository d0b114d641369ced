/*
 * Builds analytics hits as URL queries and counts those awaiting a reply. The log methods and
 * endSession() fill a query with the fields of their hit type; sendRequest() adds the common
 * fields and emits getUrl. trackingResponseReady() lowers the count again, and shouldWait() reads
 * it to hold the exit open. Hits logged before initialize() are dropped, not kept for later.
 */
#include "trackingdrivers/googleanalytdriver.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QMetaEnum>
#include <QUrlQuery>
#include <QtDebug>

#include "coresettings.h"

GoogleAnalytDriver::GoogleAnalytDriver(QObject* parent) : TrackingDriver(parent)
{
    // Both settings are read once, here; a later change to them does not reach an existing driver.
    m_collectUrl = CoreSettings::value(QStringLiteral("tracking/collect_url")).toString().toLatin1();
    m_trackingCode = CoreSettings::value(QStringLiteral("tracking/property_id")).toString();
}

void GoogleAnalytDriver::initialize(const QString& appVersion, const QString& clientId)
{
    setClientId(clientId);
    m_language = QLocale::system().name().toLower();
    m_appVersion = appVersion;
    m_initialized = true;
}

void GoogleAnalytDriver::prepareExit()
{
    endSession();
}

QString GoogleAnalytDriver::clientIdToUuid(const QString& clientId)
{
    QByteArray digest = QCryptographicHash::hash(clientId.toLocal8Bit(), QCryptographicHash::Md5);
    // The high half of byte 6 becomes the version, 4, and the top two bits of byte 8 the variant,
    // binary 10: 0xAB turns into 0x4B, and 0xFF into 0xBF. The casts to quint8 keep a negative
    // char from being sign-extended.
    digest[6] = static_cast<char>((static_cast<quint8>(digest[6]) & 0x0F) | 0x40);
    digest[8] = static_cast<char>((static_cast<quint8>(digest[8]) & 0x3F) | 0x80);
    QString hex = QString::fromLatin1(digest.toHex());
    // Inserted from the back, so that each position still counts plain hex digits: 32 digits
    // become groups of 8, 4, 4, 4 and 12. Going from the front, each hyphen would shift the
    // positions after it.
    hex.insert(20, QLatin1Char('-'));
    hex.insert(16, QLatin1Char('-'));
    hex.insert(12, QLatin1Char('-'));
    hex.insert(8, QLatin1Char('-'));
    return hex;
}

void GoogleAnalytDriver::setClientId(const QString& clientId)
{
    // An empty id leaves the one set before in place.
    if (clientId.isEmpty())
        return;
    m_clientId = clientIdToUuid(clientId);
}

QString GoogleAnalytDriver::getId() const
{
    return QStringLiteral("google");
}

bool GoogleAnalytDriver::shouldWait() const
{
    return m_pendingRequests > 0;
}

void GoogleAnalytDriver::logScreen(const QString& scrName)
{
    if (!m_initialized)
        return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("t"), QStringLiteral("screenview"));
    query.addQueryItem(QStringLiteral("cd"), scrName);
    sendRequest(query);
}

void GoogleAnalytDriver::logEvent(const QString& category, const QString& action, const QString& label)
{
    if (!m_initialized)
        return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("t"), QStringLiteral("event"));
    query.addQueryItem(QStringLiteral("ec"), category);
    query.addQueryItem(QStringLiteral("ea"), action);
    if (!label.isEmpty())
        query.addQueryItem(QStringLiteral("el"), label);
    sendRequest(query);
}

void GoogleAnalytDriver::logTime(const QString& tCategory, const QString& tVarName, int tTime, const QString& tLabel)
{
    if (!m_initialized)
        return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("t"), QStringLiteral("timing"));
    query.addQueryItem(QStringLiteral("utc"), tCategory);
    query.addQueryItem(QStringLiteral("utv"), tVarName);
    query.addQueryItem(QStringLiteral("utt"), QString::number(tTime));
    if (!tLabel.isEmpty())
        query.addQueryItem(QStringLiteral("utl"), tLabel);
    sendRequest(query);
}

void GoogleAnalytDriver::endSession()
{
    if (!m_initialized)
        return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("t"), QStringLiteral("event"));
    // Marks the hit as non-interaction, so ending the session does not count as something the user
    // did.
    query.addQueryItem(QStringLiteral("ni"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("sc"), QStringLiteral("end"));
    sendRequest(query);
}

void GoogleAnalytDriver::sendRequest(QUrlQuery& query)
{
    // Nowhere to send to: the hit is dropped and nothing is left pending.
    if (m_collectUrl.isEmpty())
        return;
    query.addQueryItem(QStringLiteral("v"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("tid"), m_trackingCode);
    query.addQueryItem(QStringLiteral("cid"), m_clientId);
    query.addQueryItem(QStringLiteral("an"), QStringLiteral("Orvane Backup"));
    query.addQueryItem(QStringLiteral("av"), m_appVersion);
    query.addQueryItem(QStringLiteral("ul"), m_language);
    // Raised before the signal, so the hit counts as pending by the time any slot sees it.
    ++m_pendingRequests;
    // The request id is 0 for every hit: replies are only counted, not matched to the hit they
    // answer.
    emit getUrl(0, m_collectUrl, query.query(QUrl::FullyEncoded).toLocal8Bit(), this);
}

void GoogleAnalytDriver::trackingResponseReady(QNetworkReply::NetworkError networkError, int statusCode, int,
                                               QByteArray)
{
    // Failed replies lower the count too; otherwise one lost hit would keep shouldWait() true.
    --m_pendingRequests;
    // Any status but 200 is logged, so a 204 without a network error also gives a warning.
    if (networkError == QNetworkReply::NoError && statusCode == 200)
        return;
    const char* errorName = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(networkError);
    qWarning().noquote() << QStringLiteral("WARNING: Error Code: %1 Status Code %2")
                                .arg(QString::fromLatin1(errorName ? errorName : "?"))
                                .arg(statusCode);
}
