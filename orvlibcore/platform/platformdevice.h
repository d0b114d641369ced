#pragma once

#include <QList>
#include <QString>

#include "device/orvvolumeinfo.h"

// Linux answers for DeviceInfo: machine id, names and the volumes backups can use.
class PlatformDevice
{
public:
    PlatformDevice() = delete;

    // One mounted file system as the mount table reports it.
    struct MountEntry
    {
        QString device;      // "/dev/sdb1", "server:/export", "tmpfs"...
        QString mountPath;
        QString fsType;
        bool removableDevice = false; // the block device is removable or on a USB bus
    };

    // Contents of /etc/machine-id (or the D-Bus copy), trimmed; empty when neither is readable.
    static QString machineIdText();
    static QString hostName();
    static QString userName();

    // Type 1 entry of the home folder with the sizes of the file system that holds it
    // (0 and 0 when they cannot be read).
    static OrvVolumeInfo homeVolume();
    // Type 2 entries of the mounted removable volumes, in mount-table order.
    static OrvVolumeInfoList removableVolumes();

    // The mount table (/proc/self/mounts). Nothing is stat'ed, so a hung network mount
    // cannot block the caller.
    static QList<MountEntry> mountEntries();
    static QList<MountEntry> parseMountTable(const QByteArray& table);
    // A local block-device file system other than "/", on a removable or USB device.
    static bool isRemovableVolume(const MountEntry& entry);
    static QList<MountEntry> removableEntries(const QList<MountEntry>& entries);
};
