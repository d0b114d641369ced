/*
 * Builds a tree of a folder with an MD5 checksum for each regular file it can read, and turns two
 * such trees into a list of created, removed and modified paths. The trees are compared level by
 * level and matched by full name, so both roots need the same name for their entries to pair up. A
 * diff can also bring the old tree in line with the new one, which can then serve as the baseline
 * for the next comparison. The two trees share no nodes.
 */
#include "drive/fsscanner.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QStack>

#include "utils/utils.h"

namespace {

// A listed item that is not a plain folder: a file keeps an entry even when it cannot be read
// (empty checksum) so it is not reported removed while it is still there. Only regular files
// are read: opening a FIFO or a device could block the scan for good.
OrvFsEntry* fileEntry(const QFileInfo& info)
{
    auto* entry = new OrvFsEntry;
    entry->name = info.fileName().toUtf8();
    if (info.isFile())
        Utils::calcFileChecksum(info.filePath(), entry->checksum, QCryptographicHash::Md5);
    // The item vanished between listing and reading, so it is left out. Links are exempt because
    // the existence test follows them and would drop a dangling link that is still there.
    if (entry->checksum.isEmpty() && !info.isSymLink() && !QFileInfo::exists(info.filePath())) {
        delete entry;
        return nullptr;
    }
    return entry;
}

} // namespace

// Returns a new tree that the caller must delete, or null for an empty path. A root that is
// missing or is not a folder gives a root entry without children.
OrvFsEntry* FsScanner::createFullSnapshot(const QString& rootPath)
{
    if (rootPath.isEmpty())
        return nullptr;
    auto* root = new OrvFsEntry;
    root->name = rootPath.toUtf8();

    // The two stacks move in step: the path on top of one belongs to the entry on top of the
    // other, so every push needs its matching append.
    QStack<QString> paths;
    QVector<OrvFsEntry*> folders;
    paths.push(rootPath);
    folders.append(root);
    while (!paths.isEmpty()) {
        const QString path = paths.pop();
        OrvFsEntry* folder = folders.takeLast();
        if (!QFileInfo(path).isDir())
            continue;
        const QFileInfoList items = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo& item : items) {
            // A link is never descended into, so a link to an ancestor cannot make the walk endless.
            if (item.isDir() && !item.isSymLink()) {
                auto* entry = new OrvFsEntry;
                entry->name = item.fileName().toUtf8();
                entry->parent = folder;
                folder->children.append(entry);
                // The full name is built through the parent, so the parent must be set before
                // this.
                paths.push(QString::fromUtf8(entry->getFullName()));
                folders.append(entry);
                continue;
            }
            OrvFsEntry* entry = fileEntry(item);
            if (!entry)
                continue;
            entry->parent = folder;
            folder->children.append(entry);
        }
    }
    return root;
}

QVector<OrvFsEntry*> FsScanner::getNextLevelEntries(QVector<OrvFsEntry*> level)
{
    QVector<OrvFsEntry*> next;
    for (OrvFsEntry* entry : qAsConst(level))
        next += entry->children;
    return next;
}

// Climbs from the entry's parent by pointer, so both must belong to the same tree; an entry does
// not count as its own parent.
bool FsScanner::hasParentBeenRemoved(OrvFsEntry* removed, OrvFsEntry* entry)
{
    for (OrvFsEntry* e = entry ? entry->parent : nullptr; e; e = e->parent) {
        if (e == removed)
            return true;
    }
    return false;
}

OrvFsEntry* FsScanner::findEntry(OrvFsEntry* tree, const QString& fullName)
{
    if (!tree)
        return nullptr;
    const QByteArray wanted = fullName.toUtf8();
    const QByteArray top = tree->getFullName();
    if (!wanted.startsWith(top))
        return nullptr;
    // Walks only the branches whose names lead to the wanted one: a full name is the parent's,
    // a slash and the entry's name up to a NUL, so each step checks one name at an offset.
    QStack<QPair<OrvFsEntry*, int>> stack;
    // For tree "/r" and wanted "/r/ab/c" the offset starts at 2. Child "ab" moves it to 5 and "c"
    // to 7, the full length, so "c" is returned. A sibling "a" also matches but stops at offset 4,
    // where 'b' stands instead of a slash.
    stack.push({tree, top.size()});
    while (!stack.isEmpty()) {
        const QPair<OrvFsEntry*, int> step = stack.pop();
        if (step.second == wanted.size())
            return step.first;
        if (wanted.at(step.second) != '/')
            continue;
        const int from = step.second + 1;
        for (OrvFsEntry* child : qAsConst(step.first->children)) {
            const int nul = child->name.indexOf('\0');
            const int length = nul < 0 ? child->name.size() : nul;
            if (from + length <= wanted.size()
                && std::equal(wanted.constData() + from, wanted.constData() + from + length,
                              child->name.constData()))
                stack.push({child, from + length});
        }
    }
    return nullptr;
}

// Copies name and checksum without children. The parent is looked up by name because newEntry's
// own parent lies in the other tree; if it is not found, nothing is added.
void FsScanner::addSubEntry(OrvFsEntry* tree, OrvFsEntry* newEntry)
{
    if (!newEntry || !newEntry->parent)
        return;
    OrvFsEntry* parent = findEntry(tree, QString::fromUtf8(newEntry->parent->getFullName()));
    if (!parent)
        return;
    auto* entry = new OrvFsEntry;
    entry->name = newEntry->name;
    entry->checksum = newEntry->checksum;
    entry->parent = parent;
    parent->children.append(entry);
}

OrvFsChangeList FsScanner::getTreeDiff(OrvFsEntry* oldRoot, OrvFsEntry* newRoot)
{
    return diff(oldRoot, newRoot, false);
}

OrvFsChangeList FsScanner::getTreeDiffAndUpdate(OrvFsEntry* oldRoot, OrvFsEntry* newRoot)
{
    return diff(oldRoot, newRoot, true);
}

// A null root gives an empty list, the same as no change. The roots themselves are not compared,
// and changes come out by depth, so a created folder precedes its contents.
OrvFsChangeList FsScanner::diff(OrvFsEntry* oldRoot, OrvFsEntry* newRoot, bool update)
{
    OrvFsChangeList result;
    if (!oldRoot || !newRoot)
        return result;
    QVector<OrvFsEntry*> removed;
    QVector<OrvFsEntry*> oldLevel{oldRoot};
    QVector<OrvFsEntry*> newLevel{newRoot};
    do {
        oldLevel = getNextLevelEntries(oldLevel);
        newLevel = getNextLevelEntries(newLevel);

        // Keyed by full name in byte order, the same on every platform.
        QMap<QByteArray, QPair<OrvFsEntry*, OrvFsEntry*>> pairs;
        for (OrvFsEntry* entry : qAsConst(oldLevel))
            pairs.insert(entry->getFullName(), qMakePair(entry, static_cast<OrvFsEntry*>(nullptr)));
        for (OrvFsEntry* entry : qAsConst(newLevel)) {
            auto it = pairs.find(entry->getFullName());
            if (it != pairs.end())
                it->second = entry;
            else
                pairs.insert(entry->getFullName(), qMakePair(static_cast<OrvFsEntry*>(nullptr), entry));
        }

        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
            OrvFsEntry* oldEntry = it->first;
            OrvFsEntry* newEntry = it->second;
            if (!oldEntry) {
                // Copies added here are not in oldLevel, so the contents of a new folder also
                // appear as created on the next pass, when their parent is already in the old
                // tree.
                if (update)
                    addSubEntry(oldRoot, newEntry);
                result.append(OrvFsChange(OrvFsChange::Created, QString::fromUtf8(newEntry->getFullName())));
            } else if (!newEntry) {
                if (update) {
                    result.append(OrvFsChange(OrvFsChange::Removed, QString::fromUtf8(oldEntry->getFullName())));
                    if (oldEntry->parent) {
                        // The entry must leave its parent and oldLevel before it is deleted, or
                        // the next pass would read freed memory. Its contents are then not
                        // visited, so one removal stands for the whole folder.
                        oldEntry->parent->children.removeOne(oldEntry);
                        oldEntry->parent = nullptr;
                        oldLevel.removeOne(oldEntry);
                        delete oldEntry;
                    }
                    continue;
                }
                // Without update the removed folder stays in the old tree and its contents turn up
                // on later passes. If "/r/a" is gone, "/r/a/b" and "/r/a/b/c" both find it among
                // their parents and are skipped.
                bool covered = false;
                for (OrvFsEntry* folder : qAsConst(removed)) {
                    if (hasParentBeenRemoved(folder, oldEntry)) {
                        covered = true;
                        break;
                    }
                }
                if (covered)
                    continue;
                result.append(OrvFsChange(OrvFsChange::Removed, QString::fromUtf8(oldEntry->getFullName())));
                removed.append(oldEntry);
            } else if (oldEntry->checksum != newEntry->checksum) {
                // Folders get no checksum in a snapshot, so two folders compare equal and
                // differences inside them show on the next level.
                result.append(OrvFsChange(OrvFsChange::Modified, QString::fromUtf8(newEntry->getFullName())));
                if (update)
                    oldEntry->checksum = newEntry->checksum;
            }
        }
    } while (!oldLevel.isEmpty() || !newLevel.isEmpty());
    return result;
}
