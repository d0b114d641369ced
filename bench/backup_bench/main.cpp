// Backs up a generated tree through the real orvservice to orvbackend-double on loopback, then
// again after changing 1 % of one large file, and prints files/s, MB/s, bytes stored, the delta
// against a local rdiff of the same change and the service's peak memory; beside `restic backup`
// of the same tree to a local repository, both runs.
//
// Usage: backup_bench [--large N] [--large-mib M] [--small N]
// The double's HTTP library refuses form bodies over 8 KiB, which a begin_upload of 50 files
// exceeds; keep --small at about 10 until the double takes larger bodies.

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

#include "backuproad.h"
#include "rdiff/orvrdiff.h"

using namespace backup_test;

namespace {

qint64 folderBytes(const QString& path)
{
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

qint64 peakKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

QByteArray randomBytes(qint64 size)
{
    QByteArray data(int(size), Qt::Uninitialized);
    QRandomGenerator gen{quint32(size)};
    gen.fillRange(reinterpret_cast<quint32*>(data.data()), int(size / 4));
    return data;
}

double runRestic(const QString& repo, const QString& tree, bool init)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RESTIC_PASSWORD"), QStringLiteral("bench"));
    env.insert(QStringLiteral("RESTIC_CACHE_DIR"), repo + QStringLiteral("-cache"));
    QProcess p;
    p.setProcessEnvironment(env);
    if (init) {
        p.start(QStringLiteral("restic"), {QStringLiteral("init"), QStringLiteral("--repo"), repo});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return -1;
    }
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("restic"), {QStringLiteral("backup"), QStringLiteral("--quiet"), QStringLiteral("--repo"), repo, tree});
    if (!p.waitForFinished(1800000) || p.exitCode() != 0)
        return -1;
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerIpcMetaTypes();
    qputenv("ORV_BACKEND_DOUBLE", ORV_BACKEND_DOUBLE_PATH);
    int large = 4, largeMiB = 128, small = 10;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--large"))
            large = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--large-mib"))
            largeMiB = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--small"))
            small = args[i + 1].toInt();
    }

    Road road;
    if (!road.start({}, false)) {
        std::fprintf(stderr, "could not start the double and the service\n");
        return 1;
    }
    qint64 totalBytes = 0;
    for (int i = 0; i < large; ++i) {
        const QByteArray data = randomBytes(qint64(largeMiB) * 1024 * 1024);
        road.m_order << road.addFile(QStringLiteral("large-%1.bin").arg(i), data);
        totalBytes += data.size();
    }
    for (int i = 0; i < small; ++i) {
        const int size = 1024 + int(QRandomGenerator::global()->bounded(511 * 1024));
        road.m_order << road.addFile(QStringLiteral("small/s%1").arg(i), randomBytes(size));
        totalBytes += size;
    }
    road.m_sources.clear(); // the tree is on disk; no need to keep it in memory
    const QString tree = road.m_home.filePath(QStringLiteral("tree"));
    const QString storage = road.m_double.dataDir();
    const int files = road.m_order.size();
    std::printf("tree: %d files, %.1f MiB\n", files, totalBytes / 1048576.0);

    const auto backup = [&](const char* label, qint64 jobId) {
        const qint64 before = folderBytes(storage);
        Completed done;
        QList<IpcMessage> notices;
        QElapsedTimer t;
        t.start();
        const bool ok = road.backup(jobId, done, notices);
        const double s = t.elapsed() / 1000.0;
        const qint64 stored = folderBytes(storage) - before;
        std::printf("orvservice %s: %s, %u files completed, error 0x%x, %.2f s, %.1f files/s, %.1f MB/s, %lld bytes added to the double's store (it also keeps rebuilt full copies)\n",
                    label, ok ? "done" : "NO ANSWER", done.files, done.error, s, files / s, totalBytes / 1e6 / s,
                    static_cast<long long>(stored));
        return stored;
    };
    backup("full", 1);
    const QString repo = road.m_home.filePath(QStringLiteral("restic-repo"));
    const double r1 = runRestic(repo, tree, true);

    // 1 % of the first large file changes; the local rdiff of the same change is the yardstick.
    const QString changed = road.m_order.first();
    const QString oldSig = road.m_home.filePath(QStringLiteral("old.sig"));
    OrvRDiff::generateSignature(changed, oldSig);
    {
        QFile f(changed);
        f.open(QIODevice::ReadWrite);
        const qint64 span = f.size() / 100;
        f.seek(f.size() / 3);
        f.write(randomBytes(span));
    }
    const QString delta = road.m_home.filePath(QStringLiteral("local.delta"));
    const QString newSig = road.m_home.filePath(QStringLiteral("new.sig"));
    OrvRDiff::generateDelta(changed, oldSig, delta);
    OrvRDiff::generateSignature(changed, newSig);
    const qint64 yardstick = QFileInfo(delta).size() + QFileInfo(newSig).size();
    const qint64 stored = backup("incremental", 2);
    std::printf("incremental: rdiff delta + new signature %lld bytes, double store grew %lld bytes (%.3f x; not the bytes sent)\n",
                static_cast<long long>(yardstick), static_cast<long long>(stored), yardstick ? double(stored) / yardstick : 0.0);
    std::printf("orvservice peak memory: %.1f MiB\n", peakKiB(road.m_service.processId()) / 1024.0);
    road.stopService();
    const double r2 = runRestic(repo, tree, false);
    if (r1 < 0)
        std::printf("restic: not available or failed\n");
    else
        std::printf("restic backup: first %.2f s (%.1f MB/s), after the change %.2f s\n", r1, totalBytes / 1e6 / r1, r2);
    return 0;
}
