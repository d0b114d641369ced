#include "httpmodule/direct/orvhttpconnections.h"

#include <QBuffer>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

#include "httpmodule/direct/orvhttpdirectreply.h"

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
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("http"))
        return true;
    return url.scheme() == QLatin1String("https") && QSslSocket::supportsSsl();
}

QNetworkReply* OrvHttpConnections::send(const QByteArray& method, const QNetworkRequest& request, QIODevice* body,
                                        AnswerBody answer)
{
    return new OrvHttpDirectReply(method, request, body, answer, this);
}

QNetworkReply* OrvHttpConnections::send(const QByteArray& method, const QNetworkRequest& request,
                                        const QByteArray& body, AnswerBody answer)
{
    auto* device = new QBuffer();
    device->setData(body);
    device->open(QIODevice::ReadOnly);
    return send(method, request, device, answer);
}

QString OrvHttpConnections::hostKey(const QUrl& url)
{
    const bool https = url.scheme() == QLatin1String("https");
    return url.scheme() + QLatin1String("://") + url.host().toLower() + QLatin1Char(':')
           + QString::number(url.port(https ? 443 : 80));
}

QAbstractSocket* OrvHttpConnections::takeConnection(const QString& key, const QUrl& url, bool mayReuse, bool& reused)
{
    QList<QAbstractSocket*>& idle = m_idle[key];
    while (mayReuse && !idle.isEmpty()) {
        QAbstractSocket* socket = idle.takeLast();
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0) {
            reused = true;
            return socket;
        }
        socket->abort();
        socket->deleteLater();
    }
    reused = false;
    QAbstractSocket* socket = nullptr;
    if (url.scheme() == QLatin1String("https"))
        socket = new QSslSocket(this);
    else
        socket = new QTcpSocket(this);
    // Only direct connections come here; an application-wide proxy must not apply either.
    socket->setProxy(QNetworkProxy::NoProxy);
    // An idle connection that closes or speaks unasked is of no further use. Watched for the
    // socket's whole life (a busy one is in no idle list and passes the check): made on every
    // hand-back and undone on every take, the watch cost each request three connections made
    // and removed.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { dropIdle(socket); });
    connect(socket, &QAbstractSocket::readyRead, this, [this, socket] { dropIdle(socket); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { dropIdle(socket); });
    return socket;
}

void OrvHttpConnections::giveBack(const QString& key, QAbstractSocket* socket)
{
    QList<QAbstractSocket*>& idle = m_idle[key];
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0
        || idle.size() >= MAX_IDLE_PER_HOST) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    idle.append(socket);
}

void OrvHttpConnections::dropIdle(QAbstractSocket* socket)
{
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
        if (it.value().removeOne(socket)) {
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
            return;
        }
    }
}
