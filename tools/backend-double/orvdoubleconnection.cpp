/*
 * Buffers one socket in both directions for the HTTP library. Incoming bytes pass through m_in,
 * with m_inBegin and m_inEnd marking what is not yet taken; outgoing bytes gather in m_out until
 * they no longer fit or flush() is called. Any wait for the peer flushes first, since the peer may
 * be waiting for that very answer. A failed send sets m_failed for good. The object neither closes
 * the descriptor nor flushes on destruction, so the owner must do both.
 */
#include "orvdoubleconnection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// read() skips this buffer for requests of half its size or more, which go straight into the
// caller's memory.
constexpr size_t kInSize = 64 * 1024;
// An answer up to this size goes out in one send; a larger one's head goes with its first block.
constexpr size_t kOutSize = 64 * 1024;
// A blocking read returns at least this often, so a stopping server ends idle connections soon.
constexpr std::chrono::milliseconds kSlice(200);

// Innermost connection of this thread; m_outer links to the one it displaced.
thread_local OrvDoubleConnection* t_current = nullptr;

// Asks for numeric forms only, so no name lookup can delay a connection. On failure ip and port
// keep their values, which for a new connection are an empty string and -1.
void addressOf(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port)
{
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof(host), service,
                      sizeof(service), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

} // namespace

OrvDoubleConnection::OrvDoubleConnection(int fd, const std::atomic<int>& listener, std::chrono::milliseconds readTimeout)
    : m_fd(fd)
    , m_listener(listener)
    , m_readTimeout(readTimeout)
    , m_in(new char[kInSize])
    , m_outer(t_current)
{
    m_out.reserve(kOutSize);
    timeval slice{};
    // 200 ms becomes 200000 microseconds; a slice of a second or more would not fit in tv_usec
    // alone and would need tv_sec too.
    slice.tv_usec = suseconds_t(std::chrono::microseconds(kSlice).count());
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof(slice));
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, length, m_remoteIp, m_remotePort);
    // getpeername() overwrote length with the size of the peer's address, so it is set back to the
    // full capacity.
    length = sizeof(address);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, length, m_localIp, m_localPort);
    t_current = this;
}

OrvDoubleConnection::~OrvDoubleConnection()
{
    // Restores the enclosing connection, so nested ones must be destroyed in reverse order and on
    // the thread that made them.
    t_current = m_outer;
}

OrvDoubleConnection* OrvDoubleConnection::current()
{
    return t_current;
}

bool OrvDoubleConnection::is_readable() const
{
    if (buffered() > 0)
        return true;
    // Poll also reports a closed or broken connection as ready, so true promises only that a read
    // will not wait, not that bytes will come.
    pollfd ready{m_fd, POLLIN, 0};
    return ::poll(&ready, 1, int(m_readTimeout.count())) > 0;
}

bool OrvDoubleConnection::is_writable() const
{
    return !m_failed;
}

bool OrvDoubleConnection::fill()
{
    // Both marks are cleared first so that receive() sees an empty buffer and reads the socket
    // into m_in instead of copying m_in onto itself.
    m_inBegin = m_inEnd = 0;
    const ssize_t n = receive(m_in.get(), kInSize, nullptr);
    if (n <= 0)
        return false;
    m_inEnd = size_t(n);
    return true;
}

// Polls in slices so that a stop of the server is noticed between them. The deadline is checked
// after each slice: with idle at 500 ms and a silent peer, the checks at about 200 and 400 ms go
// on and the one at about 600 ms returns false.
bool OrvDoubleConnection::awaitRequest(std::chrono::milliseconds idle)
{
    if (buffered() > 0)
        return true;
    if (!flush())
        return false;
    m_inBegin = m_inEnd = 0;
    const auto deadline = std::chrono::steady_clock::now() + idle;
    for (;;) {
        // Waited for in poll, not in the read: a read woken by the arriving request takes the
        // socket's lock while the sender's side of loopback still holds it, and spins.
        pollfd ready{m_fd, POLLIN, 0};
        const int r = ::poll(&ready, 1, int(kSlice.count()));
        if (r < 0 && errno != EINTR)
            return false;
        if (r > 0) {
            // Readiness can prove false by the time of the read; without MSG_DONTWAIT that would
            // block here. Such a result counts as nothing received and the loop goes on.
            const ssize_t n = ::recv(m_fd, m_in.get(), kInSize, MSG_DONTWAIT);
            if (n > 0) {
                m_inEnd = size_t(n);
                return true;
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                return false;
        }
        if (m_listener.load() == INVALID_SOCKET || std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

// Returns as soon as it has some bytes, perhaps fewer than size: with 10 buffered and 100 asked
// for, it returns 10. 0 means the peer ended its side (or size was 0), -1 an error or a time-out.
ssize_t OrvDoubleConnection::receive(char* ptr, size_t size, const std::function<void()>& beforeWait)
{
    if (size == 0)
        return 0;
    if (buffered() > 0) {
        const size_t take = std::min(size, buffered());
        std::memcpy(ptr, m_in.get() + m_inBegin, take);
        m_inBegin += take;
        return ssize_t(take);
    }
    // A peer waiting for an interim answer (100 Continue) sends nothing until it has it.
    if (!flush())
        return -1;
    if (beforeWait) {
        // One attempt without waiting decides whether beforeWait is needed at all: if bytes or the
        // end of the stream are already there, it is not called.
        const ssize_t n = ::recv(m_fd, ptr, size, MSG_DONTWAIT);
        if (n >= 0)
            return n;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return -1;
        beforeWait();
    }
    const auto deadline = std::chrono::steady_clock::now() + m_readTimeout;
    for (;;) {
        // SO_RCVTIMEO ends this with EAGAIN after each slice, so the deadline, not a single recv,
        // enforces the read timeout.
        const ssize_t n = ::recv(m_fd, ptr, size, 0);
        if (n >= 0)
            return n;
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
    }
}

ssize_t OrvDoubleConnection::read(char* ptr, size_t size)
{
    // The library reads a request's head one byte per call.
    if (size == 1 && m_inBegin < m_inEnd) {
        *ptr = m_in[m_inBegin++];
        return 1;
    }
    // A small read refills the whole buffer, so the calls after it need no system call. A larger
    // one falls through to receive() and saves a copy.
    if (buffered() == 0 && size < kInSize / 2) {
        if (!fill())
            return -1;
    }
    return receive(ptr, size, nullptr);
}

// The returned size means accepted, not sent; a later flush() may still fail. With 60 KiB
// gathered, 4 more KiB are only appended, while 10 KiB exceed the limit and go out together with
// the gathered bytes.
ssize_t OrvDoubleConnection::write(const char* ptr, size_t size)
{
    if (m_failed)
        return -1;
    if (m_out.size() + size <= kOutSize) {
        m_out.append(ptr, size);
        return ssize_t(size);
    }
    if (!sendAll(m_out.data(), m_out.size(), ptr, size)) {
        m_failed = true;
        return -1;
    }
    m_out.clear();
    return ssize_t(size);
}

bool OrvDoubleConnection::flush()
{
    if (m_out.empty())
        return !m_failed;
    if (m_failed || !sendAll(m_out.data(), m_out.size(), nullptr, 0)) {
        m_failed = true;
        m_out.clear();
        return false;
    }
    m_out.clear();
    return true;
}

// Sends both pieces in order, repeating after partial sends. With a head of 100 bytes and a body
// of 1000, a send of 300 finishes the head and leaves the body 200 bytes further on with 800 to
// go.
bool OrvDoubleConnection::sendAll(const char* head, size_t headLength, const char* body, size_t bodyLength)
{
    iovec parts[2] = {{const_cast<char*>(head), headLength}, {const_cast<char*>(body), bodyLength}};
    int first = headLength > 0 ? 0 : 1;
    const int count = bodyLength > 0 ? 2 : 1;
    while (first < count) {
        msghdr message{};
        message.msg_iov = parts + first;
        message.msg_iovlen = size_t(count - first);
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that could end the process.
        const ssize_t n = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // includes the library's write time-out (SO_SNDTIMEO)
        size_t sent = size_t(n);
        while (first < count && sent >= parts[first].iov_len) {
            sent -= parts[first].iov_len;
            ++first;
        }
        if (first < count) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + sent;
            parts[first].iov_len -= sent;
        }
    }
    return true;
}

void OrvDoubleConnection::get_remote_ip_and_port(std::string& ip, int& port) const
{
    ip = m_remoteIp;
    port = m_remotePort;
}

void OrvDoubleConnection::get_local_ip_and_port(std::string& ip, int& port) const
{
    ip = m_localIp;
    port = m_localPort;
}
