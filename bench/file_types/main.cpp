// Selecting and deselecting by file type in the backup browser: the extension walk, the
// source tree's checkPaths over what it found, and the whole change through the browser with
// header (walk, checks, selection updates; then the deselector and the removals), over a
// generated tree of 100 000 files, beside find -iname '*.jpg' | wc -l.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "filesystem/orvfilesearcher.h"
#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/models/backupsourcemodel.h"
#include "gui/models/filetypesmodel.h"
#include "gui/models/selecteditemsmodel.h"
#include "gui/orvwidgets/filetypes/orvfiletypeswidget.h"
#include "orvjobs/backupgroupsmanager.h"
#include "searchfilters/searchfiltercondition.h"

namespace {

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;
constexpr int kFiles = kFolders * kFilesPerFolder;

// Every tenth file is a picture, its extension in upper, lower or mixed case.
void generate(const QString& root)
{
    QElapsedTimer t;
    t.start();
    const char* const pictureExts[] = {"jpg", "JPG", "Jpg"};
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString path = QStringLiteral("%1/d%2/s%3").arg(root).arg(folder / 50).arg(folder);
        QDir().mkpath(path);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const QString name = i % 10 == 0 ? QStringLiteral("p%1.%2").arg(i).arg(QLatin1String(pictureExts[i / 10 % 3]))
                                             : QStringLiteral("f%1.dat").arg(i);
            QFile f(path + QLatin1Char('/') + name);
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
    }
    std::printf("generated %d files in %d folders in %.1f s\n", kFiles, kFolders, t.elapsed() / 1000.0);
}

void runFind(const QString& root)
{
    QElapsedTimer t;
    t.start();
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("find \"$1\" -iname '*.jpg' | wc -l"),
                                       QStringLiteral("sh"), root});
    shell.waitForFinished(-1);
    std::printf("  find -iname '*.jpg' | wc -l:  %8.3f s, %d matches\n", t.elapsed() / 1000.0,
                shell.readAllStandardOutput().trimmed().toInt());
}

// The walk alone, as the browser starts it for one extension.
QStringList runWalk(const QString& root)
{
    OrvFileSearcher searcher;
    QElapsedTimer t;
    t.start();
    searcher.startSearch({root}, BackupSplitterWithHeader::buildFileTypesFilter({QStringLiteral("jpg")}), {});
    searcher.wait();
    const OrvFsItemList found = searcher.takeResults();
    std::printf("  extension walk:               %8.3f s, %d matches\n", t.elapsed() / 1000.0, int(found.size()));
    QStringList paths;
    for (OrvFsItem* item : found)
        paths << item->getPath();
    qDeleteAll(found);
    return paths;
}

// The tree's part: checking the found paths in a source tree nothing was listed in yet.
void runCheckPaths(const QString& root, const QStringList& paths)
{
    const OrvVolumeInfoList volumes{OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, root)};
    OrvFsItem owner(QString(), OrvFsItem::Folder);
    owner.appendChild(new OrvFsItem(root, OrvFsItem::Folder));
    BackupSourceModel model;
    model.setVolumeSource([volumes] { return volumes; });
    model.setRootItem(&owner);
    int checked = 0;
    QObject::connect(&model, &BackupSourceModel::itemsAdded, [&](const OrvFsItemList& items) { checked += items.size(); });
    QElapsedTimer t;
    t.start();
    model.checkPaths(paths);
    std::printf("  checkPaths:                   %8.3f s, %d items checked\n", t.elapsed() / 1000.0, checked);
    model.reset();
}

// One change of the drop-down through the browser, from its started to its finished signal.
double runChange(BackupSplitterWithHeader& header, FileTypesModel* types)
{
    const QModelIndex pictures = types->index(0);
    types->clearChanges();
    types->setData(pictures, true, FileTypesModel::PressedRole);
    types->setData(pictures, false, FileTypesModel::PressedRole);
    QEventLoop loop;
    const auto done = QObject::connect(&header, &BackupSplitterWithHeader::fileTypesOperationFinished, &loop,
                                       &QEventLoop::quit, Qt::QueuedConnection);
    QElapsedTimer t;
    t.start();
    emit header.fileTypesWidget()->selectionChanged();
    loop.exec();
    QObject::disconnect(done);
    return t.elapsed() / 1000.0;
}

void runBrowser(const QString& root)
{
    const OrvVolumeInfoList volumes{OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, root)};
    OrvFsItem owner(QString(), OrvFsItem::Folder);
    owner.appendChild(new OrvFsItem(root, OrvFsItem::Folder));
    BackupGroupsManager groups(nullptr);
    groups.onFileGroupsExtensionsResult(0, QStringLiteral(R"({"pictures":["jpg"]})"));
    auto header = std::make_unique<BackupSplitterWithHeader>();
    header->setVolumeSource([volumes] { return volumes; });
    header->setRootItem(&owner);
    header->setRootSearchPath(root);
    FileTypesModel* types = header->fileTypesWidget()->model();
    groups.registerModel(types);

    const double select = runChange(*header, types);
    std::printf("  select through the browser:   %8.3f s, %d items selected (walk, checks, selection updates)\n",
                select, header->selectedItemsModel()->rowCount());
    const double deselect = runChange(*header, types);
    std::printf("  deselect through the browser: %8.3f s, %d items left selected (deselector, removals)\n", deselect,
                header->selectedItemsModel()->rowCount());
    header.reset();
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
    const QString root = QDir::toNativeSeparators(dir.path());
    generate(root);
    // find first: it warms the page cache for every run after it.
    runFind(root);
    const QStringList paths = runWalk(root);
    runFind(root);
    runCheckPaths(root, paths);
    runBrowser(root);
    return 0;
}
