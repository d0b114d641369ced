#pragma once

#include <QString>
#include <QVector>

#include "drive/orvfschange.h"
#include "drive/orvfsentry.h"

// Folder snapshots and the level-wise diff of two snapshots of one folder. Reads only.
class FsScanner
{
public:
    FsScanner() = delete;

    // Snapshot of the folder at rootPath, owned by the caller; null for an empty path.
    static OrvFsEntry* createFullSnapshot(const QString& rootPath);

    // Records that turn the old tree into the new one, depth by depth, each depth in byte order.
    static OrvFsChangeList getTreeDiff(OrvFsEntry* oldRoot, OrvFsEntry* newRoot);
    // The same records; the old tree is brought into line with the new one on the way.
    static OrvFsChangeList getTreeDiffAndUpdate(OrvFsEntry* oldRoot, OrvFsEntry* newRoot);

    static QVector<OrvFsEntry*> getNextLevelEntries(QVector<OrvFsEntry*> level);
    static bool hasParentBeenRemoved(OrvFsEntry* removed, OrvFsEntry* entry);
    // The entry below tree whose absolute full name is fullName, or null.
    static OrvFsEntry* findEntry(OrvFsEntry* tree, const QString& fullName);
    // Copies newEntry alone (no children) under its parent's counterpart in tree.
    static void addSubEntry(OrvFsEntry* tree, OrvFsEntry* newEntry);

private:
    static OrvFsChangeList diff(OrvFsEntry* oldRoot, OrvFsEntry* newRoot, bool update);
};
