#include "platform/platformdevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

QString readTrimmed(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
}

bool isNetworkFileSystem(const QString& fsType)
{
    static const QSet<QString> network = {
        QStringLiteral("nfs"),      QStringLiteral("nfs4"),       QStringLiteral("cifs"),
        QStringLiteral("smb3"),     QStringLiteral("smbfs"),      QStringLiteral("ncpfs"),
        QStringLiteral("afs"),      QStringLiteral("9p"),         QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("lustre"),    QStringLiteral("davfs"),
        QStringLiteral("sshfs"),    QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.davfs2"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"), QStringLiteral("fuse.glusterfs"),
    };
    return network.contains(fsType);
}

// Whether the block device behind a mount is removable media or hangs off a USB bus
// (USB disks report removable=0 but are unplugged like sticks).
bool isRemovableBlockDevice(const QString& device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    const QString real = QFileInfo(device).canonicalFilePath();
    if (real.isEmpty())
        return false;
    const QString name = QFileInfo(real).fileName();
    QString sysPath = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sysPath.isEmpty())
        return false;
    if (QFileInfo::exists(sysPath + QStringLiteral("/partition")))
        sysPath = QFileInfo(sysPath).path();
    if (readTrimmed(sysPath + QStringLiteral("/removable")) == QLatin1String("1"))
        return true;
    return sysPath.contains(QLatin1String("/usb"));
}

// The mount table writes blanks, tabs, newlines and backslashes as \ooo octal escapes.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int code = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && code >= 0 && code < 256) {
                out.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromLocal8Bit(out);
}

bool fileSystemSizes(const QString& path, quint64& total, quint64& free)
{
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return false;
    total = static_cast<quint64>(qMax<qint64>(0, storage.bytesTotal()));
    free = static_cast<quint64>(qMax<qint64>(0, storage.bytesAvailable()));
    return true;
}

} // namespace

QString PlatformDevice::machineIdText()
{
    QString id = readTrimmed(QStringLiteral("/etc/machine-id"));
    if (id.isEmpty())
        id = readTrimmed(QStringLiteral("/var/lib/dbus/machine-id"));
    return id;
}

QString PlatformDevice::hostName()
{
    return QSysInfo::machineHostName();
}

QString PlatformDevice::userName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry {};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result)
        return QString::fromLocal8Bit(result->pw_name);
    return qEnvironmentVariable("USER");
}

OrvVolumeInfo PlatformDevice::homeVolume()
{
    const QString home = QDir::homePath();
    quint64 total = 0;
    quint64 free = 0;
    fileSystemSizes(home, total, free);
    return OrvVolumeInfo(OrvVolumeInfo::TypeHome, total, free, home);
}

OrvVolumeInfoList PlatformDevice::removableVolumes()
{
    OrvVolumeInfoList volumes;
    const QList<MountEntry> entries = removableEntries(mountEntries());
    for (const MountEntry& entry : entries) {
        quint64 total = 0;
        quint64 free = 0;
        fileSystemSizes(entry.mountPath, total, free);
        volumes.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, total, free, entry.mountPath));
    }
    return volumes;
}

QList<PlatformDevice::MountEntry> PlatformDevice::mountEntries()
{
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    // /proc files report size 0: read until the end.
    QList<MountEntry> entries = parseMountTable(table.readAll());
    for (MountEntry& entry : entries) {
        if (entry.device.startsWith(QLatin1String("/dev/")) && !isNetworkFileSystem(entry.fsType))
            entry.removableDevice = isRemovableBlockDevice(entry.device);
    }
    return entries;
}

QList<PlatformDevice::MountEntry> PlatformDevice::parseMountTable(const QByteArray& table)
{
    QList<MountEntry> entries;
    const QList<QByteArray> lines = table.split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        MountEntry entry;
        entry.device = unescapeMountField(fields.at(0));
        entry.mountPath = unescapeMountField(fields.at(1));
        entry.fsType = unescapeMountField(fields.at(2));
        entries.append(entry);
    }
    return entries;
}

bool PlatformDevice::isRemovableVolume(const MountEntry& entry)
{
    if (entry.mountPath.isEmpty() || entry.mountPath == QLatin1String("/"))
        return false;
    if (isNetworkFileSystem(entry.fsType) || !entry.device.startsWith(QLatin1String("/dev/")))
        return false;
    return entry.removableDevice;
}

QList<PlatformDevice::MountEntry> PlatformDevice::removableEntries(const QList<MountEntry>& entries)
{
    QList<MountEntry> accepted;
    for (const MountEntry& entry : entries) {
        if (isRemovableVolume(entry))
            accepted.append(entry);
    }
    return accepted;
}
