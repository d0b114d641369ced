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
// ("GET http://host:port/path HTTP/1.1"), forwards them and relays the answer.
class LoopbackHttpProxy
{
public:
    LoopbackHttpProxy();
    ~LoopbackHttpProxy();

    bool start();
    void stop();
    quint16 port() const { return m_runner.port(); }

    // Request targets the proxy forwarded, as the client sent them.
    QList<QByteArray> forwardedTargets() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    LoopbackHttpThread m_runner{*m_server};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_targets;
};
