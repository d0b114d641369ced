/*
 * Checks what DeviceInfo reports about the machine the test runs on, then the parts beneath it
 * with fixed data: parsing a mount table and picking the removable entries. The live test can only
 * check rules that hold on any machine, such as the home volume coming first; the exact results
 * are covered by the table-driven ones.
 */
#include <QtTest>

#include "device/deviceinfo.h"
#include "orvconstants.h"
#include "platform/impersonator.h"
#include "platform/platformdevice.h"

using MountEntry = PlatformDevice::MountEntry;
// QtTest carries column values in QVariant, which needs the list type declared before addColumn()
// and QFETCH can use it.
Q_DECLARE_METATYPE(QList<MountEntry>)

namespace {
// Builds one mount entry by hand, so the filter can be tested without any such device being
// present.
MountEntry mount(const QString& device, const QString& path, const QString& fsType, bool removable)
{
    MountEntry entry;
    entry.device = device;
    entry.mountPath = path;
    entry.fsType = fsType;
    entry.removableDevice = removable;
    return entry;
}
} // namespace

class TestDeviceInfo : public QObject
{
    Q_OBJECT
private slots:
    void thisMachine()
    {
        const QString id = DeviceInfo::getUniqueId();
        // The id is 32 lowercase hex digits and must be the same on each call.
        QVERIFY2(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch(), qPrintable(id));
        QCOMPARE(DeviceInfo::getUniqueId(), id);

        const OrvVolumeInfoList volumes = DeviceInfo::getMountedVolumes();
        qInfo().noquote() << "device id" << id << "host" << DeviceInfo::getDeviceName();
        for (const OrvVolumeInfo& volume : volumes)
            qInfo().noquote() << "volume type" << volume.getType() << volume.getPath()
                              << "total" << volume.getTotalBytes() << "free" << volume.getFreeBytes();

        // The list starts with the home volume, type 1, whose path is the home folder and not its
        // mount point. The rest are type 2, and "/" is never among them.
        QVERIFY(!volumes.isEmpty());
        QCOMPARE(volumes.first().getType(), quint8(1));
        QCOMPARE(volumes.first().getPath(), QDir::homePath());
        QVERIFY(volumes.first().getTotalBytes() > 0);
        QVERIFY(volumes.first().getFreeBytes() <= volumes.first().getTotalBytes());
        for (int i = 1; i < volumes.size(); ++i) {
            QCOMPARE(volumes.at(i).getType(), quint8(2));
            QVERIFY(volumes.at(i).getPath() != QLatin1String("/"));
        }
        // Checked one way only: without removable mounts, the home volume must be the whole list.
        if (PlatformDevice::removableEntries(PlatformDevice::mountEntries()).isEmpty())
            QCOMPARE(volumes.size(), 1);
    }

    void userAgentIsTheSharedOne() { QCOMPARE(DeviceInfo::getUserAgent(), REQUEST_RAW_HEADER); }

    void volumeFilter_data()
    {
        QTest::addColumn<QList<MountEntry>>("entries");
        QTest::addColumn<QStringList>("expected");
        // The root is flagged removable here, yet the expected lists leave it out: the flag alone
        // does not let an entry through.
        const MountEntry root = mount("/dev/sda1", "/", "ext4", true);
        const MountEntry nfs = mount("server:/export", "/mnt/share", "nfs4", false);
        const MountEntry tmpfs = mount("tmpfs", "/tmp", "tmpfs", false);
        const MountEntry stick = mount("/dev/sdb1", "/media/u/STICK", "vfat", true);
        const MountEntry disk = mount("/dev/nvme0n1p2", "/data", "ext4", false);
        // Also flagged removable, but its file system type marks it as a network mount, and that
        // rules it out.
        const MountEntry sshfs = mount("/dev/fuse", "/mnt/remote", "fuse.sshfs", true);
        const MountEntry card = mount("/dev/mmcblk0p1", "/media/u/CARD 1", "exfat", true);
        QTest::newRow("mixed table") << QList<MountEntry>{root, nfs, tmpfs, stick, disk}
                                     << QStringList{"/media/u/STICK"};
        QTest::newRow("nothing removable") << QList<MountEntry>{root, nfs, tmpfs, disk} << QStringList{};
        // The card comes before the stick in the input and must stay there, since the filter does
        // not sort.
        QTest::newRow("network never, order kept") << QList<MountEntry>{card, sshfs, stick}
                                                   << QStringList{"/media/u/CARD 1", "/media/u/STICK"};
    }
    void volumeFilter()
    {
        QFETCH(QList<MountEntry>, entries);
        QFETCH(QStringList, expected);
        QStringList paths;
        for (const MountEntry& entry : PlatformDevice::removableEntries(entries))
            paths << entry.mountPath;
        QCOMPARE(paths, expected);
    }

    void mountTableParsing()
    {
        // Mount tables write a space inside a path as the octal escape \040, because plain spaces
        // separate the fields. The blank line and the line with a single field are skipped without
        // an error, so four lines give two entries.
        const QByteArray table = "/dev/sdb1 /media/u/MY\\040STICK vfat rw,nosuid 0 0\n"
                                 "proc /proc proc rw 0 0\n"
                                 "\n"
                                 "broken-line\n";
        const QList<MountEntry> entries = PlatformDevice::parseMountTable(table);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).device, QStringLiteral("/dev/sdb1"));
        QCOMPARE(entries.at(0).mountPath, QStringLiteral("/media/u/MY STICK"));
        QCOMPARE(entries.at(0).fsType, QStringLiteral("vfat"));
        QCOMPARE(entries.at(1).mountPath, QStringLiteral("/proc"));
    }

    void volumeInfoValue()
    {
        // A default volume has type 0, which is neither the home type 1 nor the removable type 2.
        const OrvVolumeInfo empty;
        QCOMPARE(empty.getType(), quint8(0));
        QCOMPARE(empty.getTotalBytes(), quint64(0));
        QCOMPARE(empty.getFreeBytes(), quint64(0));
        QVERIFY(empty.getPath().isEmpty());

        const OrvVolumeInfo stick(2, 1000, 400, "/media/u/STICK");
        OrvVolumeInfo copy(stick);
        QCOMPARE(copy.getType(), quint8(2));
        QCOMPARE(copy.getTotalBytes(), quint64(1000));
        QCOMPARE(copy.getFreeBytes(), quint64(400));
        QCOMPARE(copy.getPath(), QStringLiteral("/media/u/STICK"));
        // Assigning over the copy must leave the volume it was copied from untouched.
        copy = empty;
        QCOMPARE(copy.getType(), quint8(0));
        QCOMPARE(stick.getPath(), QStringLiteral("/media/u/STICK"));
    }

    void impersonatorAlwaysSucceeds()
    {
        // The calls are deliberately unbalanced: a revert with nothing to revert and a second
        // impersonate in a row both report success.
        QVERIFY(Impersonator::revert());
        QVERIFY(Impersonator::impersonate());
        QVERIFY(Impersonator::impersonate());
        QVERIFY(Impersonator::revert());
    }
};

QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "tst_deviceinfo.moc"
