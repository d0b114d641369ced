#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "httpmodule/implqt/orvnetworkaccessmanager.h"

class QNetworkReply;
class TrackingDriver;

// Collects usage hits from any thread and hands them to the drivers on its own thread;
// sends the drivers' requests and returns each answer to the driver that asked.
class TrackingManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int EXIT_WAIT_MS = 15000;

    explicit TrackingManager(QObject* parent = nullptr);
    ~TrackingManager() override;

    void initialize(const QString& appVersion, const QString& clientId);
    void setClientId(const QString& clientId);

    // Callable from any thread.
    void logScreen(const QString& scrName);
    void logEvent(int logLevel, const QString& category, const QString& action, const QString& label);
    void logTime(const QString& tCategory, const QString& tVarName, int tTime, const QString& tLabel);
    void logError(const QString& category, const QString& action, const QString& label);

    // Sends the end-of-session hits; wait for readyToClose (it may come twice: act on the first).
    void finalize();
    bool checkShouldWait() const;

signals:
    void readyToClose();
    void logScreenQueued(QString scrName);
    void logEventQueued(int logLevel, QString category, QString action, QString label);
    void logTimeQueued(QString tCategory, QString tVarName, int tTime, QString tLabel);
    void logErrorQueued(QString category, QString action, QString label);

protected:
    // Drivers in the list before initialize() are connected and initialised with the built-in one.
    void appendDriver(TrackingDriver* driver);

private slots:
    void onLogScreenQueued(QString scrName);
    void onLogEventQueued(int level, QString category, QString action, QString label);
    void onLogTimeQueued(QString tCategory, QString tVarName, int tTime, QString tLabel);
    void onLogErrorQueued(QString category, QString action, QString label);
    void onGetUrl(int reqId, QByteArray url, QByteArray postData, TrackingDriver* listener);
    void onPostUrl(int reqId, QByteArray url, QByteArray postData, TrackingDriver* listener);
    void onFinished(QNetworkReply* reply);

private:
    void sendRequest(bool post, int reqId, const QByteArray& url, const QByteArray& postData,
                     TrackingDriver* listener);

    bool m_closing = false;
    QTimer m_exitTimer;
    QList<TrackingDriver*> m_drivers;
    OrvNetworkAccessManager m_networkManager;
    QByteArray m_userAgent;
    QString m_clientId;
    QString m_osText;
};
