#pragma once

// Figures taken over several rounds, ours and the peer's alternating within each round so that
// both see the same load; printed as min and median, with the load average of the moment.
#include <QFile>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace bench_rounds {

// ORV_BENCH_ROUNDS, else the benchmark's own default.
inline int count(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ORV_BENCH_ROUNDS", &ok);
    return ok && n > 0 ? n : fallback;
}

// The 1-minute load average, as /proc/loadavg gives it.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll().split(' ').value(0));
}

struct Samples
{
    QVector<double> values;

    void add(double v) { values.append(v); }
    double min() const { return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend()); }
    double median() const
    {
        if (values.isEmpty())
            return 0;
        QVector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const int n = sorted.size();
        return n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
    }
};

// "what: ours min X median Y unit | peer min X median Y unit", ratio of the medians at the end.
inline void print(const char* what, const Samples& ours, const char* peer, const Samples& theirs, const char* unit)
{
    std::printf("%-40s ours %9.3f min %9.3f median %s | %-10s %9.3f min %9.3f median %s | ours/peer %.2fx\n",
                what, ours.min(), ours.median(), unit, peer, theirs.min(), theirs.median(), unit,
                theirs.median() > 0 ? ours.median() / theirs.median() : 0.0);
}

// Throughput of bytes moved in the sampled seconds: best (from the min) and median.
inline void printRate(const char* what, double bytes, const Samples& ours, const char* peer, const Samples& theirs)
{
    const auto rate = [bytes](double seconds) { return seconds > 0 ? bytes / 1e6 / seconds : 0.0; };
    std::printf("%-40s ours %8.1f best %8.1f median MB/s | %-10s %8.1f best %8.1f median MB/s\n", what,
                rate(ours.min()), rate(ours.median()), peer, rate(theirs.min()), rate(theirs.median()));
}

} // namespace bench_rounds
