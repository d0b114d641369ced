/*
 * Checks the running totals a category keeps over file items that live in a folder tree elsewhere:
 * total size, checked size, checked count and a derived check state. The fixture builds the tree
 * first and then adds just its files to the group. Tests change items through the group, or change
 * an item and report it, and then compare the totals and the folder states. Check states are 0 for
 * unchecked, 1 for partial and 2 for checked.
 */
#include <QtTest>

#include "selection/backupgroupdata.h"

namespace {

// Parents are not asked to re-derive their state here, so a caller that adds a checked item has to
// do that itself.
OrvFsItem* add(OrvFsItem* parent, const QString& name, int type, quint64 size = 0, int state = 0)
{
    auto* item = new OrvFsItem(name, type);
    item->setSize(size);
    item->setCheckState(state);
    parent->appendChild(item);
    return item;
}

// root/Docs/{a1 10, a2 20}, root/Music/{b1 30}, root/Docs/Old/{c1 40}; a1 starts checked.
struct Fixture
{
    // Members are initialised in the order they are declared, so a parent must stand above its
    // children. The group comes last and is therefore destroyed first, while its items still
    // exist.
    OrvFsItem root{"/home/u", OrvFsItem::Folder};
    OrvFsItem* docs = add(&root, "Docs", OrvFsItem::Folder);
    OrvFsItem* old = add(docs, "Old", OrvFsItem::Folder);
    OrvFsItem* a1 = add(docs, "a1.txt", OrvFsItem::File, 10, 2);
    OrvFsItem* a2 = add(docs, "a2.txt", OrvFsItem::File, 20);
    OrvFsItem* c1 = add(old, "c1.txt", OrvFsItem::File, 40);
    OrvFsItem* music = add(&root, "Music", OrvFsItem::Folder);
    OrvFsItem* b1 = add(music, "b1.mp3", OrvFsItem::File, 30);
    BackupGroupData group;

    Fixture()
    {
        // Makes Docs and the root partial to agree with the checked a1, before the group sees any
        // item.
        a1->updateParentsCheckState();
        // This order fixes the row numbers used by the checkedItems test: 0 is a1, 1 is a2, 2 is
        // c1 and 3 is b1.
        for (OrvFsItem* item : {a1, a2, c1, b1})
            group.addItem(item);
    }
};

} // namespace

class TstBackupGroupData : public QObject
{
    Q_OBJECT
private slots:
    void addingCountsSizes()
    {
        Fixture f;
        // 10 + 20 + 40 + 30 gives 100, and just the 10 of a1 is checked. One item out of four
        // makes the state partial.
        QCOMPARE(f.group.getTotalSize(), quint64(100));
        QCOMPARE(f.group.getCheckedSize(), quint64(10));
        QCOMPARE(f.group.getCheckedCount(), 1u);
        QCOMPARE(f.group.getCheckState(), 1);
    }

    void checkAllAddsOnlyNewSizesAndReDerivesFolders()
    {
        Fixture f;
        f.group.setAllChecked(true);
        // a1 was already counted, so the remaining 90 is added to its 10. Adding every size again
        // would give 110, and a count of 5.
        QCOMPARE(f.group.getCheckedSize(), quint64(100));
        QCOMPARE(f.group.getCheckedCount(), 4u);
        QCOMPARE(f.group.getCheckState(), 2);
        // Old is below Docs: Docs must see Old's new state, whichever is handled first.
        QCOMPARE(int(f.old->getCheckState()), 2);
        QCOMPARE(int(f.docs->getCheckState()), 2);
        QCOMPARE(int(f.music->getCheckState()), 2);
        QCOMPARE(int(f.root.getCheckState()), 2);

        f.group.setAllChecked(false);
        QCOMPARE(f.group.getCheckedSize(), quint64(0));
        QCOMPARE(f.group.getCheckedCount(), 0u);
        QCOMPARE(int(f.docs->getCheckState()), 0);
        QCOMPARE(int(f.root.getCheckState()), 0);
    }

    void checkAllLeavesOtherBranchesAlone()
    {
        Fixture f;
        OrvFsItem* other = add(&f.root, "notes.txt", OrvFsItem::File, 5); // in no category
        f.group.setAllChecked(true);
        QCOMPARE(int(other->getCheckState()), 0);
        // The group's files are checked but notes.txt is not, so the root has mixed children and
        // becomes partial.
        QCOMPARE(int(f.root.getCheckState()), 1);
    }

    void checkedItems_data()
    {
        QTest::addColumn<QList<int>>("checkedRows"); // of a1, a2, c1, b1
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << QList<int>{} << QStringList{};
        // Items are checked in the order b1, a1 but come back as a1, b1: the result follows the
        // group's list, not the order of checking.
        QTest::newRow("some, in list order") << QList<int>{3, 0} << QStringList{"a1.txt", "b1.mp3"};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3} << QStringList{"a1.txt", "a2.txt", "c1.txt", "b1.mp3"};
    }

    void checkedItems()
    {
        QFETCH(QList<int>, checkedRows);
        QFETCH(QStringList, names);
        Fixture f;
        // The fixture starts with a1 checked, which would otherwise show up in the rows that leave
        // it out.
        f.group.setAllChecked(false);
        for (int row : checkedRows) {
            OrvFsItem* item = f.group.getItems().at(row);
            // The new state must be set before the change is reported, because the call passes
            // only the item and the group has no other hint whether to add or subtract.
            item->setCheckState(2);
            f.group.onItemCheckChanged(item);
        }

        QStringList got;
        for (const OrvFsItem* item : f.group.getCheckedItems())
            got << item->getName();
        QCOMPARE(got, names);

        const OrvFsItemList clones = f.group.cloneCheckedItems();
        QCOMPARE(clones.size(), names.size());
        // Clones are separate objects without a parent, so the caller has to delete them. Names
        // are compared by their ending because a clone's name may be longer than the original's.
        for (int i = 0; i < clones.size(); ++i) {
            QVERIFY(!f.group.getItems().contains(clones.at(i)));
            QCOMPARE(clones.at(i)->getParent(), nullptr);
            QVERIFY(clones.at(i)->getName().endsWith(names.at(i)));
            QCOMPARE(int(clones.at(i)->getCheckState()), 2);
        }
        qDeleteAll(clones);
    }

    void emptyCategoryCountsAsChecked()
    {
        BackupGroupData group;
        // With no items there is nothing unchecked, so the derived state is 2 even though the list
        // of checked items is empty.
        QCOMPARE(group.getCheckState(), 2);
        QVERIFY(group.getCheckedItems().isEmpty());
    }

    void removing()
    {
        Fixture f;
        // Checked and far larger than the total, so subtracting it by mistake would show in all
        // three numbers.
        OrvFsItem stranger("x.txt", OrvFsItem::File);
        stranger.setSize(1000);
        stranger.setCheckState(2);
        f.group.removeItem(&stranger);
        f.group.removeItem(nullptr);
        QCOMPARE(f.group.getTotalSize(), quint64(100));
        QCOMPARE(f.group.getCheckedSize(), quint64(10));
        QCOMPARE(f.group.getCheckedCount(), 1u);

        // Removing a checked item lowers both sums: 100 - 10 leaves 90 in total and 10 - 10 leaves
        // 0 checked. The unchecked a2 later takes just its 20 off the total.
        f.group.removeItem(f.a1);
        QCOMPARE(f.group.getItems().size(), 3);
        QCOMPARE(f.group.getTotalSize(), quint64(90));
        QCOMPARE(f.group.getCheckedSize(), quint64(0));
        QCOMPARE(f.group.getCheckedCount(), 0u);
        QCOMPARE(f.group.getCheckState(), 0);

        f.group.removeItem(f.a2);
        QCOMPARE(f.group.getTotalSize(), quint64(70));
    }

    void totalsNeverWrapBelowZero()
    {
        Fixture f;
        f.group.setAllChecked(false);
        // Subtracting 30 from an unsigned 0 would wrap to a huge number, so the group has to stop
        // at 0.
        f.group.onItemCheckChanged(f.b1); // unchecked reported while nothing is checked
        QCOMPARE(f.group.getCheckedSize(), quint64(0));
        QCOMPARE(f.group.getCheckedCount(), 0u);

        f.b1->setSize(500); // grew after it was added
        // The group added 30 for this item but now subtracts its current size: 100 - 500 is held
        // at 0. That total is too low for the remaining items, and recalculating restores 10 + 20
        // + 40 = 70.
        f.group.removeItem(f.b1);
        QCOMPARE(f.group.getTotalSize(), quint64(0));
        f.group.recalculateTotalSize();
        QCOMPARE(f.group.getTotalSize(), quint64(70));
    }

    void clearing()
    {
        Fixture f;
        // Clearing has to reset the totals together with the list, here from 100, 10 and 1.
        f.group.clearItems();
        QVERIFY(f.group.getItems().isEmpty());
        QCOMPARE(f.group.getTotalSize(), quint64(0));
        QCOMPARE(f.group.getCheckedSize(), quint64(0));
        QCOMPARE(f.group.getCheckedCount(), 0u);
    }
};

QTEST_MAIN(TstBackupGroupData)
#include "tst_backupgroupdata.moc"
