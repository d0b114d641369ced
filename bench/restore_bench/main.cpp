// Restores a 1 GiB tree (200 files, a quarter with 1-3 deltas) from orvbackend-double through the
// real orvservice and prints wall time, MB/s and peak memory, beside `restic restore` of the same
// tree from a local repository and `sha256sum` over it. Everything runs on loopback in a temporary folder.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "doubleversions.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"

using namespace double_test;
using namespace restore_test;
using S = IpcDataSerializator;
using T = IpcMessageType;

namespace {

// Every loop and the final verdict count on this number, and deltasOf() picks every fourth index
// from 0 to FILES - 1, which gives 50 files with deltas and 150 without.
constexpr int FILES = 200;
// The odd 123 bytes keep the size off any 4-byte or power-of-two boundary: 5243003 % 4 is 3, so
// content() ends on a partial word.
constexpr int FILE_SIZE = 5 * 1024 * 1024 + 123; // 200 of them: about 1 GiB

// Builds the bytes of one file at one version from its arguments alone. The same call gives the
// same bytes, so main() stores a version in one loop and builds it again later for the expected
// digest without holding the whole tree in memory.
QByteArray content(int file, int version)
{
    QByteArray data(FILE_SIZE, '\0');
    // The file number goes into the seed so that files differ from each other. Unsigned arithmetic
    // wraps at 32 bits, which the generator relies on.
    quint32 x = quint32(file) * 2654435761u + 1;
    for (int i = 0; i < FILE_SIZE; i += 4) {
        x = x * 1664525u + 1013904223u;
        // The last step has only 3 bytes left, so the copy is cut to the remaining size instead of
        // running past the buffer.
        memcpy(data.data() + i, &x, std::min(4, FILE_SIZE - i));
    }
    // Versions are cumulative. Version 2 has 4096 bytes of 'b' at 700000 and 4096 of 'c' at
    // 1400000, the rest being version 0. Each block replaces its own length, so the size is the
    // same in all versions; the furthest, at version 3, ends at 2104096, well inside the file.
    for (int v = 1; v <= version; ++v)
        data.replace(v * 700000, 4096, QByteArray(4096, char('a' + v)));
    return data;
}

// Number of versions stored after the first: file 0 gets 1, file 4 gets 2, file 8 gets 3, file 12
// gets 1 again, and files not divisible by 4 get 0.
int deltasOf(int file)
{
    return file % 4 == 0 ? 1 + (file / 4) % 3 : 0;
}

// Reads the kernel's own high-water mark of resident memory, in KiB. It gives -1 when the process
// is gone or has no such line; callers take std::max with an earlier value, so a late sample
// cannot lower the peak.
qint64 peakKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:    5120 kB" loses its 6-character label, is trimmed and split at the
    // space, leaving 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Runs a program to its end, sampling its peak memory; returns wall ms (-1 on failure).
qint64 timed(const QString& program, const QStringList& args, const QProcessEnvironment& env, qint64* peak)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    // The clock starts before the program does, so process start-up is part of the result.
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(30000))
        return -1;
    *peak = 0;
    // The 10 ms wait doubles as the sampling interval. As the kernel value is already a maximum,
    // sparse samples miss only growth after the last one, but a program that ends within the first
    // interval reports 0.
    while (!p.waitForFinished(10))
        *peak = std::max(*peak, peakKiB(p.processId()));
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? t.elapsed() : -1;
}

void row(const char* what, qint64 ms, qint64 peak)
{
    const double mb = double(FILES) * FILE_SIZE / 1e6;
    std::printf("%-28s %8.2f s %8.1f MB/s   peak RSS %7.1f MiB\n", what, ms / 1000.0, ms > 0 ? mb / (ms / 1000.0) : 0.0,
                peak / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerIpcMetaTypes();
    QTemporaryDir home;
    const QString src = home.filePath(QStringLiteral("src")), ours = home.filePath(QStringLiteral("ours")),
                  theirs = home.filePath(QStringLiteral("restic-out")), work = home.filePath(QStringLiteral("work"));
    // The folders must exist before use: "tmp" becomes TMPDIR of the service, and "src" is written
    // to directly.
    for (const QString& d : {src, ours, theirs, work, home.filePath(QStringLiteral("tmp"))})
        QDir().mkpath(d);

    qputenv("ORV_BACKEND_DOUBLE", ORV_BACKEND_DOUBLE_PATH);
    DoubleInstance d;
    if (!d.start({}, home.filePath(QStringLiteral("double"))) || !d.login()) {
        std::fprintf(stderr, "double did not start\n");
        return 1;
    }
    std::printf("storing %d files of %d bytes in the double...\n", FILES, FILE_SIZE);
    std::fflush(stdout);
    QList<QPair<QString, QByteArray>> batch;
    quint32 last = 0;
    // Each file goes into a snapshot of its own at version 0. A return of 0 from storeSnapshot()
    // is taken as failure and ends the run.
    for (int f = 0; f < FILES; ++f) {
        if (storeSnapshot(d, work, {{QStringLiteral(":home:/bench/f%1.bin").arg(f), content(f, 0)}}) == 0)
            return 1;
    }
    // The version is the outer loop, so a file's version 1 is stored before its version 2. `last`
    // ends up as the value returned by the final store, which comes after every other snapshot.
    for (int v = 1; v <= 3; ++v) {
        for (int f = 0; f < FILES; f += 4) {
            // The test on deltasOf() comes first, so a file without this version neither stores
            // anything nor touches `last`.
            if (deltasOf(f) >= v && (last = storeSnapshot(d, work, {{QStringLiteral(":home:/bench/f%1.bin").arg(f), content(f, v)}})) == 0)
                return 1;
        }
    }
    RestoreFileDataList files;
    QMap<QString, QByteArray> digests;
    // Writes the expected final state to "src", which restic later backs up, and describes the
    // same bytes to the restore request, so both tools restore equal data.
    for (int f = 0; f < FILES; ++f) {
        const QByteArray data = content(f, deltasOf(f));
        const QString name = QStringLiteral("f%1.bin").arg(f);
        QFile out(src + QLatin1Char('/') + name);
        out.open(QIODevice::WriteOnly);
        out.write(data);
        out.close();
        digests[name] = hex(data, QCryptographicHash::Sha256);
        RestoreFileData r;
        r.insert(RestoreFileDataField::Action, 1);
        r.insert(RestoreFileDataField::FilePath, QStringLiteral(":home:/bench/") + name);
        // All entries carry the date of the final store, also those whose own last version was
        // stored earlier.
        r.insert(RestoreFileDataField::SnapshotDate, uint(last));
        r.insert(RestoreFileDataField::Size, qulonglong(data.size()));
        r.insert(RestoreFileDataField::Sha256, QString::fromLatin1(digests[name]));
        files.append(r);
    }

    // Our restore.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home, temporary and XDG folders all point into the temporary folder, so the service does not
    // pick up the user's own settings through them and what it writes there goes away with `home`.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("ORV_CORE_CONFIG"), home.filePath(QStringLiteral("no-such.ini")));
    // The same path is used three times: the service gets it here, the wait below looks for it as
    // a file, and the client connects to it.
    env.insert(QStringLiteral("ORV_IPC_NAME"), home.filePath(QStringLiteral("orv-ipc")));
    env.insert(QStringLiteral("ORV_BACKEND_URL"), QStringLiteral("http://127.0.0.1:%1").arg(d.port()));
    env.insert(QStringLiteral("ORV_TRACKING_URL"), QString());
    env.remove(QStringLiteral("ORV_LOGS_KEY"));
    QProcess service;
    service.setProcessEnvironment(env);
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
    // A started process is not yet listening, so the client waits until the IPC path appears.
    // qWaitFor() keeps the event loop running meanwhile.
    if (!service.waitForStarted(30000) || !QTest::qWaitFor([&] { return QFileInfo::exists(home.filePath(QStringLiteral("orv-ipc"))); }, 60000))
        return 1;
    IpcClientQt client;
    QList<IpcMessage> received;
    // Connected before the client connects, so that no early message is missed. The login wait and
    // the completion check both read this list.
    QObject::connect(&client, &IIpcClient::messageReceived, [&](IpcMessage m) { received << m; });
    QSignalSpy connected(&client, &IIpcClient::connected);
    client.connect(home.filePath(QStringLiteral("orv-ipc")));
    if (!connected.wait(30000))
        return 1;
    client.sendMessage(IpcMessage(toCode(T::ClientInfo), S::makeClientInfo(kDevice)));
    client.sendMessage(IpcMessage(toCode(T::Login), S::makeLogin(kEmail, kPassword)));
    // The first message of whatever type ends this wait; its content is not examined.
    if (!QTest::qWaitFor([&] { return !received.isEmpty(); }, 60000))
        return 1;
    // Emptied so that the completion check sees only messages that arrive from here on.
    received.clear();
    QElapsedTimer t;
    t.start();
    client.sendMessage(IpcMessage(toCode(T::RestoreStart), S::makeRestoreStart(ours, kDevice, QStringLiteral("bench"), 1, files, false)));
    qint64 servicePeak = 0;
    // The predicate is called again and again while events are processed, so it also serves as the
    // memory sampler. It gives up after 600 seconds.
    const bool done = QTest::qWaitFor(
        [&] {
            servicePeak = std::max(servicePeak, peakKiB(service.processId()));
            for (const IpcMessage& m : qAsConst(received))
                if (m.getType() == toCode(T::RestoreCompleted))
                    return true;
            return false;
        },
        600000);
    // Read before the service is told to stop, so shutdown time is not counted.
    const qint64 oursMs = t.elapsed();
    // The last sample has to come before terminate(), because the /proc entry disappears with the
    // process.
    servicePeak = std::max(servicePeak, peakKiB(service.processId()));
    service.terminate();
    service.waitForFinished(60000);
    // Checked only after the service has been stopped, so a timed-out run does not leave it
    // behind.
    if (!done) {
        std::fprintf(stderr, "restore did not finish\n");
        return 1;
    }
    int identical = 0;
    // Compares outside the timed section. A missing or unreadable file is simply not counted,
    // which makes `identical` fall short of FILES.
    for (auto it = digests.cbegin(); it != digests.cend(); ++it) {
        QFile f(ours + QLatin1Char('/') + it.key());
        if (f.open(QIODevice::ReadOnly) && QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() == it.value())
            ++identical;
    }

    // restic from a local repository of the same tree.
    QProcessEnvironment renv = QProcessEnvironment::systemEnvironment();
    renv.insert(QStringLiteral("RESTIC_PASSWORD"), QStringLiteral("bench-only"));
    renv.insert(QStringLiteral("RESTIC_CACHE_DIR"), home.filePath(QStringLiteral("restic-cache")));
    const QString repo = home.filePath(QStringLiteral("restic-repo"));
    qint64 peak = 0;
    qint64 resticMs = -1, resticPeak = 0;
    // The && keeps the order: a backup needs an initialised repository, and a restore needs the
    // backup. If either step fails, resticMs stays -1 and the report says so. The times and peaks
    // of these two steps are dropped.
    if (timed(QStringLiteral("restic"), {QStringLiteral("init"), QStringLiteral("--repo"), repo}, renv, &peak) >= 0
        && timed(QStringLiteral("restic"), {QStringLiteral("--repo"), repo, QStringLiteral("backup"), src}, renv, &peak) >= 0)
        resticMs = timed(QStringLiteral("restic"), {QStringLiteral("--repo"), repo, QStringLiteral("restore"), QStringLiteral("latest"),
                                                    QStringLiteral("--target"), theirs}, renv, &resticPeak);
    QStringList sumArgs;
    // The sums run over the restored files, which the digest check above has just read, not over
    // "src".
    for (auto it = digests.cbegin(); it != digests.cend(); ++it)
        sumArgs << ours + QLatin1Char('/') + it.key();
    qint64 sumPeak = 0;
    const qint64 sumMs = timed(QStringLiteral("sha256sum"), sumArgs, QProcessEnvironment::systemEnvironment(), &sumPeak);

    std::printf("\nrestore of %d files, %.1f MB (%d with 1-3 deltas)\n", FILES, double(FILES) * FILE_SIZE / 1e6, FILES / 4);
    row("orvservice from the double", oursMs, servicePeak);
    if (resticMs >= 0)
        row("restic restore (local repo)", resticMs, resticPeak);
    else
        std::printf("restic restore: not run (restic missing or failed)\n");
    row("sha256sum over the tree", sumMs, sumPeak);
    std::printf("byte-identical files: %d of %d\n", identical, FILES);
    // Only byte identity decides the exit code; a missing restic does not fail the run.
    return identical == FILES ? 0 : 1;
}
