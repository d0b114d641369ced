#include "httpmodule/implqt/tcplowdelay.h"

#include <QElapsedTimer>

#include <atomic>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

#ifdef Q_OS_LINUX
bool switchOff(int fd)
{
    int value = 0;
    socklen_t length = sizeof(value);
    if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &value, &length) != 0 || (value != AF_INET && value != AF_INET6))
        return false;
    length = sizeof(value);
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &value, &length) != 0 || value != SOCK_STREAM)
        return false;
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof(peer);
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        return false; // listening or not connected yet
    length = sizeof(value);
    if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &length) != 0 || value != 0)
        return false;
    const int on = 1;
    return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0;
}
#endif

} // namespace

int TcpLowDelay::applyToAll()
{
    int switched = 0;
#ifdef Q_OS_LINUX
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return 0;
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own)
            continue;
        switched += switchOff(int(fd)) ? 1 : 0;
    }
    ::closedir(dir);
#endif
    return switched;
}

void TcpLowDelay::applyThrottled(qint64 minIntervalMs)
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    static std::atomic<qint64> last{-1};
    const qint64 now = clock.elapsed();
    qint64 seen = last.load();
    if (seen >= 0 && now - seen < minIntervalMs)
        return;
    if (!last.compare_exchange_strong(seen, now))
        return; // another thread runs it now
    applyToAll();
}
