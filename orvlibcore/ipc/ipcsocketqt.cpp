#include "ipc/ipcsocketqt.h"

#include <QtEndian>

#include "coresettings.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/localsocketpath.h"

std::atomic<quint32> IpcSocketQt::s_id{0};

namespace {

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
    // The pipelines' threads first: they write into the buffers and wake this object.
    m_writeQueue.clear();
    m_decrypting.reset();
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    delete m_socket;
}

void IpcSocketQt::connectSignalSlots()
{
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

void IpcSocketQt::clearBuffers()
{
    m_writeQueue.clear();
    m_writeOffset = 0;
    m_readPart = ReadPart::Header;
    m_partRead = 0;
    m_decrypting.reset(); // stops its threads before the buffer they work in goes
    m_frameDecryption.reset();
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
    m_writeQueue.append({message.frameHead(), nullptr, 0});
    if (!message.getPayload().isEmpty())
        m_writeQueue.append({message.getPayload(), nullptr, 0});
    m_writeQueue.append({message.frameTail(), nullptr, 0});
    writeAhead();
}

void IpcSocketQt::sendStreamed(IpcMessage message, std::unique_ptr<PiecePipeline> pieces, qint64 pieceBytes)
{
    std::shared_ptr<PiecePipeline> shared(std::move(pieces));
    // Woken from the pipeline's threads, in this socket's own thread; nothing comes once the
    // socket is gone.
    shared->setOnProgress([this] { QMetaObject::invokeMethod(this, [this] { writeAhead(); }, Qt::QueuedConnection); });
    m_writeQueue.append({message.frameHead(), nullptr, 0});
    m_writeQueue.append({message.getPayload(), shared, pieceBytes});
    m_writeQueue.append({message.frameTail(), nullptr, 0});
    shared->makeAvailable(shared->count());
    writeAhead();
}

qint64 IpcSocketQt::Outgoing::ready() const
{
    if (!pieces)
        return bytes.size();
    return qMin<qint64>(bytes.size(), pieces->doneInOrder() * pieceBytes);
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
        const Outgoing& piece = m_writeQueue.first();
        const qint64 length = qMin(CHUNK_SIZE, piece.ready() - m_writeOffset);
        if (length <= 0)
            return; // the next bytes are still being made: the pipeline wakes us
        const quint64 generation = m_generation;
        const qint64 written = writeChunk(piece.bytes.constData() + m_writeOffset, length);
        if (written <= 0 || generation != m_generation)
            return;
        m_writeOffset += written;
        if (m_writeOffset >= m_writeQueue.first().bytes.size()) {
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

bool IpcSocketQt::headerIsValid()
{
    const quint32 size = qFromBigEndian<quint32>(m_head);
    const quint32 cap = m_sessionOpen ? m_maxFrameBytes : HANDSHAKE_FRAME_BYTES;
    if (size < IpcMessage::HEADER_SIZE || size > cap)
        return false;
    if (m_partRead < HEAD_BYTES)
        return true;
    const quint32 lengthField = qFromBigEndian<quint32>(m_head + 8);
    const quint64 payloadLength = lengthField == 0xFFFFFFFFu ? 0 : lengthField;
    return payloadLength + IpcMessage::HEADER_SIZE == size;
}

bool IpcSocketQt::readStep()
{
    if (m_readPart == ReadPart::Header) {
        const qint64 got = m_socket->read(reinterpret_cast<char*>(m_head) + m_partRead, HEAD_BYTES - m_partRead);
        if (got <= 0)
            return false;
        m_partRead += int(got);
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
        startDecryption(qFromBigEndian<quint16>(m_head + 4));
        m_readPart = ReadPart::Payload;
        m_partRead = 0;
        return true;
    }
    if (m_readPart == ReadPart::Payload) {
        if (m_partRead < m_payload.size()) {
            const qint64 got = m_socket->read(m_payload.data() + m_partRead, m_payload.size() - m_partRead);
            if (got <= 0)
                return false;
            m_partRead += int(got);
            if (m_decrypting)
                m_decrypting->makeAvailable(int(m_partRead / m_frameDecryption->pieceBytes()));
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
    const IpcMessage message = takeMessage();
    m_readPart = ReadPart::Header;
    m_partRead = 0;
    emit messageReceived(message);
    return true;
}

void IpcSocketQt::startDecryption(quint16 type)
{
    if (!m_decryption || type == toCode(IpcMessageType::Handshake) || !m_decryption->takes(m_payload.size()))
        return;
    m_frameDecryption = m_decryption;
    const qint64 pieceBytes = m_frameDecryption->pieceBytes();
    const qint64 size = m_payload.size();
    const int pieces = int((size + pieceBytes - 1) / pieceBytes);
    if (pieces < 2)
        return; // one piece: decrypted at the end, on this thread
    // The pieces lie behind what is being read into the buffer, never in it.
    char* const data = m_payload.data();
    m_decrypting = std::make_unique<PiecePipeline>(
        pieces, MAX_DECRYPT_THREADS, [decryption = m_frameDecryption, data, size, pieceBytes](int i) {
            const qint64 from = i * pieceBytes;
            decryption->decryptPiece(data + from, qMin(pieceBytes, size - from));
        });
}

IpcMessage IpcSocketQt::takeMessage()
{
    QByteArray payload = m_payload;
    m_payload = QByteArray();
    const std::shared_ptr<const PieceDecryption> decryption = std::move(m_frameDecryption);
    m_frameDecryption.reset();
    if (decryption) {
        if (m_decrypting)
            m_decrypting->finish();
        else
            decryption->decryptPiece(payload.data(), payload.size());
        m_decrypting.reset();
        payload = decryption->finish(payload);
    }
    IpcMessage message(qFromBigEndian<quint16>(m_head + 4), qFromBigEndian<quint16>(m_head + 6), payload,
                       qFromBigEndian<quint32>(m_status));
    message.setDecrypted(decryption != nullptr);
    return message;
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
