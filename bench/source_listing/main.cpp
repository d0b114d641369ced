// One folder of 1k, 10k and 100k files listed through the backup source tree shown in a view:
// time from the first rowCount to listed (the model's own 20 ms ticks), the longest a tick kept
// the GUI thread and the longest the event loop was held (view included), the enumerator's
// compare alone, peak RSS; beside `ls -f | wc -l` and `find <dir> -maxdepth 1 | wc -l`,
// alternating with ours in every round.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QListView>

#include <cstdio>

#include "../support/processmemory.h"
#include "../support/rounds.h"
#include "../support/shellpeer.h"
#include "filesystem/fsfoldersnapshot.h"
#include "filesystem/fswalkerlinux.h"
#include "filesystem/orvasyncenumerator.h"
#include "gui/filebrowser/foldercontentdelegate.h"
#include "gui/models/backupsourcemodel.h"
#include "platform/linux/icongrabber.h"

// Drives the model's ticks from the bench so the time spent applying can be measured.
class BackupSourceModelTestAccess
{
public:
    static void stopTimer(BackupSourceModel& model) { model.m_populateTimer->stop(); }
};

namespace {

struct Listing
{
    double seconds = 0;
    double longestTickMs = 0;
    double longestGapMs = 0; // the longest the event loop was away, view layouts included
    int rows = 0;
};

double enumeratorAlone(const QString& folder)
{
    OrvAsyncEnumerator scanner;
    scanner.setRunningFlag(true);
    FsFolderSnapshot snapshot;
    snapshot.path = folder;
    QElapsedTimer t;
    t.start();
    const FsChangeRecordList records = FsWalkerLinux::listChanges(&scanner, snapshot);
    scanner.setRunningFlag(false);
    return records.isEmpty() ? -1 : t.nsecsElapsed() / 1e9;
}

// A fresh tree each time, the folder shown in a list view set up as the backup browser's content
// list (its card delegate, icons, wrapping, items of one size); ticks every 20 ms as the model's
// own timer, each timed.
Listing listThroughModel(const QString& volume, const QString& name)
{
    OrvFsItem root(QString(), OrvFsItem::Folder);
    root.appendChild(new OrvFsItem(volume, OrvFsItem::Folder));
    BackupSourceModel model;
    model.setVolumeSource(
        [volume] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, volume)}; });
    model.setRootItem(&root);
    BackupSourceModelTestAccess::stopTimer(model);
    const QPersistentModelIndex volumeIndex = model.indexForPath(volume);
    OrvFsItem* item = root.child(0)->findChild(name);
    const QModelIndex index = model.index(item->row(), 0, volumeIndex);
    QListView view;
    FolderContentDelegate delegate;
    view.setItemDelegate(&delegate);
    view.setViewMode(QListView::IconMode);
    view.setMovement(QListView::Static);
    view.setResizeMode(QListView::Adjust);
    view.setWrapping(true);
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(800, 600);

    Listing listing;
    QElapsedTimer total;
    total.start();
    view.setRootIndex(index);
    view.show();
    model.rowCount(index);
    QTimer ticks;
    ticks.setInterval(BackupSourceModel::POPULATE_INTERVAL_MS);
    QEventLoop loop;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        QElapsedTimer apply;
        apply.start();
        model.onPopulateTimer();
        listing.longestTickMs = qMax(listing.longestTickMs, apply.nsecsElapsed() / 1e6);
        if (item->getPopulationState() == OrvFsItem::Populated)
            loop.quit();
    });
    // A timer due whenever the loop is free: the gaps between its calls are what the user waits.
    QTimer probe;
    probe.setInterval(0);
    QElapsedTimer sinceProbe;
    sinceProbe.start();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        listing.longestGapMs = qMax(listing.longestGapMs, sinceProbe.nsecsElapsed() / 1e6);
        sinceProbe.restart();
    });
    probe.start();
    ticks.start();
    loop.exec();
    listing.seconds = total.nsecsElapsed() / 1e9;
    listing.rows = model.rowCount(index);
    model.reset();
    return listing;
}

void benchFolder(const QString& volume, int files, int rounds)
{
    const QString name = QStringLiteral("f%1").arg(files);
    const QString folder = volume + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        QFile f(folder + QStringLiteral("/file%1.dat").arg(i, 6, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
    }
    bench_rounds::Samples ours, longest, gaps, enumerator, ls, find;
    int rows = 0;
    for (int round = 0; round < rounds; ++round) {
        const Listing listing = listThroughModel(volume, name);
        ours.add(listing.seconds);
        longest.add(listing.longestTickMs);
        gaps.add(listing.longestGapMs);
        rows = listing.rows;
        enumerator.add(enumeratorAlone(folder));
        ls.add(bench_shell::run(QStringLiteral("ls -f '%1' | wc -l").arg(folder)).ms / 1000.0);
        find.add(bench_shell::run(QStringLiteral("find '%1' -maxdepth 1 | wc -l").arg(folder)).ms / 1000.0);
    }
    std::printf("folder of %d files (%d rows listed), load average %s\n", files, rows,
                qPrintable(bench_rounds::loadAverage()));
    bench_rounds::print("  first rowCount to listed (s)", ours, "ls -f", ls, "s");
    bench_rounds::print("  first rowCount to listed (s)", ours, "find", find, "s");
    bench_rounds::print("  enumerator alone (s)", enumerator, "ls -f", ls, "s");
    std::printf("  longest tick on the GUI thread: %.1f ms min, %.1f ms median; %.0f records/s median\n",
                longest.min(), longest.median(), rows / ours.median());
    std::printf("  longest the event loop was held (ticks and view layouts): %.1f ms min, %.1f ms median\n",
                gaps.min(), gaps.median());
    std::printf("  peak RSS: %ld KiB\n", bench_memory::peakKb());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    IconGrabber::init();
    // Figures appear as they are measured, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const int rounds = bench_rounds::count(5);
    std::printf("bench_source_listing: %d rounds, ours, ls and find alternating; load average %s\n", rounds,
                qPrintable(bench_rounds::loadAverage()));
    for (int files : {1000, 10000, 100000})
        benchFolder(dir.path(), files, rounds);
    return 0;
}
