#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "loopbackhttpthread.h"

namespace httplib {
class Server;
}

// What the scripted server answers on one path.
struct ScriptedReply
{
    enum Mode {
        Answer,      // status, headers and body
        Hold,        // no answer until releaseHeld() (then status, headers and body) or the server stops
        DropMidBody  // announce the body, send part of it, close the connection
    };
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers; // sent with the spelling given here
    QByteArray body;
    Mode mode = Answer;
};

ScriptedReply scriptedReply(int status, const QByteArray& body = QByteArray(),
                            const QList<QPair<QByteArray, QByteArray>>& headers = {},
                            ScriptedReply::Mode mode = ScriptedReply::Answer);

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method;
    QByteArray path;     // decoded path
    QByteArray target;   // request target as sent (path and raw query)
    QByteArray query;    // raw query, without '?'
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Loopback HTTP responder for tests, on cpp-httplib; listens on 127.0.0.1 at a free port.
class ScriptedHttpServer
{
public:
    ScriptedHttpServer();
    ~ScriptedHttpServer();

    bool start();
    void stop();
    quint16 port() const { return m_runner.port(); }
    QString baseUrl() const;

    // Reply for an exact path; other paths get the default reply (200, empty body).
    void script(const QByteArray& path, const ScriptedReply& reply);
    void setDefaultReply(const ScriptedReply& reply);
    // Replies used once each, in the order queued, before the path's lasting script.
    void scriptOnce(const QByteArray& path, const ScriptedReply& reply);

    // Held requests that came so far are answered now.
    void releaseHeld();

    QList<RecordedRequest> requests() const;
    int requestCount() const;

private:
    ScriptedReply replyFor(const QByteArray& path);

    std::unique_ptr<httplib::Server> m_server;
    LoopbackHttpThread m_runner{*m_server};

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stopping = false;
    int m_releases = 0;
    QMap<QByteArray, ScriptedReply> m_scripts;
    QMap<QByteArray, QList<ScriptedReply>> m_onceScripts;
    ScriptedReply m_defaultReply;
    QList<RecordedRequest> m_requests;
};
