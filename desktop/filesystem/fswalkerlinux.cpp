/*
 * Reads one folder level with open(), readdir() and statx(), either to build tree items from it or
 * to compare it with an earlier snapshot. listFolder() and listChanges() share readFolder() and
 * the same exclusion test. Neither recurses: listFolder() puts subfolders on the caller's stacks,
 * and listChanges() creates no items but returns records of the differences. Both look at the
 * scanner's running flag after an entry, so a stop takes effect in the middle of a large folder.
 */
#include "filesystem/fswalkerlinux.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filesystem/ifsscanner.h"
#include "filesystem/orvfsitem.h"
#include "platform/linux/utils.h"

namespace {

// Drops the fraction and turns times before 1970 into 0, since a negative value would become a
// huge unsigned one.
quint64 wholeSeconds(const struct statx_timestamp& ts)
{
    return ts.tv_sec > 0 ? static_cast<quint64>(ts.tv_sec) : 0;
}

QString withSeparator(QString path)
{
    path = QDir::toNativeSeparators(path);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

// The listing reads plain paths; the prepared form only tells whether the folder is there.
bool isListableFolder(const QString& folderPath)
{
    QString prepared = folderPath;
    return platform_linux::Utils::formatSearchPath(prepared);
}

// folderPath has to end with a separator, because the name is appended to it directly.
bool isDropped(const IFsScanner* scanner, const QString& folderPath, const FsWalkerLinux::Entry& e)
{
    return scanner->applyExclusions()
        && scanner->isExcluded(folderPath + e.name, e.name, e.isFolder, e.size);
}

} // namespace

FsWalkerLinux::ReadResult FsWalkerLinux::readFolder(const QString& folderPath,
                                                    QVector<Entry>& entries)
{
    entries.clear();
    // O_DIRECTORY makes open() fail with ENOTDIR when the path is now a file, which counts as
    // missing just like a path that is gone.
    const int fd = ::open(QFile::encodeName(folderPath).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadMissing : ReadFailed;
    // On success the stream owns fd and closedir() closes it; only the failure branch closes fd
    // itself.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return ReadFailed;
    }
    while (const dirent* d = ::readdir(dir)) {
        // Skips just "." and "..", so hidden entries such as .profile are kept.
        if (d->d_name[0] == '.'
            && (d->d_name[1] == '\0' || (d->d_name[1] == '.' && d->d_name[2] == '\0')))
            continue;
        Entry entry;
        entry.name = QFile::decodeName(d->d_name);
        // The name is looked up relative to the open directory, so it still resolves if the folder
        // is renamed during the read.
        struct statx stx;
        // Never follow links: a link to a folder is an entry of its own, not the folder.
        if (::statx(::dirfd(dir), d->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &stx)
            == 0) {
            entry.isFolder = S_ISDIR(stx.stx_mode);
            entry.size = entry.isFolder ? 0 : stx.stx_size;
            entry.modificationTime = wholeSeconds(stx.stx_mtime);
            // Not every file system reports a birth time; creationTime is then left unset.
            if (stx.stx_mask & STATX_BTIME)
                entry.creationTime = wholeSeconds(stx.stx_btime);
        } else {
            // Gone or unreadable since readdir: keep the entry with what is known.
            entry.isFolder = d->d_type == DT_DIR;
        }
        entries.append(entry);
    }
    ::closedir(dir);
    return ReadOk;
}

bool FsWalkerLinux::listFolder(IFsScanner* scanner, OrvFsItem* folder, QString folderPath,
                               QVector<QString>& pathStack, QVector<OrvFsItem*>& itemStack)
{
    if (!folder)
        return false;
    folderPath = withSeparator(folderPath);
    QVector<Entry> entries;
    if (!isListableFolder(folderPath) || readFolder(folderPath, entries) != ReadOk)
        return false;

    const bool inherit = scanner->inheritCheckState();
    for (const Entry& entry : qAsConst(entries)) {
        const QString fullPath = folderPath + entry.name;
        auto* item = new OrvFsItem(entry.name, entry.isFolder ? OrvFsItem::Folder : OrvFsItem::File);
        if (inherit)
            item->setCheckState(static_cast<int>(folder->getCheckState()));
        item->setCreationTime(entry.creationTime);
        item->setModificationTime(entry.modificationTime);
        item->setParent(folder);

        // Entries refused here or by processItem() are deleted before appendChild(), so the folder
        // never lists them as children.
        if (isDropped(scanner, folderPath, entry)) {
            delete item;
            continue;
        }
        if (!entry.isFolder)
            item->setSize(entry.size);
        if (!scanner->processItem(item, fullPath)) {
            delete item;
            continue;
        }
        // The two stacks grow together: the same position holds a folder's path and its item. A
        // refused folder does not get this far, so its subtree is not queued.
        if (entry.isFolder) {
            pathStack.append(fullPath);
            itemStack.append(item);
        }
        folder->appendChild(item);
        scanner->onItemAdded(item);
        // A stop keeps the items added so far; they are still sorted, and the result is true.
        if (!scanner->runningFlag())
            break;
    }
    folder->sortChildren();
    return true;
}

// Matches disk entries to snapshot children by name. If the snapshot has a (size 1) and b, and the
// disk has a (size 2) and c, the records are Changed for a, Added for c and Removed for b. An
// empty result can also mean that the folder is missing.
FsChangeRecordList FsWalkerLinux::listChanges(const IFsScanner* scanner,
                                              const FsFolderSnapshot& folder)
{
    using namespace FsChange;
    FsChangeRecordList records;
    const QString folderPath = withSeparator(folder.path);
    if (!isListableFolder(folderPath))
        return records;
    QVector<Entry> entries;
    switch (readFolder(folderPath, entries)) {
    case ReadMissing:
        return records;
    case ReadFailed:
        records.append({{Kind, FolderUnavailable}});
        return records;
    case ReadOk:
        break;
    }

    // Children by name, so that large folders are matched without a quadratic search.
    const auto& children = folder.children;
    QVector<bool> taken(children.size(), false);
    // Holds a list of positions per name, because the snapshot may contain the same name more than
    // once.
    QHash<QString, QVector<int>> byName;
    byName.reserve(children.size());
    for (int i = 0; i < children.size(); ++i)
        byName[children.at(i).name].append(i);

    bool anyPassed = false;
    for (const Entry& entry : qAsConst(entries)) {
        if (isDropped(scanner, folderPath, entry))
            continue;
        anyPassed = true;

        // Picks the first child of that name not matched yet. With x twice in the snapshot and
        // once on disk, the second x stays untaken and is reported as Removed.
        int match = -1;
        auto found = byName.find(entry.name);
        if (found != byName.end()) {
            for (int index : qAsConst(found.value())) {
                if (!taken.at(index)) {
                    match = index;
                    break;
                }
            }
        }
        if (match < 0) {
            records.append({{Kind, Added},
                            {Name, entry.name},
                            {IsFolder, entry.isFolder},
                            {Size, entry.size},
                            {ModificationTime, entry.modificationTime},
                            {CreationTime, entry.creationTime}});
        } else {
            taken[match] = true;
            const FsFolderSnapshot::Entry& child = children.at(match);
            // A different creation time alone makes no record; it is only added to one caused by
            // the modification time or size.
            if (child.modificationTime != entry.modificationTime || child.size != entry.size) {
                FsChangeRecord record{{Kind, Changed},
                                      {Name, entry.name},
                                      {ModificationTime, entry.modificationTime}};
                if (child.creationTime != entry.creationTime)
                    record.insert(CreationTime, entry.creationTime);
                if (child.size != entry.size)
                    record.insert(Size, entry.size);
                records.append(record);
            }
        }
        if (!scanner->runningFlag())
            break;
    }

    // If no disk entry passed the exclusions but the snapshot has children, one FolderUnavailable
    // record stands for the whole folder: three known children and an empty disk folder give one
    // record, not three Removed.
    if (anyPassed) {
        // The running flag matters here: after a stop, children not yet reached are untaken too
        // and would be reported as Removed although they are still on disk.
        for (int i = 0; i < children.size() && scanner->runningFlag(); ++i) {
            if (!taken.at(i))
                records.append({{Kind, Removed}, {Name, children.at(i).name}});
        }
    } else if (!children.isEmpty()) {
        records.append({{Kind, FolderUnavailable}});
    }
    return records;
}

// Reads the tree item directly, so it belongs on the thread that owns the tree; other threads pass
// a snapshot made there.
FsChangeRecordList FsWalkerLinux::listChanges(const IFsScanner* scanner, const OrvFsItem* folder)
{
    return listChanges(scanner, FsFolderSnapshot::fromItem(folder));
}
