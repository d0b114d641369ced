#pragma once

#include <QString>
#include <QVector>

#include "filesystem/fschangerecord.h"
#include "filesystem/fsfoldersnapshot.h"

class IFsScanner;
class OrvFsItem;

// Lists folders for the scanners: every entry of one folder, hidden ones included, without "."
// and "..", with name, kind, size, birth time (0 where the file system keeps none) and
// modification time in whole seconds. Links are listed as files and never followed.
class FsWalkerLinux
{
public:
    FsWalkerLinux() = delete;

    struct Entry
    {
        QString name;
        bool isFolder = false;
        quint64 size = 0; // 0 for folders
        quint64 creationTime = 0;
        quint64 modificationTime = 0;
    };

    // Why a folder could not be read.
    enum ReadResult { ReadOk, ReadMissing, ReadFailed };

    static ReadResult readFolder(const QString& folderPath, QVector<Entry>& entries);

    // Lists one level into the folder item (exclusions and hooks of the scanner applied) and
    // sorts its children; pushes each kept subfolder onto the two stacks. False when the folder
    // cannot be listed (its children are left as they were).
    static bool listFolder(IFsScanner* scanner, OrvFsItem* folder, QString folderPath,
                           QVector<QString>& pathStack, QVector<OrvFsItem*>& itemStack);

    // The differences between the folder on disk and the snapshot of its children: additions
    // and changes in listing order, then removals; one FolderUnavailable record when the
    // folder cannot be read, or reads empty while children were listed; empty when the folder
    // no longer exists.
    static FsChangeRecordList listChanges(const IFsScanner* scanner, const FsFolderSnapshot& folder);
    // Same thread as the tree only.
    static FsChangeRecordList listChanges(const IFsScanner* scanner, const OrvFsItem* folder);
};
