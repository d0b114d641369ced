#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QAbstractSocket;
class QIODevice;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// Sends storage part uploads (PUT) over keep-alive connections of its own, on the thread it
// lives on. Qt's network manager runs every transfer on a thread of its own and hands it the body
// 16 KiB per round trip between the two threads, two thread hand-overs per 16 KiB; here the body
// goes to the socket in large blocks from the caller's thread, and the reply is read there too.
// Only direct connections (http and https without a proxy) are made here: with a proxy the
// caller uses Qt's manager.
class StorageUploadClient : public QObject
{
    Q_OBJECT
public:
    // Idle connections kept per host; more are closed when handed back.
    static constexpr int MAX_IDLE_PER_HOST = 8;

    explicit StorageUploadClient(QObject* parent = nullptr);
    ~StorageUploadClient() override;

    static bool canSend(const QUrl& url);

    // Starts the PUT of body (open for reading, taken over by the reply) and returns its reply,
    // which emits finished() once, like one of Qt's.
    QNetworkReply* put(const QNetworkRequest& request, QIODevice* body);

    // For the replies: a connection to the URL's host (an idle one when there is one, else a new
    // unconnected one, to be connected by the caller) and its hand-back once a reply is done with it.
    QAbstractSocket* takeConnection(const QUrl& url, bool& reused);
    void giveBack(const QUrl& url, QAbstractSocket* socket);
    static QString hostKey(const QUrl& url);

private:
    void dropIdle(QAbstractSocket* socket);

    QHash<QString, QList<QAbstractSocket*>> m_idle;
};
