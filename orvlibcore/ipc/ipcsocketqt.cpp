/*
 * Carries IpcMessage frames over a QLocalSocket. Outgoing frames are queued in pieces that
 * writeAhead feeds to the socket as it drains. Incoming bytes go through readStep, which moves
 * from Header to Payload to Status, emits messageReceived and starts over. Slots run by these
 * signals may call close(), which resets both directions and raises m_generation; the read and
 * write loops compare it and stop when it has changed.
 */
#include "ipc/ipcsocketqt.h"

#include <QtEndian>

#include "coresettings.h"
#include "ipc/localsocketpath.h"

std::atomic<quint32> IpcSocketQt::s_id{0};

namespace {

constexpr quint8 PROTOCOL_ERROR = 1;

// Accepts a setting from 16, a frame without payload, up to 0x7FFFFFFF - 16, so that payload
// lengths fit an int. Anything else, including text that is not a number, falls back to the
// default.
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
    // An accepted socket is a child of its QLocalServer; without this the server would delete it
    // too.
    m_socket->setParent(nullptr);
    // Accepted sockets are numbered from 1; the counter is atomic, so sockets made on different
    // threads get different ids.
    m_id = ++s_id;
    connectSignalSlots();
}

IpcSocketQt::~IpcSocketQt()
{
    // Deleting an open socket can emit disconnected, which must not reach an object already being
    // destroyed.
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    delete m_socket;
}

void IpcSocketQt::connectSignalSlots()
{
    // Bounds what Qt holds unread. Once it is full the rest waits in the kernel and slows the
    // sender, so a large frame arrives in parts.
    m_socket->setReadBufferSize(READ_BUFFER_BYTES);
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

// Drops half-sent and half-read frames alike, so a later connection starts at a frame boundary.
void IpcSocketQt::clearBuffers()
{
    m_writeQueue.clear();
    m_writeOffset = 0;
    m_readPart = ReadPart::Header;
    m_partRead = 0;
    m_payload = QByteArray();
    ++m_generation;
}

void IpcSocketQt::connectToServer(const QString& name)
{
    m_socket->connectToServer(LocalSocketPath::reachable(name), QIODevice::ReadWrite);
}

void IpcSocketQt::sendMessage(IpcMessage message)
{
    // Head, payload and tail as they are: the payload (shared, not copied) is not serialised
    // into a second buffer of its size.
    m_writeQueue.append(message.frameHead());
    // An empty piece must not be queued: writing it returns 0, which writeAhead takes as a stop,
    // and the tail behind it would stay stuck.
    if (!message.getPayload().isEmpty())
        m_writeQueue.append(message.getPayload());
    m_writeQueue.append(message.frameTail());
    writeAhead();
}

qint64 IpcSocketQt::writeChunk(const char* data, qint64 length)
{
    return m_socket->write(data, length);
}

void IpcSocketQt::onBytesWritten(qint64 bytes)
{
    Q_UNUSED(bytes)
    writeAhead();
}

void IpcSocketQt::writeAhead()
{
    // The local socket writes one of its blocks per pass of the event loop: it is kept holding
    // up to WRITE_AHEAD_BYTES, in chunks large enough to fill the kernel's buffer each time,
    // instead of one chunk per written notification.
    while (!m_writeQueue.isEmpty() && m_socket->bytesToWrite() < WRITE_AHEAD_BYTES) {
        const QByteArray& piece = m_writeQueue.first();
        const qint64 length = qMin(CHUNK_SIZE, piece.size() - m_writeOffset);
        // The write may emit signals whose slots close this socket and clear the queue, leaving
        // piece dangling. The generation is compared before the queue is touched again.
        const quint64 generation = m_generation;
        const qint64 written = writeChunk(piece.constData() + m_writeOffset, length);
        if (written <= 0 || generation != m_generation)
            return;
        // A partial write just moves the offset; the piece leaves the queue when all of it has
        // been taken.
        m_writeOffset += written;
        if (m_writeOffset >= m_writeQueue.first().size()) {
            m_writeQueue.removeFirst();
            m_writeOffset = 0;
        }
    }
}

void IpcSocketQt::onReadyRead()
{
    const quint64 generation = m_generation;
    while (generation == m_generation && readStep()) {
    }
}

// Called with at least 4 bytes of the head. The size is checked as soon as it is there, the
// payload length once the head is complete: size 21 needs length 5, and size 16 needs 0 or the
// null marker.
bool IpcSocketQt::headerIsValid()
{
    const quint32 size = qFromBigEndian<quint32>(m_head);
    // Until the session is open, the handshake limit applies instead of the configured one.
    const quint32 cap = m_sessionOpen ? m_maxFrameBytes : HANDSHAKE_FRAME_BYTES;
    if (size < IpcMessage::HEADER_SIZE || size > cap)
        return false;
    if (m_partRead < HEAD_BYTES)
        return true;
    const quint32 lengthField = qFromBigEndian<quint32>(m_head + 8);
    const quint64 payloadLength = lengthField == 0xFFFFFFFFu ? 0 : lengthField;
    return payloadLength + IpcMessage::HEADER_SIZE == size;
}

// Takes whatever part of the current section is available. True means progress, so call again;
// false means no bytes are left for now or the connection was dropped.
bool IpcSocketQt::readStep()
{
    if (m_readPart == ReadPart::Header) {
        const qint64 got = m_socket->read(reinterpret_cast<char*>(m_head) + m_partRead, HEAD_BYTES - m_partRead);
        if (got <= 0)
            return false;
        m_partRead += int(got);
        // Checked before the payload buffer is allocated, so a bad length never decides an
        // allocation.
        if (m_partRead >= 4 && !headerIsValid()) {
            protocolError();
            return false;
        }
        if (m_partRead < HEAD_BYTES)
            return true;
        const quint32 lengthField = qFromBigEndian<quint32>(m_head + 8);
        // A null payload travels as 0xFFFFFFFF, an empty one as 0; both stay as they came.
        if (lengthField == 0xFFFFFFFFu)
            m_payload = QByteArray();
        else if (lengthField == 0)
            m_payload = QByteArray("");
        else
            m_payload = QByteArray(int(lengthField), Qt::Uninitialized);
        m_readPart = ReadPart::Payload;
        m_partRead = 0;
        return true;
    }
    if (m_readPart == ReadPart::Payload) {
        // An empty payload skips the read, whose result of 0 would look like no data and hold the
        // frame back.
        if (m_partRead < m_payload.size()) {
            const qint64 got = m_socket->read(m_payload.data() + m_partRead, m_payload.size() - m_partRead);
            if (got <= 0)
                return false;
            m_partRead += int(got);
            return true;
        }
        m_readPart = ReadPart::Status;
        m_partRead = 0;
        return true;
    }
    const qint64 got = m_socket->read(reinterpret_cast<char*>(m_status) + m_partRead, STATUS_BYTES - m_partRead);
    if (got <= 0)
        return false;
    m_partRead += int(got);
    if (m_partRead < STATUS_BYTES)
        return true;
    // Type and checksum sit at offsets 4 and 6 of the head. The checksum is passed on as received,
    // not compared here.
    const IpcMessage message(qFromBigEndian<quint16>(m_head + 4), qFromBigEndian<quint16>(m_head + 6), m_payload,
                             qFromBigEndian<quint32>(m_status));
    // The state is reset before the signal, so a slot that closes the socket finds no
    // half-finished frame.
    m_payload = QByteArray();
    m_readPart = ReadPart::Header;
    m_partRead = 0;
    emit messageReceived(message);
    return true;
}

void IpcSocketQt::protocolError()
{
    // The error goes out before close(), so listeners learn the reason ahead of any disconnected
    // signal from the abort.
    emit error(PROTOCOL_ERROR);
    close();
}

void IpcSocketQt::onError(QLocalSocket::LocalSocketError socketError)
{
    const quint8 code = mapLocalSocketError(socketError);
    if (code != 0)
        emit error(code);
}

// Leaves out 1, which is PROTOCOL_ERROR; unlisted errors give 0, and onError then stays silent.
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
