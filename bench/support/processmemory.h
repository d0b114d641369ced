#pragma once

// The benchmark process's own memory: resident now and at its peak, in KiB.
#include <QFile>
#include <QList>

#include <sys/resource.h>
#include <unistd.h>

namespace bench_memory {

inline long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Of this process (RUSAGE_SELF) or of its largest child waited for (RUSAGE_CHILDREN).
inline long peakKb(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

} // namespace bench_memory
