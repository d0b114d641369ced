#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QUrl>
#include <QVector>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "httpmodule/iorvhttp.h"

class OrvHttpConnections;
class OrvNetworkAccessManager;

// IOrvHttp on Qt's network access manager, or, for requests that go out without a proxy, on
// connections of our own run on this object's thread (no hand-over to Qt's HTTP thread, head and
// body in one write). Both give the same replies. Lives in, and is used from, one thread.
class OrvHttpQt : public IOrvHttp
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_MAINTENANCE_INTERVAL_MS = 15000;
    static constexpr qint64 DEFAULT_REPLY_TIMEOUT_MS = 300000;
    // An application-wide proxy set or changed at run time applies from this long after at most.
    static constexpr qint64 APPLICATION_PROXY_RECHECK_MS = 1000;

    // The two intervals are parameters only so that tests can shorten them.
    explicit OrvHttpQt(QObject* parent = nullptr,
                       int maintenanceIntervalMs = DEFAULT_MAINTENANCE_INTERVAL_MS,
                       qint64 replyTimeoutMs = DEFAULT_REPLY_TIMEOUT_MS);
    ~OrvHttpQt() override;

    void setProxy(IOrvHttpProxy proxy) override;
    void send(IOrvHttpRequest* request) override;
    bool abort(IOrvHttpRequest* request) override;

    static quint16 mapError(QNetworkReply::NetworkError error);
    // The settings applied to base; a type outside 0..2 keeps the base's type.
    static QNetworkProxy toNetworkProxy(const IOrvHttpProxy& proxy, QNetworkProxy base);

    // Whether a request to url goes over our own connections (no proxy of ours nor of the application).
    bool sendsDirect(const QUrl& url) const;

private slots:
    void onFinished(QNetworkReply* reply);
    void onMaintenanceTimeout();

private:
    // A request in flight, kept beside its reply rather than as attributes of the request: those
    // cost a table and boxed values per request and a look-up through them at its end.
    struct Tracked
    {
        IOrvHttpRequest* request = nullptr;
        QVariant userAttribute; // as it was when sent
        qint64 sentAt = 0;      // ms since the epoch
    };
    bool applicationProxySet() const;
    void fillFromReply(const Tracked& tracked, QNetworkReply* reply);
    // The name of an answer's header as text, made once: the same few names come in every
    // answer, and each cost a string of its own per answer.
    QString headerName(const QByteArray& name);
    // The address parsed once: requests go to a handful of addresses, and parsing one per
    // request showed in the upload pass's profile.
    QUrl urlOf(const QString& uri);
    // The request for uri with those headers. Copied from the last one made while the headers
    // stay the same (they do from one request to the next but for a new session): each header
    // set on a request of its own cost conversions, a list entry and a parse of its value.
    QNetworkRequest networkRequest(const QString& uri, const QMap<QString, QVariant>& headers);
    // Ends a tracked reply as timed out and reports its request.
    void expire(QNetworkReply* reply);

    OrvNetworkAccessManager* m_manager = nullptr;
    OrvHttpConnections* m_direct = nullptr; // requests without a proxy
    QTimer m_maintenanceTimer;
    QMap<QNetworkReply*, Tracked> m_trackedReplies;
    QHash<QString, QUrl> m_urls;
    QVector<QPair<QByteArray, QString>> m_headerNames;
    QMap<QString, QVariant> m_lastHeaders;
    QNetworkRequest m_lastRequest; // with m_lastHeaders, without an address
    bool m_lastMade = false;
    qint64 m_replyTimeoutMs;
    mutable QElapsedTimer m_applicationProxyRead;
    mutable bool m_applicationProxySet = false;
};
