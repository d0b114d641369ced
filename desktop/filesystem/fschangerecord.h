#pragma once

#include <QList>
#include <QMap>
#include <QVariant>

// One difference between a folder on disk and the items listed for it earlier.
using FsChangeRecord = QMap<quint8, QVariant>;
using FsChangeRecordList = QList<FsChangeRecord>;

namespace FsChange {

// Keys of a record.
enum Key : quint8 {
    Kind = 0,             // int, a Kind value; in every record
    Name = 1,             // QString; kinds Added, Removed, Changed
    IsFolder = 2,         // bool; Added
    Size = 3,             // quint64; Added, and Changed when the size differs
    CreationTime = 4,     // quint64 seconds since 1970; Added, and Changed when it differs
    ModificationTime = 5, // quint64 seconds since 1970; Added and Changed
};

enum Kind : int { Added = 0, Removed = 1, Changed = 2, FolderUnavailable = 3 };

} // namespace FsChange
