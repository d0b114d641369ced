// Cost of merging one folder listing into the restore browser's loaded tree (canned listing, no
// IPC), beside filling a plain QStandardItemModel folder with the same rows in the same run.
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>

#include <cstdio>

#include "gui/models/restore/restoremodel.h"
#include "pathtags/tagmanager.h"
#include "selection/restoreitemdata.h"

namespace {

constexpr int kRounds = 3;

// Builds the rows as children of a bare root. Sizes grow with the index, so file3.dat has 21
// bytes.
RestoreItemDataSPtr listing(int files)
{
    auto root = RestoreItemDataSPtr::create();
    for (int i = 0; i < files; ++i) {
        auto* f = new RestoreItemData(QStringLiteral("file%1.dat").arg(i), false, quint64(i) * 7, false, 1650000000,
                                      1630000000, 1640000000, QStringLiteral("ab"), quint64(i) * 7);
        root->appendChild(f);
    }
    return root;
}

// Milliseconds of one merge into a folder of a tree that holds a few hundred folders.
double mergeOnce(int files)
{
    // Each round builds a new model, because a merge leaves its rows behind and a second one would
    // meet a filled folder.
    TagManager tags;
    RestoreModel model(nullptr, nullptr, &tags);
    model.clear();
    // Inserting only the path of "x" brings its folder along, so each of the 300 folders already
    // holds one row before the merge.
    for (int i = 0; i < 300; ++i)
        model.insertItem(QStringLiteral(":home:/Folder%1/x").arg(i),
                         new RestoreItemData(QStringLiteral("x"), true, 0, false, 0, 0, 0, QString(), 0), false);
    const QPersistentModelIndex folder = model.findIndexByPath(QStringLiteral(":home:/Folder150"));
    // Built before the clock starts, so creating the items is not charged to the merge.
    const RestoreItemDataSPtr rows = listing(files);
    QElapsedTimer timer;
    timer.start();
    // The listing unit's result, delivered as the model receives it.
    QMetaObject::invokeMethod(&model, "onFilesParentDirProcessingDone", Qt::DirectConnection,
                              Q_ARG(quint64, quint64(1) << 40), Q_ARG(uint, 0u), Q_ARG(QPersistentModelIndex, folder),
                              Q_ARG(RestoreItemDataSPtr, rows));
    // The call above is a direct one, so the slot has run to its end when the time is read.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The extra row is the "x" inserted earlier: 1000 files must give 1001 rows. A mismatch is
    // only reported, and the time still counts.
    if (model.rowCount(folder) != files + 1)
        std::fprintf(stderr, "merge lost rows: %d of %d\n", model.rowCount(folder), files + 1);
    return ms;
}

// The peer puts the same names and sizes under one folder. Creating the QStandardItem objects is
// part of its time, as the model needs one for each row.
double standardOnce(int files)
{
    QStandardItemModel model;
    auto* folder = new QStandardItem(QStringLiteral("Folder150"));
    model.appendRow(folder);
    const RestoreItemDataSPtr rows = listing(files);
    QElapsedTimer timer;
    timer.start();
    QList<QStandardItem*> items;
    items.reserve(files);
    for (const RestoreItemData* f : rows->getChildren()) {
        auto* item = new QStandardItem(f->getName());
        item->setData(qulonglong(f->getSize()), Qt::UserRole + 7);
        item->setCheckState(Qt::Unchecked);
        items.append(item);
    }
    // Appends all rows in one call, so the model does not announce them one by one.
    folder->appendRows(items);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("bench_restore_tree: one folder listing merged into a loaded tree (best of %d)\n", kRounds);
    for (int files : {1000, 10000, 100000}) {
        // Starts above any real time, so the first round replaces it.
        double merge = 1e300;
        double standard = 1e300;
        // The two sides take turns within a round, so a slow phase of the machine is less likely
        // to hit just one of them; the minimum then drops the disturbed rounds.
        for (int r = 0; r < kRounds; ++r) {
            merge = qMin(merge, mergeOnce(files));
            standard = qMin(standard, standardOnce(files));
        }
        std::printf("  %6d files: RestoreModel merge %8.2f ms   QStandardItemModel fill %8.2f ms\n", files, merge,
                    standard);
    }
    return 0;
}
