/*
 * Decides per connection whether to acknowledge early by comparing the kernel's received-byte
 * count from before() with that in after(). The caller must pair the two calls around each body.
 */
#include "orvdoubleearlyack.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

bool OrvDoubleEarlyAck::bytesReceived(int fd, quint64& bytes)
{
    tcp_info info{};
    socklen_t length = sizeof(info);
    // The kernel reports how much of the structure it filled; one that ends short of this counter
    // cannot tell.
    if (fd < 0 || ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0
        || length < socklen_t(offsetof(tcp_info, tcpi_bytes_received) + sizeof(info.tcpi_bytes_received)))
        return false;
    bytes = info.tcpi_bytes_received;
    return true;
}

bool OrvDoubleEarlyAck::before(int fd, qint64 length)
{
    m_watching = false;
    if (m_sendsTogether && !m_waitedOnce)
        return false;
    // Only a body can show it came along: a request without one tells nothing.
    m_watching = !m_waitedOnce && length > 0 && bytesReceived(fd, m_receivedBefore);
    return true;
}

void OrvDoubleEarlyAck::after(int fd, bool whole, std::chrono::steady_clock::duration took)
{
    if (m_sendsTogether && !m_waitedOnce) {
        if (took >= SLOW_BODY) {
            m_sendsTogether = false;
            m_waitedOnce = true;
        }
        return;
    }
    quint64 received = 0;
    // An unchanged count proves an early body only if the body is whole, since a truncated one
    // could leave it unchanged too.
    if (m_watching && whole && bytesReceived(fd, received) && received == m_receivedBefore)
        m_sendsTogether = true;
    m_watching = false;
}
