// The selected-items list kept in step with the source tree as the browser does it, and the
// folders-only view of the tree.

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "gui/models/fileitemrole.h"
#include "gui/models/folderstreeproxy.h"
#include "gui/models/headercolumnlist.h"
#include "gui/models/modelroles.h"
#include "gui/models/selecteditemsmodel.h"
#include "guitestapp.h"
#include "sourcefixture.h"

// The model's timer and task list, to hand it a record of our own.
class BackupSourceModelTestAccess
{
public:
    // Keeps the model from running a queued task by itself, so that the test decides when
    // onPopulateTimer handles it.
    static void stopTimer(BackupSourceModel& model) { model.m_populateTimer->stop(); }
    static void addTask(BackupSourceModel& model, const QModelIndex& folder, const FsChangeRecordList& records)
    {
        // The folder is kept as a persistent index, which follows its row if others are inserted
        // or removed before the task runs.
        model.m_pendingTasks.append(BackupSourceModel::PendingTask{QPersistentModelIndex(folder), records, 0});
    }
};

using namespace source_fixture;

namespace {

// The tree and the list wired as the browser wires them.
struct Selection
{
    // The tree is declared before the list and the list before its tester, so they are destroyed
    // the other way round and the tester never outlives the model it watches.
    BackupSourceModel tree;
    SelectedItemsModel list;
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::QtTest};
    // Each contentIsEmpty signal in order, so that a test can also catch a repeated or a missing
    // one.
    QList<bool> empty;

    explicit Selection(SourceFixture& fx)
    {
        // Attached before the connections are made, so nothing the tree emits while it takes its
        // root reaches the list.
        fx.attach(tree);
        QObject::connect(&tree, &BackupSourceModel::itemsAdded, [this](const OrvFsItemList& items) {
            for (OrvFsItem* item : items)
                list.addItem(item);
        });
        QObject::connect(&tree, &BackupSourceModel::itemsRemoved, &list, &SelectedItemsModel::removeItems);
        QObject::connect(&list, &SelectedItemsModel::contentIsEmpty, [this](bool isEmpty) { empty << isEmpty; });
    }

    // The tree gets its new check states first and the list is told afterwards, since what the
    // list should hold depends on them. Kind 0 checks and kind 2 unchecks. A failed QVERIFY leaves
    // this helper before the list is touched, but the calling test goes on.
    void click(OrvFsItem* item, bool check)
    {
        QVERIFY(tree.setData(indexOfItem(tree, item), check ? 0 : 2, FileItemRole::CheckKindRole));
        if (check)
            list.addItem(item);
        else
            list.removeItem(item);
    }

    QStringList rows(const QString& home) const
    {
        QStringList names;
        // The home prefix is cut by length and not compared. With a home of /h/u, four characters,
        // a volume at /tmp/ab/usb comes out as ~/ab/usb, so an expected value outside home has to
        // be cut the same way.
        for (const OrvFsItem* item : list.items())
            names << QStringLiteral("~") + item->getPath().mid(home.size());
        // Sorted so that the comparisons do not depend on the order of the list's rows.
        names.sort();
        return names;
    }
};

} // namespace

class TestSelectedItems : public QObject
{
    Q_OBJECT

private:
    SourceFixture m_fx;

private slots:
    void initTestCase()
    {
        QVERIFY(m_fx.setUp());
        for (const char* name : {"x", "y"})
            QVERIFY(writeFile(m_fx.home + QStringLiteral("/P/") + QLatin1String(name)));
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/D/e/f/g.txt"), 5));
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/D/e/h.txt"), 7));
        // A file directly in home, so that foldersProxy has at least one child to see filtered
        // out.
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/top.txt")));
    }
    void cleanupTestCase() { m_fx.tearDown(); }
    // Runs before each test function: check marks do not carry over between tests, but changes on
    // disk do.
    void init() { m_fx.makeRoot(); }

    void checksKeepTheSmallestSet()
    {
        Selection s(m_fx);
        OrvFsItem* f = m_fx.item(s.tree, QStringLiteral("~/F"));
        // Looking the files up also lists F, so the tree knows its three children before the first
        // click.
        OrvFsItem* a = m_fx.item(s.tree, QStringLiteral("~/F/a"));
        OrvFsItem* b = m_fx.item(s.tree, QStringLiteral("~/F/b"));
        OrvFsItem* c = m_fx.item(s.tree, QStringLiteral("~/F/c"));
        QVERIFY(f && a && b && c);

        s.click(a, true);
        s.click(b, true);
        QCOMPARE(s.rows(m_fx.home), QStringList({"~/F/a", "~/F/b"}));
        QCOMPARE(s.list.sortColumnId(), HeaderColumnList::NoSortColumn);
        // With c the last of the three files is checked, F itself becomes checked, and one row for
        // F replaces the rows of its files.
        s.click(c, true);
        QCOMPARE(s.rows(m_fx.home), QStringList{"~/F"});
        // F is no longer wholly checked, so its row is split back into the files that still are.
        s.click(b, false);
        QCOMPARE(s.rows(m_fx.home), QStringList({"~/F/a", "~/F/c"}));
        s.click(a, false);
        s.click(c, false);
        QVERIFY(s.list.items().isEmpty());
        // Empty -> not empty once, then each time the list ends empty.
        QCOMPARE(s.empty, QList<bool>({false, true}));

        // A top-level item is listed whatever the others; checking home replaces F.
        s.click(f, true);
        OrvFsItem* usb = m_fx.item(s.tree, QStringLiteral("usb"));
        s.click(usb, true);
        // The volume lies outside home, so its path is cut by the length of home, as rows() does
        // it.
        QCOMPARE(s.rows(m_fx.home), QStringList({"~/F", QStringLiteral("~") + m_fx.usb.mid(m_fx.home.size())}));
        s.click(m_fx.item(s.tree, QStringLiteral("~")), true);
        // Home takes the place of F, and the volume keeps its own row: two items.
        QCOMPARE(s.list.items().size(), 2);
        QVERIFY(s.list.items().contains(m_fx.root->child(0)));
        // Unchecking F inside listed home: home's other checked content takes its place.
        s.click(f, false);
        QVERIFY(!s.list.items().contains(m_fx.root->child(0)));
        QVERIFY(s.list.items().contains(m_fx.item(s.tree, QStringLiteral("~/P"))));
        QVERIFY(!s.list.items().contains(f));
        // The rule behind the list: an item in it is fully checked and none of its ancestors is
        // listed too, so nothing is selected twice.
        for (const OrvFsItem* item : s.list.items()) {
            QCOMPARE(int(item->getCheckState()), int(Qt::Checked));
            for (const OrvFsItem* p = item->getParent(); p; p = p->getParent())
                QVERIFY(!s.list.items().contains(const_cast<OrvFsItem*>(p)));
        }
        // One more signal since the last comparison, for the click on F. Swapping home for its
        // contents never leaves the list empty, as the volume stays in it.
        QCOMPARE(s.empty, QList<bool>({false, true, false}));
    }

    void uncheckingAnUnlistedFolderDropsWhatItHeld()
    {
        Selection s(m_fx);
        OrvFsItem* home = m_fx.item(s.tree, QStringLiteral("~"));
        s.click(m_fx.item(s.tree, QStringLiteral("~/F/a")), true);
        s.click(m_fx.item(s.tree, QStringLiteral("~/P")), true);
        QCOMPARE(s.rows(m_fx.home), QStringList({"~/F/a", "~/P"}));
        // Two of home's items are checked and others are not, so home is partial and has no row of
        // its own.
        QCOMPARE(int(home->getCheckState()), int(Qt::PartiallyChecked));
        // Home itself was never listed: unchecking it must not leave unchecked files in the list.
        s.click(home, false);
        QVERIFY(s.list.items().isEmpty());
        QCOMPARE(s.empty.last(), true);
    }

    void checkPathsListsTheFolderAlone()
    {
        Selection s(m_fx);
        QSignalSpy added(&s.tree, &BackupSourceModel::itemsAdded);
        // Both paths go in one call and F covers F/a, so a single signal brings F alone. The list
        // is filled through the connection here, not by click.
        s.tree.checkPaths({m_fx.path(QStringLiteral("~/F")), m_fx.path(QStringLiteral("~/F/a"))});
        QCOMPARE(added.count(), 1);
        QCOMPARE(s.rows(m_fx.home), QStringList{"~/F"});
        QCOMPARE(int(m_fx.root->child(0)->getCheckState()), int(Qt::PartiallyChecked));
    }

    void removeRowUnchecksTheItem()
    {
        Selection s(m_fx);
        OrvFsItem* f = m_fx.item(s.tree, QStringLiteral("~/F"));
        OrvFsItem* a = m_fx.item(s.tree, QStringLiteral("~/F/a"));
        QVERIFY(a);
        s.click(f, true);
        // A row past the end and an invalid index are both refused with nullptr, and the one row
        // stays.
        QCOMPARE(s.list.removeRow(s.list.index(5, 0)), nullptr);
        QCOMPARE(s.list.removeRow(QModelIndex()), nullptr);
        QCOMPARE(s.list.items().size(), 1);
        // Column 3 does as well as column 0: the row decides which item is removed and returned.
        QCOMPARE(s.list.removeRow(s.list.index(0, 3)), f);
        QVERIFY(s.list.items().isEmpty());
        // The test does not touch the tree after the click. removeRow itself clears the mark,
        // which spreads down to the file and up to home.
        QCOMPARE(int(f->getCheckState()), int(Qt::Unchecked));
        QCOMPARE(int(a->getCheckState()), int(Qt::Unchecked));
        QCOMPARE(int(m_fx.root->child(0)->getCheckState()), int(Qt::Unchecked));
    }

    void deletedItems()
    {
        Selection s(m_fx);
        OrvFsItem* p = m_fx.item(s.tree, QStringLiteral("~/P"));
        OrvFsItem* x = m_fx.item(s.tree, QStringLiteral("~/P/x"));
        // y has to be known to the tree as an unchecked file; otherwise P would already count as
        // fully checked once x is.
        QVERIFY(m_fx.item(s.tree, QStringLiteral("~/P/y")));
        s.click(x, true);
        QCOMPARE(s.rows(m_fx.home), QStringList{"~/P/x"});
        // The only unchecked file is deleted on disk: the folder replaces its files.
        QVERIFY(QFile::remove(m_fx.home + QStringLiteral("/P/y")));
        s.tree.refreshFolder(indexOfItem(s.tree, p));
        // The refresh finishes later, through the event loop, so the test waits until x is the
        // only child left.
        QVERIFY(QTest::qWaitFor([p] { return p->childCount() == 1; }, 20000));
        QCOMPARE(int(p->getCheckState()), int(Qt::Checked));
        QCOMPARE(s.rows(m_fx.home), QStringList{"~/P"});

        // Listed items deleted from the tree leave the list.
        s.list.removeItems({p});
        QVERIFY(s.list.items().isEmpty());
        QCOMPARE(s.empty.last(), true);
        // Put back because the home folder on disk is shared with the other tests.
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/P/y")));
    }

    void setResetAndClear()
    {
        Selection s(m_fx);
        OrvFsItem* f = m_fx.item(s.tree, QStringLiteral("~/F"));
        OrvFsItem* usb = m_fx.item(s.tree, QStringLiteral("usb"));
        // The marks are set on the items directly, as setItems is handed items that are already
        // checked.
        usb->setCheckState(Qt::Checked);
        f->setCheckState(Qt::Checked);
        s.list.setItems(OrvFsItemSet{f, usb});
        QCOMPARE(s.list.rowCount(), 2);
        s.list.setItems(OrvFsItemSet());
        s.list.setItems(OrvFsItemSet{f, usb});
        // Filled, emptied, filled again: one signal for each change between empty and not empty.
        QCOMPARE(s.empty, QList<bool>({false, true, false}));
        // reset empties the list but leaves the check marks alone, whereas clear further down also
        // unchecks the items it drops.
        s.list.reset();
        QCOMPARE(int(f->getCheckState()), int(Qt::Checked));
        s.list.setItems(OrvFsItemSet{f, usb});
        s.list.clear();
        QCOMPARE(s.list.rowCount(), 0);
        QCOMPARE(int(f->getCheckState()), int(Qt::Unchecked));
        QCOMPARE(int(usb->getCheckState()), int(Qt::Unchecked));
        // reset, setItems and clear add true, false and true to the three values seen before.
        QCOMPARE(s.empty, QList<bool>({false, true, false, true, false, true}));
    }

    void refreshAtDepthThree()
    {
        Selection s(m_fx);
        OrvFsItem* g = m_fx.item(s.tree, QStringLiteral("~/D/e/f/g.txt"));
        OrvFsItem* h = m_fx.item(s.tree, QStringLiteral("~/D/e/h.txt"));
        // D alone is listed, yet the refresh has to reach h.txt two levels below it and g.txt
        // three levels below.
        s.click(m_fx.item(s.tree, QStringLiteral("~/D")), true);
        // The disk changes behind the tree's back: g.txt grows from 5 to 50 bytes and h.txt
        // disappears. The items hold the old values until refreshItemsInfo reads them again.
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/D/e/f/g.txt"), 50));
        QVERIFY(QFile::remove(m_fx.home + QStringLiteral("/D/e/h.txt")));
        // Created after the click, so that it counts the refresh alone.
        QSignalSpy changed(&s.list, &QAbstractItemModel::dataChanged);
        s.list.refreshItemsInfo();
        // Every cell of every row may have changed.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), s.list.index(0, 0));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), s.list.index(0, 3));
        QCOMPARE(g->getSize(), quint64(50));
        QCOMPARE(g->getModificationTime(),
                 quint64(QFileInfo(m_fx.home + QStringLiteral("/D/e/f/g.txt")).lastModified().toSecsSinceEpoch()));
        // Gone from disk: what QFileInfo reports for a missing file, the row stays.
        QCOMPARE(h->getSize(), quint64(0));
        QCOMPARE(h->getModificationTime(), quint64(0));
        QCOMPARE(s.list.rowCount(), 1);
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/D/e/h.txt"), 7));
    }

    void columnsRolesAndSorting()
    {
        SelectedItemsModel list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list.columnCount(), 4);
        // Column ids by position. Sorting is reported by id, so sorting by column 1 gives a
        // sortColumnId of 0.
        const QList<int> ids{7, 0, 9, 10};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(list.headerData(column, Qt::Horizontal, model_roles::ColumnIdRole).toInt(), ids.at(column));
        QCOMPARE(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Files You Have Selected"));
        QCOMPARE(list.sortColumnId(), 7u);

        // The items are built by hand, without a tree model. root is declared after list and so
        // destroyed before it, which is why the test ends by resetting the list: it must not keep
        // pointers to items that are gone.
        OrvFsItem root(QString(), OrvFsItem::Folder);
        auto* top = new OrvFsItem(QStringLiteral("/top"), OrvFsItem::Folder);
        root.appendChild(top);
        auto* one = new OrvFsItem(QStringLiteral("one"), OrvFsItem::Folder);
        auto* two = new OrvFsItem(QStringLiteral("two"), OrvFsItem::Folder);
        top->appendChild(one);
        top->appendChild(two);
        // name, size, modification time, parent folder: each column orders them differently.
        struct Spec { const char* name; OrvFsItem* parent; quint64 size; quint64 time; };
        const Spec specs[] = {{"b.txt", two, 30, 100}, {"a.txt", two, 20, 300}, {"c.txt", one, 10, 200}};
        OrvFsItemSet set;
        for (const Spec& spec : specs) {
            auto* item = new OrvFsItem(QLatin1String(spec.name), OrvFsItem::File);
            item->setSize(spec.size);
            item->setModificationTime(spec.time);
            item->setCheckState(Qt::Checked);
            spec.parent->appendChild(item);
            set.insert(item);
        }
        list.setItems(set);
        // Handing over a new set drops the sorting by column 7 that the list started with.
        QCOMPARE(list.sortColumnId(), HeaderColumnList::NoSortColumn);
        auto names = [&list] {
            QStringList n;
            for (int row = 0; row < list.rowCount(); ++row)
                n << list.index(row, 0).data(FileItemRole::NameRole).toString();
            return n.join(QLatin1Char(' '));
        };
        // By name a, b, c; by size 10, 20, 30 that is c, a, b; by time 100, 200, 300 it is b, c,
        // a. By folder, c in /top/one comes before the two files of /top/two.
        const QStringList expected{"a.txt b.txt c.txt", "c.txt a.txt b.txt", "b.txt c.txt a.txt", "c.txt b.txt a.txt"};
        for (int column = 0; column < 4; ++column) {
            // Setting the ascending role on a header section is what sorts by that column.
            QVERIFY(list.setHeaderData(column, Qt::Horizontal, true, model_roles::AscendingRole));
            QCOMPARE(list.sortColumnId(), uint(ids.at(column)));
            // Path ties keep their order: compare the parents only there.
            if (ids.at(column) == 10)
                QCOMPARE(list.index(0, 0).data(FileItemRole::NameRole).toString(), QStringLiteral("c.txt"));
            else
                QCOMPARE(names(), expected.at(column));
        }
        // The same column descending: sizes 30, 20, 10.
        QVERIFY(list.setHeaderData(1, Qt::Horizontal, false, model_roles::AscendingRole));
        QCOMPARE(names(), QStringLiteral("b.txt a.txt c.txt"));

        const QModelIndex first = list.index(0, 2);
        // items() follows the order of the rows, so its first item is the one shown in row 0.
        const OrvFsItem* item = list.items().first();
        QCOMPARE(first.data(FileItemRole::ColumnIdRole).toInt(), 9);
        QCOMPARE(first.data(FileItemRole::SizeRole).toULongLong(), item->getSize());
        QCOMPARE(first.data(FileItemRole::IsFolderRole).toBool(), false);
        QCOMPARE(first.data(FileItemRole::ParentPathRole).toString(), QStringLiteral("/top/two"));
        QVERIFY(!first.data(FileItemRole::DateModifiedRole).toString().isEmpty());
        QVERIFY(!first.data(FileItemRole::IconRole).value<QIcon>().isNull());
        // Roles the list does not serve give an invalid QVariant, the display role included.
        QVERIFY(!first.data(FileItemRole::CheckKindRole).isValid());
        QVERIFY(!first.data(model_roles::MouseStateRole).isValid());
        QVERIFY(!first.data(Qt::DisplayRole).isValid());

        // Adding resets the sorting.
        auto* d = new OrvFsItem(QStringLiteral("d.txt"), OrvFsItem::File);
        one->appendChild(d);
        d->setCheckState(Qt::Checked);
        // c.txt, the other file of folder one, is checked already, so the folder takes the place
        // of c.txt instead of d.txt getting a row: three rows, not four.
        list.addItem(d);
        QCOMPARE(list.sortColumnId(), HeaderColumnList::NoSortColumn);
        QCOMPARE(list.rowCount(), 3);
        list.reset();
    }

    void foldersProxy()
    {
        BackupSourceModel tree;
        m_fx.attach(tree);
        FoldersTreeProxy proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&tree);
        OrvFsItem* f = m_fx.item(tree, QStringLiteral("~/F"));
        OrvFsItem* home = m_fx.item(tree, QStringLiteral("~"));
        // Home is listed through the event loop, and the counts below hold only once that is
        // complete.
        QVERIFY(QTest::qWaitFor([home] { return home->getPopulationState() == OrvFsItem::Populated; }, 20000));
        // The top level holds nothing but folders, so the proxy hides none of it.
        QCOMPARE(proxy.rowCount(), tree.rowCount());
        const QModelIndex homeProxy = proxy.mapFromSource(indexOfItem(tree, home));
        int folders = 0;
        for (const OrvFsItem* child : home->getChildren())
            folders += child->isFolder() ? 1 : 0;
        QVERIFY(folders < home->childCount());
        QCOMPARE(proxy.rowCount(homeProxy), folders);
        // A proxy index does not carry the item itself, so it is mapped back before itemOf reads
        // it.
        for (int row = 0; row < proxy.rowCount(homeProxy); ++row)
            QVERIFY(itemOf(proxy.mapToSource(proxy.index(row, 0, homeProxy)))->isFolder());
        // F contains files alone, so in this view it has no children.
        QCOMPARE(proxy.rowCount(proxy.mapFromSource(indexOfItem(tree, f))), 0);

        // A folder that cannot be listed any more keeps its row, without children.
        OrvFsItem* d = m_fx.item(tree, QStringLiteral("~/D"));
        // Makes sure that D is listed and has a child folder to lose.
        QVERIFY(m_fx.item(tree, QStringLiteral("~/D/e")));
        // Stopped before the task is queued, so that the direct call below is the one that handles
        // it.
        BackupSourceModelTestAccess::stopTimer(tree);
        const QModelIndex dIndex = indexOfItem(tree, d);
        BackupSourceModelTestAccess::addTask(tree, dIndex,
                                             {{{FsChange::Kind, int(FsChange::FolderUnavailable)}}});
        tree.onPopulateTimer();
        QCOMPARE(d->childCount(), 0);
        const QModelIndex dProxy = proxy.mapFromSource(dIndex);
        // dIndex can still be used because only rows below D went away; D kept its own.
        QVERIFY(dProxy.isValid());
        QCOMPARE(proxy.rowCount(dProxy), 0);
    }
};

ORV_GUI_TEST_MAIN(TestSelectedItems)

#include "tst_selecteditems.moc"
