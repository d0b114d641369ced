#include "pathtags/mounttablewatch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

MountTableWatch::MountTableWatch() : m_fd(::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC)) {}

MountTableWatch::~MountTableWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool MountTableWatch::changed()
{
    if (m_fd < 0)
        return true;
    pollfd entry {m_fd, POLLPRI, 0};
    // The poll itself clears the flag for this open file.
    if (::poll(&entry, 1, 0) < 0)
        return true;
    return (entry.revents & (POLLPRI | POLLERR)) != 0;
}
