// The backup browser's disk search: OrvFileSearcher's name search over a generated tree of
// 100 000 files beside find -iname, then the same search fed into BackupSearchModel by the
// browser's 100 ms polling, with the GUI-side cost of each batch.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "filesystem/orvfilesearcher.h"
#include "gui/models/backupsearchmodel.h"
#include "searchfilters/searchfiltercondition.h"

namespace {

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;
const QString kTerm = QStringLiteral("term");

// Every tenth file's name holds the term, in mixed case.
void generate(const QString& root)
{
    QElapsedTimer t;
    t.start();
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString path = QStringLiteral("%1/d%2/s%3").arg(root).arg(folder / 50).arg(folder);
        QDir().mkpath(path);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const QString name = i % 10 == 0 ? QStringLiteral("f%1_TeRm.txt").arg(i) : QStringLiteral("f%1.dat").arg(i);
            QFile f(path + QLatin1Char('/') + name);
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
    }
    std::printf("generated %d files in %d folders in %.1f s\n", kFolders * kFilesPerFolder, kFolders,
                t.elapsed() / 1000.0);
}

void runFind(const QString& root)
{
    QElapsedTimer t;
    t.start();
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("find \"$1\" -iname '*%1*' | wc -l").arg(kTerm),
                                       QStringLiteral("sh"), root});
    shell.waitForFinished(-1);
    const double secs = t.elapsed() / 1000.0;
    const int count = shell.readAllStandardOutput().trimmed().toInt();
    std::printf("  find -iname | wc -l: %8.3f s, %d matches, %.0f files/s\n", secs, count,
                kFolders * kFilesPerFolder / (secs > 0 ? secs : 1));
}

// The walk alone: started, then waited for, results taken once.
void runSearcher(const QString& root)
{
    OrvFileSearcher searcher;
    QElapsedTimer t;
    t.start();
    searcher.startSearch({root}, new SearchFilterCondition(SearchFilterCondition::FileName, kTerm), {});
    searcher.wait();
    const OrvFsItemList results = searcher.takeResults();
    const double secs = t.elapsed() / 1000.0;
    std::printf("  OrvFileSearcher:     %8.3f s, %d matches, %.0f files/s\n", secs, int(results.size()),
                kFolders * kFilesPerFolder / (secs > 0 ? secs : 1));
    qDeleteAll(results);
}

// As the browser does it: a 100 ms timer moves each batch into the model until the walk ended.
void runPolled(const QString& root)
{
    OrvFsItem sourceRoot(QString(), OrvFsItem::Folder);
    BackupSearchModel model(&sourceRoot);
    OrvFileSearcher searcher;
    bool completed = false;
    QObject::connect(&searcher, &OrvFileSearcher::searchCompleted, &searcher, [&] { completed = true; },
                     Qt::QueuedConnection);
    QList<qint64> insertNs;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool last = completed;
        QElapsedTimer insert;
        insert.start();
        model.appendItems(searcher.takeResults());
        insertNs << insert.nsecsElapsed();
        if (last)
            loop.quit();
    });
    QElapsedTimer t;
    t.start();
    searcher.startSearch({root}, new SearchFilterCondition(SearchFilterCondition::FileName, kTerm), {});
    poll.start();
    loop.exec();
    const double secs = t.elapsed() / 1000.0;
    qint64 total = 0;
    for (qint64 ns : qAsConst(insertNs))
        total += ns;
    std::printf("  polled into model:   %8.3f s until the last batch is in, %d rows, %d batches\n", secs,
                model.rowCount(), int(insertNs.size()));
    std::printf("  GUI insert per batch: mean %.3f ms, max %.3f ms\n",
                insertNs.isEmpty() ? 0.0 : total / 1e6 / insertNs.size(),
                insertNs.isEmpty() ? 0.0 : *std::max_element(insertNs.begin(), insertNs.end()) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    generate(dir.path());
    // find first: it warms the page cache for both.
    runFind(dir.path());
    runSearcher(dir.path());
    runFind(dir.path());
    runPolled(dir.path());
    return 0;
}
