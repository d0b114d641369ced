#include "ipc/ipcsocketqt.h"

#include <QtEndian>

#include "coresettings.h"

std::atomic<quint32> IpcSocketQt::s_id{0};

namespace {

constexpr int COMPACT_THRESHOLD = 1024 * 1024;
constexpr quint8 PROTOCOL_ERROR = 1;

quint32 readMaxFrameBytes()
{
    bool ok = false;
    const qulonglong value =
        CoreSettings::value(QStringLiteral("ipc/max_frame_bytes"), IpcSocketQt::DEFAULT_MAX_FRAME_BYTES)
            .toULongLong(&ok);
    if (!ok || value < IpcMessage::HEADER_SIZE || value > 0x7FFFFFFFull - IpcMessage::HEADER_SIZE)
        return IpcSocketQt::DEFAULT_MAX_FRAME_BYTES;
    return quint32(value);
}

} // namespace

IpcSocketQt::IpcSocketQt() : m_socket(new QLocalSocket), m_maxFrameBytes(readMaxFrameBytes())
{
    connectSignalSlots();
}

IpcSocketQt::IpcSocketQt(QLocalSocket* socket) : m_socket(socket), m_maxFrameBytes(readMaxFrameBytes())
{
    m_socket->setParent(nullptr);
    m_id = ++s_id;
    connectSignalSlots();
}

IpcSocketQt::~IpcSocketQt()
{
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    delete m_socket;
}

void IpcSocketQt::connectSignalSlots()
{
    QObject::connect(m_socket, &QLocalSocket::connected, this, &IIpcSocket::connected);
    QObject::connect(m_socket, &QLocalSocket::disconnected, this, &IIpcSocket::disconnected);
    QObject::connect(m_socket, &QLocalSocket::errorOccurred, this, &IpcSocketQt::onError);
    QObject::connect(m_socket, &QLocalSocket::bytesWritten, this, &IpcSocketQt::onBytesWritten);
    QObject::connect(m_socket, &QLocalSocket::readyRead, this, &IpcSocketQt::onReadyRead);
}

void IpcSocketQt::close()
{
    m_socket->abort();
    clearBuffers();
}

void IpcSocketQt::clearBuffers()
{
    m_writeBuffer = QByteArray();
    m_writeOffset = 0;
    m_readBuffer = QByteArray();
    m_readOffset = 0;
}

void IpcSocketQt::connectToServer(const QString& name)
{
    m_socket->connectToServer(name, QIODevice::ReadWrite);
}

void IpcSocketQt::sendMessage(IpcMessage message)
{
    QDataStream stream(&m_writeBuffer, QIODevice::WriteOnly | QIODevice::Append);
    stream.setVersion(QDataStream::Qt_5_4);
    stream << message;
    onBytesWritten(CHUNK_SIZE);
}

qint64 IpcSocketQt::writeChunk(const char* data, qint64 length)
{
    return m_socket->write(data, length);
}

void IpcSocketQt::onBytesWritten(qint64 bytes)
{
    const qint64 chunk = qMin(bytes, CHUNK_SIZE);
    const qint64 length = qMin(chunk, qint64(m_writeBuffer.size() - m_writeOffset));
    if (length <= 0)
        return;
    const qint64 written = writeChunk(m_writeBuffer.constData() + m_writeOffset, length);
    if (written <= 0)
        return;
    // Advance an offset instead of removing from the front: a large frame would otherwise be
    // moved once per chunk.
    m_writeOffset += int(written);
    if (m_writeOffset >= m_writeBuffer.size()) {
        m_writeBuffer.clear();
        m_writeOffset = 0;
    } else if (m_writeOffset >= COMPACT_THRESHOLD && m_writeOffset * 2 >= m_writeBuffer.size()) {
        m_writeBuffer.remove(0, m_writeOffset);
        m_writeOffset = 0;
    }
}

void IpcSocketQt::onReadyRead()
{
    m_readBuffer.append(m_socket->readAll());
    while (checkForMessage()) {
    }
    if (m_readOffset >= m_readBuffer.size()) {
        m_readBuffer.clear();
        m_readOffset = 0;
    } else if (m_readOffset > 0) {
        m_readBuffer.remove(0, m_readOffset);
        m_readOffset = 0;
    }
}

bool IpcSocketQt::checkForMessage()
{
    const qint64 available = qint64(m_readBuffer.size()) - m_readOffset;
    if (available < 4)
        return false;
    const uchar* start = reinterpret_cast<const uchar*>(m_readBuffer.constData()) + m_readOffset;
    const quint32 size = qFromBigEndian<quint32>(start);
    if (size < IpcMessage::HEADER_SIZE || size > m_maxFrameBytes) {
        protocolError();
        return false;
    }
    if (available >= 12) {
        const quint32 lengthField = qFromBigEndian<quint32>(start + 8);
        const quint64 payloadLength = lengthField == 0xFFFFFFFFu ? 0 : lengthField;
        if (payloadLength + IpcMessage::HEADER_SIZE != size) {
            protocolError();
            return false;
        }
    }
    if (quint64(available) < size)
        return false;

    IpcMessage message;
    {
        const QByteArray frame = QByteArray::fromRawData(reinterpret_cast<const char*>(start), int(size));
        QDataStream stream(frame);
        stream.setVersion(QDataStream::Qt_5_4);
        stream >> message;
        if (stream.status() != QDataStream::Ok) {
            protocolError();
            return false;
        }
    }
    m_readOffset += int(size);
    emit messageReceived(message);
    return true;
}

void IpcSocketQt::protocolError()
{
    emit error(PROTOCOL_ERROR);
    close();
}

void IpcSocketQt::onError(QLocalSocket::LocalSocketError socketError)
{
    const quint8 code = mapLocalSocketError(socketError);
    if (code != 0)
        emit error(code);
}

quint8 IpcSocketQt::mapLocalSocketError(QLocalSocket::LocalSocketError socketError)
{
    switch (socketError) {
    case QLocalSocket::ConnectionRefusedError: return 2;
    case QLocalSocket::PeerClosedError: return 4;
    case QLocalSocket::ServerNotFoundError: return 5;
    case QLocalSocket::SocketAccessError: return 6;
    case QLocalSocket::SocketResourceError: return 7;
    case QLocalSocket::SocketTimeoutError: return 8;
    case QLocalSocket::DatagramTooLargeError: return 9;
    case QLocalSocket::ConnectionError: return 10;
    case QLocalSocket::UnsupportedSocketOperationError: return 11;
    case QLocalSocket::OperationError: return 12;
    default: return 0;
    }
}
