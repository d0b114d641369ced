#pragma once

#include <QtGlobal>

#include <thread>

namespace httplib {
class Server;
}

// Runs a cpp-httplib server on 127.0.0.1 at a free port, in a thread of its own.
class LoopbackHttpThread
{
public:
    explicit LoopbackHttpThread(httplib::Server& server);
    ~LoopbackHttpThread();

    // Returns once the server takes connections, or false when it could not bind.
    bool start();
    // Stops the server and joins its thread; a no-op when not started.
    void stop();
    quint16 port() const { return m_port; }

private:
    httplib::Server& m_server;
    std::thread m_thread;
    quint16 m_port = 0;
};
