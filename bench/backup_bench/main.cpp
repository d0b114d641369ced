// Backs up a generated tree through the real orvservice to orvbackend-double on loopback, restores
// it and backs up a 1 % change of a large file, each beside a peer from the same run: `restic
// backup` and `restic restore` of the same tree with a local repository, `rdiff signature` +
// `rdiff delta` sizes and a `duplicity` incremental (no encryption, local file target).
//
// Usage: bench_backup [--large N] [--large-mib M] [--small N] [--small-alone N] [--incr-mib M]
//                     [--huge-mib M] [--incr-only]
// Default tree: 4 x 128 MiB random files + 2,000 files of 1-512 KiB (about 1 GiB). --small-alone
// backs up that many fresh small files on their own (files/s); --huge-mib backs up one file of
// that size alone (peak memory; off by default). Sizes are 64-bit and files are written in
// chunks, so files of several GiB work. --incr-only runs the incremental phase alone.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <unistd.h>

#include "backuproad.h"
#include "ipc/ipcrecordkeys.h"

using namespace backup_test;

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 CHUNK = 4 * MiB;

qint64 statusKiB(qint64 pid, const char* key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return -1;
}

qint64 peakKiB(qint64 pid)
{
    return statusKiB(pid, "VmHWM:");
}

// Starts a new peak measurement of a process of ours (its VmHWM falls back to the current size).
void resetPeak(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/clear_refs").arg(pid));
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
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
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
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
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
        const int n = int(std::min(CHUNK, size - done));
        gen.fillRange(reinterpret_cast<quint32*>(chunk.data()), (n + 3) / 4);
        if (f.write(chunk.constData(), n) != n)
            return false;
        done += n;
    }
    return f.flush();
}

QString sha256Of(const QString& path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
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
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    Timed out;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(30000))
        return out;
    while (!p.waitForFinished(10))
        out.peakKiB = std::max(out.peakKiB, peakKiB(p.processId()));
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        out.ms = t.elapsed();
    return out;
}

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

qint64 partBytes(Road& road)
{
    return qint64(road.m_double.state().value(QStringLiteral("part_bytes")).toDouble());
}

struct Phase
{
    bool ok = false;
    Completed done;
    qint64 ms = 0;
    qint64 peakKiB = 0;
    qint64 sentBytes = 0;
    qint64 doubleCpuMs = 0;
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

Phase backupPhase(Road& road, const QStringList& files, qint64 jobId, qint64 doublePid)
{
    road.m_order = files;
    Phase out;
    const qint64 service = road.m_service.processId();
    const qint64 sentBefore = partBytes(road);
    const qint64 cpuBefore = cpuMs(doublePid);
    resetPeak(service);
    QList<IpcMessage> notices;
    QElapsedTimer t;
    t.start();
    out.ok = road.backup(jobId, out.done, notices);
    out.ms = t.elapsed();
    out.peakKiB = peakKiB(service);
    out.doubleCpuMs = cpuMs(doublePid) - cpuBefore;
    out.sentBytes = partBytes(road) - sentBefore;
    out.load = loadAverages();
    noteServiceEnd(road, "backup");
    return out;
}

void phaseLine(const char* what, const Phase& p, int files, qint64 bytes)
{
    const double s = p.ms / 1000.0;
    std::printf("  %-34s %8.2f s   peak RSS %7.1f MiB   %s, %u of %d files, error 0x%x, %.1f files/s, %.1f MB/s, load %s\n",
                what, s, p.peakKiB / 1024.0, p.ok ? "done" : "NO ANSWER", p.done.files, files, p.done.error, files / s,
                bytes / 1e6 / s, p.load.constData());
}

QString tagged(const Road& road, const QString& path)
{
    return QStringLiteral(":home:/") + QDir(road.m_home.path()).relativeFilePath(path);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerIpcMetaTypes();
    qputenv("ORV_BACKEND_DOUBLE", ORV_BACKEND_DOUBLE_PATH);
    qint64 large = 4, largeMiB = 128, small = 2000, smallAlone = 1000, incrMiB = 256, hugeMiB = 0;
    QStringList args = app.arguments();
    const bool incrOnly = args.removeAll(QStringLiteral("--incr-only")) > 0;
    if (incrOnly)
        large = small = smallAlone = 0;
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
    quint32 seed = 1;
    QRandomGenerator sizes(7);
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
    for (qint64 i = 0; i < small; ++i)
        treeBytes += addFile(treeFiles, tree + QStringLiteral("/small/s%1").arg(i), 1024 + sizes.bounded(511 * 1024));
    std::printf("tree: %d files, %.1f MiB (%lld x %lld MiB + %lld files of 1-512 KiB); load average %s\n",
                int(treeFiles.size()), treeBytes / double(MiB), large, largeMiB, small, loadAverages().constData());
    std::fflush(stdout);

    // Full backup, beside restic. An empty tree (--large 0 --small 0) skips it and the restore:
    // the service does not answer a backup of nothing.
    const bool withTree = !treeFiles.isEmpty();
    const Phase full = withTree ? backupPhase(road, treeFiles, 1, doublePid) : Phase();
    QProcessEnvironment renv = QProcessEnvironment::systemEnvironment();
    renv.insert(QStringLiteral("RESTIC_PASSWORD"), QStringLiteral("bench-only"));
    renv.insert(QStringLiteral("RESTIC_CACHE_DIR"), home + QStringLiteral("/restic-cache"));
    const QString repo = home + QStringLiteral("/restic-repo");
    Timed resticBackup;
    if (withTree && runPeer(QStringLiteral("restic"), {QStringLiteral("init"), QStringLiteral("--repo"), repo}, renv).ms >= 0)
        resticBackup = runPeer(QStringLiteral("restic"), {QStringLiteral("--repo"), repo, QStringLiteral("backup"), tree}, renv);

    // Restore of the tree into a new folder, beside restic restore.
    RestoreFileDataList restoreFiles;
    for (const QString& path : qAsConst(treeFiles)) {
        RestoreFileData r;
        r.insert(RestoreFileDataField::Action, 1);
        r.insert(RestoreFileDataField::FilePath, tagged(road, path));
        r.insert(RestoreFileDataField::SnapshotDate, 0u); // the latest version
        r.insert(RestoreFileDataField::Size, qulonglong(QFileInfo(path).size()));
        r.insert(RestoreFileDataField::Sha256, sha256Of(path));
        restoreFiles.append(r);
    }
    const QString restored = home + QStringLiteral("/restored");
    QDir().mkpath(restored);
    road.m_received.clear();
    resetPeak(road.m_service.processId());
    QElapsedTimer rt;
    rt.start();
    IpcMessage completed;
    bool restoreAnswered = false;
    if (!restoreFiles.isEmpty()) { // an empty restore ends without a notice
        road.send(T::RestoreStart, S::makeRestoreStart(restored, kDevice, QStringLiteral("bench"), 2, restoreFiles, false));
        restoreAnswered = road.take(T::RestoreCompleted, completed, 1800000);
        noteServiceEnd(road, "restore");
    }
    const qint64 restoreMs = rt.elapsed();
    const qint64 restorePeak = peakKiB(road.m_service.processId());
    quint32 restoredCount = 0, restoreError = 0;
    QDateTime when;
    if (restoreAnswered)
        S::parseRestoreCompleted(completed.getPayload(), restoredCount, when, restoreError);
    int identical = 0;
    for (const QString& path : qAsConst(treeFiles))
        identical += sameBytes(path, restored + QLatin1Char('/') + QFileInfo(path).fileName()) ? 1 : 0;
    const Timed resticRestore = !withTree ? Timed() : runPeer(QStringLiteral("restic"), {QStringLiteral("--repo"), repo, QStringLiteral("restore"),
                                                                    QStringLiteral("latest"), QStringLiteral("--target"),
                                                                    home + QStringLiteral("/restic-restored")},
                                        renv);
    QDir(restored).removeRecursively();
    QDir(home + QStringLiteral("/restic-restored")).removeRecursively();

    // Small files alone: fresh ones, so every one is uploaded.
    QStringList smallFiles;
    qint64 smallBytes = 0;
    for (qint64 i = 0; i < smallAlone; ++i)
        smallBytes += addFile(smallFiles, home + QStringLiteral("/small-alone/s%1").arg(i), 1024 + sizes.bounded(511 * 1024));
    const Phase smallPhase = smallAlone > 0 && !road.serviceEnded() ? backupPhase(road, smallFiles, 3, doublePid) : Phase();

    // 1 % of a large file changes: rdiff of the same change, and duplicity's incremental
    // (--incr-mib 0 skips it).
    qint64 incrBytes = 0, yardstick = 0;
    Phase incrBase, incr;
    Timed dupFull, rdiffDelta, rdiffSig, dupIncr;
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
        const QStringList dupCommon = {QStringLiteral("--no-encryption"), QStringLiteral("--archive-dir"),
                                       home + QStringLiteral("/duplicity-archive"), QStringLiteral("--name"), QStringLiteral("bench")};
        dupFull = runPeer(QStringLiteral("duplicity"), QStringList{QStringLiteral("full")} + dupCommon + QStringList{incrDir, dupTarget});
        const QStringList rdiffArgs = {QStringLiteral("-f"), QStringLiteral("-b"), QStringLiteral("2048"), QStringLiteral("-H"),
                                       QStringLiteral("blake2"), QStringLiteral("-R"), QStringLiteral("rollsum")};
        const QString big = incrFiles.first();
        const QString oldSig = home + QStringLiteral("/old.sig"), newSig = home + QStringLiteral("/new.sig"),
                      delta = home + QStringLiteral("/local.delta");
        runPeer(QStringLiteral("rdiff"), rdiffArgs + QStringList{QStringLiteral("signature"), big, oldSig});
        {
            QFile f(big);
            f.open(QIODevice::ReadWrite);
            const qint64 span = f.size() / 100;
            f.seek(f.size() / 3);
            QByteArray change(int(span), Qt::Uninitialized);
            QRandomGenerator(99).fillRange(reinterpret_cast<quint32*>(change.data()), int(span / 4));
            f.write(change);
        }
        rdiffDelta = runPeer(QStringLiteral("rdiff"), rdiffArgs + QStringList{QStringLiteral("delta"), oldSig, big, delta});
        rdiffSig = runPeer(QStringLiteral("rdiff"), rdiffArgs + QStringList{QStringLiteral("signature"), big, newSig});
        yardstick = QFileInfo(delta).size() + QFileInfo(newSig).size();
        incr = backupPhase(road, incrFiles, 5, doublePid);
        dupIncr = runPeer(QStringLiteral("duplicity"), QStringList{QStringLiteral("incremental")} + dupCommon + QStringList{incrDir, dupTarget});
    }

    Phase huge;
    if (hugeMiB > 0 && !road.serviceEnded()) {
        QStringList hugeFiles;
        addFile(hugeFiles, home + QStringLiteral("/huge/huge.bin"), hugeMiB * MiB);
        huge = backupPhase(road, hugeFiles, 6, doublePid);
        QFile::remove(hugeFiles.first());
    }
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
        std::printf("  %-34s %8.2f s   peak RSS %7.1f MiB   %s, %u files, error 0x%x, %.1f MB/s\n", "orvservice from the double",
                    restoreMs / 1000.0, restorePeak / 1024.0, restoreAnswered ? "done" : "NO ANSWER", restoredCount, restoreError,
                    treeBytes / 1e6 / (restoreMs / 1000.0));
        peerLine("restic restore (local repo)", resticRestore);
        std::printf("  ratio wall %.2fx restic, peak %.2fx restic; byte-identical files: %d of %d\n", ratio(restoreMs, resticRestore.ms),
                    ratio(restorePeak, resticRestore.peakKiB), identical, int(treeFiles.size()));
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
        std::printf("  bytes sent %lld; rdiff delta + new signature %lld (%.3fx); wall %.2fx duplicity\n",
                    static_cast<long long>(incr.sentBytes), static_cast<long long>(yardstick), ratio(incr.sentBytes, yardstick),
                    ratio(incr.ms, dupIncr.ms));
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
    return !endedEarly && (!withTree || (full.ok && restoreAnswered)) && identical == treeFiles.size() && (incrMiB <= 0 || incr.ok) ? 0 : 1;
}
