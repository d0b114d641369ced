#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QUrl>
#include <QVector>

#include <memory>

#include "httpmodule/direct/orvhttpconnections.h"
#include "httpmodule/direct/orvhttplink.h"

class OrvHttpFileRange;
class OrvHttpInflater;

// One request of OrvHttpConnections, as a QNetworkReply: finished() once, the HTTP status and
// reason as attributes, the answer's headers, the same error codes as Qt's manager gives (so
// network errors and error statuses are handled alike), and the answer's body for reading once
// finished (unless dropped) or, streamed, as it arrives with readyRead() for every piece; decoded
// when it came compressed in answer to our Accept-Encoding.
// uploadProgress() reports the body bytes sent. A body that is a range of a file goes from the
// file straight to a plain connection's socket (sendfile), not through buffers of ours.
// Redirects (301, 302, 307, 308) are followed to no less safe addresses with the same method and
// body.
class OrvHttpDirectReply : public QNetworkReply, private OrvHttpLink::Listener
{
    Q_OBJECT
public:
    static constexpr qint64 WRITE_BLOCK = 256 * 1024;  // read from the body and written at once
    static constexpr qint64 MAX_QUEUED = 1024 * 1024;  // body bytes waiting in the socket's buffer
    // Of a file range: what goes out within send() (the rest on the next turn of the loop), and
    // what waits in the socket's buffer when the connection takes no more.
    static constexpr qint64 FILE_PIECE = 64 * 1024;
    static constexpr int MAX_REDIRECTS = 50;
    static constexpr int MAX_HEAD = 64 * 1024;  // longest head or chunk line we wait for
    static constexpr qint64 MAX_KEPT_BODY = 256 * 1024 * 1024; // kept answer body, also once decoded

    // body (may be null) is open for reading; the reply takes it over.
    OrvHttpDirectReply(const QByteArray& method, const QNetworkRequest& request, QIODevice* body,
                       OrvHttpConnections::AnswerBody answerBody, OrvHttpConnections* client);
    // A body held in memory, sent from the bytes themselves (shared, not copied): no device
    // object made, parented and read through per request. Empty is a body too (of length 0).
    OrvHttpDirectReply(const QByteArray& method, const QNetworkRequest& request, const QByteArray& body,
                       OrvHttpConnections::AnswerBody answerBody, OrvHttpConnections* client);
    ~OrvHttpDirectReply() override;

    void abort() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

    // Of a finished answer whose body is kept and not read yet: the whole body, as reading it all
    // gives it, but shared rather than copied; false (nothing read) otherwise.
    bool takeKeptBody(QByteArray& body);

    // uploadProgress() for bytes written within the constructor, if not reported yet.
    void reportHeldProgress();

    // The Accept-Language value Qt's manager sends for the system's locale.
    static QByteArray acceptLanguage();

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    OrvHttpDirectReply(const QByteArray& method, const QNetworkRequest& request, QIODevice* body,
                       const QByteArray* bytes, OrvHttpConnections::AnswerBody answerBody,
                       OrvHttpConnections* client);
    // Whether the reply is still there after a call that may have deleted it, as a QPointer
    // tells, without the shared count block a QPointer made for every reply on its first use.
    // Held on the stack only, so that they nest.
    class Alive
    {
    public:
        explicit Alive(OrvHttpDirectReply* reply) : m_reply(reply), m_outer(reply->m_alive) { reply->m_alive = this; }
        ~Alive()
        {
            if (m_reply)
                m_reply->m_alive = m_outer;
        }
        Alive(const Alive&) = delete;
        Alive& operator=(const Alive&) = delete;
        explicit operator bool() const { return m_reply != nullptr; }

    private:
        friend class OrvHttpDirectReply;
        OrvHttpDirectReply* m_reply;
        Alive* m_outer;
    };

    bool hasBody() const { return m_body || m_hasBytes; }
    // Up to max body bytes from m_sent on; -1 when they cannot be read.
    qint64 readBody(char* to, qint64 max);

    // Each within a call scope: the reply may be released, and deleted, as it ends.
    void linkConnected() override;
    void linkWritten() override;
    void linkReadable() override;
    void linkClosed() override;
    void linkFailed(QAbstractSocket::SocketError error) override;
    void onConnected();
    void onWritten();
    // readNow: also what the system holds and the connection has not reported yet.
    void onReadyRead(bool readNow = false);
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);

    enum class Stage { Connecting, Sending, Done };
    enum class BodyForm { None, Length, Chunked, UntilClose };

    void start();
    void connectTo();
    // room: bytes to leave free behind the head (the body's first block goes there).
    QByteArray head(int room = 0) const;
    void sendHead();
    // The head with the body's first bytes behind it in one buffer, written at once.
    void writeHeadAndFirstBlock(qint64 first);
    // Writes what the socket holds to the network now; false when the request ended meanwhile.
    bool flushSocket();
    void feedBody();
    // A file range from the file to the socket while its buffer is empty; what the connection
    // does not take now goes into that buffer, a small piece, whose write reports back.
    void sendHeadFromFile();
    // Body bytes up to upTo from the file, as far as the connection takes them.
    void sendFromFile(qint64 upTo);
    void continueFromFile();
    // false when the request failed or the connection is gone.
    bool queueFilePiece();
    void onSendFailed(int error);
    // uploadProgress() with the body bytes the socket has written so far.
    void reportProgress();
    // Reads what the socket holds; true once the whole answer is in.
    bool parseAnswer();
    bool parseHead();
    bool parseChunks();
    // One CRLF-ended line of the chunked body; false while it is incomplete (or too long: failed).
    bool takeLine(QByteArray& line);
    // Body bytes of the answer: kept (within bounds) or dropped.
    bool takeBody(qint64 count);
    void answerComplete();
    // readyRead() for streamed body bytes not read yet; false when the request ended meanwhile.
    bool handOut();
    bool decodeBody();
    std::unique_ptr<OrvHttpInflater> makeInflater() const;
    void dropContentLength();
    static bool isRedirect(int status);
    bool followsRedirects() const;
    void failWith(NetworkError error, const QString& text);
    void finishReply();
    void announceFinished();
    void releaseSocket(bool reusable);
    // A kept-alive connection the server closed before answering: once on a fresh one.
    bool retryOnFreshConnection();
    QByteArray answerHeader(const char* name) const;
    static NetworkError errorForStatus(int status);
    static NetworkError errorForSocket(QAbstractSocket::SocketError error);

    OrvHttpConnections* m_client;
    QByteArray m_method;
    QIODevice* m_body;
    QByteArray m_bytes;      // the body, when given as bytes
    bool m_hasBytes = false;
    OrvHttpFileRange* m_range = nullptr; // the body, when it is a range of a file
    bool m_fromFile = false;             // this attempt sends the body from the file itself
    const OrvHttpConnections::AnswerBody m_answerBody;
    bool m_decode = false; // we asked for a compressed answer
    QUrl m_url;
    QString m_hostKey;     // OrvHttpConnections::hostKey(m_url)
    QByteArray m_hostLine; // and the origin's "Host" line
    OrvHttpLink* m_link = nullptr; // ours while the request runs; its listener is this reply
    bool m_reused = false;
    bool m_staleRetried = false;
    bool m_starting = true;
    bool m_progressHeld = false; // bytes were written within the constructor, not reported yet
    int m_redirects = 0;
    Stage m_stage = Stage::Connecting;

    qint64 m_total = 0;
    qint64 m_sent = 0;       // body bytes handed to the socket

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
    QVector<QPair<QByteArray, QByteArray>> m_headers; // one block, not a node per header
    QByteArray m_block;      // one block read from the body
    QByteArray m_content;    // the answer's body, when kept; when streamed, what is not read yet
    qint64 m_readPos = 0;    // of m_content, by readData
    bool m_redirecting = false; // streamed: this answer is a redirect to follow, its body dropped
    std::unique_ptr<OrvHttpInflater> m_inflater; // streamed and compressed
    Alive* m_alive = nullptr; // the innermost on the stack
};
