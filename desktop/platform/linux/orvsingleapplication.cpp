#include "platform/linux/orvsingleapplication.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTimer>
#include <QtEndian>

#include "ipc/ipcpeercredentials.h"
#include "ipc/localsocketpath.h"

namespace {

constexpr int HEADER_BYTES = 4;

QString guardBaseName(const QString& id)
{
    QString safe = id;
    for (QChar& c : safe) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!allowed)
            c = QLatin1Char('_');
    }
    if (safe.isEmpty() || safe.startsWith(QLatin1Char('.')))
        safe.prepend(QLatin1Char('_'));
    return safe + QLatin1Char('-') + QString::number(IpcPeerCredentials::ownUid());
}

QString guardFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

bool decodeUtf8(const QByteArray& bytes, QString& text)
{
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

OrvSingleApplication::OrvSingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv), m_lock(std::make_unique<QLockFile>(lockPath(id))), m_serverPath(serverPath(id))
{
    // A lock whose owner is gone (crash, kill) is stale and taken over; a living owner keeps it
    // however old it is.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        startServer(m_serverPath);
        return;
    }
    if (m_lock->error() == QLockFile::LockFailedError) {
        m_running = true;
        qInfo() << "Another instance of the application is running";
        return;
    }
    // Without a usable lock nothing tells whether another instance runs; starting is better than
    // never starting.
    qWarning() << "Single-instance lock" << lockPath(id) << "could not be taken, error" << int(m_lock->error());
}

OrvSingleApplication::~OrvSingleApplication()
{
    if (m_server)
        m_server->close();
    m_lock.reset();
}

void OrvSingleApplication::startServer(const QString& path)
{
    // We hold the lock, so a socket file left behind belongs to a dead instance.
    const QString address = LocalSocketPath::reachable(path);
    QLocalServer::removeServer(address);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &OrvSingleApplication::onNewConnection);
    if (!m_server->listen(address))
        qWarning() << "Single-instance socket could not listen:" << m_server->errorString();
}

void OrvSingleApplication::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The socket file is user-only already; "-terminate" closes the application, so the
        // peer's uid is checked as well.
        if (!IpcPeerCredentials::isAllowed(socket->socketDescriptor())) {
            qWarning() << "Single-instance connection from another user refused";
            drop(socket);
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrame(socket); });
        QTimer::singleShot(READ_TIMEOUT_MS, socket, [socket] {
            if (socket->state() == QLocalSocket::ConnectedState && socket->property("orvDone").isNull())
                drop(socket);
        });
        readFrame(socket);
    }
}

void OrvSingleApplication::readFrame(QLocalSocket* socket)
{
    if (!socket->property("orvDone").isNull() || socket->bytesAvailable() < HEADER_BYTES)
        return;
    const QByteArray header = socket->peek(HEADER_BYTES);
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (length > quint32(MAX_MESSAGE_BYTES)) {
        qWarning() << "Single-instance message of" << length << "bytes dropped";
        drop(socket);
        return;
    }
    if (socket->bytesAvailable() < HEADER_BYTES + qint64(length))
        return;
    socket->read(HEADER_BYTES);
    QString message;
    if (!decodeUtf8(socket->read(length), message)) {
        qWarning() << "Single-instance message that is not UTF-8 dropped";
        drop(socket);
        return;
    }
    socket->setProperty("orvDone", true);
    // Acknowledge before handling: the handler may keep the event loop busy for a long time.
    socket->write(&ACK, 1);
    socket->flush();
    socket->disconnectFromServer();

    qInfo() << "Single-instance message received:" << message.left(64);
    if (m_activateOnMessage && m_activationWindow) {
        m_activationWindow->show();
        m_activationWindow->raise();
        m_activationWindow->activateWindow();
    }
    emit messageReceived(message);
}

void OrvSingleApplication::drop(QLocalSocket* socket)
{
    socket->setProperty("orvDone", true);
    socket->abort();
    socket->deleteLater();
}

bool OrvSingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    if (!m_running)
        return false;
    const QByteArray payload = message.toUtf8();
    if (payload.size() > MAX_MESSAGE_BYTES) {
        qWarning() << "Single-instance message too long to send:" << payload.size() << "bytes";
        return false;
    }
    QDeadlineTimer deadline(qMax(timeoutMs, 0));
    QLocalSocket socket;
    socket.connectToServer(LocalSocketPath::reachable(m_serverPath));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;

    QByteArray frame(HEADER_BYTES, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == ACK;
}

void OrvSingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    m_activationWindow = window;
    m_activateOnMessage = activateOnMessage;
}

QString OrvSingleApplication::serverPath(const QString& id)
{
    return QDir(guardFolder()).filePath(guardBaseName(id));
}

QString OrvSingleApplication::lockPath(const QString& id)
{
    return serverPath(id) + QStringLiteral(".lock");
}
