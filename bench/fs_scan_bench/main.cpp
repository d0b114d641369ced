// scanTree over a generated tree (200 000 files in 20 000 folders) and over /usr, side by side
// with find(1); then setCheckState(2) on the generated tree's root.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "filesystem/ifsscanner.h"
#include "filesystem/orvfsitem.h"
#include "../support/generatedtree.h"
#include "../support/processmemory.h"

namespace {

class TreeScanner : public IFsScanner
{
public:
    TreeScanner(const QString& path, OrvFsItem* root)
        : IFsScanner(nullptr)
        , m_path(path)
        , m_root(root)
    {
    }
    quint64 count = 0;
    void onItemAdded(OrvFsItem*) override { ++count; }

protected:
    void run() override
    {
        setRunningFlag(true);
        scanTree(m_path, m_root);
        setRunningFlag(false);
    }

private:
    QString m_path;
    OrvFsItem* m_root;
};

void runFind(const QString& dir)
{
    QElapsedTimer t;
    t.start();
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.start("find", {dir, "-printf", "%s %T@ %p\n"});
    find.waitForFinished(-1);
    std::printf("  find -printf:  %8.3f s\n", t.elapsed() / 1000.0);
}

OrvFsItem* runScan(const QString& dir)
{
    const long rssBefore = bench_memory::residentKb();
    auto* root = new OrvFsItem(dir, OrvFsItem::Folder);
    TreeScanner scanner(dir, root);
    QElapsedTimer t;
    t.start();
    scanner.start();
    scanner.wait();
    const double secs = t.elapsed() / 1000.0;
    const long rssAfter = bench_memory::residentKb();
    std::printf("  scanTree:      %8.3f s, %llu entries, %.0f entries/s\n", secs,
                static_cast<unsigned long long>(scanner.count), scanner.count / (secs > 0 ? secs : 1));
    // Per item only meaningful on the first scan: later ones reuse freed heap.
    std::printf("  memory:        peak RSS %ld KiB, RSS growth %.0f bytes per item (sizeof %zu)\n",
                bench_memory::peakKb(), scanner.count ? (rssAfter - rssBefore) * 1024.0 / scanner.count : 0.0,
                sizeof(OrvFsItem));
    return root;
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
    bench_tree::generate(dir.path(), [](int) { return 16; });

    std::printf("generated tree %s\n", qPrintable(dir.path()));
    OrvFsItem* root = runScan(dir.path());
    runFind(dir.path());

    QElapsedTimer t;
    t.start();
    root->setCheckState(2);
    std::printf("  setCheckState(2) on the root: %.3f s\n", t.elapsed() / 1000.0);
    delete root;

    // find first here: the generated tree is in the page cache already, /usr may not be.
    std::printf("/usr (read-only)\n");
    runFind("/usr");
    delete runScan("/usr");
    return 0;
}
