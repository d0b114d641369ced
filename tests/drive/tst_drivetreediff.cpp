/*
 * Checks the records that come from comparing an old tree with a new one, and the variant that
 * also brings the old tree up to the new. A table pins the records and their order for chosen
 * pairs. Seeded random pairs then check the meaning of the records: replayed on a copy of the old
 * tree, they must yield the new tree. The last cases cover comparing a part of a tree and the
 * helpers for levels and ancestors.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "drive/fsscanner.h"
#include "drivetestfixture.h"

using namespace drive_test;

class TestDriveTreeDiff : public QObject
{
    Q_OBJECT
private:
    // A random tree over a few names that collide between trees, so pairs, type changes and
    // case and prefix neighbours all occur.
    static OrvFsEntry* randomTree(QRandomGenerator& rng)
    {
        static const char* names[] = {"a", "ab", "B", "b", "Zeta", "alpha"};
        auto* root = new OrvFsEntry;
        root->name = "/r";
        // Each pair holds a folder still to be filled and its depth, with the root at 0.
        QVector<QPair<OrvFsEntry*, int>> folders{{root, 0}};
        while (!folders.isEmpty()) {
            const auto folder = folders.takeLast();
            for (const char* name : names) {
                // Leaves out a name one time in three, so two trees share many names but rarely
                // all.
                if (rng.bounded(3) == 0)
                    continue;
                auto* e = new OrvFsEntry;
                e->name = name;
                e->parent = folder.first;
                folder.first->children.append(e);
                // Folders reach depth 3 at the deepest and hold only files there, which bounds a
                // path to four names below the root.
                if (folder.second < 3 && rng.bounded(2) == 0)
                    folders.append({e, folder.second + 1});
                else
                    e->checksum = QByteArray::number(rng.bounded(2));
            }
        }
        return root;
    }

    // Applies records to a tree, taking created entries and new checksums from the new tree.
    static void apply(OrvFsEntry* tree, OrvFsEntry* newTree, const OrvFsChangeList& changes)
    {
        for (const OrvFsChange& c : changes) {
            OrvFsEntry* source = FsScanner::findEntry(newTree, c.getPath());
            OrvFsEntry* target = FsScanner::findEntry(tree, c.getPath());
            switch (c.getType()) {
            case OrvFsChange::Created:
                QVERIFY(source && !target);
                // This must add the entry without its children: they have Created records of their
                // own, and the check above would find them already present.
                FsScanner::addSubEntry(tree, source);
                break;
            case OrvFsChange::Modified:
                QVERIFY(source && target);
                // Also covers a change between file and folder: the entry stays and takes the new
                // checksum, while its children are handled by their own records.
                target->checksum = source->checksum;
                break;
            case OrvFsChange::Removed:
                QVERIFY(!source && target && target->parent);
                // Unlinked before the delete, so the parent keeps no pointer to a freed entry.
                target->parent->children.removeOne(target);
                delete target;
                break;
            default:
                QFAIL("unexpected kind");
            }
        }
    }

private slots:
    void table_data()
    {
        QTest::addColumn<QStringList>("oldItems");
        QTest::addColumn<QStringList>("newItems");
        QTest::addColumn<QStringList>("expected");
        const QStringList tree{"a/", "a/x=1", "a/s/", "a/s/y=2", "b=3"};
        QTest::newRow("identical") << tree << tree << QStringList();
        QTest::newRow("new empty file") << QStringList() << QStringList{"e=d41d8cd98f00b204e9800998ecf8427e"}
                                        << QStringList{"C /r/e"};
        // The folder comes before its files, and these follow by name, a before b, although the
        // new tree lists b first.
        QTest::newRow("new folder, two files")
            << QStringList{"z=1"} << QStringList{"z=1", "n/", "n/b=2", "n/a=3"}
            << QStringList{"C /r/n", "C /r/n/a", "C /r/n/b"};
        // One record stands for the whole removed folder; nothing below it is listed.
        QTest::newRow("removed folder with subfolders")
            << QStringList{"d/", "d/s/", "d/s/f=1", "d/s/t/", "d/g=2", "k=3"} << QStringList{"k=3"}
            << QStringList{"R /r/d"};
        QTest::newRow("content versus date") << QStringList{"a=1", "b=2"} << QStringList{"a=9", "b=2"}
                                             << QStringList{"M /r/a"};
        // A rename has no kind of its own and shows as a creation and a removal. The order goes
        // level by level, by name inside a level: new and old first, then new/f and new/s, then
        // new/s/g.
        QTest::newRow("folder rename")
            << QStringList{"old/", "old/f=1", "old/s/", "old/s/g=2"}
            << QStringList{"new/", "new/f=1", "new/s/", "new/s/g=2"}
            << QStringList{"C /r/new", "R /r/old", "C /r/new/f", "C /r/new/s", "C /r/new/s/g"};
        // Names that differ only in case are different entries, and "D" sorts before "d" by byte
        // value.
        QTest::newRow("case-only rename") << QStringList{"Doc/", "Doc/a=1"} << QStringList{"doc/", "doc/a=1"}
                                          << QStringList{"R /r/Doc", "C /r/doc", "C /r/doc/a"};
        // The entry a exists on both sides, so it is modified, not removed. Its direct children go
        // with one record each, and a/s/y is covered by the record for a/s.
        QTest::newRow("folder replaced by file")
            << tree << QStringList{"a=5", "b=3"} << QStringList{"M /r/a", "R /r/a/s", "R /r/a/x"};
        QTest::newRow("file replaced by folder")
            << QStringList{"a=5", "b=3"} << tree << QStringList{"M /r/a", "C /r/a/s", "C /r/a/x", "C /r/a/s/y"};
        // Capital Z sorts before the small letters. q exists on both sides and gets no record, and
        // q.x must not be taken for something below q just because its name starts the same way.
        QTest::newRow("byte order and prefixes")
            << QStringList{"q/"} << QStringList{"alpha=1", "Zeta=2", "ab=3", "a=4", "q/", "q/x=1", "q.x/"}
            << QStringList{"C /r/Zeta", "C /r/a", "C /r/ab", "C /r/alpha", "C /r/q.x", "C /r/q/x"};
    }
    void table()
    {
        QFETCH(QStringList, oldItems);
        QFETCH(QStringList, newItems);
        QFETCH(QStringList, expected);
        QScopedPointer<OrvFsEntry> oldTree(makeTree("/r", oldItems));
        QScopedPointer<OrvFsEntry> newTree(makeTree("/r", newItems));
        // Kept to show that the plain comparison leaves both trees untouched.
        const QStringList oldDump = dump(oldTree.data());
        const QStringList newDump = dump(newTree.data());

        QCOMPARE(records(FsScanner::getTreeDiff(oldTree.data(), newTree.data())), expected);
        QCOMPARE(dump(oldTree.data()), oldDump);
        QCOMPARE(dump(newTree.data()), newDump);

        // Runs after the plain comparison because it changes the old tree. The new tree must stay
        // as it was, and a second run must find nothing left to report.
        QCOMPARE(records(FsScanner::getTreeDiffAndUpdate(oldTree.data(), newTree.data())), expected);
        QCOMPARE(dump(newTree.data()), newDump);
        QCOMPARE(dump(oldTree.data()), newDump);
        QVERIFY(FsScanner::getTreeDiffAndUpdate(oldTree.data(), newTree.data()).isEmpty());
    }

    void seededRandomTrees()
    {
        for (quint32 seed = 1; seed <= 300; ++seed) {
            // The seed is the loop counter, so a failing pair comes up again on each run. Both
            // trees draw from the same generator, which makes the order of the two calls part of
            // the result.
            QRandomGenerator rng(seed);
            QScopedPointer<OrvFsEntry> oldTree(randomTree(rng));
            QScopedPointer<OrvFsEntry> newTree(randomTree(rng));
            // Copied before anything else, since the updating comparison below overwrites the old
            // tree.
            QScopedPointer<OrvFsEntry> replay(OrvFsEntry::copy(oldTree.data()));

            const OrvFsChangeList compared = FsScanner::getTreeDiff(oldTree.data(), newTree.data());
            apply(replay.data(), newTree.data(), compared);
            QCOMPARE(dump(replay.data()), dump(newTree.data()));

            const OrvFsChangeList updated = FsScanner::getTreeDiffAndUpdate(oldTree.data(), newTree.data());
            QCOMPARE(records(updated), records(compared));
            QCOMPARE(dump(oldTree.data()), dump(newTree.data()));
            QVERIFY(FsScanner::getTreeDiffAndUpdate(oldTree.data(), newTree.data()).isEmpty());
        }
    }

    // The watcher compares one entry of its snapshot with a fresh scan named by the full path.
    void subtreeAgainstFreshRoot()
    {
        // The fresh root is named "/r/d" in one piece, while the snapshot reaches the same full
        // name through the parent "/r". Entries pair up by where they lie below the two starting
        // points, so b matches b. Only the part below d is updated; e stays.
        QScopedPointer<OrvFsEntry> snapshot(makeTree("/r", {"d/", "d/a=1", "d/b=2", "e=3"}));
        QScopedPointer<OrvFsEntry> fresh(makeTree("/r/d", {"b=9", "c/", "c/x=1"}));
        OrvFsEntry* d = FsScanner::findEntry(snapshot.data(), "/r/d");
        QCOMPARE(records(FsScanner::getTreeDiffAndUpdate(d, fresh.data())),
                 QStringList({"R /r/d/a", "M /r/d/b", "C /r/d/c", "C /r/d/c/x"}));
        QCOMPARE(dump(snapshot.data()), QStringList({"/r/d=", "/r/d/b=9", "/r/d/c=", "/r/d/c/x=1", "/r/e=3"}));
    }

    void levelsAndAncestors()
    {
        QScopedPointer<OrvFsEntry> tree(makeTree("/r", {"a/", "a/x=1", "b=2", "c/", "c/y=3", "c/z=4"}));
        // The next level is the children of all given entries in order. The root gives a, b and c;
        // these give x from a, nothing from the file b, then y and z from c, which puts y at index
        // 1.
        const QVector<OrvFsEntry*> level = FsScanner::getNextLevelEntries({tree.data()});
        QCOMPARE(level.size(), 3);
        const QVector<OrvFsEntry*> next = FsScanner::getNextLevelEntries(level);
        QCOMPARE(next.size(), 3);
        QCOMPARE(next.at(1)->name, QByteArray("y"));
        // True when the first entry lies anywhere above the second, be it the parent or the root.
        // An entry is not above itself, and c is not above a/x.
        QVERIFY(FsScanner::hasParentBeenRemoved(level.at(0), next.at(0)));
        QVERIFY(FsScanner::hasParentBeenRemoved(tree.data(), next.at(0)));
        QVERIFY(!FsScanner::hasParentBeenRemoved(level.at(0), level.at(0)));
        QVERIFY(!FsScanner::hasParentBeenRemoved(level.at(2), next.at(0)));
    }
};

QTEST_GUILESS_MAIN(TestDriveTreeDiff)
#include "tst_drivetreediff.moc"
