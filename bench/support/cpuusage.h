#pragma once

// CPU time and context switches from getrusage(), for RUSAGE_SELF, RUSAGE_THREAD or
// RUSAGE_CHILDREN: unlike wall time, a busy machine does not change them much.
#include <sys/resource.h>

#include <utility>

namespace bench_cpu {

inline double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// User and system CPU seconds.
inline std::pair<double, double> userSystemSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

inline double cpuSeconds(int who)
{
    const std::pair<double, double> cpu = userSystemSeconds(who);
    return cpu.first + cpu.second;
}

// Voluntary and involuntary context switches.
inline long switches(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

} // namespace bench_cpu
