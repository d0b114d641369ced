#pragma once

// Tells whether this process's mount table changed since the previous call (the kernel flags an
// open /proc/self/mounts when a file system is mounted or unmounted). Costs one poll() per call.
// Not thread-safe: callers serialise.
class MountTableWatch
{
public:
    MountTableWatch();
    ~MountTableWatch();
    MountTableWatch(const MountTableWatch&) = delete;
    MountTableWatch& operator=(const MountTableWatch&) = delete;

    // True when the table changed since the previous call or since construction; always true
    // when the table cannot be watched.
    bool changed();

private:
    int m_fd = -1;
};
