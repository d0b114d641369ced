// SelectedFilesRestoreModel over one restore tree of 10k files (100 folders of 100 under one
// top folder): addItem for every file one by one, each after its check as a click makes it; then
// removeItem of one file inside a listed folder of 10k files. ms and rows of each, beside
// `find <dir> -type f | wc -l` over 10k files on disk from the same run.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "../support/shellpeer.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "selection/restoreitemdata.h"

namespace {

// Goes through nanoseconds to keep fractions of a millisecond, which elapsed() would drop.
double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// Creates an item, marks its content as loaded and hangs it under the parent. Files get a size of
// 100 and a dummy digest, folders 0 and none. The returned pointer is for use while the tree
// lives.
RestoreItemData* node(RestoreItemData* parent, const QString& name, bool folder)
{
    auto* item = new RestoreItemData(name, folder, folder ? 0 : 100, false, 1700000000, 1690000000, 1695000000,
                                     folder ? QString() : QStringLiteral("ab"), 100);
    item->setContentState(RestoreItemData::ContentLoaded);
    parent->appendChild(item);
    return item;
}

// Sets the item's state and then refreshes its ancestors. Both have to happen before the list
// model is told, so that it sees the tree as it is after a click.
void check(RestoreItemData* item, int state)
{
    item->setCheckState(state);
    item->updateParentsCheckState();
}

void checkClicks(int files)
{
    auto root = std::make_unique<RestoreItemData>();
    RestoreItemData* top = node(root.get(), QStringLiteral("data"), true);
    QList<RestoreItemData*> leaves;
    RestoreItemData* folder = nullptr;
    for (int i = 0; i < files; ++i) {
        // A new folder starts at every hundredth file, the first at i = 0, so `folder` is set
        // before it is used. File 250 becomes d0002/f000250.dat.
        if (i % 100 == 0)
            folder = node(top, QStringLiteral("d%1").arg(i / 100, 4, 10, QLatin1Char('0')), true);
        leaves << node(folder, QStringLiteral("f%1.dat").arg(i, 6, 10, QLatin1Char('0')), false);
    }
    // Declared after the tree and therefore destroyed before it, so the model does not outlive the
    // items it was given.
    SelectedFilesRestoreModel list;
    QElapsedTimer t;
    t.start();
    // The time covers both the state change with its walk up the parents and the insertion into
    // the list.
    for (RestoreItemData* leaf : qAsConst(leaves)) {
        check(leaf, Qt::Checked);
        list.addItem(leaf);
    }
    std::printf("  addItem per check of %d files:      %10.1f ms  (%d rows)\n", files, ms(t), list.rowCount());
}

void uncheckInsideListedFolder(int files)
{
    auto root = std::make_unique<RestoreItemData>();
    RestoreItemData* top = node(root.get(), QStringLiteral("data"), true);
    RestoreItemData* big = node(top, QStringLiteral("big"), true);
    // This sibling stays unchecked, so "big" is not the whole content of "data".
    node(top, QStringLiteral("other.dat"), false);
    for (int i = 0; i < files; ++i)
        node(big, QStringLiteral("f%1.dat").arg(i, 6, 10, QLatin1Char('0')), false);
    SelectedFilesRestoreModel list;
    // The folder is checked and listed as a whole before the clock starts; only taking one file
    // out again is timed.
    check(big, Qt::Checked);
    list.addItem(big);
    // A file from the middle, f005000.dat for 10000, rather than one at either end.
    RestoreItemData* one = big->child(files / 2);
    QElapsedTimer t;
    t.start();
    check(one, Qt::Unchecked);
    list.removeItem(one);
    std::printf("  removeItem of 1 in a %d-file folder: %9.1f ms  (%d rows)\n", files, ms(t), list.rowCount());
}

void findPeer(const QString& base, int files)
{
    const QString folder = base + QStringLiteral("/big");
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        QFile f(folder + QStringLiteral("/f%1.dat").arg(i, 6, 10, QLatin1Char('0')));
        // Opening for writing is enough to create an empty file, and the destructor closes it;
        // `find` only counts names.
        f.open(QIODevice::WriteOnly);
    }
    const bench_shell::Run find = bench_shell::run(QStringLiteral("find '%1' -type f | wc -l").arg(folder));
    std::printf("  find -type f | wc -l:                 %10.1f ms  (%s files)\n", find.ms, find.output.constData());
}

} // namespace

int main(int argc, char** argv)
{
    // Runs without a display by default but leaves a platform chosen by the caller. It must be set
    // before QApplication is built, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Line buffering shows each result as soon as it is printed, also when the output goes to a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const int files = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    std::printf("restore selection, %d files\n", files);
    checkClicks(files);
    uncheckInsideListedFolder(files);
    findPeer(dir.path(), files);
    return 0;
}
