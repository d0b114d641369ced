/*
 * Accepts local connections and passes on those whose peer runs under our uid. listen() prepares
 * the address and starts the QLocalServer; onNewConnection then drains its pending sockets, checks
 * each and wraps the accepted ones in an IpcSocketQt. After each of these steps, and after
 * close(), the server's last error is translated to a code and emitted if it is not 0.
 */
#include "ipc/ipcserverqt.h"

#include <QLocalSocket>
#include <QtDebug>

#include "ipc/ipcsocketqt.h"
#include "ipc/localsocketpath.h"

IpcServerQt::IpcServerQt(QObject* parent)
    : IIpcServer(parent), m_server(new QLocalServer), m_peerUidReader(&IpcPeerCredentials::readPeerUid)
{
    // Must be set before listen(), since the option applies when the socket file is created.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
}

IpcServerQt::~IpcServerQt()
{
    // Cut first, so nothing the server emits while being deleted reaches this half-destroyed
    // object.
    QObject::disconnect(m_server, nullptr, nullptr, nullptr);
    delete m_server;
}

void IpcServerQt::setPeerUidReader(IpcPeerCredentials::UidReader reader)
{
    m_peerUidReader = std::move(reader);
}

void IpcServerQt::listen(const QString& name)
{
    // close() drops this connection, so each listen() makes it again; UniqueConnection keeps a
    // repeated listen() from doubling it.
    QObject::connect(m_server, &QLocalServer::newConnection, this, &IpcServerQt::onNewConnection,
                     Qt::UniqueConnection);
    // A socket file left behind by an earlier run would make listen() fail.
    const QString address = LocalSocketPath::reachable(name);
    QLocalServer::removeServer(address);
    m_server->listen(address);
    reportServerError();
}

void IpcServerQt::close()
{
    m_server->close();
    QObject::disconnect(m_server, nullptr, nullptr, nullptr);
    reportServerError();
}

bool IpcServerQt::isListening() const
{
    return m_server->isListening();
}

QString IpcServerQt::fullServerName() const
{
    return m_server->fullServerName();
}

void IpcServerQt::onNewConnection()
{
    // One signal may stand for several waiting clients, so the queue is emptied; a refused one
    // does not stop the rest.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!IpcPeerCredentials::isAllowed(socket->socketDescriptor(), m_peerUidReader)) {
            qWarning("IPC: refused a local connection from another user");
            socket->abort();
            delete socket;
            continue;
        }
        // The wrapper takes over the QLocalSocket and later deletes it.
        emit newConnection(new IpcSocketQt(socket));
    }
    reportServerError();
}

void IpcServerQt::reportServerError()
{
    const quint8 code = mapLocalServerError(m_server->serverError());
    if (code != 0)
        emit error(code);
}

// Errors not listed, UnknownSocketError among them, give 0 and are not reported. The numbers
// differ from those of IpcSocketQt::mapLocalSocketError: a refused connection is 1 here and 2
// there.
quint8 IpcServerQt::mapLocalServerError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 1;
    case QAbstractSocket::RemoteHostClosedError: return 2;
    case QAbstractSocket::HostNotFoundError: return 3;
    case QAbstractSocket::SocketAccessError: return 5;
    case QAbstractSocket::SocketResourceError: return 6;
    case QAbstractSocket::SocketTimeoutError: return 7;
    case QAbstractSocket::DatagramTooLargeError: return 8;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10;
    case QAbstractSocket::OperationError: return 11;
    case QAbstractSocket::NetworkError: return 12;
    case QAbstractSocket::AddressInUseError: return 13;
    case QAbstractSocket::SocketAddressNotAvailableError: return 14;
    case QAbstractSocket::UnfinishedSocketOperationError: return 15;
    case QAbstractSocket::TemporaryError: return 16;
    default: return 0;
    }
}
