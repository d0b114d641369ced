// A backup selection of one folder expanded into the upload list (deep enumeration, then the
// upload-list unit, on the work-unit pool) beside a plain listing of the same tree with find and
// awk: files per second, peak memory, and whether file count and summed size agree.
// The tree is generated (200 000 files in 20 000 folders) unless ORV_SELECTION_BENCH_TREE names one.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

#include "filesystem/orvfsitem.h"
#include "processingunits/processingmanager.h"
#include "processingunits/unideepenumeratefiles.h"
#include "processingunits/uniprepareuploadfileslist.h"
#include "../support/generatedtree.h"
#include "../support/processmemory.h"

namespace {

struct Figures
{
    quint64 files = 0;
    quint64 bytes = 0;
    double seconds = 0;
};

Figures runUnits(ProcessingManager& pool, const QString& dir)
{
    Figures figures;
    QEventLoop loop;
    OrvFsItemList found;
    OrvFsItem root(dir, OrvFsItem::Folder);
    QElapsedTimer t;
    t.start();
    auto* enumerate = new UniDeepEnumerateFiles({&root});
    QObject::connect(enumerate, &UniDeepEnumerateFiles::fileEnumerationReady, &loop,
                     [&](const OrvFsItemBatch& batch) {
                         found = takeHanded(batch);
                         loop.quit();
                     });
    pool.addUnit(enumerate);
    loop.exec();
    const double enumerated = t.elapsed() / 1000.0;

    // "Backup Now" takes the sizes from the enumeration.
    auto* prepare = new UniPrepareUploadFilesList(found, true);
    QObject::connect(prepare, &UniPrepareUploadFilesList::listReady, &loop,
                     [&](const BackupFileDataList& list, qulonglong total) {
                         figures.files = quint64(list.size());
                         figures.bytes = total;
                         loop.quit();
                     }, Qt::QueuedConnection);
    pool.addUnit(prepare);
    loop.exec();
    figures.seconds = t.elapsed() / 1000.0;
    qDeleteAll(found);
    std::printf("  units:      %8.3f s (enumeration %.3f s), %llu files, %llu bytes, %.0f files/s, "
                "peak RSS %ld KiB\n",
                figures.seconds, enumerated, static_cast<unsigned long long>(figures.files),
                static_cast<unsigned long long>(figures.bytes), figures.files / (figures.seconds > 0 ? figures.seconds : 1),
                bench_memory::peakKb(RUSAGE_SELF));
    return figures;
}

Figures runFind(const QString& dir)
{
    Figures figures;
    QElapsedTimer t;
    t.start();
    // Links count as files and are not followed, as in the walk.
    QProcess shell;
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("find \"$1\" ! -type d -printf '%s\\n' | awk '{n++; s+=$1} END {printf \"%d %d\\n\", n, s}'"),
                 QStringLiteral("find"), dir});
    shell.waitForFinished(-1);
    figures.seconds = t.elapsed() / 1000.0;
    const QList<QByteArray> parts = shell.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() == 2) {
        figures.files = parts.at(0).toULongLong();
        figures.bytes = parts.at(1).toULongLong();
    }
    std::printf("  find | awk: %8.3f s, %llu files, %llu bytes, %.0f files/s, peak RSS of a child %ld KiB\n",
                figures.seconds, static_cast<unsigned long long>(figures.files),
                static_cast<unsigned long long>(figures.bytes), figures.files / (figures.seconds > 0 ? figures.seconds : 1),
                bench_memory::peakKb(RUSAGE_CHILDREN));
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    QString dir = qEnvironmentVariable("ORV_SELECTION_BENCH_TREE");
    if (dir.isEmpty()) {
        if (!temp.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            return 1;
        }
        dir = temp.path();
        bench_tree::generate(dir, [](int n) { return 1 + n % 97; });
    }
    std::printf("selection of %s\n", qPrintable(dir));
    ProcessingManager pool;
    // find first: both then read a tree that is in the page cache.
    const Figures shell = runFind(dir);
    const Figures units = runUnits(pool, dir);
    std::printf("  counts agree: %s\n", units.files == shell.files && units.bytes == shell.bytes ? "yes" : "no");
    pool.stopAll();
    return 0;
}
