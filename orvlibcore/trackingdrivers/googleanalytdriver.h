#pragma once

#include <QByteArray>
#include <QString>

#include "tracking/trackingdriver.h"

class QUrlQuery;

// Sends hits as Measurement Protocol (v1) GET requests to the configured collect address.
// With no collect address configured, hits are built but nothing is sent.
class GoogleAnalytDriver : public TrackingDriver
{
    Q_OBJECT
public:
    explicit GoogleAnalytDriver(QObject* parent = nullptr);

    void initialize(const QString& appVersion, const QString& clientId) override;
    void prepareExit() override;
    void setClientId(const QString& clientId) override;
    QString getId() const override;
    bool shouldWait() const override;
    void logScreen(const QString& scrName) override;
    void logEvent(const QString& category, const QString& action, const QString& label) override;
    void logTime(const QString& tCategory, const QString& tVarName, int tTime, const QString& tLabel) override;

    void endSession();

    // The anonymous id sent as cid: MD5 of the client id shaped as a version-4 UUID.
    static QString clientIdToUuid(const QString& clientId);

protected slots:
    void trackingResponseReady(QNetworkReply::NetworkError networkError, int statusCode, int reqId,
                               QByteArray data) override;

private:
    void sendRequest(QUrlQuery& query);

    QByteArray m_collectUrl;
    QString m_trackingCode;
    QString m_appVersion;
    QString m_clientId;
    QString m_language;
    bool m_initialized = false;
    qint32 m_pendingRequests = 0;
};
