#include "httpmodule/implqt/orvhttpqt.h"

#include <QDateTime>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QUrl>
#include <QtDebug>

#include "httpmodule/direct/orvhttpconnections.h"
#include "httpmodule/direct/orvhttpdirectreply.h"
#include "httpmodule/implqt/orvnetworkaccessmanager.h"

namespace {

// Value by value and of the same type: QVariant's own comparison converts, and a text and a
// number it finds equal may still give other bytes.
bool sameHeaders(const QMap<QString, QVariant>& a, const QMap<QString, QVariant>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j) {
        if (i.key() != j.key() || i.value().userType() != j.value().userType() || i.value() != j.value())
            return false;
    }
    return true;
}

} // namespace

OrvHttpQt::OrvHttpQt(QObject* parent, int maintenanceIntervalMs, qint64 replyTimeoutMs)
    : IOrvHttp(parent)
    , m_manager(new OrvNetworkAccessManager(nullptr))
    , m_direct(new OrvHttpConnections(this))
    , m_replyTimeoutMs(replyTimeoutMs)
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &OrvHttpQt::onFinished);
    // Once for all replies of our own connections: one made per request cost an allocation and a
    // connection to make and undo for every request.
    connect(m_direct, &OrvHttpConnections::replyFinished, this, &OrvHttpQt::onFinished);
    m_maintenanceTimer.setInterval(maintenanceIntervalMs);
    connect(&m_maintenanceTimer, &QTimer::timeout, this, &OrvHttpQt::onMaintenanceTimeout);
    m_maintenanceTimer.start();
}

OrvHttpQt::~OrvHttpQt()
{
    // Replies still open die with the manager and the own connections; their requests are not reported.
    disconnect(m_manager, nullptr, this, nullptr);
    delete m_manager;
    delete m_direct;
}

void OrvHttpQt::setProxy(IOrvHttpProxy proxy)
{
    IOrvHttp::setProxy(proxy);
    m_manager->setProxy(toNetworkProxy(proxy, m_manager->proxy()));
}

QNetworkProxy OrvHttpQt::toNetworkProxy(const IOrvHttpProxy& proxy, QNetworkProxy base)
{
    base.setHostName(proxy.getHostName());
    base.setPort(proxy.getPort());
    base.setUser(proxy.getUsername());
    base.setPassword(proxy.getPassword());
    switch (proxy.getType()) {
    case IOrvHttpProxy::HttpProxy:
        base.setType(QNetworkProxy::HttpProxy);
        break;
    case IOrvHttpProxy::Socks5Proxy:
        base.setType(QNetworkProxy::Socks5Proxy);
        break;
    case IOrvHttpProxy::NoProxy:
        base.setType(QNetworkProxy::NoProxy);
        break;
    default:
        // Unknown types keep the base's type.
        break;
    }
    return base;
}

void OrvHttpQt::send(IOrvHttpRequest* request)
{
    if (!request)
        return;
    const QNetworkRequest networkRequest = this->networkRequest(request->getUri(), request->getHeaders());

    const quint8 type = request->getType();
    if (type != HttpRequestType::Post && type != HttpRequestType::Get && type != HttpRequestType::Put)
        return;
    QNetworkReply* reply = nullptr;
    if (sendsDirect(networkRequest.url())) {
        // On this thread, over connections of our own.
        if (type == HttpRequestType::Get)
            reply = m_direct->send("GET", networkRequest, nullptr);
        else
            reply = m_direct->send(type == HttpRequestType::Post ? "POST" : "PUT", networkRequest, request->getBody());
    } else if (type == HttpRequestType::Post) {
        reply = m_manager->post(networkRequest, request->getBody());
    } else if (type == HttpRequestType::Get) {
        reply = m_manager->get(networkRequest);
    } else {
        reply = m_manager->put(networkRequest, request->getBody());
    }
    if (reply)
        m_trackedReplies.insert(reply, Tracked{request, request->getUserAttribute(), QDateTime::currentMSecsSinceEpoch()});
}

QNetworkRequest OrvHttpQt::networkRequest(const QString& uri, const QMap<QString, QVariant>& headers)
{
    if (!m_lastMade || !sameHeaders(headers, m_lastHeaders)) {
        QNetworkRequest made;
        for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
            made.setRawHeader(it.key().toUtf8(), it.value().toByteArray());
        m_lastRequest = made;
        m_lastHeaders = headers;
        m_lastMade = true;
    }
    QNetworkRequest request(m_lastRequest);
    request.setUrl(urlOf(uri));
    return request;
}

QUrl OrvHttpQt::urlOf(const QString& uri)
{
    static constexpr int MAX_KEPT_URLS = 64;
    const auto kept = m_urls.constFind(uri);
    if (kept != m_urls.cend())
        return kept.value();
    if (m_urls.size() >= MAX_KEPT_URLS)
        m_urls.clear(); // addresses with per-call parts in them: keep the table small
    const QUrl url(uri);
    m_urls.insert(uri, url);
    return url;
}

bool OrvHttpQt::sendsDirect(const QUrl& url) const
{
    return getProxy().getType() == IOrvHttpProxy::NoProxy && !applicationProxySet() && OrvHttpConnections::canSend(url);
}

bool OrvHttpQt::applicationProxySet() const
{
    // Reading it takes Qt's proxy lock and, for the system's proxy settings, the process-wide
    // environment lock: once per interval rather than per request.
    if (!m_applicationProxyRead.isValid() || m_applicationProxyRead.hasExpired(APPLICATION_PROXY_RECHECK_MS)) {
        m_applicationProxySet = QNetworkProxy::applicationProxy().type() != QNetworkProxy::NoProxy;
        m_applicationProxyRead.start();
    }
    return m_applicationProxySet;
}

quint16 OrvHttpQt::mapError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return static_cast<quint16>(error);
    case QNetworkReply::UnknownContentError:
        return HttpRequestError::UnknownContent;
    case QNetworkReply::ProtocolFailure:
        return HttpRequestError::ProtocolFailure;
    default:
        return HttpRequestError::NoError;
    }
}

void OrvHttpQt::fillFromReply(const Tracked& tracked, QNetworkReply* reply)
{
    IOrvHttpRequest* request = tracked.request;
    const QList<QNetworkReply::RawHeaderPair> pairs = reply->rawHeaderPairs();
    for (const QNetworkReply::RawHeaderPair& pair : pairs)
        request->setReplyHeader(headerName(pair.first), QVariant(pair.second));
    request->setUserAttribute(tracked.userAttribute);
    request->setStatusCode(static_cast<quint16>(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt()));
    // Sized by what the reply holds: readAll() starts with a 16 KiB buffer, which costs a large
    // allocation, and often the allocator's consolidation, for every short answer.
    // Of our own connections, the body as the reply holds it: read, it was copied into an array
    // of its own.
    QByteArray body;
    auto* direct = qobject_cast<OrvHttpDirectReply*>(reply);
    if (!direct || !direct->takeKeptBody(body)) {
        body = reply->read(reply->bytesAvailable());
        if (reply->bytesAvailable() > 0)
            body += reply->readAll();
    }
    request->setResponse(body);
}

QString OrvHttpQt::headerName(const QByteArray& name)
{
    static constexpr int MAX_KEPT_NAMES = 32;
    for (const auto& kept : qAsConst(m_headerNames)) {
        if (kept.first == name) // same bytes, case included: the request keeps the host's spelling
            return kept.second;
    }
    const QString text = QString::fromLatin1(name);
    if (m_headerNames.size() >= MAX_KEPT_NAMES)
        m_headerNames.clear(); // a host naming headers anew per answer: keep the table small
    m_headerNames.append({name, text});
    return text;
}

void OrvHttpQt::onFinished(QNetworkReply* reply)
{
    const auto it = m_trackedReplies.find(reply);
    if (it == m_trackedReplies.end()) {
        // Already completed by the maintenance pass.
        qWarning() << "The reply was not found in tracked replies map!!!" << reply;
        return;
    }
    const Tracked tracked = it.value();
    m_trackedReplies.erase(it);
    const quint16 error = mapError(reply->error());
    fillFromReply(tracked, reply);
    tracked.request->setError(error);
    emit requestFinished(tracked.request);
    m_direct->release(reply);
}

void OrvHttpQt::onMaintenanceTimeout()
{
    const QList<QNetworkReply*> replies = m_trackedReplies.keys();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (QNetworkReply* reply : replies) {
        if (reply->isFinished()) {
            qWarning() << "Reply is already finished this should not have happend!!!" << reply;
            m_trackedReplies.remove(reply);
            continue;
        }
        const qint64 sentAt = m_trackedReplies.value(reply).sentAt;
        if (sentAt <= 0 || now - sentAt <= m_replyTimeoutMs)
            continue;
        expire(reply);
    }
}

bool OrvHttpQt::abort(IOrvHttpRequest* request)
{
    for (auto it = m_trackedReplies.cbegin(); it != m_trackedReplies.cend(); ++it) {
        if (it.value().request == request) {
            expire(it.key());
            return true;
        }
    }
    return false;
}

void OrvHttpQt::expire(QNetworkReply* reply)
{
    // Untrack before the abort: the abort finishes the reply, and onFinished must not complete
    // the request a second time.
    const Tracked tracked = m_trackedReplies.take(reply);
    if (tracked.request) {
        fillFromReply(tracked, reply);
        tracked.request->setError(HttpRequestError::Timeout);
        emit requestFinished(tracked.request);
    }
    reply->abort();
    reply->deleteLater();
}
