#include "filesystem/volumesfreespace.h"

#include "device/deviceinfo.h"

QMap<QString, quint64> getVolumesFreeSpace()
{
    QMap<QString, quint64> freeSpace;
    const OrvVolumeInfoList volumes = DeviceInfo::getMountedVolumes();
    for (const OrvVolumeInfo& volume : volumes)
        freeSpace.insert(volume.getPath(), volume.getFreeBytes());
    return freeSpace;
}
