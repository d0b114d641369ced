#pragma once

#include <atomic>

#include <QByteArray>
#include <QLocalSocket>

#include "ipc/iipcsocket.h"

// Local socket that writes frames in chunks of at most 8 KiB and cuts the incoming stream back
// into frames. A frame that cannot be cut (size below 16, size not matching its payload length,
// size above the "ipc/max_frame_bytes" cap) is a protocol error: error(1), then the socket is
// closed, since the stream has no marker to resynchronise on.
class IpcSocketQt : public IIpcSocket
{
    Q_OBJECT
public:
    static constexpr qint64 CHUNK_SIZE = 8192;
    static constexpr quint32 DEFAULT_MAX_FRAME_BYTES = 256u * 1024u * 1024u;

    // Desktop side: makes its own socket; id 0.
    IpcSocketQt();
    // Service side: takes ownership of an accepted socket; id from the process-wide counter.
    explicit IpcSocketQt(QLocalSocket* socket);
    ~IpcSocketQt() override;

    void close() override;
    void connectToServer(const QString& name) override;
    void sendMessage(IpcMessage message) override;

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
    bool checkForMessage();
    void protocolError();
    void clearBuffers();

    QLocalSocket* m_socket = nullptr;
    QByteArray m_writeBuffer;
    int m_writeOffset = 0;
    QByteArray m_readBuffer;
    int m_readOffset = 0;
    quint32 m_maxFrameBytes = DEFAULT_MAX_FRAME_BYTES;

    static std::atomic<quint32> s_id;
};
