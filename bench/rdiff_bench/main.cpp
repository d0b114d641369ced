// Signature, delta and patch of one large file with 1 % of its blocks changed: the service's
// librsync wrappers side by side with the rdiff tool on the same files (time and MB/s).
//
//   bench_rdiff [--size-mb N] [--keep]
// Files go to a temporary folder under $TMPDIR and are removed afterwards unless --keep.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

#include "rdiff/orvrdiff.h"

namespace {

QTextStream out(stdout);
// The same size is written out as 2048 in the tool's signature options and in the printed heading;
// change them together.
constexpr qint64 BLOCK = 2048;

// The base file and the new one: every 100th block of each 1 MiB rewritten (about 1 % of the blocks).
bool makeFiles(const QString& base, const QString& changed, qint64 size)
{
    QFile a(base);
    QFile b(changed);
    if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
        return false;
    // A fixed seed gives the same two files for the same size in each run.
    QRandomGenerator generator(42);
    QByteArray chunk(int(BLOCK * 512), Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += chunk.size()) {
        generator.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        if (a.write(chunk) != chunk.size())
            return false;
        // Blocks 0, 100, 200, 300, 400 and 500 of the 512, so 6 in each MiB or 1.17 %. This must
        // come after the base file's write, as both files share the buffer.
        for (int block = 0; block < 512; block += 100)
            generator.fillRange(reinterpret_cast<quint32*>(chunk.data() + block * BLOCK), int(BLOCK / 4));
        if (b.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

// True only if the tool started, ended normally and returned 0. The wait has no time limit,
// because a large file may take minutes, and starting the process counts in the measured time.
bool rdiff(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("rdiff"), QStringList{QStringLiteral("--force")} + args);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A file that is missing or cannot be opened counts as different, so a failed patch shows up in
// the final check. Equal sizes are checked first, which lets both files be read in step, 1 MiB at
// a time.
bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

// A failed step is marked, but the steps after it still run. The rate uses 10^6 bytes per MB: 1024
// MiB in 2 s prints as 536.9 MB/s.
void row(const QString& what, qint64 bytes, const std::function<bool()>& run)
{
    QElapsedTimer timer;
    timer.start();
    const bool ok = run();
    const double seconds = timer.nsecsElapsed() / 1e9;
    out << QStringLiteral("%1  %2 s  %3 MB/s%4\n")
               .arg(what, -28)
               .arg(seconds, 8, 'f', 2)
               .arg(bytes / 1e6 / seconds, 8, 'f', 1)
               .arg(ok ? QString() : QStringLiteral("  FAILED"));
    // Shows each result at once, before the next long step begins.
    out.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    qint64 sizeMb = 1024;
    bool keep = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Takes the following argument as its value; without one the option is ignored, as unknown
        // arguments are.
        if (args.at(i) == QLatin1String("--size-mb") && i + 1 < args.size())
            sizeMb = args.at(++i).toLongLong();
        else if (args.at(i) == QLatin1String("--keep"))
            keep = true;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("rdiff")).isEmpty()) {
        out << "the rdiff tool is needed (Debian package rdiff)\n";
        return 1;
    }
    QTemporaryDir dir;
    // With --keep the folder stays, and the heading printed below tells where it is.
    dir.setAutoRemove(!keep);
    const qint64 size = sizeMb * 1024 * 1024;
    const QString base = dir.filePath(QStringLiteral("base"));
    const QString changed = dir.filePath(QStringLiteral("changed"));
    out << "bench_rdiff: " << sizeMb << " MiB, about 1 % of the 2048-byte blocks changed, in " << dir.path() << "\n";
    out.flush();
    if (!makeFiles(base, changed, size)) {
        out << "cannot write the test files\n";
        return 1;
    }

    auto path = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    row(QStringLiteral("signature  OrvRDiff"), size, [&] { return OrvRDiff::generateSignature(base, path("ours.sig")); });
    row(QStringLiteral("signature  rdiff"), size, [&] {
        // Block size and both checksums are spelled out so that the tool's defaults do not decide
        // what is compared.
        return rdiff({"-b", "2048", "-H", "blake2", "-R", "rollsum", "signature", base, path("tool.sig")});
    });
    // Needs the signature from the first row; the base file itself is not passed.
    row(QStringLiteral("delta      OrvRDiff"), size,
        [&] { return OrvRDiff::generateDelta(changed, path("ours.sig"), path("ours.delta")); });
    // Timed as a row of its own because the delta with two signatures needs it: its full cost is
    // this row plus the next.
    row(QStringLiteral("signature  OrvRDiff (new)"), size,
        [&] { return OrvRDiff::generateSignature(changed, path("ours-new.sig")); });
    row(QStringLiteral("delta      OrvRDiff, 2 sigs"), size, [&] {
        return OrvRDiff::generateDelta(changed, path("ours.sig"), path("ours-both.delta"), path("ours-new.sig"));
    });
    row(QStringLiteral("delta      rdiff"), size, [&] { return rdiff({"delta", path("tool.sig"), changed, path("tool.delta")}); });
    // Applies the delta made with both signatures, so the final comparison tests that one; the
    // delta from one signature is only timed and its size printed.
    row(QStringLiteral("patch      OrvRDiff"), size,
        [&] { return OrvRDiff::patchFile(base, path("ours-both.delta"), path("ours.out")); });
    row(QStringLiteral("patch      rdiff"), size, [&] { return rdiff({"patch", base, path("tool.delta"), path("tool.out")}); });

    out << "signature " << QFileInfo(path("ours.sig")).size() << " bytes, delta " << QFileInfo(path("ours.delta")).size()
        << " bytes, with both signatures " << QFileInfo(path("ours-both.delta")).size()
        << " bytes (rdiff: " << QFileInfo(path("tool.delta")).size() << ")\n";
    // The exit code rests on this comparison alone, not on the rows marked as failed.
    const bool same = sameContent(path("ours.out"), changed) && sameContent(path("tool.out"), changed);
    out << "rebuilt files " << (same ? "match the changed file" : "DIFFER from the changed file") << "\n";
    return same ? 0 : 1;
}
