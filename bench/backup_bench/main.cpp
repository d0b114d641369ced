// Backs up a generated tree through the real orvservice to orvbackend-double on loopback, restores
// it and backs up a 1 % change of a large file, each beside a peer from the same run: `restic
// backup` and `restic restore` of the same tree with a local repository, `rdiff signature` +
// `rdiff delta` sizes and a `duplicity` incremental (no encryption, local file target). Then the
// full tree, its restore and the small files again with the double's storage on a Ceph RADOS
// Gateway of the bench's own (memstore, as root; --no-gateway skips it), with the double's and the
// gateway's CPU time beside.
//
// Usage: bench_backup [--large N] [--large-mib M] [--small N] [--small-alone N] [--incr-mib M]
//                     [--huge-mib M] [--tree-files N] [--rounds R] [--incr-only] [--no-gateway]
// Default tree: 4 x 128 MiB random files + 2,000 files of 1-512 KiB (about 1 GiB). --small-alone
// backs up that many fresh small files on their own (files/s); --huge-mib backs up one file of
// that size alone (peak memory; off by default). Sizes are 64-bit and files are written in
// chunks, so files of several GiB work. --tree-files N (default 20,000; 0 skips it) backs up and
// restores a fresh tree of N files of 1-8 KiB in nested folders in each of R rounds (default 3),
// alternating with restic (its repository initialised before the timing), and prints min and
// median of both. --incr-only runs the incremental phase alone.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "backuproad.h"
#include "eventlog/logrecordreader.h"
#include "ipc/ipcrecordkeys.h"
#include "orvconstants.h"

using namespace backup_test;

namespace {

// The constant is 64-bit, so products such as largeMiB * MiB are computed in 64 bits: 4096 * MiB
// gives 4,294,967,296 instead of overflowing an int.
constexpr qint64 MiB = 1024 * 1024;
// The unit in which files are written and compared. It has to stay a multiple of 4, because
// writeRandomFile() fills its buffer in 32-bit words and rounds the count up.
constexpr qint64 CHUNK = 4 * MiB;

// Reads one figure from the kernel's status file of a process. The key must include the colon: for
// "VmHWM:" a line "VmHWM:   51200 kB" is cut behind the key, trimmed and split at the space, which
// gives 51200. The result is -1 when the process is gone or the line is absent.
qint64 statusKiB(qint64 pid, const char* key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    // A process that has ended but has not been waited for still has a status file, though without
    // the Vm lines, so it ends here as well.
    return -1;
}

// The kernel keeps this high-water mark itself, so one reading at the end of a phase covers
// everything since resetPeak(), with no sampling in between.
qint64 peakKiB(qint64 pid)
{
    return statusKiB(pid, "VmHWM:");
}

// Starts a new peak measurement of a process of ours (its VmHWM falls back to the current size).
void resetPeak(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    // When this file cannot be opened nothing is reset, and the next peakKiB() still includes the
    // peaks of earlier phases.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// User + system CPU time of a process, ms.
qint64 cpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    // The process name stands in parentheses and may itself contain spaces or parentheses, so the
    // line is cut behind the last ')' before it is split. Index 0 is then the state, the third
    // field of the file.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // Counted from the state, index 11 is the user time and index 12 the system time, both in
    // clock ticks.
    const qint64 ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    // With 100 ticks per second, 250 ticks become 2,500 ms. The resolution is then 10 ms, so
    // per-file figures only mean something over many files.
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

// Times the threads of a process gave up the CPU to wait (voluntary context switches, summed over
// its threads alive now): each is a wait for an answer or a hand-over from another thread, a count
// the machine's load does not blur.
qint64 waits(qint64 pid)
{
    qint64 sum = 0;
    QDirIterator it(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile f(it.next() + QStringLiteral("/status"));
        // A thread can end between the listing of the folder and this open. It is left out, and
        // what it had counted is lost to the sum.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The match is on the start of the line, so "nonvoluntary_ctxt_switches:" is not added.
        // The 24 below is the length of the key with its colon.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                sum += line.mid(24).trimmed().toLongLong();
    }
    return sum;
}

// The double is our only child with that name.
qint64 childPid(const QByteArray& comm)
{
    const QString me = QString::number(QCoreApplication::applicationPid());
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        QFile f(it.filePath() + QStringLiteral("/stat"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = f.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        // Behind the name come the state (index 0) and the parent's pid (index 1).
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // The kernel keeps only 15 characters of a name, so "orvbackend-double" appears as
        // "orvbackend-doub". That is why the wanted name is tested for starting with the one read,
        // not for equality.
        if (open > 0 && close > open && fields.size() > 1 && fields.at(1) == me.toLatin1()
            && comm.startsWith(line.mid(open + 1, close - open - 1)))
            return it.fileName().toLongLong();
    }
    return -1;
}

// Random content in chunks: never the whole file in memory.
bool writeRandomFile(const QString& path, qint64 size, quint32 seed)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QRandomGenerator gen(seed);
    QByteArray chunk(int(CHUNK), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        // The last round takes what is left: 10 MiB is written as 4, 4 and 2 MiB.
        const int n = int(std::min(CHUNK, size - done));
        // The word count is rounded up so that the tail is random too. For n = 1025 it is 257
        // words, or 1,028 bytes; the 3 extra bytes stay within the buffer and are not written.
        gen.fillRange(reinterpret_cast<quint32*>(chunk.data()), (n + 3) / 4);
        if (f.write(chunk.constData(), n) != n)
            return false;
        done += n;
    }
    // Part of the data may still be in QFile's own buffer, so a full disk can show up only at this
    // flush.
    return f.flush();
}

// Hashes the file as a stream, so its size does not matter for the bench's memory. A file that
// cannot be read gives an empty string, not an error.
QString sha256Of(const QString& path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

// A missing file on either side counts as different, so a file that was not restored lowers the
// count of identical ones. Two empty files are equal.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    // With equal sizes checked first, both files are read in step and reach their ends together,
    // so watching the end of one is enough.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(CHUNK) != fb.read(CHUNK))
            return false;
    }
    return true;
}

// The machine's 1/5/15-minute load averages: figures of a shared machine need them beside.
QByteArray loadAverages()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unknown");
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() >= 3 ? fields.at(0) + ' ' + fields.at(1) + ' ' + fields.at(2) : QByteArrayLiteral("unknown");
}

// The outcome of one peer run. A default-constructed value already means "failed or missing", so a
// peer that was skipped needs no flag of its own.
struct Timed
{
    qint64 ms = -1; // -1: failed or missing
    qint64 peakKiB = 0;
};

// Runs a peer to its end, sampling its peak memory.
Timed runPeer(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Output goes to the null device, so collecting it costs the bench nothing and a talkative
    // peer cannot fill up memory here.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    Timed out;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    // A program that is not installed ends here with ms at -1, and the report shows it as not
    // available instead of stopping the bench.
    if (!p.waitForStarted(30000))
        return out;
    // The 10 ms are only the longest wait per turn. The call returns as soon as the peer ends, so
    // the measured time is not rounded up to them.
    while (!p.waitForFinished(10))
        out.peakKiB = std::max(out.peakKiB, peakKiB(p.processId()));
    // A crash or a non-zero exit code leaves ms at -1, so a failed run does not pass for a fast
    // one.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        out.ms = t.elapsed();
    return out;
}

// A failed peer has ms = -1 and a skipped one may have a peak of 0; both print as 0.00x instead of
// a negative or infinite factor. ratio(12000, 8000) is 1.5: ours took half as long again.
double ratio(double ours, double theirs)
{
    return theirs > 0 ? ours / theirs : 0.0;
}

void peerLine(const char* what, const Timed& r)
{
    if (r.ms < 0)
        std::printf("  %-34s not available or failed\n", what);
    else
        std::printf("  %-34s %8.2f s   peak RSS %7.1f MiB\n", what, r.ms / 1000.0, r.peakKiB / 1024.0);
}

// A running total kept by the double, so a phase takes the difference of two readings. The value
// passes through a floating-point number, which is exact for whole numbers up to 2^53.
qint64 partBytes(Road& road)
{
    return qint64(road.m_double.state().value(QStringLiteral("part_bytes")).toDouble());
}

// The figures of one backup, filled by backupPhase(). A phase that was skipped stays
// default-constructed, with ok false and all figures 0. CPU times, waits and sent bytes are
// differences over the phase; the peak is a level.
struct Phase
{
    // Whether the service answered at all. Whether it backed up every file without an error is in
    // done, so callers that need a complete backup check both.
    bool ok = false;
    Completed done;
    qint64 ms = 0;
    qint64 peakKiB = 0;
    qint64 sentBytes = 0;
    qint64 doubleCpuMs = 0;
    qint64 serviceCpuMs = 0;
    qint64 serviceWaits = 0, doubleWaits = 0; // see waits(); threads ended within the phase not counted
    QByteArray load; // load averages as the phase ended
};

// A service that ends during a phase is said so at once, with its exit code or signal; the
// phases after it are skipped.
void noteServiceEnd(Road& road, const char* phase)
{
    if (!road.serviceEnded())
        return;
    std::printf("  the service ended during the %s phase: %s\n", phase, qPrintable(road.serviceEnd()));
    std::fflush(stdout);
}

// Runs one backup with readings around it. The counters are read before the timer starts and after
// it has been read, so the cost of going through /proc is not in out.ms. The differences describe
// the phase only while both processes live through it, since a reading of a dead process is -1 or
// 0.
Phase backupPhase(Road& road, const QStringList& files, qint64 jobId, qint64 doublePid)
{
    // The file list is handed over through this member and not as an argument of road.backup(), so
    // it has to be set first.
    road.m_order = files;
    Phase out;
    // Asked for anew in each phase, because main() restarts the service for the gateway part and
    // the pid changes with it.
    const qint64 service = road.m_service.processId();
    const qint64 sentBefore = partBytes(road);
    const qint64 cpuBefore = cpuMs(doublePid);
    const qint64 serviceCpuBefore = cpuMs(service);
    const qint64 serviceWaitsBefore = waits(service), doubleWaitsBefore = waits(doublePid);
    // Placed after the other readings and right before the run, so the peak belongs to this backup
    // and not to an earlier, larger one.
    resetPeak(service);
    QList<IpcMessage> notices;
    QElapsedTimer t;
    t.start();
    out.ok = road.backup(jobId, out.done, notices);
    out.ms = t.elapsed();
    out.peakKiB = peakKiB(service);
    out.doubleCpuMs = cpuMs(doublePid) - cpuBefore;
    out.serviceCpuMs = cpuMs(service) - serviceCpuBefore;
    out.serviceWaits = waits(service) - serviceWaitsBefore;
    out.doubleWaits = waits(doublePid) - doubleWaitsBefore;
    out.sentBytes = partBytes(road) - sentBefore;
    out.load = loadAverages();
    noteServiceEnd(road, "backup");
    return out;
}

// The service's warnings logged after the first `seen` of them, alike ones counted together
// (numbers and ids masked): what a round that lost files says of why. Returns the total count.
int printWarnings(Road& road, int seen, bool print = true)
{
    QList<QByteArray> texts;
    LogRecordReader reader;
    reader.readFolder(road.m_home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH, texts);
    QStringList warnings;
    // "rror" matches both "Error" and "error". Texts are cut to 300 bytes, so long messages that
    // differ only in their tails are counted as one kind.
    for (const QByteArray& t : qAsConst(texts))
        if (t.startsWith("Warning") || t.startsWith("WARN") || t.contains("rror"))
            warnings.append(QString::fromUtf8(t.left(300)));
    if (!print)
        return warnings.size();
    QMap<QString, int> kinds;
    // The longer hexadecimal form comes first, so an id such as 12ab34cd becomes one "#" and not
    // "#ab#cd". "file 3f9a2c01 failed after 12 ms" turns into "file # failed after # ms", which
    // lets such lines fall together.
    static const QRegularExpression digits(QStringLiteral("[0-9a-f]{6,}|[0-9]+"));
    for (int i = seen; i < warnings.size(); ++i)
        ++kinds[QString(warnings.at(i)).replace(digits, QStringLiteral("#"))];
    // The map is ordered by text, so its entries are copied into a list that can be ordered by
    // count. At most the twelve most frequent kinds are printed.
    QList<QPair<int, QString>> ranked;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int i = 0; i < ranked.size() && i < 12; ++i)
        std::printf("    %6d x %s\n", ranked.at(i).first, qPrintable(ranked.at(i).second));
    return warnings.size();
}

// Rates use 1 MB = 1,000,000 bytes, while sizes and memory are in MiB: 128 MiB in 2 s print as
// 67.1 MB/s. The divisions are floating-point, so a skipped phase with 0 ms prints inf or nan
// instead of ending the program.
void phaseLine(const char* what, const Phase& p, int files, qint64 bytes)
{
    const double s = p.ms / 1000.0;
    std::printf("  %-34s %8.2f s   peak RSS %7.1f MiB   %s, %u of %d files, error 0x%x, %.1f files/s, %.1f MB/s, load %s\n",
                what, s, p.peakKiB / 1024.0, p.ok ? "done" : "NO ANSWER", p.done.files, files, p.done.error, files / s,
                bytes / 1e6 / s, p.load.constData());
}

// The figures of one restore by restorePhase(). The files and error values are the service's own
// report; identical is what the bench found by reading the restored files itself.
struct RestorePhase
{
    bool answered = false;
    quint32 files = 0;
    quint32 error = 0;
    qint64 ms = 0;
    qint64 peakKiB = 0;
    int identical = 0; // files that came back byte for byte
};

// The newest version of every file into a new folder, without the tree's structure; compared
// with the originals, then removed.
RestorePhase restorePhase(Road& road, const QStringList& files, const QString& folder)
{
    RestorePhase out;
    RestoreFileDataList records;
    // The record carries size and hash of the file as it is on disk now, so the originals must not
    // have changed since they were backed up.
    for (const QString& path : files)
        records.append(road.restoreRecord(path, 0, qulonglong(QFileInfo(path).size()), sha256Of(path)));
    QDir().mkpath(folder);
    resetPeak(road.m_service.processId());
    QElapsedTimer t;
    t.start();
    if (!records.isEmpty()) { // an empty restore ends without a notice
        out.answered = road.restore(folder, records, out.files, out.error);
        noteServiceEnd(road, "restore");
    }
    out.ms = t.elapsed();
    out.peakKiB = peakKiB(road.m_service.processId());
    // The comparison runs even when no answer came, so a restore that broke off still shows how
    // many files it had finished.
    for (const QString& path : files)
        out.identical += sameBytes(path, folder + QLatin1Char('/') + QFileInfo(path).fileName()) ? 1 : 0;
    // Gives the disk space back before the next phase, as a restored copy is as large as the tree
    // itself.
    QDir(folder).removeRecursively();
    return out;
}

void restoreLine(const char* what, const RestorePhase& r, qint64 bytes)
{
    std::printf("  %-34s %8.2f s   peak RSS %7.1f MiB   %s, %u files, error 0x%x, %.1f MB/s\n", what, r.ms / 1000.0,
                r.peakKiB / 1024.0, r.answered ? "done" : "NO ANSWER", r.files, r.error, bytes / 1e6 / (r.ms / 1000.0));
}

// A Ceph RADOS Gateway of the bench's own, started with tools/s3/start-rgw.sh; its daemons' CPU
// time and memory are read from /proc.
struct Gateway
{
    QString dir;
    QString why; // when it did not start
    bool start(const QString& folder, qint64 storeBytes)
    {
        // Set before any check, so that stop() has its folder even after a start that failed
        // halfway.
        dir = folder;
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("radosgw")).isEmpty()) {
            why = QStringLiteral("needs root and the packages of `scripts/install-deps s3`");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RGW_WITH_MGR"), QStringLiteral("0"));
        env.insert(QStringLiteral("RGW_MEMSTORE_BYTES"), QString::number(storeBytes));
        QProcess p;
        p.setProcessEnvironment(env);
        // Error output is merged in, so the last line of a failed script, used as the reason
        // below, can come from either stream.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(ORV_SOURCE_DIR "/tools/s3/start-rgw.sh"), dir});
        // Ten minutes at most. A script that cannot be started also ends here, because the wait
        // then returns false.
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            why = QStringLiteral("tools/s3/start-rgw.sh failed: ") + QString::fromUtf8(p.readAll().trimmed().split('\n').last());
            return false;
        }
        return true;
    }
    // Waits up to two minutes for the script and ignores its result: at this point there is
    // nothing left that could act on a failure.
    void stop() const
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(ORV_SOURCE_DIR "/tools/s3/stop-rgw.sh"), dir});
        p.waitForFinished(120000);
    }
    QList<qint64> pids() const
    {
        QList<qint64> out;
        for (const QFileInfo& f : QDir(dir + QStringLiteral("/pids")).entryInfoList({QStringLiteral("*.pid")}, QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                out.append(file.readAll().trimmed().toLongLong());
        }
        return out;
    }
    // The total over all daemons since each began, so a phase takes the difference of two calls. A
    // daemon that is gone counts as 0 rather than -1. The "::" is needed because this method's
    // name hides the free function that takes a pid.
    qint64 cpuMs() const
    {
        qint64 sum = 0;
        for (const qint64 pid : pids())
            sum += std::max<qint64>(0, ::cpuMs(pid));
        return sum;
    }
    // The current resident size, not the peak, so it has to be read while the daemons still run.
    qint64 rssKiB() const
    {
        qint64 sum = 0;
        for (const qint64 pid : pids())
            sum += std::max<qint64>(0, statusKiB(pid, "VmRSS:"));
        return sum;
    }
};


// In seconds, although the rounds are kept in milliseconds.
struct MinMedian
{
    double min = -1;
    double median = -1;
};

// Of the rounds that succeeded; -1 when none did.
MinMedian minMedian(QVector<qint64> ms)
{
    ms.erase(std::remove_if(ms.begin(), ms.end(), [](qint64 v) { return v < 0; }), ms.end());
    MinMedian out;
    if (ms.isEmpty())
        return out;
    std::sort(ms.begin(), ms.end());
    out.min = ms.first() / 1000.0;
    const int n = ms.size();
    out.median = (n % 2 ? ms.at(n / 2) : (ms.at(n / 2 - 1) + ms.at(n / 2)) / 2.0) / 1000.0;
    return out;
}

// Collects all rounds of the small-file tree. Apart from bytes, which is overwritten by each
// round, the numbers add up over the rounds.
struct TreeRounds
{
    int files = 0;
    qint64 bytes = 0; // of one round's tree
    // Milliseconds, one entry per round run and -1 for a failed one, so the same index means the
    // same round in all four.
    QVector<qint64> ours, restic, oursRestore, resticRestore;
    QByteArrayList loads;
    // checked counts the files compared after our restores and identical those that matched; the
    // run passes only if both are equal.
    int identical = 0, checked = 0, uploaded = 0, failedRounds = 0;
    int warningsSeen = 0; // of the service's log, printed for a round that lost files
    qint64 doubleCpuMs = 0, serviceCpuMs = 0;
};

// A fresh tree of small files in nested folders (20 x 10 folders, the files spread over them):
// fresh content every round, so every file is uploaded by both.
QStringList writeSmallTree(const QString& root, int files, quint32& seed, QRandomGenerator& sizes, qint64& bytes)
{
    QStringList out;
    bytes = 0;
    for (int i = 0; i < files; ++i) {
        // File 437 goes to d17/e1/f437.bin: 437 % 20 is 17, and 437 / 20 = 21, of which % 10
        // leaves 1. With 20,000 files each of the 200 folders gets 100.
        const QString path = QStringLiteral("%1/d%2/e%3/f%4.bin").arg(root).arg(i % 20).arg((i / 20) % 10).arg(i);
        // bounded() excludes its limit, so the +1 makes 8,192 bytes possible; the sizes run from
        // 1,024 to 8,192.
        const qint64 size = 1024 + sizes.bounded(7 * 1024 + 1);
        if (!writeRandomFile(path, size, seed++)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        out << path;
        bytes += size;
    }
    return out;
}

// Restores `files` (latest versions) into `target`, keeping their folders; ms, -1 without an answer.
qint64 restoreInto(Road& road, const QStringList& files, const QString& target, qint64 jobId)
{
    RestoreFileDataList records;
    for (const QString& path : files)
        records.append(road.restoreRecord(path, 0, qulonglong(QFileInfo(path).size()), sha256Of(path)));
    QDir().mkpath(target);
    // Emptied before the request goes out, so no message of an earlier job is still there when the
    // wait for the answer begins.
    road.m_received.clear();
    QElapsedTimer t;
    t.start();
    road.send(T::RestoreStart, S::makeRestoreStart(target, kDevice, QStringLiteral("bench"), jobId, records, true));
    IpcMessage completed;
    // Waits up to 30 minutes. The time is read right after it, before the payload is parsed.
    const bool answered = road.take(T::RestoreCompleted, completed, 1800000);
    const qint64 ms = t.elapsed();
    noteServiceEnd(road, "small-tree restore");
    quint32 count = 0, error = 0;
    QDateTime when;
    // Three things make a time count: an answer, a payload that can be parsed and error 0. The
    // payload is parsed only if there was an answer.
    return answered && S::parseRestoreCompleted(completed.getPayload(), count, when, error) && error == 0 ? ms : -1;
}

// Each round: ours and restic back up the same fresh tree, then both restore it; who goes first
// alternates, so a change of the machine's load falls on both alike.
TreeRounds smallTreeRounds(Road& road, int files, int rounds, const QProcessEnvironment& renv, qint64 doublePid, quint32& seed)
{
    TreeRounds out;
    out.files = files;
    const QString home = road.m_home.path();
    // The fixed seed gives the same sequence of sizes in each run of the bench. It is created
    // outside the loop, so the rounds differ from one another.
    QRandomGenerator sizes(11);
    for (int r = 0; r < rounds && !road.serviceEnded(); ++r) {
        const QString root = home + QStringLiteral("/smalltree-%1").arg(r);
        const QStringList tree = writeSmallTree(root, files, seed, sizes, out.bytes);
        // A new repository per round, so restic finds no data of earlier rounds in it.
        const QString repo = home + QStringLiteral("/restic-small-%1").arg(r);
        const bool resticInit =
            runPeer(QStringLiteral("restic"), {QStringLiteral("init"), QStringLiteral("--repo"), repo}, renv).ms >= 0;
        qint64 roundCpu = 0, roundWaits = 0, roundDoubleWaits = 0;
        const auto ours = [&] {
            const Phase p = backupPhase(road, tree, 100 + r, doublePid);
            roundCpu = p.serviceCpuMs;
            roundWaits = p.serviceWaits;
            roundDoubleWaits = p.doubleWaits;
            // This test leaves out the number of files, while `whole` below includes it. With
            // 19,998 of 20,000 files and error 0 the time is kept, but the round is counted as
            // failed and its warnings are printed.
            out.ours << (p.ok && p.done.error == 0 ? p.ms : -1);
            out.uploaded += int(p.done.files);
            out.doubleCpuMs += p.doubleCpuMs;
            out.serviceCpuMs += p.serviceCpuMs;
            const bool whole = p.ok && p.done.error == 0 && p.done.files == quint32(files);
            out.failedRounds += whole ? 0 : 1;
            if (!whole) {
                std::printf("  round %d lost files (%u of %d backed up, error 0x%x); the service's warnings since the last round:\n", r + 1,
                            p.done.files, files, p.done.error);
                out.warningsSeen = printWarnings(road, out.warningsSeen);
            } else {
                // A complete round moves the mark forward too; otherwise a later failed round
                // would also print the warnings of this one.
                out.warningsSeen = printWarnings(road, out.warningsSeen, false);
            }
        };
        const auto theirs = [&] {
            out.restic << (resticInit ? runPeer(QStringLiteral("restic"), {QStringLiteral("--repo"), repo, QStringLiteral("backup"), root}, renv).ms
                                      : -1);
        };
        const QString restored = home + QStringLiteral("/smalltree-restored");
        const QString resticRestored = home + QStringLiteral("/smalltree-restic-restored");
        const auto oursRestore = [&] {
            out.oursRestore << restoreInto(road, tree, restored, 200 + r);
            for (const QString& path : tree) {
                ++out.checked;
                // The service puts the files under "home/" in the target, with their path relative
                // to the home folder: smalltree-0/d0/e0/f0.bin is looked for at
                // smalltree-restored/home/smalltree-0/d0/e0/f0.bin.
                out.identical += sameBytes(path, restored + QStringLiteral("/home/") + QDir(road.m_home.path()).relativeFilePath(path)) ? 1 : 0;
            }
        };
        const auto theirsRestore = [&] {
            out.resticRestore << (resticInit ? runPeer(QStringLiteral("restic"), {QStringLiteral("--repo"), repo, QStringLiteral("restore"),
                                                                                   QStringLiteral("latest"), QStringLiteral("--target"), resticRestored},
                                                       renv)
                                                   .ms
                                             : -1);
        };
        // Round 1 (r = 0) starts with ours, round 2 with restic. In both orders the backups come
        // before the restores, since each restore reads what its own backup stored.
        if (r % 2 == 0) {
            ours();
            theirs();
            oursRestore();
            theirsRestore();
        } else {
            theirs();
            ours();
            theirsRestore();
            oursRestore();
        }
        out.loads << loadAverages();
        // All four lambdas have run by now, so each list has a last entry. CPU time and waits are
        // divided by the files of this one round.
        std::printf("  round %d: backup %.2f s vs restic %.2f s (service CPU %.3f ms, waits %.1f, the double's waits %.1f per file), "
                    "restore %.2f s vs restic %.2f s, load %s\n",
                    r + 1, out.ours.constLast() / 1000.0, out.restic.constLast() / 1000.0, double(roundCpu) / files,
                    double(roundWaits) / files, double(roundDoubleWaits) / files,
                    out.oursRestore.constLast() / 1000.0, out.resticRestore.constLast() / 1000.0, out.loads.constLast().constData());
        std::fflush(stdout);
        // The tree, restic's repository and both copies go before the next round, so disk use does
        // not grow with the number of rounds.
        QDir(root).removeRecursively();
        QDir(repo).removeRecursively();
        QDir(restored).removeRecursively();
        QDir(resticRestored).removeRecursively();
    }
    return out;
}

// The rate comes from the median: 20,000 files at a median of 40 s are 500 files/s. With no
// successful round the median is -1, and 0 is printed for it.
void treeLine(const char* what, const QVector<qint64>& ours, const QVector<qint64>& theirs, const TreeRounds& t)
{
    const MinMedian o = minMedian(ours), p = minMedian(theirs);
    std::printf("  %-10s orvservice min %6.2f s median %6.2f s (%.0f files/s); restic min %6.2f s median %6.2f s; "
                "median %.2fx restic, min %.2fx\n",
                what, o.min, o.median, o.median > 0 ? t.files / o.median : 0.0, p.min, p.median, ratio(o.median, p.median),
                ratio(o.min, p.min));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerIpcMetaTypes();
    // Has to be set before road.start(), which starts the double.
    qputenv("ORV_BACKEND_DOUBLE", ORV_BACKEND_DOUBLE_PATH);
    qint64 large = 4, largeMiB = 128, small = 2000, smallAlone = 1000, incrMiB = 256, hugeMiB = 0, treeCount = 20000, rounds = 3;
    QStringList args = app.arguments();
    // Switches without a value are taken out first, because the loop below reads the rest as pairs
    // of name and value and would otherwise be off by one.
    const bool incrOnly = args.removeAll(QStringLiteral("--incr-only")) > 0;
    const bool withGateway = args.removeAll(QStringLiteral("--no-gateway")) == 0;
    // Done before the pairs are read, so a size given explicitly still applies: --incr-only
    // --small 100 brings the 100 small files back.
    if (incrOnly)
        large = small = smallAlone = treeCount = 0;
    // A last name without a value is ignored, and an unknown name is skipped together with its
    // value. A value that is not a number becomes 0, which for the counts switches the phase off.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const qint64 v = args[i + 1].toLongLong();
        if (args[i] == QLatin1String("--large"))
            large = v;
        else if (args[i] == QLatin1String("--large-mib"))
            largeMiB = v;
        else if (args[i] == QLatin1String("--small"))
            small = v;
        else if (args[i] == QLatin1String("--small-alone"))
            smallAlone = v;
        else if (args[i] == QLatin1String("--incr-mib"))
            incrMiB = v;
        else if (args[i] == QLatin1String("--huge-mib"))
            hugeMiB = v;
        else if (args[i] == QLatin1String("--tree-files"))
            treeCount = v;
        else if (args[i] == QLatin1String("--rounds"))
            rounds = std::max<qint64>(1, v);
    }

    Road road;
    if (!road.start({}, false)) {
        std::fprintf(stderr, "could not start the double and the service\n");
        return 1;
    }
    const qint64 doublePid = childPid("orvbackend-double");
    const QString home = road.m_home.path();
    const QString tree = home + QStringLiteral("/tree");
    QStringList treeFiles;
    qint64 treeBytes = 0;
    // Shared by all phases through addFile() and smallTreeRounds(), so no two files of a run are
    // made from the same seed.
    quint32 seed = 1;
    QRandomGenerator sizes(7);
    // Returns the size so that callers can add it up in the same line. A failed write ends the
    // bench, since figures over an incomplete tree would mislead.
    const auto addFile = [&](QStringList& list, const QString& path, qint64 size) {
        if (!writeRandomFile(path, size, seed++)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        list << path;
        return size;
    };
    for (qint64 i = 0; i < large; ++i)
        treeBytes += addFile(treeFiles, tree + QStringLiteral("/large-%1.bin").arg(i), largeMiB * MiB);
    // The sizes run from 1,024 to 524,287 bytes, just under 512 KiB, as bounded() excludes its
    // limit.
    for (qint64 i = 0; i < small; ++i)
        treeBytes += addFile(treeFiles, tree + QStringLiteral("/small/s%1").arg(i), 1024 + sizes.bounded(511 * 1024));
    std::printf("tree: %d files, %.1f MiB (%lld x %lld MiB + %lld files of 1-512 KiB); load average %s\n",
                int(treeFiles.size()), treeBytes / double(MiB), large, largeMiB, small, loadAverages().constData());
    // When the output goes to a pipe or a file it is buffered; flushing shows this line before the
    // long phases begin.
    std::fflush(stdout);

    // Full backup, beside restic. An empty tree (--large 0 --small 0) skips it and the restore:
    // the service does not answer a backup of nothing.
    const bool withTree = !treeFiles.isEmpty();
    const Phase full = withTree ? backupPhase(road, treeFiles, 1, doublePid) : Phase();
    // Used for all restic runs. The password keeps restic from asking for one, and the cache
    // folder below home keeps the user's own restic cache out of the comparison.
    QProcessEnvironment renv = QProcessEnvironment::systemEnvironment();
    renv.insert(QStringLiteral("RESTIC_PASSWORD"), QStringLiteral("bench-only"));
    renv.insert(QStringLiteral("RESTIC_CACHE_DIR"), home + QStringLiteral("/restic-cache"));
    const QString repo = home + QStringLiteral("/restic-repo");
    Timed resticBackup;
    // Creating the repository is not part of restic's time, and without a repository the backup is
    // not tried.
    if (withTree && runPeer(QStringLiteral("restic"), {QStringLiteral("init"), QStringLiteral("--repo"), repo}, renv).ms >= 0)
        resticBackup = runPeer(QStringLiteral("restic"), {QStringLiteral("--repo"), repo, QStringLiteral("backup"), tree}, renv);

    // Restore of the tree into a new folder, beside restic restore.
    const RestorePhase restore = restorePhase(road, treeFiles, home + QStringLiteral("/restored"));
    const Timed resticRestore = !withTree ? Timed() : runPeer(QStringLiteral("restic"), {QStringLiteral("--repo"), repo, QStringLiteral("restore"),
                                                                    QStringLiteral("latest"), QStringLiteral("--target"),
                                                                    home + QStringLiteral("/restic-restored")},
                                        renv);
    QDir(home + QStringLiteral("/restic-restored")).removeRecursively();

    // Small files alone: fresh ones, so every one is uploaded.
    QStringList smallFiles;
    qint64 smallBytes = 0;
    for (qint64 i = 0; i < smallAlone; ++i)
        smallBytes += addFile(smallFiles, home + QStringLiteral("/small-alone/s%1").arg(i), 1024 + sizes.bounded(511 * 1024));
    // Each backup gets a job id of its own: 1 for the tree, 3 here, 4 to 6 below and from 100 on
    // in the small-tree rounds.
    const Phase smallPhase = smallAlone > 0 && !road.serviceEnded() ? backupPhase(road, smallFiles, 3, doublePid) : Phase();

    // 1 % of a large file changes: rdiff of the same change, and duplicity's incremental
    // (--incr-mib 0 skips it).
    qint64 incrBytes = 0, yardstick = 0;
    Phase incrBase, incr;
    Timed dupFull, rdiffDelta, rdiffSig, dupIncr;
    // The first backup of the file gives the incremental one its base. The check is repeated below
    // because the service can end during this very phase, and the peers would then run for
    // nothing.
    if (incrMiB > 0 && !road.serviceEnded()) {
        const QString incrDir = home + QStringLiteral("/incr");
        QStringList incrFiles;
        incrBytes = addFile(incrFiles, incrDir + QStringLiteral("/big.bin"), incrMiB * MiB);
        incrBase = backupPhase(road, incrFiles, 4, doublePid);
    }
    if (incrMiB > 0 && !road.serviceEnded()) {
        const QString incrDir = home + QStringLiteral("/incr");
        const QStringList incrFiles = {incrDir + QStringLiteral("/big.bin")};
        const QString dupTarget = QStringLiteral("file://") + home + QStringLiteral("/duplicity-target");
        // The full and the incremental run share the archive folder and the name, so that the
        // incremental finds the full backup it builds on.
        const QStringList dupCommon = {QStringLiteral("--no-encryption"), QStringLiteral("--archive-dir"),
                                       home + QStringLiteral("/duplicity-archive"), QStringLiteral("--name"), QStringLiteral("bench")};
        dupFull = runPeer(QStringLiteral("duplicity"), QStringList{QStringLiteral("full")} + dupCommon + QStringList{incrDir, dupTarget});
        // Shared by all rdiff runs, so the old and the new signature use the same block size and
        // hashes.
        const QStringList rdiffArgs = {QStringLiteral("-f"), QStringLiteral("-b"), QStringLiteral("2048"), QStringLiteral("-H"),
                                       QStringLiteral("blake2"), QStringLiteral("-R"), QStringLiteral("rollsum")};
        const QString big = incrFiles.first();
        const QString oldSig = home + QStringLiteral("/old.sig"), newSig = home + QStringLiteral("/new.sig"),
                      delta = home + QStringLiteral("/local.delta");
        // Has to run while the file is still unchanged: the delta below is computed against this
        // signature.
        runPeer(QStringLiteral("rdiff"), rdiffArgs + QStringList{QStringLiteral("signature"), big, oldSig});
        {
            // The block closes the file at its end, which writes out what is still buffered, so
            // rdiff, the service and duplicity all read the changed content.
            QFile f(big);
            f.open(QIODevice::ReadWrite);
            // The change overwrites one connected range a third of the way in and keeps the file's
            // size. For 256 MiB these are 2,684,354 bytes from offset 89,478,485.
            const qint64 span = f.size() / 100;
            f.seek(f.size() / 3);
            QByteArray change(int(span), Qt::Uninitialized);
            QRandomGenerator(99).fillRange(reinterpret_cast<quint32*>(change.data()), int(span / 4));
            f.write(change);
        }
        rdiffDelta = runPeer(QStringLiteral("rdiff"), rdiffArgs + QStringList{QStringLiteral("delta"), oldSig, big, delta});
        rdiffSig = runPeer(QStringLiteral("rdiff"), rdiffArgs + QStringList{QStringLiteral("signature"), big, newSig});
        // What rdiff needs to bring a stored copy up to date and to prepare the next delta. The
        // bytes our incremental sent are divided by it.
        yardstick = QFileInfo(delta).size() + QFileInfo(newSig).size();
        // Job 4 stored the old content, so only the changed range is new here; sentBytes shows how
        // much was really sent.
        incr = backupPhase(road, incrFiles, 5, doublePid);
        dupIncr = runPeer(QStringLiteral("duplicity"), QStringList{QStringLiteral("incremental")} + dupCommon + QStringList{incrDir, dupTarget});
    }

    TreeRounds smallTree;
    if (treeCount > 0 && !road.serviceEnded()) {
        std::printf("\nsmall-file tree: %lld rounds of %lld fresh files of 1-8 KiB, ours and restic alternating\n", rounds, treeCount);
        std::fflush(stdout);
        smallTree = smallTreeRounds(road, int(treeCount), int(rounds), renv, doublePid, seed);
    }

    Phase huge;
    if (hugeMiB > 0 && !road.serviceEnded()) {
        QStringList hugeFiles;
        addFile(hugeFiles, home + QStringLiteral("/huge/huge.bin"), hugeMiB * MiB);
        huge = backupPhase(road, hugeFiles, 6, doublePid);
        // Frees the space at once, since the file may be several GiB and the gateway part still
        // follows.
        QFile::remove(hugeFiles.first());
    }
    // Read before stopService(), so that the stop requested here is not taken for an early end.
    // The CPU time must come first too, as it can only be read from a process that still runs.
    const bool endedEarly = road.serviceEnded();
    const qint64 serviceCpu = endedEarly ? -1 : cpuMs(road.m_service.processId());
    road.stopService();

    if (withTree) {
        std::printf("\nfull backup of the tree (%d files, %.1f MiB)\n", int(treeFiles.size()), treeBytes / double(MiB));
        phaseLine("orvservice to the double", full, treeFiles.size(), treeBytes);
        peerLine("restic backup (local repo)", resticBackup);
        std::printf("  ratio wall %.2fx restic, peak %.2fx restic; the double's own CPU %.3f ms per file\n",
                    ratio(full.ms, resticBackup.ms), ratio(full.peakKiB, resticBackup.peakKiB),
                    double(full.doubleCpuMs) / std::max<qsizetype>(1, treeFiles.size()));

        std::printf("\nrestore of the tree into a new folder\n");
        restoreLine("orvservice from the double", restore, treeBytes);
        peerLine("restic restore (local repo)", resticRestore);
        std::printf("  ratio wall %.2fx restic, peak %.2fx restic; byte-identical files: %d of %d\n", ratio(restore.ms, resticRestore.ms),
                    ratio(restore.peakKiB, resticRestore.peakKiB), restore.identical, int(treeFiles.size()));
    }

    if (smallAlone > 0) {
        std::printf("\nsmall files alone (%lld fresh files, %.1f MiB)\n", smallAlone, smallBytes / double(MiB));
        phaseLine("orvservice to the double", smallPhase, smallFiles.size(), smallBytes);
        std::printf("  the double's own CPU %.3f ms per file\n", double(smallPhase.doubleCpuMs) / smallAlone);
    }

    if (incrMiB > 0) {
        std::printf("\nincremental after a 1 %% change of a %lld MiB file\n", incrMiB);
        phaseLine("orvservice first backup of it", incrBase, 1, incrBytes);
        peerLine("duplicity full (no encryption)", dupFull);
        phaseLine("orvservice incremental", incr, 1, incrBytes);
        peerLine("duplicity incremental", dupIncr);
        peerLine("rdiff delta", rdiffDelta);
        peerLine("rdiff signature (new)", rdiffSig);
        // The first factor compares bytes sent with the rdiff yardstick and the second the wall
        // time with duplicity's; both print 0.00 style values when the peer gave no figure.
        std::printf("  bytes sent %lld; rdiff delta + new signature %lld (%.3fx); wall %.2fx duplicity\n",
                    static_cast<long long>(incr.sentBytes), static_cast<long long>(yardstick), ratio(incr.sentBytes, yardstick),
                    ratio(incr.ms, dupIncr.ms));
    }

    if (treeCount > 0) {
        std::printf("\nsmall-file tree (%d files, %.1f MiB per round, %d rounds)\n", smallTree.files, smallTree.bytes / double(MiB),
                    int(smallTree.ours.size()));
        treeLine("backup", smallTree.ours, smallTree.restic, smallTree);
        treeLine("restore", smallTree.oursRestore, smallTree.resticRestore, smallTree);
        // Counts the rounds that really ran, which can be fewer than asked for. Three rounds of
        // 20,000 files make 60,000, so 90,000 ms of CPU are 1.5 ms per file. The 1 avoids dividing
        // by zero when no round ran.
        const int backedUp = std::max(1, smallTree.files * int(smallTree.ours.size()));
        std::printf("  files uploaded %d of %lld, failed rounds %d, byte-identical restored files %d of %d; CPU per file backed up: "
                    "the service %.3f ms, the double %.3f ms; loads %s\n",
                    smallTree.uploaded, treeCount * smallTree.ours.size(), smallTree.failedRounds, smallTree.identical, smallTree.checked,
                    double(smallTree.serviceCpuMs) / backedUp, double(smallTree.doubleCpuMs) / backedUp,
                    smallTree.loads.join(" / ").constData());
    }

    if (hugeMiB > 0) {
        std::printf("\none file of %lld MiB alone\n", hugeMiB);
        phaseLine("orvservice to the double", huge, 1, hugeMiB * MiB);
    }
    if (endedEarly)
        std::printf("\norvservice %s before the end of the run; load average at the end %s\n", qPrintable(road.serviceEnd()),
                    loadAverages().constData());
    else
        std::printf("\norvservice CPU over the whole run: %.1f s; load average at the end %s\n", serviceCpu / 1000.0,
                    loadAverages().constData());
    std::fflush(stdout);
    // The verdict rests on the service's answers and on restored bytes being equal; speed and the
    // peers' results do not enter it. An empty tree passes the comparison with 0 equal to 0, and
    // rounds that were not asked for do so likewise.
    const bool ok = !endedEarly && (!withTree || (full.ok && restore.answered)) && restore.identical == treeFiles.size()
        && (incrMiB <= 0 || incr.ok)
        && smallTree.failedRounds == 0 && smallTree.identical == smallTree.checked;
    if (!withGateway || endedEarly || (treeFiles.isEmpty() && smallFiles.isEmpty()))
        return ok ? 0 : 1;

    // The same tree, its restore and the small files with the double's storage on the gateway: a
    // double of its own (a fresh data folder, so every file goes up again) and the service
    // restarted against it. The store holds everything twice over, so it never fills.
    Gateway gateway;
    std::printf("\nwith the double's storage on a Ceph RADOS Gateway (memstore, one OSD, no mgr)\n");
    // With the default sizes the tree takes about 1,012 MiB and the small files about 250, so the
    // store gets roughly 2 * 1,262 + 1,024 = 3,548 MiB.
    if (!gateway.start(home + QStringLiteral("/s3"), 2 * (treeBytes + smallBytes) + 1024 * MiB)) {
        std::printf("  skipped: %s\n", qPrintable(gateway.why));
        // A start that failed halfway may have left daemons running. The part counts as skipped,
        // so the exit code is that of the phases before it.
        gateway.stop();
        return ok ? 0 : 1;
    }
    // The first double has to be gone before the next childPid(), which would otherwise have two
    // children with the same name to choose from.
    road.m_double.stop();
    if (!road.m_double.start({QStringLiteral("--s3-env"), gateway.dir + QStringLiteral("/s3.env")}, home + QStringLiteral("/double-s3"))
        || !road.startService()) {
        std::printf("  could not start the double on the gateway and the service\n");
        gateway.stop();
        return 1;
    }
    const qint64 s3DoublePid = childPid("orvbackend-double");
    // Reads the gateway's CPU time outside backupPhase(), so going through its pid files is not in
    // the phase's wall time. The difference comes back through the reference, beside the phase
    // itself.
    const auto gatewayPhase = [&](const QStringList& files, qint64 jobId, qint64& gatewayCpu) {
        const qint64 before = gateway.cpuMs();
        const Phase p = backupPhase(road, files, jobId, s3DoublePid);
        gatewayCpu = gateway.cpuMs() - before;
        return p;
    };
    qint64 fullGatewayCpu = 0, smallGatewayCpu = 0, restoreGatewayCpu = 0;
    const Phase fullS3 = withTree ? gatewayPhase(treeFiles, 11, fullGatewayCpu) : Phase();
    // The hashing and comparing inside restorePhase() also fall between the two readings, but they
    // run in the bench's own process and add nothing to the daemons' CPU time.
    const qint64 restoreBefore = gateway.cpuMs();
    const RestorePhase restoreS3 = restorePhase(road, treeFiles, home + QStringLiteral("/restored-s3"));
    restoreGatewayCpu = gateway.cpuMs() - restoreBefore;
    const Phase smallS3 = !smallFiles.isEmpty() && !road.serviceEnded() ? gatewayPhase(smallFiles, 13, smallGatewayCpu) : Phase();
    // The last reading before the daemons stop. Then each part is stopped before the one it stores
    // to: the service, the double, the gateway.
    const qint64 gatewayRss = gateway.rssKiB();
    road.stopService();
    road.m_double.stop();
    gateway.stop();
    if (withTree) {
        std::printf("\nfull backup of the tree (%d files, %.1f MiB) to the gateway\n", int(treeFiles.size()), treeBytes / double(MiB));
        phaseLine("orvservice to the gateway", fullS3, treeFiles.size(), treeBytes);
        phaseLine("orvservice to the double (above)", full, treeFiles.size(), treeBytes);
        peerLine("restic backup (local repo)", resticBackup);
        // Compares the same tree on both kinds of storage. The divisions by the number of files
        // need no guard, since this block only runs for a tree that is not empty.
        std::printf("  ratio wall %.2fx restic, %.2fx the double's own storage; CPU: the double %.3f ms per file (%.3f on its own "
                    "storage), the gateway %.3f ms per file\n",
                    ratio(fullS3.ms, resticBackup.ms), ratio(fullS3.ms, full.ms), double(fullS3.doubleCpuMs) / treeFiles.size(),
                    double(full.doubleCpuMs) / treeFiles.size(), double(fullGatewayCpu) / treeFiles.size());
        std::printf("\nrestore of the tree from the gateway\n");
        restoreLine("orvservice from the gateway", restoreS3, treeBytes);
        restoreLine("orvservice from the double (above)", restore, treeBytes);
        peerLine("restic restore (local repo)", resticRestore);
        std::printf("  ratio wall %.2fx restic; the gateway's CPU %.1f s; byte-identical files: %d of %d\n",
                    ratio(restoreS3.ms, resticRestore.ms), restoreGatewayCpu / 1000.0, restoreS3.identical, int(treeFiles.size()));
    }
    if (!smallFiles.isEmpty()) {
        std::printf("\nsmall files alone (%lld fresh files, %.1f MiB) to the gateway\n", smallAlone, smallBytes / double(MiB));
        phaseLine("orvservice to the gateway", smallS3, smallFiles.size(), smallBytes);
        phaseLine("orvservice to the double (above)", smallPhase, smallFiles.size(), smallBytes);
        std::printf("  CPU per file: the double %.3f ms (%.3f on its own storage), the gateway %.3f ms\n",
                    double(smallS3.doubleCpuMs) / smallAlone, double(smallPhase.doubleCpuMs) / smallAlone,
                    double(smallGatewayCpu) / smallAlone);
    }
    std::printf("\nthe gateway's daemons hold %.1f MiB at the end (memstore: the objects live in the OSD's memory); load average %s\n",
                gatewayRss / 1024.0, loadAverages().constData());
    // The same demands as on the double's own storage, each only if its phase had files. The exit
    // code is 0 only if both parts passed.
    const bool s3ok = (!withTree || (fullS3.ok && restoreS3.answered && restoreS3.identical == treeFiles.size()))
        && (smallFiles.isEmpty() || smallS3.ok);
    return ok && s3ok ? 0 : 1;
}
