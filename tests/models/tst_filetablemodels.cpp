/*
 * Checks the backup and restore table models, which lay columns, sorting and mouse state over an
 * item tree. The helpers build small trees and read a table back as lists of column ids, titles or
 * row names, which the tests compare. Sorting is asked for by writing a header role, directly or
 * by clicks on a real header, and the row order is then read again. Several tests keep a
 * QAbstractItemModelTester attached, so an inconsistent index or signal fails them even where no
 * comparison follows.
 */
#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTreeView>

#include <memory>

#include "fixtureitemmodel.h"
#include "gui/delegates/backuprestoretabledelegate.h"
#include "gui/language/languagemanager.h"
#include "gui/models/backuptablemodel.h"
#include "gui/models/restoretablemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/delegateiconcache.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "pathtags/tagmanager.h"
#include "screenshots.h"

using namespace gui_test;

namespace {

// Header and cell role that answers the id of a column. Ids stay with their column, while section
// numbers shift when columns are hidden or shown.
constexpr int kColumnId = Qt::UserRole + 2;
// Role through which a cell is told of the mouse and read back: 0 normal, 1 pressed, 2 hovered.
constexpr int kMouse = Qt::UserRole + 12;
// Base time in seconds; the trees use small offsets from it, so the order by date is known.
constexpr uint kDate = 1700000000;

// /data with three files and a folder, in this source order.
std::unique_ptr<OrvFsItem> backupTree()
{
    // The values are chosen so that every order differs: by name a.doc, Albums, b.txt, c.bin; by
    // size Albums, c.bin, a.doc, b.txt; by date a.doc, b.txt, Albums, c.bin. None of them equals
    // the source order, so a sort that did nothing or used the wrong column is noticed.
    auto root = std::make_unique<OrvFsItem>(QStringLiteral("/data"), OrvFsItem::Folder);
    struct Entry { const char* name; int type; quint64 size; quint64 time; };
    for (const Entry& entry : {Entry{"b.txt", OrvFsItem::File, 300, kDate}, Entry{"Albums", OrvFsItem::Folder, 0, kDate + 50},
                               Entry{"c.bin", OrvFsItem::File, 100, kDate + 100}, Entry{"a.doc", OrvFsItem::File, 200, kDate - 10}}) {
        auto* item = new OrvFsItem(QString::fromLatin1(entry.name), entry.type);
        item->setSize(entry.size);
        item->setModificationTime(entry.time);
        root->appendChild(item);
    }
    // Child 1 is Albums. Its one file gives the tree a second level, so parent and child indexes
    // are exercised too.
    root->child(1)->appendChild(new OrvFsItem(QStringLiteral("cover.png"), OrvFsItem::File));
    return root;
}

// :home:/Documents with a folder and two files under an unnamed root.
std::unique_ptr<RestoreItemData> restoreTree()
{
    auto root = std::make_unique<RestoreItemData>();
    auto* home = new RestoreItemData(QStringLiteral(":home:"), true, 0, false, 0, 0, 0, QString(), 0);
    // The two outer folders make the paths nest: the tests reach the files through row 0 of row 0.
    auto* documents = new RestoreItemData(QStringLiteral("Documents"), true, 0, false, 0, 0, 0, QString(), 0);
    root->appendChild(home);
    home->appendChild(documents);
    documents->appendChild(new RestoreItemData(QStringLiteral("report.txt"), false, 500, true, kDate, 0, 0, QString(), 0));
    // The folder has a date of its own, yet restoreRoles() expects no date from its cell.
    documents->appendChild(new RestoreItemData(QStringLiteral("Old"), true, 0, false, kDate, 0, 0, QString(), 0));
    documents->appendChild(new RestoreItemData(QStringLiteral("notes.md"), false, 20, false, kDate + 60, 0, 0, QString(), 0));
    return root;
}

// Reads the ids of the visible columns from left to right; hidden ones are not part of
// columnCount().
QList<uint> sectionIds(const QAbstractItemModel& model)
{
    QList<uint> ids;
    for (int section = 0; section < model.columnCount(); ++section)
        ids << model.headerData(section, Qt::Horizontal, kColumnId).toUInt();
    return ids;
}

QStringList sectionTitles(const QAbstractItemModel& model)
{
    QStringList titles;
    for (int section = 0; section < model.columnCount(); ++section)
        titles << model.headerData(section, Qt::Horizontal).toString();
    return titles;
}

// Lists the direct children of a parent in the table's current order. The name is read through
// column 1 although Name is column 0, which relies on each cell of a row answering the row's
// roles.
QStringList rowNames(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 1, parent).data(Qt::UserRole + 3).toString();
    return names;
}

// The backup page's table: File Path and Type hidden, the fixture tree as source.
struct BackupPage
{
    // Runs after the members are built, and hides the columns before the source is set. What
    // remains is Name, Size and Date Modified as sections 0, 1 and 2.
    BackupPage()
    {
        table.setColumnVisible(10, false);
        table.setColumnVisible(5, false);
        table.setSourceModel(&source);
    }
    // The order of these members matters: source takes its pointer from root, and destruction runs
    // backwards, so the table goes before its source and the source before the tree.
    std::unique_ptr<OrvFsItem> root = backupTree();
    BackupFixtureModel source{root.get()};
    BackupTableModel table;
};

// Hands out either table through the common base, so one test body can serve both kinds.
std::unique_ptr<OrvSortableProxyTableModel> makeTable(bool restore)
{
    if (restore)
        return std::make_unique<RestoreTableModel>();
    return std::make_unique<BackupTableModel>();
}

} // namespace

class TestFileTableModels : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy keeps signal arguments as QVariant, so the orientation in headerDataChanged has
    // to be a registered type.
    void initTestCase() { qRegisterMetaType<Qt::Orientation>(); }
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }
    void visibleColumns_data();
    void visibleColumns();
    void shownColumnReachesTheView();
    void rolesPerColumn();
    void restoreRoles();
    void outsideTheVisibleColumns();
    void sortingThroughHeaderData();
    void headerClicksSortSize();
    void testerAcrossSourceSwitches();
    void mouseStateOverThreeRows();
    void restorePathExpandsTheHomeTag();

private:
    GuiTestLook m_look;
};

// The two tables differ in their last column, id 9 for backup and 11 for restore. The last list
// expects id 10 back between Size and that column, not at the end.
void TestFileTableModels::visibleColumns_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<uint>>("ids");
    QTest::addColumn<QList<uint>>("idsWithPath");
    QTest::newRow("backup") << false << QStringList{"Name", "Size", "Date Modified"} << QList<uint>{4, 0, 9}
                            << QList<uint>{4, 0, 10, 9};
    QTest::newRow("restore") << true << QStringList{"Name", "Size", "File Versions"} << QList<uint>{4, 0, 11}
                             << QList<uint>{4, 0, 10, 11};
}

// Starts from all five columns, hides two, and then shows one again while watching
// headerDataChanged.
void TestFileTableModels::visibleColumns()
{
    QFETCH(bool, restore);
    QFETCH(QStringList, titles);
    QFETCH(QList<uint>, ids);
    QFETCH(QList<uint>, idsWithPath);
    const auto table = makeTable(restore);
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(290, 27));
    table->setColumnVisible(10, false);
    table->setColumnVisible(5, false);
    QCOMPARE(sectionTitles(*table), titles);
    QCOMPARE(sectionIds(*table), ids);
    // Section number and id are different things: section 1 carries the id 0.
    QCOMPARE(table->headerData(1, Qt::Horizontal, kColumnId).toInt(), 0);

    QSignalSpy spy(table.get(), &QAbstractItemModel::headerDataChanged);
    // Hiding a column that is hidden already and showing an id that does not exist change nothing,
    // so no signal may go out.
    table->setColumnVisible(10, false);
    table->setColumnVisible(42, true);
    QCOMPARE(spy.count(), 0);
    table->setColumnVisible(10, true);
    QCOMPARE(sectionIds(*table), idsWithPath);
    QCOMPARE(spy.count(), 1);
    // The signal covers all four visible sections, 0 to 3. columnIndex() counts hidden columns
    // too: in the order 4, 5, 0, 10 the id 10 is at 3, although it is shown as section 2 while 5
    // is hidden.
    QCOMPARE(spy.at(0), (QList<QVariant>{QVariant::fromValue(Qt::Horizontal), 0, 3}));
    // The column keeps its place in the order of addition and its id.
    QCOMPARE(table->columnIndex(10), 3);
}

// The header takes its section count from the model's notifications, so the count goes from 3 to 4
// and back only if the table announces the change in a form the view acts on.
void TestFileTableModels::shownColumnReachesTheView()
{
    BackupPage page;
    BackupTableModel& table = page.table;
    QTreeView view;
    view.setHeader(new OrvHeaderView(&view));
    view.setModel(&table);
    QCOMPARE(view.header()->count(), 3);
    table.setColumnVisible(10, true);
    QCOMPARE(view.header()->count(), 4);
    table.setColumnVisible(10, false);
    QCOMPARE(view.header()->count(), 3);
}

// Keeps all five columns visible and asks every cell of the first row for the same roles. The
// answers belong to the row and have to agree in each column; only the column id differs.
void TestFileTableModels::rolesPerColumn()
{
    const auto root = backupTree();
    BackupFixtureModel source(root.get());
    BackupTableModel table;
    table.setSourceModel(&source);
    // The expected date texts are made by the same language manager, so the test does not depend
    // on a date format or time zone.
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    const QModelIndex first = table.index(0, 0);
    for (int column = 0; column < table.columnCount(); ++column) {
        const QModelIndex cell = table.index(0, column);
        QVERIFY(cell.isValid());
        QCOMPARE(cell.data(Qt::UserRole + 3).toString(), QStringLiteral("b.txt"));
        QCOMPARE(cell.data(Qt::UserRole + 4), first.data(Qt::UserRole + 4));
        QCOMPARE(cell.data(Qt::UserRole + 7).toULongLong(), 300ull);
        QCOMPARE(cell.data(Qt::UserRole + 6).toBool(), false);
        QCOMPARE(cell.data(Qt::UserRole + 8).toString(),
                 language->dateTimeToString(QDateTime::fromSecsSinceEpoch(kDate)));
        QCOMPARE(cell.data(Qt::UserRole + 9).toString(), QStringLiteral("/data/b.txt"));
        // The backup table has no selected file and no version date, and answers both roles with
        // an invalid value rather than false or an empty text.
        QVERIFY(!cell.data(Qt::UserRole + 11).isValid());
        QVERIFY(!cell.data(Qt::UserRole + 15).isValid());
        QCOMPARE(cell.data(kColumnId).toUInt(), (QList<uint>{4, 5, 0, 10, 9}).at(column));
        QCOMPARE(cell.parent(), QModelIndex());
    }
    // A write through any cell reaches the row's one item.
    QVERIFY(table.setData(table.index(2, 3), 0, Qt::UserRole + 4));
    // The value written was kind 0, which the fixture stores as state 2. Reading it back through
    // column 0 gives 0 again.
    QCOMPARE(root->child(2)->getCheckState(), 2u);
    QCOMPARE(table.index(2, 0).data(Qt::UserRole + 4).toInt(), 0);
    // The linked copy is read when set.
    OrvFsItem copy(QStringLiteral("/elsewhere/b.txt"), OrvFsItem::File);
    // The copy is an hour later and has another path, so neither answer below could come from the
    // original item.
    copy.setModificationTime(kDate + 3600);
    root->child(0)->setLinkedCopy(&copy);
    QCOMPARE(table.index(0, 4).data(Qt::UserRole + 9).toString(), QStringLiteral("/elsewhere/b.txt"));
    QCOMPARE(table.index(0, 4).data(Qt::UserRole + 8).toString(),
             language->dateTimeToString(QDateTime::fromSecsSinceEpoch(kDate + 3600)));
    // The copy is a local declared after the tree and is destroyed first, so the link is cleared
    // before it can dangle.
    root->child(0)->setLinkedCopy(nullptr);
}

// Covers what differs from the backup table: the version date, the several versions flag and the
// selected file, on rows two levels down.
void TestFileTableModels::restoreRoles()
{
    const auto root = restoreTree();
    RestoreFixtureModel source(root.get());
    RestoreTableModel table;
    table.setSourceModel(&source);
    const QModelIndex documents = table.index(0, 0, table.index(0, 0));
    QCOMPARE(rowNames(table, documents), (QStringList{"report.txt", "Old", "notes.md"}));
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    QCOMPARE(table.index(0, 4, documents).data(Qt::UserRole + 15).toString(),
             language->dateTimeToString(QDateTime::fromSecsSinceEpoch(kDate)));
    // A folder gets no version date, although its item carries the same time as report.txt.
    QVERIFY(!table.index(1, 4, documents).data(Qt::UserRole + 15).isValid());
    QCOMPARE(table.index(0, 2, documents).data(Qt::UserRole + 14).toBool(), true);
    QCOMPARE(table.index(2, 2, documents).data(Qt::UserRole + 14).toBool(), false);
    // The modification date of the backup table is not a role of this one, so even a file with a
    // date gives an invalid value.
    QVERIFY(!table.index(2, 2, documents).data(Qt::UserRole + 8).isValid());
    // The restore selection is written for the row, through any cell.
    QVERIFY(table.setData(table.index(2, 3, documents), true, Qt::UserRole + 11));
    // Written through column 3 and read through column 0. The other row has to stay unselected.
    QCOMPARE(table.index(2, 0, documents).data(Qt::UserRole + 11).toBool(), true);
    QCOMPARE(table.index(0, 0, documents).data(Qt::UserRole + 11).toBool(), false);
}

// With three columns visible, section 3 is the first one past the end, although the table still
// knows the two hidden columns.
void TestFileTableModels::outsideTheVisibleColumns()
{
    BackupPage page;
    BackupTableModel& table = page.table;
    QVERIFY(!table.index(0, 3).isValid());
    QVERIFY(!table.index(0, -1).isValid());
    QVERIFY(!table.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(!table.headerData(-1, Qt::Horizontal, kColumnId).isValid());
    QVERIFY(!table.headerData(0, Qt::Vertical, kColumnId).isValid());
    QVERIFY(!table.setHeaderData(3, Qt::Horizontal, true, Qt::UserRole + 23));
    // The refused header write must leave no trace: Name, id 4, is still the sort column and the
    // rows keep the source order.
    QCOMPARE(table.sortColumnId(), 4u);
    QCOMPARE(rowNames(table), (QStringList{"b.txt", "Albums", "c.bin", "a.doc"}));
}

// Role 22 past Qt::UserRole tells whether a section is the sort column. Role 23 holds the
// direction, true for ascending, and writing it sorts. The tester watches each reordering.
void TestFileTableModels::sortingThroughHeaderData()
{
    BackupPage page;
    BackupTableModel& table = page.table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Name is marked as sort column, but nothing sorts until the header asks.
    QCOMPARE(table.headerData(0, Qt::Horizontal, Qt::UserRole + 22).toBool(), true);
    QCOMPARE(rowNames(table), (QStringList{"b.txt", "Albums", "c.bin", "a.doc"}));

    // A cell held across the sort (a view's current cell) stays on its item's row.
    const QPersistentModelIndex held(table.index(0, 2));
    QVERIFY(table.setHeaderData(1, Qt::Horizontal, true, Qt::UserRole + 23));
    // Ascending sizes are 0, 100, 200 and 300. b.txt is the largest and moves from row 0 to row 3,
    // and the held index has to move with it.
    QCOMPARE(rowNames(table), (QStringList{"Albums", "c.bin", "a.doc", "b.txt"}));
    QVERIFY(held.isValid());
    QCOMPARE(held.row(), 3);
    QCOMPARE(held.data(Qt::UserRole + 3).toString(), QStringLiteral("b.txt"));
    QCOMPARE(table.headerData(0, Qt::Horizontal, Qt::UserRole + 22).toBool(), false);
    QCOMPARE(table.headerData(1, Qt::Horizontal, Qt::UserRole + 22).toBool(), true);
    QCOMPARE(table.headerData(2, Qt::Horizontal, Qt::UserRole + 22).toBool(), false);
    QVERIFY(table.setHeaderData(1, Qt::Horizontal, false, Qt::UserRole + 23));
    QCOMPARE(rowNames(table), (QStringList{"b.txt", "a.doc", "c.bin", "Albums"}));
    QCOMPARE(table.headerData(1, Qt::Horizontal, Qt::UserRole + 23).toBool(), false);
    // A vertical section and a role other than the sort role are both refused, and the order stays
    // as the descending sort left it.
    QVERIFY(!table.setHeaderData(0, Qt::Vertical, true, Qt::UserRole + 23));
    QVERIFY(!table.setHeaderData(0, Qt::Horizontal, true, Qt::DisplayRole));
    QCOMPARE(rowNames(table), (QStringList{"b.txt", "a.doc", "c.bin", "Albums"}));
    // Section 2 is the date here, as the hidden columns do not count: offsets -10, 0, +50 and
    // +100.
    QVERIFY(table.setHeaderData(2, Qt::Horizontal, true, Qt::UserRole + 23));
    QCOMPARE(rowNames(table), (QStringList{"a.doc", "b.txt", "Albums", "c.bin"}));
    QVERIFY(table.setHeaderData(0, Qt::Horizontal, true, Qt::UserRole + 23));
    // Names compare without regard to case and folders are not grouped: a.doc comes before Albums
    // because the dot sorts before the l. By plain character codes the capital A would put Albums
    // first.
    QCOMPARE(rowNames(table), (QStringList{"a.doc", "Albums", "b.txt", "c.bin"}));
}

// Sorts by clicks on a shown header instead of by header writes, which brings the header view's
// own handling into the test.
void TestFileTableModels::headerClicksSortSize()
{
    BackupPage page;
    BackupTableModel& table = page.table;
    // Painted as the backup page paints it, so the screenshot shows each column's own text.
    m_look.installDefaultSkin();
    m_look.install(new DelegateIconCache);
    QTreeView view;
    auto* header = new OrvHeaderView(&view);
    view.setHeader(header);
    view.setItemDelegate(new BackupRestoreTableDelegate(&view));
    view.setModel(&table);
    view.setRootIsDecorated(false);
    // The widths come from the table's size hints, and have to be set after setModel(), when the
    // sections exist.
    for (int i = 0; i < table.columnCount(); ++i)
        header->resizeSection(i, table.headerData(i, Qt::Horizontal, Qt::SizeHintRole).toSize().width());
    view.resize(520, 160);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QStringList bySize{"Albums", "c.bin", "a.doc", "b.txt"};
    QStringList reversed = bySize;
    std::reverse(reversed.begin(), reversed.end());
    // Three clicks on the same section: the first sorts ascending, since Name was the marked
    // column until then, and the next two reverse the order each time.
    for (const QStringList& expected : {bySize, reversed, bySize}) {
        // The click lands 10 px inside the section, clear of the border where a header would start
        // a resize.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
        QCOMPARE(rowNames(table), expected);
        QCOMPARE(sectionIds(table).at(1), 0u);
        QCOMPARE(table.headerData(0, Qt::Horizontal, Qt::UserRole + 22).toBool(), false);
        QCOMPARE(table.headerData(1, Qt::Horizontal, Qt::UserRole + 22).toBool(), true);
    }
    saveScreenshot(&view, QStringLiteral("models_backup_table"));
}

// Switches sources, columns and sort order in turn on one table while a tester is attached. Most
// steps have no comparison of their own; the tester reports if rows, parents or signals stop
// matching.
void TestFileTableModels::testerAcrossSourceSwitches()
{
    const auto tree = restoreTree();
    RestoreFixtureModel treeSource(tree.get());
    // The search results: a flat list of clones.
    auto results = std::make_unique<RestoreItemData>();
    // Each size is the length of the name: 8, 9 and 7. The names are out of order, so the sort
    // below has something to do.
    for (const char* name : {"zeta.txt", "Alpha.txt", "mid.txt"})
        results->appendChild(new RestoreItemData(QString::fromLatin1(name), false, qstrlen(name), true, kDate, 0, 0, QString(), 0));
    RestoreFixtureModel searchSource(results.get());
    RestoreTableModel table;
    table.setColumnVisible(10, false);
    table.setColumnVisible(5, false);
    // Attached before the first source is set, so the step from an empty table to a filled one is
    // watched as well.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    table.setSourceModel(&treeSource);
    // Sorts descending, the opposite of the usual direction, so that a reset of the sort state
    // during the switch would be seen.
    QVERIFY(table.setHeaderData(0, Qt::Horizontal, false, Qt::UserRole + 23));
    table.setColumnVisible(10, true);
    table.setSourceModel(&searchSource);
    // The sort state stays with the table across the switch.
    QCOMPARE(table.sortColumnId(), 4u);
    QCOMPARE(table.isAscending(), false);
    QVERIFY(table.setHeaderData(0, Qt::Horizontal, true, Qt::UserRole + 23));
    QCOMPARE(rowNames(table), (QStringList{"Alpha.txt", "mid.txt", "zeta.txt"}));
    table.setColumnVisible(10, false);
    table.setSourceModel(&treeSource);
    BackupTableModel backup;
    const auto backupRoot = backupTree();
    BackupFixtureModel backupSource(backupRoot.get());
    QAbstractItemModelTester backupTester(&backup, QAbstractItemModelTester::FailureReportingMode::QtTest);
    backup.setSourceModel(&backupSource);
    // No column is hidden in this table, so section 4 is the last one, the date.
    QVERIFY(backup.setHeaderData(4, Qt::Horizontal, true, Qt::UserRole + 23));
    // Going to no source and back has to leave a consistent model each time, with a sort by date
    // still set from before.
    backup.setSourceModel(nullptr);
    backup.setSourceModel(&backupSource);
}

// The mouse state belongs to the row, not the cell. The steps follow a press on row 0 that is
// dragged over row 1 and let go over row 2.
void TestFileTableModels::mouseStateOverThreeRows()
{
    const auto root = backupTree();
    BackupFixtureModel source(root.get());
    BackupTableModel table;
    table.setSourceModel(&source);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Collects the state of each cell in a row, so that a column left behind shows up in the
    // comparison.
    auto rowStates = [&](int row) {
        QList<int> states;
        for (int column = 0; column < table.columnCount(); ++column)
            states << table.index(row, column).data(kMouse).toInt();
        return states;
    };
    const QList<int> normal{0, 0, 0, 0, 0}, hovered{2, 2, 2, 2, 2}, pressedHere{1, 1, 1, 1, 1};
    QVERIFY(table.setData(table.index(0, 2), 2, kMouse));
    QVERIFY(table.setData(table.index(0, 3), 1, kMouse));
    // Hover was written to column 2 and the press to column 3, yet all five cells report the
    // press.
    QCOMPARE(rowStates(0), pressedHere);
    QVERIFY(table.setData(table.index(1, 4), 2, kMouse));
    // While row 0 is held, entering row 1 turns row 0 from pressed to hovered, and row 1 stays
    // normal.
    QCOMPARE(rowStates(0), hovered);
    QCOMPARE(rowStates(1), normal);
    QVERIFY(table.setData(table.index(2, 1), 0, kMouse));
    // The 0 written to row 2 ends the press: row 0 is released, and the row now under the mouse
    // becomes the hovered one instead of normal.
    QCOMPARE(rowStates(0), normal);
    QCOMPARE(rowStates(1), normal);
    QCOMPARE(rowStates(2), hovered);
    // Only the three known states are accepted; 7 is refused.
    QVERIFY(!table.setData(table.index(2, 1), 7, kMouse));
    // The spy starts here so that it counts the reset alone. One signal is expected, beginning at
    // the first column of row 2, the only row that still had a state.
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    table.resetActiveCells();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), table.index(2, 0));
    QCOMPARE(rowStates(2), normal);
}

// The first path element, :home:, is replaced by the path of the home volume that the tag manager
// is given.
void TestFileTableModels::restorePathExpandsTheHomeTag()
{
    // The home volume is the private home of the test run.
    const QString home = QDir::homePath();
    // The home path is captured by value, so the callback does not depend on this local still
    // being alive when it is called.
    m_look.install(new TagManager([home] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 0, 0, home)}; }));
    const auto root = restoreTree();
    RestoreFixtureModel source(root.get());
    RestoreTableModel table;
    table.setSourceModel(&source);
    const QModelIndex documents = table.index(0, 0, table.index(0, 0));
    // Makes sure that the run really uses a home under the temporary directory and not the user's
    // own.
    QVERIFY(QDir::homePath().startsWith(QDir::tempPath()));
    QCOMPARE(table.index(0, 3, documents).data(Qt::UserRole + 9).toString(),
             QDir::homePath() + QStringLiteral("/Documents/report.txt"));
    // A folder's path ends with a slash, a file's does not. The unnamed root adds nothing to
    // either.
    QCOMPARE(table.index(1, 1, documents).data(Qt::UserRole + 9).toString(),
             QDir::homePath() + QStringLiteral("/Documents/Old/"));
}

ORV_GUI_TEST_MAIN(TestFileTableModels)
#include "tst_filetablemodels.moc"
