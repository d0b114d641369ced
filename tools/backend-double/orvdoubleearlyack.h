#pragma once

#include <QtGlobal>

#include <chrono>

// Whether a REST request's connection acknowledges at once before its body is read. A client
// that writes a request's head and body in separate sends without TCP_NODELAY holds the body's
// short last segment until the head is acknowledged, which Linux delays by up to 40 ms; one that
// sends them together never waits, and for it the early acknowledgement is a segment of its own
// that both ends take in on every request. So a connection acknowledges early until a body is
// seen to have come whole before that acknowledgement (the kernel took in no byte of the
// connection meanwhile), then no longer; should a body then be slow to come, it acknowledges
// early again, for good. One per connection; not shared between threads.
class OrvDoubleEarlyAck
{
public:
    // A body that takes this long once early acknowledgements stopped brings them back.
    static constexpr std::chrono::milliseconds SLOW_BODY{2};

    // At the first request of a connection.
    void reset() { *this = OrvDoubleEarlyAck(); }
    // Before the body of a request of length bytes is read: true when fd should acknowledge
    // first (the caller does).
    bool before(int fd, qint64 length);
    // Once the body was read: whether every announced byte came, and how long reading took.
    void after(int fd, bool whole, std::chrono::steady_clock::duration took);

private:
    // Bytes the kernel took in on fd since it was opened; false when it cannot tell.
    static bool bytesReceived(int fd, quint64& bytes);

    bool m_sendsTogether = false; // bodies came with their heads: no early acknowledgement
    bool m_waitedOnce = false;    // a body came slowly without one: always acknowledge early
    bool m_watching = false;      // the request under way tells whether bodies come with their heads
    quint64 m_receivedBefore = 0;
};
