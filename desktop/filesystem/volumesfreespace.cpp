/*
 * Nothing is kept here between calls, so a caller gets the figures of the moment it asks.
 */
#include "filesystem/volumesfreespace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "device/deviceinfo.h"

QMap<QString, quint64> getVolumesFreeSpace()
{
    QMap<QString, quint64> freeSpace;
    const OrvVolumeInfoList volumes = DeviceInfo::getMountedVolumes();
    for (const OrvVolumeInfo& volume : volumes)
        freeSpace.insert(volume.getPath(), volume.getFreeBytes());
    return freeSpace;
}

FolderVolume getFolderVolume(const QString& folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).path();
        // The top of the path is its own parent; without this test the climb would never end.
        if (parent == path)
            return {};
        path = parent;
    }
    QStorageInfo storage(path);
    if (!storage.isValid())
        return {};
    // A negative count would turn into a huge number in the unsigned cast.
    return {storage.rootPath(), quint64(qMax<qint64>(0, storage.bytesAvailable()))};
}
