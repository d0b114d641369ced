/*
 * Checks how TagManager swaps the start of a path for a tag such as ":home:" or ":flash:" and back
 * again, how TagManagerCache decides when to rebuild one, and how MountTableWatch notices a mount.
 * Managers are mostly built from made-up volume lists, where type 1 is the home volume and type 2
 * a removable one, so the results do not depend on the machine. Paths are edited in place, so the
 * tests pass a copy wherever the original is still needed.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "pathtags/mounttablewatch.h"
#include "pathtags/tagmanager.h"
#include "pathtags/tagmanagercache.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(OrvVolumeInfoList)

class TestTagManager : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_users;   // stands in for "/home"
    QString m_home;    // our user folder inside it
    QString m_stick;   // a removable volume's mount path (deep enough that the positional rule differs)

    // The home volume is always present and has 500 bytes free, more than any removable volume
    // used here, so it would win if the choice of ":flash:" did not skip it. The lambda holds its
    // own copy of the list, because the local one is gone when the manager is used.
    TagManager makeTags(const OrvVolumeInfoList& extra = {}) const
    {
        OrvVolumeInfoList volumes{OrvVolumeInfo(1, 1000, 500, m_home)};
        volumes += extra;
        return TagManager([volumes] { return volumes; });
    }
    OrvVolumeInfo stickVolume() const { return OrvVolumeInfo(2, 100, 50, m_stick); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_users = m_dir.filePath("home");
        m_home = m_users + "/anna";
        // The positional rule drops the first two folders, which here would leave "/u/STICK/...".
        // A result without that part proves that the mount path itself was matched.
        m_stick = "/run/media/u/STICK";
    }

    void collapse_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tagged");
        QTest::newRow("own home file") << m_home + "/Documents/a.txt" << ":home:/Documents/a.txt";
        // The other user's folder name is lost: expanding ":home:/x.txt" would lead into our own
        // home. Such paths therefore have no row in roundTrip_data().
        QTest::newRow("other user folder") << m_users + "/Shared/x.txt" << ":home:/x.txt";
        QTest::newRow("home folder itself") << m_home << ":home:";
        // Separators are turned into slashes before matching, so a path with backslashes gets the
        // same tag.
        QTest::newRow("backslashes first") << QString(m_home + "/Documents/a.txt").replace('/', '\\')
                                           << ":home:/Documents/a.txt";
        QTest::newRow("removable volume") << m_stick + "/photos/b.jpg" << ":flash:/photos/b.jpg";
        QTest::newRow("removable root itself") << m_stick << ":flash:";
        // "STICK2" begins with the volume's path but is another folder. A match must end at a
        // separator, so the positional rule takes over and cuts "/run/media".
        QTest::newRow("sibling of the volume") << m_stick + "2/c" << ":flash:/u/STICK2/c";
        QTest::newRow("positional elsewhere") << "/Volumes/Stick/photos/b.jpg" << ":flash:/photos/b.jpg";
        // Only two parts, so nothing would be left after the cut and the path stays as it is.
        QTest::newRow("too short to cut") << "/etc/hosts" << "/etc/hosts";
    }
    void collapse()
    {
        QFETCH(QString, path);
        QFETCH(QString, tagged);
        const TagManager tags = makeTags({stickVolume()});
        tags.collapseToTag(path);
        QCOMPARE(path, tagged);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("home") << m_home + "/Pictures/2024/a b.jpg";
        QTest::newRow("flash") << m_stick + "/photos/b.jpg";
    }
    void roundTrip()
    {
        QFETCH(QString, path);
        const TagManager tags = makeTags({stickVolume()});
        QString tagged = path;
        tags.collapseToTag(tagged);
        // Without this check, a collapse and an expand that both did nothing would pass the round
        // trip.
        QVERIFY(tagged.startsWith(':'));
        tags.expandToPath(tagged);
        QCOMPARE(tagged, path);
    }

    void expandLeavesOthersAlone_data()
    {
        QTest::addColumn<QString>("tagged");
        // Tags are matched with their case, so ":HOME:" is ordinary text.
        QTest::newRow("capital home") << ":HOME:/a";
        QTest::newRow("drive tag") << ":C:/Users/x";
        QTest::newRow("relative") << "home/a";
        QTest::newRow("absolute") << "/var/a";
        QTest::newRow("two-letter tag") << ":CD:/a";
    }
    void expandLeavesOthersAlone()
    {
        QFETCH(QString, tagged);
        const TagManager tags = makeTags({stickVolume()});
        QString path = tagged;
        tags.expandToPath(path);
        QCOMPARE(path, tagged);
    }

    void expandHome()
    {
        const TagManager tags = makeTags();
        QString alone = ":home:";
        tags.expandToPath(alone);
        QCOMPARE(alone, m_home);
        // Only a tag at the very start is expanded; the second one is part of the path and stays.
        QString nested = ":home:/notes/:home:/a";
        tags.expandToPath(nested);
        QCOMPARE(nested, m_home + "/notes/:home:/a");
    }

    void flashWithoutRemovableVolume()
    {
        const TagManager tags = makeTags();
        // With no removable volume there is no root to put in, so the tag is left standing and the
        // home volume is not used instead.
        QString path = ":flash:/a";
        tags.expandToPath(path);
        QCOMPARE(path, QStringLiteral(":flash:/a"));
    }

    void flashRootIsMostFree_data()
    {
        QTest::addColumn<OrvVolumeInfoList>("removable");
        QTest::addColumn<QString>("expanded");
        // The free bytes decide: 7 beats 1 although both volumes have the same total.
        QTest::newRow("most free wins") << OrvVolumeInfoList{OrvVolumeInfo(2, 9, 1, "/m/a"),
                                                             OrvVolumeInfo(2, 9, 7, "/m/b")}
                                        << "/m/b/x";
        // Equal values keep the first, and the next row shows that 0 free bytes is never enough.
        // Both follow from replacing the best, which starts at 0, only by something larger.
        QTest::newRow("tie keeps earlier") << OrvVolumeInfoList{OrvVolumeInfo(2, 9, 5, "/m/a"),
                                                                OrvVolumeInfo(2, 9, 5, "/m/b")}
                                           << "/m/a/x";
        QTest::newRow("full volume never") << OrvVolumeInfoList{OrvVolumeInfo(2, 9, 0, "/m/a")}
                                           << ":flash:/x";
    }
    void flashRootIsMostFree()
    {
        QFETCH(OrvVolumeInfoList, removable);
        QFETCH(QString, expanded);
        const TagManager tags = makeTags(removable);
        QString path = ":flash:/x";
        tags.expandToPath(path);
        QCOMPARE(path, expanded);
    }

    void tagsAndKinds()
    {
        const TagManager tags = makeTags();
        // A path that does not start with a tag gives an empty string, even if it could be
        // collapsed to one.
        QCOMPARE(tags.getTag("/Users/anna"), QString());
        QCOMPARE(tags.getTag(":flash:/a"), QStringLiteral(":flash:"));
        QCOMPARE(tags.getTag(":home:"), QStringLiteral(":home:"));
        // The kinds are 0 for flash, 1 for a drive of a single letter, 2 for home and 3 for the
        // rest, which is where the two-letter ":cd:" falls.
        QCOMPARE(int(tags.determineTag(":flash:/a")), 0);
        QCOMPARE(int(tags.determineTag(":c:/a")), 1);
        QCOMPARE(int(tags.determineTag(":home:/a")), 2);
        QCOMPARE(int(tags.determineTag(":cd:/a")), 3);
    }

    void specialDirs()
    {
        const TagManager tags = makeTags();
        // The ids are QStandardPaths values, 6 for pictures and 8 for home. The tag must match
        // exactly: a plural or a capital letter gives -1.
        QCOMPARE(tags.getSpecialDirId(":picture:"), 6);
        QCOMPARE(tags.getSpecialDirId(":pictures:"), -1);
        QCOMPARE(tags.getSpecialDirId(":Picture:"), -1);
        QCOMPARE(tags.getSpecialDirId(":home:"), 8);
        QCOMPARE(tags.getSpecialDirTag(QStandardPaths::HomeLocation), QStringLiteral(":home:"));
        QCOMPARE(tags.getSpecialDirTag(QStandardPaths::DownloadLocation), QStringLiteral(":downloads:"));
        // A location without a tag gives an empty string, so callers have to expect one.
        QCOMPARE(tags.getSpecialDirTag(QStandardPaths::TempLocation), QString());
    }

    void homeDirectlyUnderRoot()
    {
        // Like "/root": only the home folder itself is a user folder, not all of "/".
        const TagManager tags([] { return OrvVolumeInfoList{OrvVolumeInfo(1, 1, 1, "/root")}; });
        QString inside = "/root/Documents/a";
        tags.collapseToTag(inside);
        QCOMPARE(inside, QStringLiteral(":home:/Documents/a"));
        // It shares the letters of "/root" but not the folder, so the positional rule cuts
        // "/rootfs/etc" and leaves "/ssl/x".
        QString lookalike = "/rootfs/etc/ssl/x";
        tags.collapseToTag(lookalike);
        QCOMPARE(lookalike, QStringLiteral(":flash:/ssl/x"));
    }

    void driveSteps()
    {
        // With "C:" as the home path, C is the drive that gets a drive tag; upper and lower case
        // count as the same letter.
        const TagManager tags([] { return OrvVolumeInfoList{OrvVolumeInfo(1, 1, 1, "C:")}; });
        QString path = "c:/Users/x";
        tags.collapseWinDriveToTag(path);
        QCOMPARE(path, QStringLiteral(":c:/Users/x"));
        tags.expandWinDriveToPath(path);
        QCOMPARE(path, QStringLiteral("c:/Users/x"));
        // D is not the home drive, so its tag is not turned back into a path.
        QString other = ":D:/x";
        tags.expandWinDriveToPath(other);
        QCOMPARE(other, QStringLiteral(":D:/x"));
        // A path on another drive becomes a flash path and its letter is dropped, so the tag no
        // longer tells which drive it was.
        QString flash = "E:/photos/a";
        tags.collapseWinFlashToTag(flash);
        QCOMPARE(flash, QStringLiteral(":flash:/photos/a"));
    }

    // The cached manager gives a fresh one's tags as soon as a volume appears or goes away,
    // and reads the volumes again only then.
    void cacheFollowsVolumes()
    {
        OrvVolumeInfoList volumes{OrvVolumeInfo(1, 1000, 500, m_home)};
        bool changed = false;
        int reads = 0;
        QString home = m_home;
        // The cache gets three callbacks: read the volumes, ask whether mounts changed, and get
        // the home folder. They capture by reference, so editing the locals below acts as a change
        // on the machine. The exchange reports a change once and then clears it, so a cache that
        // asked but did not rebuild would miss it.
        TagManagerCache cache([&] { ++reads; return volumes; }, [&] { return std::exchange(changed, false); },
                              [&] { return home; });
        const QString onStick = m_stick + "/photos/a.jpg";
        const auto collapsed = [&](QString path) {
            cache.current()->collapseToTag(path);
            return path;
        };
        // Builds a new manager each time as the yardstick; it does not count in reads.
        const auto fresh = [&](QString path) {
            TagManager([&] { return volumes; }).collapseToTag(path);
            return path;
        };
        QCOMPARE(collapsed(onStick), fresh(onStick));
        QCOMPARE(collapsed(m_home + "/a"), QStringLiteral(":home:/a"));
        // Two lookups with nothing changed in between share one read.
        QCOMPARE(reads, 1);

        volumes.append(stickVolume());
        changed = true;
        QCOMPARE(collapsed(onStick), QStringLiteral(":flash:/photos/a.jpg"));
        QCOMPARE(collapsed(onStick), fresh(onStick));
        // The first lookup after the change used up the flag and read again; the second reused
        // that table.
        QCOMPARE(reads, 2);

        volumes.removeLast();
        changed = true;
        QCOMPARE(collapsed(onStick), fresh(onStick));
        // With the volume gone the positional rule applies again and gives
        // ":flash:/u/STICK/photos/a.jpg".
        QVERIFY(collapsed(onStick) != QStringLiteral(":flash:/photos/a.jpg"));

        // Another home folder is another table, mounts unchanged.
        home = m_users + "/bert";
        volumes = {OrvVolumeInfo(1, 1000, 500, home)};
        QCOMPARE(collapsed(m_users + "/bert/x"), QStringLiteral(":home:/x"));
        // Removing the volume was read 3. The new home folder causes read 4 although the change
        // flag was not set.
        QCOMPARE(reads, 4);
    }

    // A mount in this process's mount table is seen by the watch (in a child with a mount
    // namespace of its own, so the machine's table is left alone).
    void mountTableWatchSeesMount()
    {
        const QByteArray target = QFile::encodeName(m_dir.filePath("mnt"));
        QVERIFY(QDir().mkpath(m_dir.filePath("mnt")));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // A user namespace lets an ordinary user have a mount namespace; the second attempt is for
        // a process privileged enough to do without. Making "/" private keeps the mounts below
        // from spreading to the parent's table. The child leaves only through _exit(), so it never
        // runs the parent's clean-up, such as removing the temporary folder.
        if (child == 0) {
            // 2: no namespace here; 3: no change seen before the mount; 4: none after it.
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWNS) != 0)
                ::_exit(2);
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
            // Created after the namespace is set up, so that the changes made above are not
            // reported as new.
            MountTableWatch watch;
            if (watch.changed())
                ::_exit(3);
            if (::mount("orvtest", target.constData(), "tmpfs", 0, nullptr) != 0)
                ::_exit(2);
            if (!watch.changed())
                ::_exit(4);
            // Asking again without a new mount must say no, or the exit code is 5. The unmount
            // then has to count as a change as well, or it is 6.
            const bool again = watch.changed();
            ::umount(target.constData());
            ::_exit(again ? 5 : (watch.changed() ? 0 : 6));
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code, so this must hold before the code is read.
        QVERIFY(WIFEXITED(status));
        // Code 2 also covers a refused mount; both mean that the machine does not allow the test,
        // not that the watch failed.
        if (WEXITSTATUS(status) == 2)
            QSKIP("no mount namespace of our own here");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void realMachineHome()
    {
        // The default constructor works on this machine's real volumes, so the real home folder
        // has to be recognized.
        const TagManager tags;
        QString path = QDir::homePath() + "/Documents/a.txt";
        tags.collapseToTag(path);
        QCOMPARE(path, QStringLiteral(":home:/Documents/a.txt"));
        tags.expandToPath(path);
        QCOMPARE(path, QDir::homePath() + "/Documents/a.txt");
        QString shared = QDir::homePath() + "/Documents/a.txt";
        // The shared cache must give the same tag as a manager built directly.
        TagManagerCache::shared().current()->collapseToTag(shared);
        QCOMPARE(shared, QStringLiteral(":home:/Documents/a.txt"));
    }
};

QTEST_GUILESS_MAIN(TestTagManager)
#include "tst_tagmanager.moc"
