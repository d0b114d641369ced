#include "socks5relay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

bool readExact(int fd, void* buffer, size_t size)
{
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::recv(fd, out, size, 0);
        if (got <= 0)
            return false;
        out += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const void* buffer, size_t size)
{
    const auto* in = static_cast<const char*>(buffer);
    while (size > 0) {
        const ssize_t sent = ::send(fd, in, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        in += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

int connectTo(const std::string& host, quint16 port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* it = found; it; it = it->ai_next) {
        fd = ::socket(it->ai_family, it->ai_socktype, it->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, it->ai_addr, it->ai_addrlen) == 0)
            break;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    return fd;
}

} // namespace

Socks5Relay::Socks5Relay(const QByteArray& username, const QByteArray& password)
    : m_username(username), m_password(password)
{
}

Socks5Relay::~Socks5Relay()
{
    stop();
}

bool Socks5Relay::start()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listenFd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(m_listenFd, 16) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void Socks5Relay::stop()
{
    if (!m_acceptThread.joinable())
        return;
    m_stopping = true;
    m_acceptThread.join();
    ::close(m_listenFd);
    m_listenFd = -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::thread& connection : m_connections)
        connection.join();
    m_connections.clear();
}

QList<QByteArray> Socks5Relay::targets() const
{
    std::lock_guard<std::mutex> lock(m_targetsMutex);
    return m_targets;
}

void Socks5Relay::acceptLoop()
{
    while (!m_stopping) {
        pollfd waitFor{m_listenFd, POLLIN, 0};
        if (::poll(&waitFor, 1, 50) <= 0)
            continue;
        const int client = ::accept(m_listenFd, nullptr, nullptr);
        if (client < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.emplace_back([this, client] { serve(client); });
    }
}

bool Socks5Relay::negotiate(int client, int& target)
{
    unsigned char greeting[2];
    if (!readExact(client, greeting, 2) || greeting[0] != 5)
        return false;
    std::vector<unsigned char> methods(greeting[1]);
    if (!methods.empty() && !readExact(client, methods.data(), methods.size()))
        return false;
    const unsigned char wanted = m_username.isEmpty() ? 0x00 : 0x02;
    bool offered = false;
    for (unsigned char method : methods)
        offered = offered || method == wanted;
    const unsigned char choice[2] = {5, static_cast<unsigned char>(offered ? wanted : 0xFF)};
    if (!writeAll(client, choice, 2) || !offered)
        return false;

    if (wanted == 0x02) {
        unsigned char header[2];
        if (!readExact(client, header, 2))
            return false;
        QByteArray user(header[1], '\0');
        unsigned char passLength = 0;
        if (!readExact(client, user.data(), user.size()) || !readExact(client, &passLength, 1))
            return false;
        QByteArray pass(passLength, '\0');
        if (!readExact(client, pass.data(), pass.size()))
            return false;
        const bool accepted = user == m_username && pass == m_password;
        // Counted before the answer goes out: the client may act on it at once.
        if (!accepted)
            ++m_refusedLogins;
        const unsigned char status[2] = {1, static_cast<unsigned char>(accepted ? 0 : 1)};
        writeAll(client, status, 2);
        if (!accepted)
            return false;
    }

    unsigned char request[4];
    if (!readExact(client, request, 4) || request[0] != 5 || request[1] != 1)
        return false;
    std::string host;
    if (request[3] == 1) {
        unsigned char ip[4];
        if (!readExact(client, ip, 4))
            return false;
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, ip, text, sizeof(text));
        host = text;
    } else if (request[3] == 3) {
        unsigned char length = 0;
        if (!readExact(client, &length, 1))
            return false;
        host.resize(length);
        if (!readExact(client, host.data(), length))
            return false;
    } else if (request[3] == 4) {
        unsigned char ip[16];
        if (!readExact(client, ip, 16))
            return false;
        char text[INET6_ADDRSTRLEN];
        ::inet_ntop(AF_INET6, ip, text, sizeof(text));
        host = text;
    } else {
        return false;
    }
    unsigned char portBytes[2];
    if (!readExact(client, portBytes, 2))
        return false;
    const quint16 port = static_cast<quint16>((portBytes[0] << 8) | portBytes[1]);

    target = connectTo(host, port);
    const unsigned char reply[10] = {5, static_cast<unsigned char>(target >= 0 ? 0 : 5), 0, 1, 0, 0, 0, 0, 0, 0};
    if (!writeAll(client, reply, sizeof(reply)) || target < 0)
        return false;
    std::lock_guard<std::mutex> lock(m_targetsMutex);
    m_targets.append(QByteArray::fromStdString(host) + ':' + QByteArray::number(port));
    return true;
}

void Socks5Relay::serve(int client)
{
    int target = -1;
    if (negotiate(client, target)) {
        pollfd ends[2] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
        char buffer[16384];
        bool open = true;
        while (open && !m_stopping) {
            if (::poll(ends, 2, 50) <= 0)
                continue;
            for (int i = 0; i < 2 && open; ++i) {
                if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t got = ::recv(ends[i].fd, buffer, sizeof(buffer), 0);
                open = got > 0 && writeAll(ends[1 - i].fd, buffer, static_cast<size_t>(got));
            }
        }
    }
    if (target >= 0)
        ::close(target);
    ::close(client);
}
