// One generated tree (folders of 100 files) of 1k, 10k and 100k files: checkPaths with every
// file path, one SelectedItemsModel::addItem per checked item (as the browser's selection update
// does), removeItem of 10 % of them, and one setItems of the same set; ms and rows of each,
// beside `find <dir> -type f | wc -l` over the same tree.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "../support/shellpeer.h"
#include "gui/models/backupsourcemodel.h"
#include "gui/models/selecteditemsmodel.h"

namespace {

// Milliseconds since the last start(), with the fraction kept: 1500000 ns give 1.5. Reading does
// not stop the timer, so each step below restarts it.
double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void benchTree(const QString& base, int files)
{
    const QString volume = base + QStringLiteral("/v%1").arg(files);
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        // File 250 becomes d0002/f000250.dat: the division picks the folder and the zero padding
        // keeps the names equally long.
        const QString folder = volume + QStringLiteral("/d%1").arg(i / 100, 4, 10, QLatin1Char('0'));
        // The folder has to exist before its first file is opened, since QFile creates no
        // directories; the other 99 files of a folder skip the call.
        if (i % 100 == 0)
            QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/f%1.dat").arg(i, 6, 10, QLatin1Char('0'));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        paths << path;
    }
    std::printf("tree of %d files\n", files);

    // Declared before the model, which is given its address, so that the model is destroyed first.
    OrvFsItem root(QString(), OrvFsItem::Folder);
    root.appendChild(new OrvFsItem(volume, OrvFsItem::Folder));
    BackupSourceModel model;
    model.setVolumeSource(
        [volume] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, volume)}; });
    model.setRootItem(&root);

    OrvFsItemList checked;
    // Connected before checkPaths, because the count is printed as soon as that call returns. A
    // second emission would replace the list, not extend it.
    QObject::connect(&model, &BackupSourceModel::itemsAdded, [&checked](const OrvFsItemList& items) { checked = items; });
    QElapsedTimer t;
    t.start();
    model.checkPaths(paths);
    std::printf("  checkPaths:                 %10.1f ms  (%d items checked)\n", ms(t), checked.size());

    SelectedItemsModel list;
    t.start();
    for (OrvFsItem* item : qAsConst(checked))
        list.addItem(item);
    std::printf("  addItem per item:           %10.1f ms  (%d rows)\n", ms(t), list.rowCount());

    t.start();
    int removed = 0;
    // Takes every tenth index from 0: 1000 checked items give 100 removals, 1001 give 101.
    for (int i = 0; i < checked.size(); i += 10, ++removed) {
        OrvFsItem* item = checked.at(i);
        // The state is changed as well as the row removed, because the filter below reads it: the
        // set for setItems then leaves out the items removed here.
        item->setCheckState(Qt::Unchecked);
        item->updateParentsCheckState();
        list.removeItem(item);
    }
    std::printf("  removeItem of 10 %%:         %10.1f ms  (%d removed, %d rows)\n", ms(t), removed, list.rowCount());

    OrvFsItemSet set;
    for (OrvFsItem* item : qAsConst(checked)) {
        if (item->getCheckState() == Qt::Checked)
            set.insert(item);
    }
    SelectedItemsModel once;
    t.start();
    once.setItems(set);
    std::printf("  setItems of the same set:   %10.1f ms  (%d rows)\n", ms(t), once.rowCount());

    const bench_shell::Run find = bench_shell::run(QStringLiteral("find '%1' -type f | wc -l").arg(volume));
    std::printf("  find -type f | wc -l:       %10.1f ms  (%s files)\n", find.ms, find.output.constData());
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform plugin on construction; a platform set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QList<int> sizes{1000, 10000, 100000};
    if (argc > 1)
        sizes = {QString::fromLatin1(argv[1]).toInt()};
    for (int files : qAsConst(sizes))
        benchTree(dir.path(), files);
    return 0;
}
