#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

class StorageUploadClient;

// One PUT of StorageUploadClient, as a QNetworkReply: finished() once, the HTTP status and reason
// as attributes, the reply's headers, and the same error codes as Qt's manager gives (so network
// errors and error statuses are retried alike). uploadProgress() reports the bytes sent. The body
// of the answer is read and dropped; redirects (301, 302, 307, 308) are followed to no less safe
// addresses, as the storage requests ask for.
class StorageUploadReply : public QNetworkReply
{
    Q_OBJECT
public:
    static constexpr qint64 WRITE_BLOCK = 256 * 1024;  // read from the body and written at once
    static constexpr qint64 MAX_QUEUED = 1024 * 1024;  // body bytes waiting in the socket's buffer
    static constexpr int MAX_REDIRECTS = 50;
    static constexpr int MAX_HEAD = 64 * 1024;  // longest head or chunk line we wait for

    // body is open for reading; the reply takes it over.
    StorageUploadReply(const QNetworkRequest& request, QIODevice* body, StorageUploadClient* client);
    ~StorageUploadReply() override;

    void abort() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private slots:
    void onConnected();
    void onBytesWritten();
    void onReadyRead();
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);

private:
    enum class Stage { Connecting, Sending, Done };
    enum class BodyForm { None, Length, Chunked, UntilClose };

    void start();
    void connectTo();
    void sendHead();
    void feedBody();
    // Reads what the socket holds; true once the whole answer is in.
    bool parseAnswer();
    bool parseHead();
    bool parseChunks();
    void answerComplete();
    void failWith(NetworkError error, const QString& text);
    void finishReply();
    void releaseSocket(bool reusable);
    // A kept-alive connection the server closed before answering: once on a fresh one.
    bool retryOnFreshConnection();
    static NetworkError errorForStatus(int status);
    static NetworkError errorForSocket(QAbstractSocket::SocketError error);

    StorageUploadClient* m_client;
    QIODevice* m_body;
    QUrl m_url;
    QPointer<QAbstractSocket> m_socket;
    bool m_reused = false;
    bool m_staleRetried = false;
    bool m_starting = true;
    int m_redirects = 0;
    Stage m_stage = Stage::Connecting;

    qint64 m_total = 0;
    qint64 m_sent = 0;       // body bytes handed to the socket
    QByteArray m_block;      // one block read from the body

    QByteArray m_in;         // answer bytes not parsed yet
    bool m_headDone = false;
    int m_status = 0;
    QByteArray m_reason;
    bool m_keepAlive = true;
    BodyForm m_bodyForm = BodyForm::None;
    enum class ChunkStage { Size, Data, DataEnd, Trailer };
    qint64 m_bodyLeft = 0;   // of the body, or of the current chunk
    ChunkStage m_chunkStage = ChunkStage::Size;
    bool m_answered = false; // any answer byte arrived
    QList<QPair<QByteArray, QByteArray>> m_headers;
};
