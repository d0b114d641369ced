// MD5 + SHA-256 of one large file: our single pass against two separate passes, Qt's hashes
// and the coreutils tools, page-cached and cold. Prints MB/s side by side and peak memory.
//
//   bench_hash [--size-mb N] [--file PATH] [--keep]
// Without --file a file of N MiB (default 1024) is written to a temporary folder under
// $TMPDIR (or /var/tmp) and removed afterwards.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

#include "utils/utils.h"

#include "../support/processmemory.h"

namespace {

// Hashes one file in several ways through the run lambda in main, which sets the page cache state,
// times the body and compares its digests with the first ones obtained. The order of the runs
// matters: the repeat read needs the name left by the first read, and the MD5-only run borrows the
// reference SHA-256. The cached runs come first, then the cold ones evict the file before each
// timing. A digest mismatch is printed at once and ends up in the exit code.
QTextStream out(stdout);

// Drops the file's pages from the page cache (no root needed for our own file).
void evict(const QString& path)
{
    // Dirty pages cannot be dropped, so fdatasync writes them out before the advice is given. A
    // length of 0 means up to the end of the file. If the file cannot be opened the cache stays as
    // it is.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    ::fdatasync(file.handle());
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
}

// Reads the file to its end and throws the data away, leaving its pages cached as far as memory
// allows.
void warm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (file.read(buffer.data(), buffer.size()) > 0) {
    }
}

bool writeTestFile(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so digests for one size can be compared
    // between runs.
    QRandomGenerator generator(42);
    for (qint64 done = 0; done < bytes;) {
        // fillRange counts 32-bit words, hence 1048576 / 4 = 262144 per block.
        generator.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        // Cuts the last block to what is left: for 1.5 MiB the chunks are 1 MiB and 512 KiB.
        const qint64 chunk = qMin<qint64>(block.size(), bytes - done);
        if (file.write(block.constData(), chunk) != chunk)
            return false;
        done += chunk;
    }
    // Pushes out what QFile still buffers, so a write error that shows up late is also returned as
    // false.
    return file.flush();
}

bool qtOnePass(const QString& path, QByteArray& md5, QByteArray& sha256)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QCryptographicHash md5Hash(QCryptographicHash::Md5);
    QCryptographicHash shaHash(QCryptographicHash::Sha256);
    QByteArray buffer(int(Utils::FILE_READ_BLOCK_SIZE), Qt::Uninitialized);
    qint64 got = 0;
    while ((got = file.read(buffer.data(), buffer.size())) > 0) {
        md5Hash.addData(buffer.constData(), int(got));
        shaHash.addData(buffer.constData(), int(got));
    }
    md5 = md5Hash.result().toHex();
    sha256 = shaHash.result().toHex();
    // read() gives 0 at the end of the file and -1 on an error, so a broken read returns false
    // even though both digests have been filled in.
    return got == 0;
}

// The tools print the digest, spaces and the file name, so the first field is the digest. A tool
// that cannot start or exits with an error gives an empty array, which run reports as a difference
// once a reference exists.
QByteArray toolDigest(const QString& tool, const QString& path)
{
    QProcess process;
    process.start(tool, {path});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput().split(' ').value(0);
}

struct Result
{
    QByteArray md5;
    QByteArray sha256;
};

void report(const QString& name, qint64 bytes, qint64 ms)
{
    const double mbps = ms > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (double(ms) / 1000.0) : 0.0;
    out << QStringLiteral("  %1 %2 MB/s  (%3 ms)\n")
               .arg(name, -44)
               .arg(mbps, 8, 'f', 1)
               .arg(ms);
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 sizeMb = 1024;
    QString path;
    bool keep = false;
    // An option with a value takes the next argument through ++i. Unknown arguments, and a value
    // option standing last, are skipped without a message.
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--size-mb") && i + 1 < args.size())
            sizeMb = args.at(++i).toLongLong();
        else if (args.at(i) == QLatin1String("--file") && i + 1 < args.size())
            path = args.at(++i);
        else if (args.at(i) == QLatin1String("--keep"))
            keep = true;
    }

    QString base = qEnvironmentVariable("TMPDIR");
    if (base.isEmpty())
        base = QStringLiteral("/var/tmp");
    // Created even when --file is given, because the links made by the ours lambda live here too.
    QTemporaryDir dir(base + QStringLiteral("/bench_hash-XXXXXX"));
    dir.setAutoRemove(!keep);
    if (path.isEmpty()) {
        if (!dir.isValid()) {
            out << "cannot create a temporary folder under " << base << "\n";
            return 1;
        }
        path = dir.filePath(QStringLiteral("data.bin"));
        out << "writing " << sizeMb << " MiB to " << path << "\n";
        out.flush();
        if (!writeTestFile(path, sizeMb * 1024 * 1024)) {
            out << "cannot write the test file\n";
            return 1;
        }
    }
    const qint64 bytes = QFile(path).size();
    out << "file " << path << ", " << bytes << " bytes, read block " << Utils::FILE_READ_BLOCK_SIZE
        << " bytes\n";

    // This is the peak so far, which never falls, so the two numbers printed at the end show how
    // far hashing raised it.
    const long rssBefore = bench_memory::peakKb();
    bool same = true;
    Result reference;
    // Evicting or warming happens before the timer starts and is not part of the figure. The first
    // result with an MD5 becomes the reference, and later ones must match it in both digests.
    auto run = [&](const QString& name, bool cold, const std::function<Result()>& body) {
        if (cold)
            evict(path);
        else
            warm(path);
        QElapsedTimer timer;
        timer.start();
        const Result result = body();
        report(name, bytes, timer.elapsed());
        if (reference.md5.isEmpty()) {
            reference = result;
        } else if (result.md5 != reference.md5 || result.sha256 != reference.sha256) {
            out << "    digests differ: " << result.md5 << " " << result.sha256 << "\n";
            same = false;
        }
    };

    // Our digests go on from the marks a read of the same path left (MD5 is taken from them where
    // SHA-256 shows the same bytes): each first read goes through a name of its own.
    int readNames = 0;
    // Set by ours and read by oursAgain, which must therefore run after it to meet the same name.
    QString again;
    const auto ours = [&] {
        Result r;
        // Gives read-1 for the cached run and read-2 for the cold one, both symbolic links to the
        // same file. The target is made absolute because a relative one would be resolved from the
        // link's own folder. If no link can be made, the path itself is read.
        again = dir.filePath(QStringLiteral("read-%1").arg(++readNames));
        if (!dir.isValid() || !QFile::link(QFileInfo(path).absoluteFilePath(), again))
            again = path;
        Utils::calcFileMd5AndSha256(again, r.md5, r.sha256);
        return r;
    };
    const auto oursAgain = [&] {
        Result r;
        Utils::calcFileMd5AndSha256(again, r.md5, r.sha256);
        return r;
    };
    // Reads the whole file twice, so in a cold run the second pass can find pages the first one
    // brought in.
    const auto twoPasses = [&] {
        Result r;
        Utils::calcFileChecksum(path, r.md5, QCryptographicHash::Md5);
        Utils::calcFileChecksum(path, r.sha256, QCryptographicHash::Sha256);
        return r;
    };
    const auto qt = [&] {
        Result r;
        qtOnePass(path, r.md5, r.sha256);
        return r;
    };
    const auto tools = [&] {
        return Result{toolDigest(QStringLiteral("md5sum"), path), toolDigest(QStringLiteral("sha256sum"), path)};
    };
    const auto md5Only = [&] {
        // Takes SHA-256 from the reference so that the comparison in run depends on MD5 alone. It
        // needs an earlier run to have set the reference.
        Result r{QByteArray(), reference.sha256};
        Utils::calcFileChecksum(path, r.md5, QCryptographicHash::Md5);
        return r;
    };
    // Both tools are required: with one missing its empty digest would count as a mismatch, so the
    // tool runs are left out.
    const bool haveTools = !QStandardPaths::findExecutable(QStringLiteral("md5sum")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("sha256sum")).isEmpty();

    out << "page-cached:\n";
    run(QStringLiteral("calcFileMd5AndSha256 (one pass)"), false, ours);
    run(QStringLiteral("calcFileMd5AndSha256 again, unchanged"), false, oursAgain);
    run(QStringLiteral("calcFileChecksum MD5 alone (reference speed)"), false, md5Only);
    run(QStringLiteral("calcFileChecksum MD5, then SHA-256 (2 passes)"), false, twoPasses);
    run(QStringLiteral("QCryptographicHash MD5+SHA-256 (one pass)"), false, qt);
    if (haveTools)
        run(QStringLiteral("md5sum, then sha256sum"), false, tools);
    out << "cold (file evicted from the page cache):\n";
    run(QStringLiteral("calcFileMd5AndSha256 (one pass)"), true, ours);
    run(QStringLiteral("calcFileChecksum MD5, then SHA-256 (2 passes)"), true, twoPasses);
    if (haveTools)
        run(QStringLiteral("md5sum, then sha256sum"), true, tools);

    out << "md5    " << reference.md5 << "\nsha256 " << reference.sha256 << "\n";
    out << "digests " << (same ? "agree" : "DIFFER") << (haveTools ? " (md5sum/sha256sum included)" : "")
        << "\npeak RSS " << rssBefore << " KiB before hashing, " << bench_memory::peakKb() << " KiB after\n";
    // Exit codes: 0 when all digests agree, 2 when any differ, and 1 above when the test file
    // could not be prepared.
    return same ? 0 : 2;
}
