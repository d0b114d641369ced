#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

#include "loopbackhttpthread.h"

namespace httplib {
class Server;
}

// Forwarding HTTP proxy on 127.0.0.1 for tests: takes absolute-form requests
// ("GET http://host:port/path HTTP/1.1"), forwards them and relays the answer. With credentials
// it asks for a Basic proxy login (407) and forwards only requests that carry it.
class LoopbackHttpProxy
{
public:
    LoopbackHttpProxy();
    LoopbackHttpProxy(const QByteArray& username, const QByteArray& password);
    ~LoopbackHttpProxy();

    bool start();
    void stop();
    quint16 port() const { return m_runner.port(); }

    // Request targets the proxy forwarded, as the client sent them.
    QList<QByteArray> forwardedTargets() const;
    // Requests answered 407: no or a wrong login.
    int refusedLogins() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    LoopbackHttpThread m_runner{*m_server};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_targets;
    QByteArray m_expectedLogin;
    int m_refusedLogins = 0;
};
