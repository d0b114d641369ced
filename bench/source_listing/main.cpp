// One folder of 1k, 10k and 100k files listed through the backup source tree: time from the first
// rowCount to listed (20 ms ticks of 25 records, as shown), the enumerator's compare alone, the
// GUI thread's apply time, peak RSS; beside `ls -f | wc -l` and `find <dir> -maxdepth 1 | wc -l`.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

#include "filesystem/fsfoldersnapshot.h"
#include "filesystem/fswalkerlinux.h"
#include "filesystem/orvasyncenumerator.h"
#include "gui/models/backupsourcemodel.h"

// Drives the model's ticks from the bench so the time spent applying can be measured.
class BackupSourceModelTestAccess
{
public:
    static void stopTimer(BackupSourceModel& model) { model.m_populateTimer->stop(); }
};

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double runShell(const QString& label, const QString& command)
{
    QElapsedTimer t;
    t.start();
    QProcess shell;
    shell.start("bash", {"-c", command});
    shell.waitForFinished(-1);
    const double secs = t.nsecsElapsed() / 1e9;
    std::printf("  %-34s %8.3f s  (%s entries)\n", qPrintable(label + QLatin1Char(':')), secs,
                shell.readAllStandardOutput().trimmed().constData());
    return secs;
}

void benchFolder(const QString& volume, int files)
{
    const QString folder = volume + QStringLiteral("/f%1").arg(files);
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        QFile f(folder + QStringLiteral("/file%1.dat").arg(i, 6, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
    }
    std::printf("folder of %d files\n", files);

    // The enumerator's compare alone, against a folder listed as empty.
    {
        OrvAsyncEnumerator scanner;
        scanner.setRunningFlag(true);
        FsFolderSnapshot snapshot;
        snapshot.path = folder;
        QElapsedTimer t;
        t.start();
        const FsChangeRecordList records = FsWalkerLinux::listChanges(&scanner, snapshot);
        scanner.setRunningFlag(false);
        std::printf("  enumerator alone:                  %8.3f s  (%d records)\n", t.nsecsElapsed() / 1e9,
                    records.size());
    }

    OrvFsItem root(QString(), OrvFsItem::Folder);
    root.appendChild(new OrvFsItem(volume, OrvFsItem::Folder));
    BackupSourceModel model;
    model.setVolumeSource(
        [volume] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, volume)}; });
    model.setRootItem(&root);
    BackupSourceModelTestAccess::stopTimer(model);
    const QPersistentModelIndex volumeIndex = model.indexForPath(volume);
    OrvFsItem* item = root.child(0)->findChild(QStringLiteral("f%1").arg(files));
    const QModelIndex index = model.index(item->row(), 0, volumeIndex);

    qint64 applyNs = 0;
    QElapsedTimer total;
    total.start();
    model.rowCount(index);
    QTimer ticks;
    ticks.setInterval(BackupSourceModel::POPULATE_INTERVAL_MS);
    QEventLoop loop;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        QElapsedTimer apply;
        apply.start();
        model.onPopulateTimer();
        applyNs += apply.nsecsElapsed();
        if (item->getPopulationState() == OrvFsItem::Populated)
            loop.quit();
    });
    ticks.start();
    loop.exec();
    const double secs = total.nsecsElapsed() / 1e9;
    std::printf("  first rowCount to listed:          %8.3f s  (%d rows, %.0f records/s)\n", secs, item->childCount(),
                item->childCount() / secs);
    std::printf("  GUI-side apply:                    %8.3f s  (%.0f records/s of GUI time)\n", applyNs / 1e9,
                applyNs ? item->childCount() / (applyNs / 1e9) : 0.0);
    std::printf("  peak RSS:                          %8ld KiB\n", peakKb());
    runShell(QStringLiteral("ls -f | wc -l"), QStringLiteral("ls -f '%1' | wc -l").arg(folder));
    runShell(QStringLiteral("find -maxdepth 1 | wc -l"), QStringLiteral("find '%1' -maxdepth 1 | wc -l").arg(folder));
    model.reset();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Figures appear as they are measured, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    for (int files : {1000, 10000, 100000})
        benchFolder(dir.path(), files);
    return 0;
}
