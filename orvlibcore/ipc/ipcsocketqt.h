#pragma once

#include <atomic>

#include <QByteArray>
#include <QLocalSocket>

#include "ipc/iipcsocket.h"

// Local socket that writes frames in chunks of at most 1 MiB, keeping about 2 MiB at most in the
// local socket's buffer, and cuts the incoming stream back into frames. A frame that cannot be
// cut (size below 16, size not matching its payload length, size above the cap) is a protocol
// error: error(1), then the socket is closed, since the stream has no marker to resynchronise
// on. The cap is HANDSHAKE_FRAME_BYTES until the session is open, then "ipc/max_frame_bytes"; it
// is checked on the header, before any payload is taken in. Payloads are neither copied into a
// frame buffer on the way out nor read through a second copy on the way in.
class IpcSocketQt : public IIpcSocket
{
    Q_OBJECT
public:
    // The most handed to the local socket at once, and what it is given to hold unwritten.
    static constexpr qint64 CHUNK_SIZE = 1024 * 1024;
    static constexpr qint64 WRITE_AHEAD_BYTES = 2 * 1024 * 1024;
    static constexpr quint32 DEFAULT_MAX_FRAME_BYTES = 256u * 1024u * 1024u;
    static constexpr quint32 HANDSHAKE_FRAME_BYTES = 4096;
    // What the local socket may hold that we have not read yet.
    static constexpr qint64 READ_BUFFER_BYTES = 1024 * 1024;

    // Desktop side: makes its own socket; id 0.
    IpcSocketQt();
    // Service side: takes ownership of an accepted socket; id from the process-wide counter.
    explicit IpcSocketQt(QLocalSocket* socket);
    ~IpcSocketQt() override;

    void close() override;
    void connectToServer(const QString& name) override;
    void sendMessage(IpcMessage message) override;
    void setSessionOpen(bool open) override { m_sessionOpen = open; }

    QLocalSocket* localSocket() const { return m_socket; }

    static quint8 mapLocalSocketError(QLocalSocket::LocalSocketError socketError);

protected:
    // One chunk to the socket; the count it took, <= 0 when it took nothing.
    virtual qint64 writeChunk(const char* data, qint64 length);

private slots:
    void onBytesWritten(qint64 bytes);
    void onReadyRead();
    void onError(QLocalSocket::LocalSocketError socketError);

private:
    void connectSignalSlots();
    void writeAhead();
    // One read into the frame being received; false when nothing more can be read now.
    bool readStep();
    bool headerIsValid();
    void protocolError();
    void clearBuffers();

    enum class ReadPart { Header, Payload, Status };
    static constexpr int HEAD_BYTES = 12; // size, type, checksum, payload length
    static constexpr int STATUS_BYTES = 4;

    QLocalSocket* m_socket = nullptr;
    // Frames not yet handed to the local socket, as pieces; the offset is into the first one.
    QList<QByteArray> m_writeQueue;
    qint64 m_writeOffset = 0;
    ReadPart m_readPart = ReadPart::Header;
    uchar m_head[HEAD_BYTES] = {};
    uchar m_status[STATUS_BYTES] = {};
    int m_partRead = 0; // bytes of the current part read so far
    QByteArray m_payload;
    quint64 m_generation = 0; // counts clears, so a close from a receiver stops the reading loop
    quint32 m_maxFrameBytes = DEFAULT_MAX_FRAME_BYTES;
    bool m_sessionOpen = false;

    static std::atomic<quint32> s_id;
};
