#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class OrvHttpDirectReply;
class OrvHttpLink;
class QIODevice;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// HTTP/1.1 requests over keep-alive connections of its own, on the thread it lives on. Qt's
// network manager runs every transfer on a thread of its own, writes a request's head and body
// separately, reads the answer's head a byte per system call and hands a body over 16 KiB per
// round trip between the threads; here the head and a short body leave in one write, the answer
// is read in large blocks, and everything happens on the caller's thread.
// Only direct connections (http and https without a proxy) are made here: with a proxy the
// caller uses Qt's manager.
class OrvHttpConnections : public QObject
{
    Q_OBJECT
public:
    // Idle connections kept per host; more are closed when handed back.
    static constexpr int MAX_IDLE_PER_HOST = 8;

    // What becomes of the answer's body: kept for reading from the reply once finished, handed
    // out for reading as it arrives (readyRead(), like Qt's; a download written to disk), or read
    // and dropped (an upload has no use for it).
    enum class AnswerBody { Keep, Stream, Drop };

    explicit OrvHttpConnections(QObject* parent = nullptr);
    ~OrvHttpConnections() override;

    static bool canSend(const QUrl& url);

    // What a request needs of its address's scheme, host and port: the key of its connections
    // (hostKey()) and the head's "Host" line. Worked out once per origin on each thread and kept
    // for the last few origins: every request asked for them, and building them took several
    // strings per request. The reference holds until the next call on the thread.
    struct Origin
    {
        QString key;
        QByteArray hostLine; // "Host: ...\r\n"
        bool sendable = false; // scheme http, or https with TLS at hand, and a host
    };
    static const Origin& originOf(const QUrl& url);

    // Starts the request and returns its reply, which emits finished() once, like one of Qt's.
    // body (open for reading, taken over by the reply) may be null: then no body goes out. An
    // OrvHttpFileRange goes from its file to a plain connection's socket without copies of ours.
    QNetworkReply* send(const QByteArray& method, const QNetworkRequest& request, QIODevice* body,
                        AnswerBody answer = AnswerBody::Keep);
    QNetworkReply* send(const QByteArray& method, const QNetworkRequest& request, const QByteArray& body,
                        AnswerBody answer = AnswerBody::Keep);
    // The same with the method named by text, as callers write it: the usual methods' names are
    // made once, not an array per request.
    QNetworkReply* send(const char* method, const QNetworkRequest& request, QIODevice* body,
                        AnswerBody answer = AnswerBody::Keep);
    QNetworkReply* send(const char* method, const QNetworkRequest& request, const QByteArray& body,
                        AnswerBody answer = AnswerBody::Keep);

    // For the replies: a connection to the URL's host (an idle one when there is one and mayReuse,
    // else a new unconnected one, to be connected by the caller) and its hand-back once a reply
    // is done with it. key is hostKey(url), worked out once per address by the caller: each
    // request takes and gives back a connection, and building the key twice per request showed
    // in the upload pass's profile.
    OrvHttpLink* takeConnection(const QString& key, const QUrl& url, bool mayReuse, bool& reused);
    void giveBack(const QString& key, OrvHttpLink* link);
    // Closes a connection that carries no further request.
    static void discard(OrvHttpLink* link);
    static QString hostKey(const QUrl& url);

    // The caller is done with a reply (one of send()'s or any other): instead of deleteLater(),
    // which posts an event and so wakes the thread once more per answer, one of send()'s is
    // deleted once the connection's call that ended it returns, if a request was started within
    // that call; else it waits for the next such call (an answer that lets the next request go
    // need not wait for the deletion of the answers before it), for MAX_HELD_RELEASED of them to
    // gather, or for HELD_RELEASED_MS to pass. Others, and one released outside such a call, go
    // with deleteLater().
    void release(QNetworkReply* reply);
    static constexpr int MAX_HELD_RELEASED = 8;
    static constexpr int HELD_RELEASED_MS = 1000;

    // For a reply whose body left whole within send(): true when its progress is reported as the
    // current call scope ends (the caller has connected by then), with no turn of the event loop
    // waiting for the connection's writability.
    static bool holdProgress(OrvHttpDirectReply* reply);
    // A reply that goes: no longer held or released.
    static void forget(OrvHttpDirectReply* reply);

    // Held by a reply while a connection calls it: held progress is reported and replies released
    // meanwhile are deleted (see release()) once the outermost of these ends, when none of them is
    // on the stack any more. Per thread, shared by all connections on it: an answer of the back end starts
    // storage requests, and a storage answer the next request to the back end.
    class CallScope
    {
    public:
        CallScope();
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
    };

signals:
    // Of each of send()'s replies, right before the reply's own finished() and uploadProgress():
    // one connection made once instead of two made and undone per request. Receivers may release
    // the reply, never delete it.
    void replyFinished(QNetworkReply* reply);
    void replyUploadProgress(QNetworkReply* reply, qint64 bytesSent, qint64 bytesTotal);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void dropIdle(OrvHttpLink* link);

    QHash<QString, QList<OrvHttpLink*>> m_idle;
    int m_heldTimer = 0; // deletes this object's replies still held after a call
};
