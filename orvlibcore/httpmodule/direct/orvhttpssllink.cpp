/*
 * Runs a link over Qt's encrypted socket, which does the handshake, buffering and event handling
 * itself. Calls pass on to that socket, and its signals come back through lambdas that look up the
 * listener as each signal arrives, so the link can change users between requests without any
 * reconnecting of signals.
 */
#include "httpmodule/direct/orvhttpssllink.h"

#include <QNetworkProxy>
#include <QSslSocket>

OrvHttpSslLink::OrvHttpSslLink(QObject* parent) : OrvHttpLink(parent), m_socket(new QSslSocket(this))
{
    // Only direct connections come here; an application-wide proxy must not apply either.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // Tied to encrypted, not connected: the listener hears of the connection only once the
    // handshake is done.
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        // The head and a short body go out at once instead of waiting for acknowledgements.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (Listener* l = listener())
            l->linkConnected();
    });
    connect(m_socket, &QAbstractSocket::bytesWritten, this, [this] {
        if (Listener* l = listener())
            l->linkWritten();
    });
    connect(m_socket, &QAbstractSocket::readyRead, this, [this] {
        if (Listener* l = listener())
            l->linkReadable();
        else
            emit idleEnded();
    });
    connect(m_socket, &QAbstractSocket::disconnected, this, [this] {
        if (Listener* l = listener())
            l->linkClosed();
        else
            emit idleEnded();
    });
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (Listener* l = listener())
            l->linkFailed(error);
        else
            emit idleEnded();
    });
}

void OrvHttpSslLink::connectToHost(const QString& host, quint16 port)
{
    m_socket->connectToHostEncrypted(host, port);
}

// The socket enters this state before the handshake ends, so this can be true before
// linkConnected().
bool OrvHttpSslLink::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

// Counts bytes not yet encrypted; encrypted ones still waiting to go out are not included.
qint64 OrvHttpSslLink::bytesToWrite() const
{
    return m_socket->bytesToWrite();
}

void OrvHttpSslLink::write(const char* data, qint64 size)
{
    m_socket->write(data, size);
}

void OrvHttpSslLink::flush()
{
    m_socket->flush();
}

// Queued, so linkWritten() never runs inside the caller's own call; the listener is looked up on
// delivery, and one that has left by then is not called.
void OrvHttpSslLink::reportWritable()
{
    QMetaObject::invokeMethod(
        this, [this] {
            if (Listener* l = listener())
                l->linkWritten();
        },
        Qt::QueuedConnection);
}

void OrvHttpSslLink::takeInput(QByteArray& in, bool)
{
    in += m_socket->readAll();
}

bool OrvHttpSslLink::hasInput() const
{
    return m_socket->bytesAvailable() > 0;
}

void OrvHttpSslLink::abort()
{
    m_socket->abort();
}

QString OrvHttpSslLink::errorString() const
{
    return m_socket->errorString();
}
