/*
 * Runs the folder walker against a real temporary tree and checks what it lists, what it leaves
 * out and which differences from a remembered state it reports. A scanner subclass records the
 * entries that reach its hooks, and the walk is called directly on the test thread. The listing
 * tests go through scanTree() or scanDir() and inspect the resulting items. The comparison tests
 * pass a snapshot, or an item tree, to listChanges() and inspect the records. Both paths have to
 * apply the same exclusions, so several tests check them side by side.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

#include "filesystem/ifsscanner.h"
#include "filesystem/orvfsitem.h"
#include "filesystem/volumesfreespace.h"
#include "device/deviceinfo.h"
#include "filesystem/fswalkerlinux.h"

namespace {

// Walks on the test thread; records what reached the hooks and can stop after N additions.
class TestScanner : public IFsScanner
{
public:
    TestScanner()
        : IFsScanner(nullptr)
    {
        // The walk heeds this flag, and no test here starts the scanner as a thread, so it is
        // raised by hand.
        setRunningFlag(true);
    }
    bool processItem(OrvFsItem* item, const QString& fullPath) override
    {
        Q_UNUSED(item)
        processed << fullPath;
        // Returning false keeps the entry out of the tree. The path is recorded first, so a
        // dropped entry still shows up in processed.
        return !fullPath.endsWith(QLatin1String("drop.me"));
    }
    void onItemAdded(OrvFsItem* item) override
    {
        // Called for entries that were kept, so names dropped by processItem() are absent from
        // this list.
        added << item->getName();
        // Clears the flag from inside the walk, at the moment the N-th entry has been added.
        if (stopAfter > 0 && added.size() >= stopAfter)
            setRunningFlag(false);
    }

    // Holds full paths, while added holds bare names.
    QStringList processed;
    QStringList added;
    // Zero means the walk is never stopped early.
    int stopAfter = 0;
};

void writeFile(const QString& path, int size)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    // The exact length matters to the size limits and size comparisons below; a size of 0 leaves
    // an empty file.
    f.write(QByteArray(size, 'x'));
}

// "name/[children]" for folders, "name" for files, in children order.
QString render(const OrvFsItem* item)
{
    // One string captures names, nesting, kind and order together: folder A holding a1.txt renders
    // as "A/[a1.txt]", and an empty folder as "name/[]".
    QStringList parts;
    for (const OrvFsItem* child : item->getChildren())
        parts << (child->isFolder() ? child->getName() + "/[" + render(child) + "]" : child->getName());
    return parts.join(' ');
}

bool isSortedFoldersFirst(const OrvFsItem* item)
{
    const OrvFsItemList& c = item->getChildren();
    for (int i = 1; i < c.size(); ++i) {
        // Where neighbours differ in kind, folder then file is fine and file then folder is not.
        // Names are compared within one kind, ignoring case, and equal names pass.
        if (c.at(i - 1)->isFolder() != c.at(i)->isFolder()) {
            if (!c.at(i - 1)->isFolder())
                return false;
        } else if (QString::compare(c.at(i - 1)->getName(), c.at(i)->getName(), Qt::CaseInsensitive) > 0) {
            return false;
        }
    }
    return true;
}

FsWalkerLinux::Entry entryOf(const QString& folder, const QString& name)
{
    QVector<FsWalkerLinux::Entry> entries;
    // Uses the walker's own reader, so sizes and times have the same units and rounding as those
    // listChanges() compares with.
    FsWalkerLinux::readFolder(folder, entries);
    for (const auto& e : entries) {
        if (e.name == name)
            return e;
    }
    // A name that is not on disk yields a default entry rather than a test failure.
    return {};
}

} // namespace

class TstFsWalker : public QObject
{
    Q_OBJECT
private:
    // Owns the tree on disk; init() replaces it before each test, which deletes the previous one.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;

private slots:
    void init()
    {
        // root: .hidden, top.txt, A/{a1.txt, B/{b1.dat, C/{c1.txt}}}, linkToA -> A,
        // loop/{self -> ../loop}, skip/{x.txt}
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path();
        QDir d(m_root);
        QVERIFY(d.mkpath("A/B/C") && d.mkpath("loop") && d.mkpath("skip"));
        writeFile(m_root + "/.hidden", 1);
        writeFile(m_root + "/top.txt", 5);
        writeFile(m_root + "/A/a1.txt", 2);
        writeFile(m_root + "/A/B/b1.dat", 3);
        writeFile(m_root + "/A/B/C/c1.txt", 4);
        writeFile(m_root + "/skip/x.txt", 1);
        // This link holds an absolute target, whose byte length is later checked as the link's
        // size.
        QVERIFY(QFile::link(m_root + "/A", m_root + "/linkToA"));
        // Relative to the folder that contains it, "../loop" leads back to loop itself, so a walk
        // that followed links would go round in a cycle.
        QVERIFY(QFile::link("../loop", m_root + "/loop/self"));
    }

    void scanTreeBuildsTheWholeTree()
    {
        TestScanner scanner;
        OrvFsItem root(m_root, OrvFsItem::Folder);
        scanner.scanTree(m_root, &root);

        // Links are files and never descended; hidden entries are listed; folders first.
        QCOMPARE(render(&root),
                 QString("A/[B/[C/[c1.txt] b1.dat] a1.txt] loop/[self] skip/[x.txt] .hidden "
                         "linkToA top.txt"));
        const OrvFsItem* link = root.findChild("linkToA");
        QVERIFY(!link->isFolder());
        QCOMPARE(link->getSize(), quint64((m_root + "/A").toUtf8().size())); // the link itself
        QCOMPARE(root.findChild("top.txt")->getSize(), quint64(5));
        // Folders are given size 0 whatever size the file system reports for the directory; the
        // snapshots below list folder B with 0 for the same reason.
        QCOMPARE(root.findChild("A")->getSize(), quint64(0));
        QVERIFY(root.findChild("top.txt")->getModificationTime() > 0);
        QCOMPARE(root.findChild("A")->findChild("B")->findChild("C")->findChild("c1.txt")->getPath(),
                 m_root + "/A/B/C/c1.txt");
        QVERIFY(scanner.processed.contains(m_root + "/A/B/C/c1.txt"));
    }

    void newItemsInheritTheFolderCheckState()
    {
        TestScanner scanner;
        OrvFsItem root(m_root, OrvFsItem::Folder);
        // Set before the walk, since new items take the state their folder has when they are
        // added.
        root.setCheckState(Qt::Checked);
        scanner.scanTree(m_root, &root);
        // The value 2 is Qt::Checked. The file sits two levels down, so the state was passed on
        // through A.
        QCOMPARE(int(root.findChild("A")->findChild("a1.txt")->getCheckState()), 2);

        TestScanner plain;
        plain.setInheritCheckState(false);
        OrvFsItem other(m_root, OrvFsItem::Folder);
        other.setCheckState(Qt::Checked);
        plain.scanDir(&other, m_root);
        // With inheritance off the new item stays unchecked, although its folder is checked.
        QCOMPARE(int(other.findChild("top.txt")->getCheckState()), 0);
    }

    void clearingTheFlagKeepsWhatWasFoundSorted()
    {
        TestScanner scanner;
        // The root has six entries, so the walk stops in the middle of its first folder.
        scanner.stopAfter = 4;
        OrvFsItem root(m_root, OrvFsItem::Folder);
        scanner.scanTree(m_root, &root);
        // Which four were found depends on the order the disk returns them in, so the test checks
        // their number and sorting but not their names.
        QCOMPARE(root.childCount(), 4);
        QVERIFY(isSortedFoldersFirst(&root));
        for (const OrvFsItem* child : root.getChildren())
            QCOMPARE(child->childCount(), 0); // nothing descended after the stop
    }

    void processItemCanDropEntries()
    {
        writeFile(m_root + "/drop.me", 1);
        TestScanner scanner;
        OrvFsItem root(m_root, OrvFsItem::Folder);
        // Dropping an entry is not a failure: the folder was read, so the result is still true.
        QVERIFY(scanner.scanDir(&root, m_root));
        QVERIFY(scanner.processed.contains(m_root + "/drop.me"));
        QCOMPARE(root.findChild("drop.me"), nullptr);
        QVERIFY(!scanner.added.contains("drop.me"));
    }

    void exclusions_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<quint64>("minSize");
        QTest::addColumn<quint64>("maxSize");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("kept");
        // The filter's default maximum, used in rows that are not about the upper limit.
        const quint64 maxAll = ExcludeFilter().maxFileSize;
        QTest::newRow("type, other case") << QStringList{"tmp"} << quint64(0) << maxAll << true << "a.TMP" << 1 << false;
        QTest::newRow("type not excluded") << QStringList{"tmp"} << quint64(0) << maxAll << true << "a.txt" << 1 << true;
        // Both limits are inclusive: a minimum of 10 keeps 10 bytes and drops 9, and a maximum of
        // 10 keeps 10 and drops 11.
        QTest::newRow("exactly the minimum") << QStringList{} << quint64(10) << maxAll << true << "m.bin" << 10 << true;
        QTest::newRow("one below the minimum") << QStringList{} << quint64(10) << maxAll << true << "m.bin" << 9 << false;
        QTest::newRow("exactly the maximum") << QStringList{} << quint64(0) << quint64(10) << true << "m.bin" << 10 << true;
        QTest::newRow("above the maximum") << QStringList{} << quint64(0) << quint64(10) << true << "m.bin" << 11 << false;
        QTest::newRow("empty file, defaults") << QStringList{} << quint64(0) << maxAll << true << "e" << 0 << true;
        // This file breaks both the type rule and the minimum size, and is kept because the filter
        // is switched off.
        QTest::newRow("exclusions off") << QStringList{"tmp"} << quint64(10) << maxAll << false << "a.tmp" << 1 << true;
    }

    void exclusions()
    {
        QFETCH(QStringList, types);
        QFETCH(quint64, minSize);
        QFETCH(quint64, maxSize);
        QFETCH(bool, apply);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(bool, kept);
        // A folder of its own holds just the file under test, so the record count at the end can
        // be 0 or 1 and nothing else.
        const QString folder = m_root + "/case";
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/" + name, size);

        TestScanner scanner;
        scanner.setApplyExclusions(apply);
        scanner.setExcludeFilter({{}, types, minSize, maxSize});
        OrvFsItem item(folder, OrvFsItem::Folder);
        QVERIFY(scanner.scanDir(&item, folder));
        QCOMPARE(item.findChild(name) != nullptr, kept);
        // Excluded files are filtered out before processItem(), unlike those the hook itself
        // drops.
        QCOMPARE(scanner.processed.contains(folder + "/" + name), kept);
        if (kept)
            QCOMPARE(item.findChild(name)->getSize(), quint64(size));

        // The comparison with the disk applies the same filter: a dropped file is not "added".
        const FsChangeRecordList records = FsWalkerLinux::listChanges(&scanner, FsFolderSnapshot{folder, {}});
        // The snapshot is empty, so a kept file counts as added and gives one record.
        QCOMPARE(records.size(), kept ? 1 : 0);
    }

    void excludedFolderIsNeitherListedNorDescended()
    {
        TestScanner scanner;
        // Case-insensitive, whole path with the separator between folder and name.
        scanner.setExcludeFilter({{m_root + "/SKIP", m_root + "/A/B/"}, {}, 0, ExcludeFilter().maxFileSize});
        OrvFsItem root(m_root, OrvFsItem::Folder);
        scanner.scanTree(m_root, &root);
        QCOMPARE(root.findChild("skip"), nullptr);
        // The entry with a trailing separator matches nothing, so B stays, while "/SKIP" does
        // exclude skip.
        QVERIFY(root.findChild("A")->findChild("B") != nullptr); // "…/B/" is not B's path
        for (const QString& path : qAsConst(scanner.processed))
            QVERIFY2(!path.contains("/skip"), qPrintable(path));

        const FsChangeRecordList records =
            FsWalkerLinux::listChanges(&scanner, FsFolderSnapshot::fromItem(&root));
        // The folder skip is on disk but not in the item tree; without the filter it would be
        // reported as added.
        QVERIFY(records.isEmpty());
    }

    void folderThatCannotBeResolved()
    {
        // Too many links to resolve: no such folder, for everyone, root included.
        QString looping = m_root + "/loop";
        // Linux gives up after 40 links in one path, so 50 of them cannot be resolved whatever the
        // permissions are.
        for (int i = 0; i < 50; ++i)
            looping += "/self";
        TestScanner scanner;
        OrvFsItem item(looping, OrvFsItem::Folder);
        item.appendChild(new OrvFsItem("kept", OrvFsItem::File));
        QVERIFY(!scanner.scanDir(&item, looping));
        QCOMPARE(item.childCount(), 1); // left as it was
        // A folder that cannot be resolved yields no records at all, so "kept" is not reported as
        // removed.
        QVERIFY(FsWalkerLinux::listChanges(&scanner, &item).isEmpty());
    }

    void unreadableFolder()
    {
        // Root can read a folder whatever its mode, so the locked folder would not be locked.
        if (::geteuid() == 0)
            QSKIP("permissions do not apply to root");
        const QString locked = m_root + "/A/B";
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        TestScanner scanner;
        OrvFsItem root(m_root, OrvFsItem::Folder);
        scanner.scanTree(m_root, &root);
        const FsChangeRecordList records =
            FsWalkerLinux::listChanges(&scanner, FsFolderSnapshot{locked, {}});
        // Restored before the first check, because a failing check leaves the function and the
        // temporary directory could then not be deleted completely.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
        QVERIFY(root.findChild("A")->findChild("B") != nullptr);
        // The folder itself is listed by its parent; what is missing is its content.
        QCOMPARE(root.findChild("A")->findChild("B")->childCount(), 0);
        QVERIFY(root.findChild("skip")->findChild("x.txt") != nullptr); // the walk went on
        // The folder exists but cannot be read, which gives a single record holding nothing but
        // its kind, even with an empty snapshot.
        QCOMPARE(records, (FsChangeRecordList{{{0, int(FsChange::FolderUnavailable)}}}));
    }

    void changes_data()
    {
        // The snapshot's f.txt differs from the disk by these deltas.
        QTest::addColumn<int>("mtimeDelta");
        QTest::addColumn<int>("ctimeDelta");
        QTest::addColumn<int>("sizeDelta");
        QTest::addColumn<QList<int>>("keys"); // of the one Changed record; empty: no record
        QTest::newRow("unchanged") << 0 << 0 << 0 << QList<int>{};
        // A different creation time does not count as a change by itself; it is reported along
        // with another difference, as key 4.
        QTest::newRow("creation time only") << 0 << 5 << 0 << QList<int>{};
        QTest::newRow("modification time") << -5 << 0 << 0 << QList<int>{0, 1, 5};
        QTest::newRow("modification and creation time") << -5 << 5 << 0 << QList<int>{0, 1, 4, 5};
        // Key 5, the modification time, is part of the record even when the size alone differs.
        QTest::newRow("size") << 0 << 0 << 2 << QList<int>{0, 1, 3, 5};
        QTest::newRow("everything") << 1 << 1 << 1 << QList<int>{0, 1, 3, 4, 5};
    }

    void changes()
    {
        QFETCH(int, mtimeDelta);
        QFETCH(int, ctimeDelta);
        QFETCH(int, sizeDelta);
        QFETCH(QList<int>, keys);
        const QString folder = m_root + "/A";
        const FsWalkerLinux::Entry disk = entryOf(folder, "a1.txt");
        // B is listed with its true values, otherwise it would turn up as an added entry and spoil
        // the count. With a size delta of 2 the snapshot claims 4 bytes for a1.txt, while the disk
        // has 2.
        FsFolderSnapshot snapshot{folder, {{"a1.txt", disk.size + sizeDelta,
                                            disk.creationTime + ctimeDelta,
                                            disk.modificationTime + mtimeDelta},
                                           {"B", 0, entryOf(folder, "B").creationTime,
                                            entryOf(folder, "B").modificationTime}}};
        TestScanner scanner;
        const FsChangeRecordList records = FsWalkerLinux::listChanges(&scanner, snapshot);
        if (keys.isEmpty()) {
            QVERIFY(records.isEmpty());
            return;
        }
        QCOMPARE(records.size(), 1);
        const FsChangeRecord& r = records.first();
        QList<int> actual;
        for (quint8 k : r.keys())
            actual << k;
        QCOMPARE(actual, keys);
        QCOMPARE(r.value(FsChange::Kind).toInt(), int(FsChange::Changed));
        QCOMPARE(r.value(FsChange::Name).toString(), QString("a1.txt"));
        // Records carry the values found on disk, not those of the snapshot.
        QCOMPARE(r.value(FsChange::ModificationTime).toULongLong(), disk.modificationTime);
        if (r.contains(FsChange::Size))
            QCOMPARE(r.value(FsChange::Size).toULongLong(), quint64(2));
    }

    void addedAndRemovedEntries()
    {
        const QString folder = m_root + "/A";
        writeFile(folder + "/new.txt", 7);
        const FsWalkerLinux::Entry added = entryOf(folder, "new.txt");
        const FsWalkerLinux::Entry a1 = entryOf(folder, "a1.txt");
        const FsWalkerLinux::Entry b = entryOf(folder, "B");
        // Two names exist only here, new.txt exists only on disk, and a1.txt and B agree on both
        // sides, which makes three records.
        FsFolderSnapshot snapshot{folder,
                                  {{"gone.txt", 1, 1, 1},
                                   {"a1.txt", a1.size, a1.creationTime, a1.modificationTime},
                                   {"B", 0, b.creationTime, b.modificationTime},
                                   {"gone2", 0, 1, 1}}};
        TestScanner scanner;
        const FsChangeRecordList records = FsWalkerLinux::listChanges(&scanner, snapshot);
        QCOMPARE(records.size(), 3);
        const FsChangeRecord& r = records.at(0);
        // An added entry is described in full, with all six keys; a removed one needs just its
        // kind and name.
        QCOMPARE(r.keys(), (QList<quint8>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(r.value(FsChange::Kind).toInt(), int(FsChange::Added));
        QCOMPARE(r.value(FsChange::Name).toString(), QString("new.txt"));
        QCOMPARE(r.value(FsChange::IsFolder).toBool(), false);
        QCOMPARE(r.value(FsChange::Size).toULongLong(), quint64(7));
        QCOMPARE(r.value(FsChange::ModificationTime).toULongLong(), added.modificationTime);
        QCOMPARE(r.value(FsChange::CreationTime).toULongLong(), added.creationTime);
        // Removals last, in children order.
        QCOMPARE(records.at(1), (FsChangeRecord{{0, int(FsChange::Removed)}, {1, QString("gone.txt")}}));
        QCOMPARE(records.at(2), (FsChangeRecord{{0, int(FsChange::Removed)}, {1, QString("gone2")}}));
    }

    void emptiedOrMissingFolder()
    {
        TestScanner scanner;
        const QString empty = m_root + "/empty";
        QVERIFY(QDir().mkpath(empty));
        // Children listed before, nothing on disk now: one "unavailable", no removals.
        const FsChangeRecordList records = FsWalkerLinux::listChanges(
            &scanner, FsFolderSnapshot{empty, {{"a", 1, 1, 1}, {"b", 2, 2, 2}}});
        // An existing folder that suddenly looks empty may be an unmounted volume, for instance,
        // so its children are not declared removed one by one.
        QCOMPARE(records, (FsChangeRecordList{{{0, int(FsChange::FolderUnavailable)}}}));
        // With no children remembered, an empty folder is simply unchanged.
        QVERIFY(FsWalkerLinux::listChanges(&scanner, FsFolderSnapshot{empty, {}}).isEmpty());

        // A folder that does not exist gives no record, not even "unavailable", although the
        // snapshot lists a child.
        QVERIFY(FsWalkerLinux::listChanges(&scanner, FsFolderSnapshot{m_root + "/nothing", {{"a", 1, 1, 1}}})
                    .isEmpty());
        OrvFsItem missing(m_root + "/nothing", OrvFsItem::Folder);
        QVERIFY(!scanner.scanDir(&missing, missing.getPath()));
        // A file is no folder either.
        OrvFsItem file(m_root + "/top.txt", OrvFsItem::Folder);
        QVERIFY(!scanner.scanDir(&file, file.getPath()));
    }

    void changesFromAnItemTree()
    {
        TestScanner scanner;
        OrvFsItem root(m_root, OrvFsItem::Folder);
        QVERIFY(scanner.scanDir(&root, m_root));
        // A fresh scan compared with the same disk must give nothing, which covers links, folders
        // and hidden entries as well as plain files.
        QVERIFY(FsWalkerLinux::listChanges(&scanner, &root).isEmpty());
        QVERIFY(QFile::remove(m_root + "/top.txt"));
        QCOMPARE(FsWalkerLinux::listChanges(&scanner, &root),
                 (FsChangeRecordList{{{0, int(FsChange::Removed)}, {1, QString("top.txt")}}}));
    }

    void freeSpacePerVolume()
    {
        const QMap<QString, quint64> space = getVolumesFreeSpace();
        const OrvVolumeInfoList volumes = DeviceInfo::getMountedVolumes();
        // The map is keyed by path, so equal sizes also mean that no two volumes share one.
        QCOMPARE(space.size(), volumes.size());
        for (const OrvVolumeInfo& v : volumes) {
            // Checked first because value() returns 0 for an unknown key, and 0 would pass the
            // next comparison.
            QVERIFY(space.contains(v.getPath()));
            QVERIFY(space.value(v.getPath()) <= v.getTotalBytes());
        }
    }
};

QTEST_GUILESS_MAIN(TstFsWalker)
#include "tst_fswalker.moc"
