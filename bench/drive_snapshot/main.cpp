// Drive engine figures on a generated tree (20 000 files, 1 GiB, 6 levels of folders):
// createFullSnapshot beside find | xargs md5sum, OrvDriveState::initialize beside find | wc -l,
// then getTreeDiffAndUpdate of a folder that gains a new subfolder of 1 000, 5 000 and 20 000 files
// (the rescan the watcher makes of the reported folder).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "drive/fsscanner.h"
#include "drive/orvdrivestate.h"

namespace {

// Generates the tree in a temporary folder, reads it once through cat, then times the scanner and
// drive state beside shell commands over the same files. The snapshot from the first scan stays
// alive to the end, because the last loop looks up its folders in it and diffs them against new
// scans. The tree must not change between that first scan and the loop, or the record counts would
// include more than the added files.
constexpr int kFiles = 20000;
constexpr int kFanOut = 4;
// With a fan-out of 4 this gives 1 + 4 + 16 + 64 + 256 + 1024 = 1365 folders, the last 1024 being
// the leaves.
constexpr int kLevels = 6; // the root and five levels below it
constexpr qint64 kTotalBytes = qint64(1) << 30;

QStringList generate(const QString& root)
{
    QStringList folders{root};
    QStringList level{root};
    for (int depth = 1; depth < kLevels; ++depth) {
        QStringList next;
        for (const QString& parent : qAsConst(level)) {
            for (int i = 0; i < kFanOut; ++i) {
                const QString path = QStringLiteral("%1/d%2").arg(parent).arg(i);
                QDir().mkdir(path);
                next << path;
            }
        }
        folders += next;
        level = next;
    }
    // Integer division: 1073741824 / 20000 gives 53687 bytes, so the tree is 1824 bytes short of a
    // full GiB.
    const int size = int(kTotalBytes / kFiles);
    QByteArray data(size, '\0');
    for (int n = 0; n < kFiles; ++n) {
        // Changes one byte in every 4096 so that neighbouring files differ. The value wraps at
        // 256, so files 0 and 256 have the same content.
        for (int i = 0; i < size; i += 4096)
            data[i] = char(n + i / 4096);
        // Files are dealt to all folders in turn, the root included: file 0 and file 1365 both
        // land in the root.
        QFile f(QStringLiteral("%1/f%2.dat").arg(folders.at(n % folders.size())).arg(n));
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
    }
    std::printf("generated %d folders, %d files of %d bytes under %s\n", int(folders.size()), kFiles, size,
                qPrintable(root));
    return level; // the deepest folders
}

// The folder is passed as $0 of sh -c, so commands quote "$0" and the path needs no escaping. The
// wait has no time limit, and the seconds returned include starting the shell.
double shell(const QString& command, const QString& dir, QByteArray* out = nullptr)
{
    QElapsedTimer t;
    t.start();
    QProcess sh;
    sh.start("sh", {"-c", command, dir});
    sh.waitForFinished(-1);
    if (out)
        *out = sh.readAllStandardOutput().trimmed();
    return t.elapsed() / 1000.0;
}

// Counts the entry itself plus everything below it; e must not be null.
int countEntries(const OrvFsEntry* e)
{
    int n = 1;
    for (const OrvFsEntry* c : e->children)
        n += countEntries(c);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QStringList leaves = generate(dir.path());
    shell("find \"$0\" -type f -print0 | xargs -0 cat > /dev/null", dir.path()); // page cache warm

    QElapsedTimer t;
    t.start();
    OrvFsEntry* snapshot = FsScanner::createFullSnapshot(dir.path());
    const double scanSecs = t.elapsed() / 1000.0;
    std::printf("  createFullSnapshot:               %8.3f s, %d entries\n", scanSecs, countEntries(snapshot));
    std::printf("  find -type f | xargs md5sum:      %8.3f s\n",
                shell("find \"$0\" -type f -print0 | xargs -0 md5sum > /dev/null", dir.path()));

    t.restart();
    {
        // Construction is timed together with initialize(), destruction is not: the time is read
        // before the block ends.
        OrvDriveState state(dir.path() + QLatin1Char('/'));
        state.initialize();
        std::printf("  OrvDriveState::initialize:        %8.3f s\n", t.elapsed() / 1000.0);
    }
    QByteArray lines;
    const double findSecs = shell("find \"$0\" | wc -l", dir.path(), &lines);
    std::printf("  find | wc -l:                     %8.3f s (%s lines)\n", findSecs, lines.constData());

    // The watcher rescans the reported folder and diffs it against its snapshot entry.
    int round = 0;
    // Each round takes another leaf folder, so a rescan does not meet the files added by earlier
    // rounds.
    for (int n : {1000, 5000, 20000}) {
        const QString parent = leaves.at(round++);
        const QString added = QStringLiteral("%1/new%2").arg(parent).arg(n);
        QDir().mkdir(added);
        for (int i = 0; i < n; ++i) {
            QFile f(QStringLiteral("%1/n%2").arg(added).arg(i));
            f.open(QIODevice::WriteOnly);
        }
        // Not deleted on its own: only the root of the snapshot is, after the loop.
        OrvFsEntry* entry = FsScanner::findEntry(snapshot, parent);
        t.restart();
        QScopedPointer<OrvFsEntry> fresh(FsScanner::createFullSnapshot(parent));
        // Read before the timer restarts, which keeps the cost of the scan out of the diff figure.
        const double rescan = t.elapsed() / 1000.0;
        t.restart();
        const OrvFsChangeList changes = FsScanner::getTreeDiffAndUpdate(entry, fresh.data());
        std::printf("  getTreeDiffAndUpdate, new folder of %5d: %8.3f s, %d records (rescan %.3f s)\n", n,
                    t.elapsed() / 1000.0, int(changes.size()), rescan);
    }
    delete snapshot;
    return 0;
}
