#pragma once

#include <QMap>
#include <QString>

// Free bytes of every mounted volume the backup can use, by mount path.
QMap<QString, quint64> getVolumesFreeSpace();

// The volume holding a folder: its root path and free bytes. A folder not yet created counts
// as part of its nearest existing parent's volume; an empty root when none is found.
struct FolderVolume
{
    QString rootPath;
    quint64 freeBytes = 0;
};
FolderVolume getFolderVolume(const QString& folder);
