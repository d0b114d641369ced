#include "httpmodule/direct/orvhttpconnections.h"

#include <QNetworkRequest>
#include <QTimerEvent>
#include <QSslSocket>
#include <QUrl>
#include <QVector>

#include "httpmodule/direct/orvhttpdirectreply.h"
#include "httpmodule/direct/orvhttpplainlink.h"
#include "httpmodule/direct/orvhttpssllink.h"

#include <utility>

OrvHttpConnections::OrvHttpConnections(QObject* parent) : QObject(parent) {}

OrvHttpConnections::~OrvHttpConnections()
{
    // Running replies go first, unreported: a connection closed as it goes must not reach a reply
    // that would then ask this half-destroyed object for another one. Idle connections are
    // children and go with this object.
    qDeleteAll(findChildren<OrvHttpDirectReply*>(QString(), Qt::FindDirectChildrenOnly));
    m_idle.clear();
}

bool OrvHttpConnections::canSend(const QUrl& url)
{
    return url.isValid() && originOf(url).sendable;
}

const OrvHttpConnections::Origin& OrvHttpConnections::originOf(const QUrl& url)
{
    // An origin is its scheme, host and port alone: kept by those, as the address holds them.
    struct Kept
    {
        QString scheme;
        QString host;
        int port = -1;
        Origin origin;
        bool valid = false;
    };
    // A few: one thread's requests go to the back end and to storage by turns, and one kept
    // origin was worked out anew at every turn.
    constexpr int KEPT = 4;
    thread_local Kept kept[KEPT];
    thread_local int next = 0;
    // The address looked up last, by its shared data: a request's address is looked up when
    // the caller asks whether it can be sent and again as it starts. A QUrl changed since would
    // have detached from the copy kept here.
    thread_local QUrl lastUrl;
    thread_local int lastSlot = -1;
    if (lastSlot >= 0 && const_cast<QUrl&>(url).data_ptr() == lastUrl.data_ptr())
        return kept[lastSlot].origin;
    // Shares of the address's own texts, no strings built; those of a storage address made from
    // a kept origin are the very texts kept here. QUrl::matches() went through the state of every
    // part of the address, for every request to an address not looked up yet.
    const int port = url.port();
    const QString scheme = url.scheme();
    const QString host = url.host();
    for (int i = 0; i < KEPT; ++i) {
        if (kept[i].valid && kept[i].port == port && kept[i].host == host && kept[i].scheme == scheme) {
            lastUrl = url;
            lastSlot = i;
            return kept[i].origin;
        }
    }
    Origin origin;
    const bool https = scheme == QLatin1String("https");
    origin.sendable = !host.isEmpty() && (scheme == QLatin1String("http") || (https && QSslSocket::supportsSsl()));
    // One buffer: joined with +, every piece cost an allocation of its own.
    const QString portText = QString::number(url.port(https ? 443 : 80));
    const QString lowerHost = host.toLower();
    origin.key.reserve(scheme.size() + lowerHost.size() + portText.size() + 4);
    origin.key.append(scheme).append(QLatin1String("://")).append(lowerHost).append(QLatin1Char(':')).append(portText);
    const QByteArray encodedHost = url.host(QUrl::FullyEncoded).toLatin1();
    origin.hostLine = "Host: ";
    if (encodedHost.contains(':'))
        origin.hostLine.append('[').append(encodedHost).append(']');
    else
        origin.hostLine.append(encodedHost);
    const int defaultPort = https ? 443 : 80;
    if (url.port(defaultPort) != defaultPort)
        origin.hostLine.append(':').append(QByteArray::number(url.port()));
    origin.hostLine.append("\r\n");
    Kept& slot = kept[next];
    lastUrl = url;
    lastSlot = next;
    next = (next + 1) % KEPT;
    slot.scheme = scheme;
    slot.host = host;
    slot.port = port;
    slot.origin = std::move(origin);
    slot.valid = true;
    return slot.origin;
}

namespace {

// The call scopes of the thread's connections.
struct CallState
{
    int depth = 0;
    bool sent = false; // a request started within the current outermost scope
    QVector<OrvHttpDirectReply*> released;
    QVector<OrvHttpDirectReply*> heldProgress;
};
thread_local CallState callState;

} // namespace

QNetworkReply* OrvHttpConnections::send(const QByteArray& method, const QNetworkRequest& request, QIODevice* body,
                                        AnswerBody answer)
{
    callState.sent = callState.sent || callState.depth > 0;
    return new OrvHttpDirectReply(method, request, body, answer, this);
}

QNetworkReply* OrvHttpConnections::send(const QByteArray& method, const QNetworkRequest& request,
                                        const QByteArray& body, AnswerBody answer)
{
    callState.sent = callState.sent || callState.depth > 0;
    return new OrvHttpDirectReply(method, request, body, answer, this);
}

namespace {

QByteArray methodName(const char* method)
{
    static const QByteArray names[] = {QByteArray("GET"), QByteArray("PUT"), QByteArray("POST"),
                                       QByteArray("DELETE"), QByteArray("HEAD")};
    for (const QByteArray& name : names) {
        if (qstrcmp(name.constData(), method) == 0)
            return name;
    }
    return QByteArray(method);
}

} // namespace

QNetworkReply* OrvHttpConnections::send(const char* method, const QNetworkRequest& request, QIODevice* body,
                                        AnswerBody answer)
{
    return send(methodName(method), request, body, answer);
}

QNetworkReply* OrvHttpConnections::send(const char* method, const QNetworkRequest& request, const QByteArray& body,
                                        AnswerBody answer)
{
    return send(methodName(method), request, body, answer);
}

QString OrvHttpConnections::hostKey(const QUrl& url)
{
    return originOf(url).key;
}

OrvHttpLink* OrvHttpConnections::takeConnection(const QString& key, const QUrl& url, bool mayReuse, bool& reused)
{
    QList<OrvHttpLink*>& idle = m_idle[key];
    while (mayReuse && !idle.isEmpty()) {
        OrvHttpLink* link = idle.takeLast();
        if (link->isConnected() && !link->hasInput()) {
            reused = true;
            return link;
        }
        discard(link);
    }
    reused = false;
    OrvHttpLink* link = nullptr;
    if (url.scheme() == QLatin1String("https"))
        link = new OrvHttpSslLink(this);
    else
        link = new OrvHttpPlainLink(this);
    // An idle connection that closes or speaks unasked is of no further use. Watched for the
    // connection's whole life (a busy one is in no idle list and passes the check).
    connect(link, &OrvHttpLink::idleEnded, this, [this, link] { dropIdle(link); });
    return link;
}

void OrvHttpConnections::giveBack(const QString& key, OrvHttpLink* link)
{
    link->setListener(nullptr);
    QList<OrvHttpLink*>& idle = m_idle[key];
    if (!link->isConnected() || link->bytesToWrite() > 0 || idle.size() >= MAX_IDLE_PER_HOST) {
        discard(link);
        return;
    }
    idle.append(link);
}

void OrvHttpConnections::discard(OrvHttpLink* link)
{
    // Closed at once; the object goes later, as its own call may be on the stack.
    link->setListener(nullptr);
    link->disconnect();
    link->abort();
    link->deleteLater();
}

void OrvHttpConnections::release(QNetworkReply* reply)
{
    if (!reply)
        return;
    auto* direct = qobject_cast<OrvHttpDirectReply*>(reply);
    if (callState.depth > 0 && direct && reply->parent() == this) {
        if (!callState.released.contains(direct))
            callState.released.append(direct);
        // Should no later call delete it, the timer does; started once, not per reply.
        if (m_heldTimer == 0)
            m_heldTimer = startTimer(HELD_RELEASED_MS);
        return;
    }
    reply->deleteLater();
}

OrvHttpConnections::CallScope::CallScope()
{
    ++callState.depth;
}

OrvHttpConnections::CallScope::~CallScope()
{
    if (--callState.depth > 0)
        return;
    // Deleted after a call that started a request, once that is on its way: in a pass of
    // transfers, the answers before the last then go after the next request instead of holding
    // up the answers behind them.
    const bool deleteReleased = std::exchange(callState.sent, false)
                                || callState.released.size() >= MAX_HELD_RELEASED;
    if (callState.heldProgress.isEmpty() && (!deleteReleased || callState.released.isEmpty()))
        return;
    // Within a scope of its own: what the receivers of the progress release waits for the
    // deletions below. Each entry is taken off before it is acted on.
    ++callState.depth;
    while (!callState.heldProgress.isEmpty())
        callState.heldProgress.takeFirst()->reportHeldProgress();
    while (deleteReleased && !callState.released.isEmpty())
        delete callState.released.takeLast();
    --callState.depth;
}

void OrvHttpConnections::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_heldTimer) {
        QObject::timerEvent(event);
        return;
    }
    if (callState.depth > 0)
        return;
    killTimer(std::exchange(m_heldTimer, 0));
    // Its own replies only: the list is the thread's, shared with other instances.
    for (int i = callState.released.size() - 1; i >= 0; --i) {
        if (i < callState.released.size() && callState.released.at(i)->parent() == this)
            delete callState.released.takeAt(i);
    }
}

bool OrvHttpConnections::holdProgress(OrvHttpDirectReply* reply)
{
    if (callState.depth == 0)
        return false;
    if (!callState.heldProgress.contains(reply))
        callState.heldProgress.append(reply);
    return true;
}

void OrvHttpConnections::forget(OrvHttpDirectReply* reply)
{
    callState.heldProgress.removeOne(reply);
    callState.released.removeOne(reply);
}

void OrvHttpConnections::dropIdle(OrvHttpLink* link)
{
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
        if (it.value().removeOne(link)) {
            discard(link);
            return;
        }
    }
}
