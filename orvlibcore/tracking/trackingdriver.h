/*
 * Sets the contract between TrackingManager and its drivers: the manager calls the log hooks, a
 * driver emits getUrl or postUrl with itself as listener, and the reply returns through
 * trackingResponseReady(). That slot and m_logLevel are protected, hence the friend declaration.
 */
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>

// Base of the usage-tracking drivers: turns hits into requests that the manager sends.
class TrackingDriver : public QObject
{
    Q_OBJECT
    friend class TrackingManager;

public:
    explicit TrackingDriver(QObject* parent = nullptr) : QObject(parent) {}
    ~TrackingDriver() override = default;

    virtual void initialize(const QString& appVersion, const QString& clientId);
    virtual void prepareExit();
    virtual void setClientId(const QString& clientId);
    virtual QString getId() const;
    virtual bool shouldWait() const;
    virtual void logScreen(const QString& scrName);
    virtual void logEvent(const QString& category, const QString& action, const QString& label);
    virtual void logTime(const QString& tCategory, const QString& tVarName, int tTime, const QString& tLabel);

    int logLevel() const { return m_logLevel; }

signals:
    void getUrl(int reqId, QByteArray url, QByteArray postData, TrackingDriver* listener);
    void postUrl(int reqId, QByteArray url, QByteArray postData, TrackingDriver* listener);

protected slots:
    virtual void trackingResponseReady(QNetworkReply::NetworkError networkError, int statusCode, int reqId,
                                       QByteArray data);

protected:
    // The manager's threshold for hits: screens need at least 1, errors 3, timings 4, and an event
    // its own level, so 6 admits events up to level 6.
    qint32 m_logLevel = 6;
};

Q_DECLARE_METATYPE(TrackingDriver*)
