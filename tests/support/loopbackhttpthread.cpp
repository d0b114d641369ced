#include "loopbackhttpthread.h"

#include <httplib.h>

#include <chrono>

LoopbackHttpThread::LoopbackHttpThread(httplib::Server& server) : m_server(server)
{
}

LoopbackHttpThread::~LoopbackHttpThread()
{
    stop();
}

bool LoopbackHttpThread::start()
{
    const int port = m_server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return false;
    m_port = static_cast<quint16>(port);
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() is a no-op until the listen loop runs, so do not hand out a half-started server.
    // Waited for by the clock: on a loaded machine each short sleep can take much longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_server.is_running();
}

void LoopbackHttpThread::stop()
{
    if (m_thread.joinable()) {
        m_server.stop();
        m_thread.join();
    }
}
