// The first-run scan (OrvScanner, polled as the wizard polls it) over the generated tree of
// 200 000 files, beside find -type f | wc -l and du -sb of the same tree; then one flat folder
// of 50 000 files, scanned as shipped and with every arrival re-deriving its folder.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include "filesystem/orvscanner.h"
#include "orvjobs/orvscannerresults.h"
#include "../support/generatedtree.h"
#include "../support/processmemory.h"

namespace {

// As the scanner did before folders were left alone when a new file agrees with them.
class EveryArrivalScanner : public OrvScanner
{
public:
    ~EveryArrivalScanner() override { stop(); }
    void onItemAdded(OrvFsItem* item) override { item->updateParentsCheckState(); }
};

QMap<quint8, BackupGroupData> categories()
{
    QMap<quint8, BackupGroupData> map;
    BackupGroupData documents;
    documents.setId(1);
    documents.setExtensions({QStringLiteral("doc"), QStringLiteral("txt")});
    map.insert(1, documents);
    BackupGroupData others;
    others.setId(7);
    map.insert(7, others);
    return map;
}

QByteArray run(const QString& command, double* secs)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    *secs = t.elapsed() / 1000.0;
    return p.readAllStandardOutput().trimmed();
}

// Starts the scan and polls until 100, then takes the results; their size in files. The wizard
// polls every 400 ms; a 1 ms poll here keeps the figure the scan's own time.
int scan(OrvScanner& scanner, const QString& root, quint64 usedBytes, double* secs, QSharedPointer<OrvScannerResults>* out)
{
    scanner.setVolumes({OrvVolumeInfo(OrvVolumeInfo::TypeHome, usedBytes, 0, root)});
    QElapsedTimer t;
    t.start();
    scanner.startScan(categories());
    QSharedPointer<OrvScannerResults> results;
    while (!results) {
        QString path;
        double percent = 0;
        scanner.getProgress(path, percent);
        if (percent >= 100.0)
            results = scanner.takeResults();
        else
            QThread::msleep(1);
    }
    *secs = t.elapsed() / 1000.0;
    int files = 0;
    for (const BackupGroupData& group : results->groups())
        files += group.getItems().size();
    *out = results;
    return files;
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
    const QString tree = dir.filePath(QStringLiteral("tree"));
    bench_tree::generate(tree, [](int n) { return 16 + n % 64; });

    double findSecs = 0;
    double duSecs = 0;
    const QByteArray found = run(QStringLiteral("find '%1' -type f | wc -l").arg(tree), &findSecs);
    const QByteArray du = run(QStringLiteral("du -sb '%1' | cut -f1").arg(tree), &duSecs);
    const quint64 usedBytes = du.toULongLong();

    const long rssBefore = bench_memory::residentKb();
    double scanSecs = 0;
    QSharedPointer<OrvScannerResults> results;
    int files = 0;
    {
        OrvScanner scanner;
        files = scan(scanner, tree, usedBytes, &scanSecs, &results);
    }
    const long rssAfter = bench_memory::residentKb();
    std::printf("generated tree %s\n", qPrintable(tree));
    std::printf("  OrvScanner:         %8.3f s, %d files, %.0f files/s\n", scanSecs,
                files, files / (scanSecs > 0 ? scanSecs : 1));
    std::printf("  find -type f | wc:  %8.3f s, %s files, %.0f files/s\n", findSecs, found.constData(),
                found.toDouble() / (findSecs > 0 ? findSecs : 1));
    std::printf("  du -sb:             %8.3f s, %s bytes\n", duSecs, du.constData());
    std::printf("  result tree:        RSS growth %ld KiB (%.0f bytes per file), peak RSS %ld KiB\n",
                rssAfter - rssBefore, files ? (rssAfter - rssBefore) * 1024.0 / files : 0.0, bench_memory::peakKb());
    results.reset();

    const QString flat = dir.filePath(QStringLiteral("flat"));
    QDir().mkpath(flat);
    constexpr int kFlatFiles = 50000;
    for (int i = 0; i < kFlatFiles; ++i) {
        QFile f(QStringLiteral("%1/f%2.txt").arg(flat).arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
    std::printf("one folder of %d files\n", kFlatFiles);
    {
        OrvScanner scanner;
        double secs = 0;
        scan(scanner, flat, kFlatFiles, &secs, &results);
        std::printf("  OrvScanner:                          %8.3f s\n", secs);
    }
    results.reset();
    {
        EveryArrivalScanner scanner;
        double secs = 0;
        scan(scanner, flat, kFlatFiles, &secs, &results);
        std::printf("  every arrival re-derives its folder: %8.3f s\n", secs);
    }
    results.reset();
    return 0;
}
