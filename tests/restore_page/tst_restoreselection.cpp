// The list of files chosen for restore over a small restore tree: the compact rows, withdrawal,
// clearing, the copies handed to the delete flow, sorting and the row data.

#include <QtTest>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

#include "gui/models/fileitemrole.h"
#include "gui/models/modelroles.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "guitestapp.h"
#include "selection/restoreitemdata.h"
#include "sorting/sortkeys.h"

using RD = RestoreItemData;

namespace {

// The flag for several versions is derived from the count, so the two agree: 1 gives false, 3
// gives true. All files share the same three dates; a test that needs a different one sets it
// itself.
RD* file(RD* parent, const QString& name, quint64 size = 10, quint32 versions = 1)
{
    auto* f = new RD(name, false, size, versions > 1, 1650000000, 1630000000, 1640000000, QStringLiteral("ab"), size);
    f->setVersionCount(versions);
    parent->appendChild(f);
    return f;
}

// With filesListed false the folder stands for one whose files have not been fetched: it knows how
// many there are but has no child items for them. Subfolders can still be appended.
RD* folder(RD* parent, const QString& name, bool filesListed = true, quint64 unlistedFiles = 0)
{
    auto* f = new RD(name, true, 0, false, 0, 0, 0, QString(), 0);
    f->setContentState(filesListed ? RD::ContentLoaded : RD::ContentNotLoaded);
    f->setOwnFileCount(unlistedFiles);
    parent->appendChild(f);
    return f;
}

// What a check click does to the tree before the page tells the list.
void check(RD* item, int state)
{
    // The item comes first, since the parents work out their own state from their children.
    item->setCheckState(state);
    item->updateParentsCheckState();
}

// Names in row order, so comparisons check the sorting as well as the content.
QStringList rows(const SelectedFilesRestoreModel& model)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out << model.index(i, 0).data(FileItemRole::NameRole).toString();
    return out;
}

// root
//   Docs/            files listed: a.txt, b.txt; Sub/ (listed): c.txt
//   Pics/            files not listed yet (3); Old/ (listed): d.jpg
//   top.txt
struct Tree
{
    // Sizes and version counts differ on purpose: a.txt has 30 bytes and 3 versions, b.txt 10 and
    // 1, c.txt 20 and 2. d.jpg and top.txt take the defaults, 10 and 1.
    Tree()
        : root(new RD)
    {
        docs = folder(root.get(), QStringLiteral("Docs"));
        a = file(docs, QStringLiteral("a.txt"), 30, 3);
        b = file(docs, QStringLiteral("b.txt"), 10, 1);
        sub = folder(docs, QStringLiteral("Sub"));
        c = file(sub, QStringLiteral("c.txt"), 20, 2);
        pics = folder(root.get(), QStringLiteral("Pics"), false, 3);
        old = folder(pics, QStringLiteral("Old"));
        d = file(old, QStringLiteral("d.jpg"));
        top = file(root.get(), QStringLiteral("top.txt"));
    }
    // Only the root is owned here. The plain pointers below are borrowed and valid as long as the
    // root lives, so a Tree must be declared before the model that refers to its items.
    std::unique_ptr<RD> root;
    RD* docs;
    RD* a;
    RD* b;
    RD* sub;
    RD* c;
    RD* pics;
    RD* old;
    RD* d;
    RD* top;
};

} // namespace

class TestRestoreSelection : public QObject
{
    Q_OBJECT

private slots:
    void addItem_data();
    void addItem();
    void removeInsideListedFolder();
    void removeAtUnchecksTheRow();
    void clearKeepsChecksUncheckAndClearDropsThem();
    void contentIsEmptyComesBeforeTheFirstRow();
    void copiesBelongToTheCaller();
    void sortColumns_data();
    void sortColumns();
    void rowData();
};

void TestRestoreSelection::addItem_data()
{
    // Each step names a node to check (then added); the rows expected after the last step.
    QTest::addColumn<QStringList>("steps");
    // True when the three unlisted files of Pics are to be selected before the first step.
    QTest::addColumn<bool>("picsUnlistedSelected");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one file") << QStringList{"a"} << false << QStringList{"a.txt"};
    QTest::newRow("sibling files stay apart while the folder is not full") << QStringList{"a", "b"} << false
                                                                           << QStringList{"a.txt", "b.txt"};
    // After a and b the list holds two files, as Sub is still unchecked. Adding c fills Sub, which
    // in turn fills Docs, so the list climbs two levels in one step and drops the file rows.
    QTest::newRow("a full folder becomes one row, climbing to its full parent")
        << QStringList{"a", "b", "c"} << false << QStringList{"Docs"};
    QTest::newRow("a full subfolder becomes its row") << QStringList{"c"} << false << QStringList{"Sub"};
    // d.jpg is the only file in Old, so Old is full. Pics is not, because its 3 unlisted files
    // remain unselected, and the climb stops at Old.
    QTest::newRow("unlisted files not selected keep the parent out") << QStringList{"d"} << false
                                                                      << QStringList{"Old"};
    QTest::newRow("unlisted files selected count as checked") << QStringList{"d"} << true << QStringList{"Pics"};
    QTest::newRow("a folder checked whole is listed") << QStringList{"pics"} << false << QStringList{"Pics"};
    QTest::newRow("top-level file, the root never") << QStringList{"top"} << false << QStringList{"top.txt"};
    QTest::newRow("every top-level item: one row each, no root row")
        << QStringList{"docs", "pics", "top"} << false << QStringList{"Docs", "Pics", "top.txt"};
    QTest::newRow("adding a listed item again does not repeat it") << QStringList{"top", "top"} << false
                                                                   << QStringList{"top.txt"};
    // Adding c first gives the row Sub; checking Docs as a whole then replaces that row.
    QTest::newRow("a folder swallows its listed files") << QStringList{"c", "docs"} << false << QStringList{"Docs"};
}

void TestRestoreSelection::addItem()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, picsUnlistedSelected);
    QFETCH(QStringList, expected);

    Tree t;
    // A name not in this table yields a null pointer, which check would then dereference, so a new
    // step name in the data needs an entry here. Sub and Old have none at present.
    const QHash<QString, RD*> byName{{"a", t.a},       {"b", t.b},       {"c", t.c},     {"d", t.d},
                                     {"docs", t.docs}, {"pics", t.pics}, {"top", t.top}};
    if (picsUnlistedSelected) {
        // The user ticked Pics once while its files were unknown, then unticked Old.
        check(t.pics, Qt::Checked);
        check(t.old, Qt::Unchecked);
        // Pics is only partly checked, yet its unlisted files stay selected. Checking d.jpg
        // afterwards fills Old and with it Pics, which gives the expected single row.
        QCOMPARE(t.pics->getCheckState(), quint32(Qt::PartiallyChecked));
        QVERIFY(t.pics->isOwnSelected());
    }
    SelectedFilesRestoreModel model;
    // Watches the model during each change and fails the test when its signals, row counts and
    // indexes do not fit together.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const QString& step : qAsConst(steps)) {
        // The tree is updated before the list is told, since addItem decides from the check states
        // which row to show.
        check(byName.value(step), Qt::Checked);
        model.addItem(byName.value(step));
    }
    QCOMPARE(rows(model), expected);
}

void TestRestoreSelection::removeInsideListedFolder()
{
    Tree t;
    SelectedFilesRestoreModel model;
    QSignalSpy empty(&model, &SelectedFilesRestoreModel::contentIsEmpty);
    check(t.docs, Qt::Checked);
    model.addItem(t.docs);
    QCOMPARE(rows(model), QStringList{"Docs"});

    // Unticking one file gives back the still checked files and the full subfolder, in tree order.
    check(t.b, Qt::Unchecked);
    // b.txt has no row of its own; it is covered by Docs. Removing it splits that row into what is
    // still checked, and Sub comes back as one row because c.txt inside it is still checked.
    model.removeItem(t.b);
    QCOMPARE(rows(model), (QStringList{"a.txt", "Sub"}));

    check(t.c, Qt::Unchecked);
    // c.txt was the only file in Sub, so the Sub row goes and nothing takes its place.
    model.removeItem(t.c);
    QCOMPARE(rows(model), QStringList{"a.txt"});
    QCOMPARE(empty.count(), 1); // only the first add
    check(t.a, Qt::Unchecked);
    model.removeItem(t.a);
    QCOMPARE(model.rowCount(), 0);
    // The second emission comes with the last row; splitting a row and removing one of several did
    // not emit.
    QCOMPARE(empty.count(), 2);
    QCOMPARE(empty.last().at(0).toBool(), true);
}

void TestRestoreSelection::removeAtUnchecksTheRow()
{
    Tree t;
    SelectedFilesRestoreModel model;
    check(t.a, Qt::Checked);
    model.addItem(t.a);
    check(t.top, Qt::Checked);
    model.addItem(t.top);

    // Only two rows exist, so the call must change nothing.
    model.removeAt(5); // outside the list
    QCOMPARE(model.rowCount(), 2);
    // Row 0 is a.txt by name order. Unlike removeItem, this call also unchecks the item itself and
    // updates its parents.
    model.removeAt(0);
    QCOMPARE(rows(model), QStringList{"top.txt"});
    QCOMPARE(t.a->getCheckState(), quint32(Qt::Unchecked));
    // a.txt was the only checked file under Docs, so Docs becomes unchecked, while top.txt keeps
    // the root partly checked.
    QCOMPARE(t.docs->getCheckState(), quint32(Qt::Unchecked));
    QCOMPARE(t.root->getCheckState(), quint32(Qt::PartiallyChecked));
}

void TestRestoreSelection::clearKeepsChecksUncheckAndClearDropsThem()
{
    Tree t;
    SelectedFilesRestoreModel model;
    QSignalSpy empty(&model, &SelectedFilesRestoreModel::contentIsEmpty);
    check(t.sub, Qt::Checked);
    model.addItem(t.sub);
    check(t.top, Qt::Checked);
    model.addItem(t.top);

    // Empties the list only. The check states survive, so the same items can be added again below
    // without being checked anew.
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(empty.last().at(0).toBool(), true);
    QCOMPARE(t.c->getCheckState(), quint32(Qt::Checked));
    QCOMPARE(t.top->getCheckState(), quint32(Qt::Checked));

    model.addItem(t.sub);
    model.addItem(t.top);
    model.uncheckAndClear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(empty.last().at(0).toBool(), true);
    // The rows were Sub and top.txt, but the uncheck also has to reach c.txt below Sub, and Docs
    // and the root above.
    for (const RD* n : {t.sub, t.c, t.top, t.docs, t.root.get()})
        QCOMPARE(n->getCheckState(), quint32(Qt::Unchecked));
}

void TestRestoreSelection::contentIsEmptyComesBeforeTheFirstRow()
{
    Tree t;
    SelectedFilesRestoreModel model;
    QList<QPair<bool, int>> seen;
    // Records the row count at the moment of each emission, which is how the order of signal and
    // row change becomes visible.
    connect(&model, &SelectedFilesRestoreModel::contentIsEmpty, this,
            [&](bool isEmpty) { seen.append({isEmpty, model.rowCount()}); });
    check(t.top, Qt::Checked);
    model.addItem(t.top);
    check(t.a, Qt::Checked);
    // A second row is added and the first one removed while the other remains, so the list does
    // not become empty and no signal is expected.
    model.addItem(t.a);
    check(t.top, Qt::Unchecked);
    model.removeItem(t.top);
    check(t.a, Qt::Unchecked);
    model.removeItem(t.a);
    // False with the list still empty; true once the last row is gone; nothing in between.
    QCOMPARE(seen, (QList<QPair<bool, int>>{{false, 0}, {true, 0}}));
}

void TestRestoreSelection::copiesBelongToTheCaller()
{
    Tree t;
    SelectedFilesRestoreModel model;
    check(t.sub, Qt::Checked);
    model.addItem(t.sub);
    check(t.top, Qt::Checked);
    model.addItem(t.top);

    QList<RD*> copies = model.getItemsCopy();
    QCOMPARE(copies.size(), 2);
    // A copied folder carries its path from the root with a slash at the end, and a top-level file
    // just its name, because the copy has no parent from which a path could be built.
    QCOMPARE(copies.at(0)->getName(), QStringLiteral("Docs/Sub/"));
    QCOMPARE(copies.at(1)->getName(), QStringLiteral("top.txt"));
    for (const RD* copy : qAsConst(copies)) {
        // Without parent and children a copy can be deleted alone and leaves the tree as it was.
        QVERIFY(!copy->getParent());
        QCOMPARE(copy->childCount(), 0);
        QVERIFY(!model.items().contains(const_cast<RD*>(copy)));
    }
    qDeleteAll(copies); // under ASan: the tree and the list do not point at the copies
    QCOMPARE(rows(model), (QStringList{"Sub", "top.txt"}));
    QCOMPARE(t.sub->childCount(), 1);
}

void TestRestoreSelection::sortColumns_data()
{
    QTest::addColumn<uint>("columnId");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("name") << uint(sort_keys::RestoreSelectionColumn) << true
                          << QStringList{"a.txt", "b.txt", "c.txt", "top.txt"};
    QTest::newRow("name descending") << uint(sort_keys::RestoreSelectionColumn) << false
                                     << QStringList{"top.txt", "c.txt", "b.txt", "a.txt"};
    // With top.txt set to 15 in the test the sizes are 10, 15, 20 and 30, so the order is
    // unambiguous.
    QTest::newRow("size") << uint(sort_keys::SizeColumn) << true
                          << QStringList{"b.txt", "top.txt", "c.txt", "a.txt"};
    // The counts are 3, 2, 1 and 1. b.txt and top.txt tie, and b.txt is expected first even though
    // the order is descending.
    QTest::newRow("versions") << uint(sort_keys::FileVersionsColumn) << false
                              << QStringList{"a.txt", "c.txt", "b.txt", "top.txt"};
}

void TestRestoreSelection::sortColumns()
{
    QFETCH(uint, columnId);
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);

    Tree t;
    t.top->setSize(15);
    // It stays unchecked, so neither Sub nor Docs can become full and each checked file keeps its
    // own row.
    file(t.sub, QStringLiteral("z.txt")); // c.txt alone is not its whole folder
    SelectedFilesRestoreModel model;
    // The columns in their order, the name column sorted first.
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.columnIndex(sort_keys::RestoreSelectionColumn), 0);
    QCOMPARE(model.columnIndex(sort_keys::SizeColumn), 1);
    QCOMPARE(model.columnIndex(sort_keys::FileVersionsColumn), 2);
    QCOMPARE(model.sortColumnId(), uint(sort_keys::RestoreSelectionColumn));
    // Added against name order, so that sorted rows can only come from the model.
    for (RD* n : {t.top, t.c, t.b}) {
        check(n, Qt::Checked);
        model.addItem(n);
    }
    QCOMPARE(rows(model), (QStringList{"b.txt", "c.txt", "top.txt"})); // kept sorted while adding
    // Setting this role on a column selects it for sorting and sets the direction in one call.
    // a.txt is added afterwards, so the new order has to hold for later rows as well.
    QVERIFY(model.setHeaderData(model.columnIndex(columnId), Qt::Horizontal, ascending, model_roles::AscendingRole));
    check(t.a, Qt::Checked);
    model.addItem(t.a);
    QCOMPARE(rows(model), expected);
}

void TestRestoreSelection::rowData()
{
    Tree t;
    // Differs from the three dates that file() sets, so the version date checked below can come
    // only from this call.
    t.a->setShownDate(1600000000);
    t.docs->setDisplayName(QStringLiteral("My Documents"));
    SelectedFilesRestoreModel model;
    check(t.a, Qt::Checked);
    model.addItem(t.a);
    check(t.pics, Qt::Checked);
    model.addItem(t.pics);
    // a.txt is row 0 and Pics row 1: names are ordered without regard to case, and folders are not
    // put first.
    const QModelIndex fileRow = model.index(0, 2);
    const QModelIndex folderRow = model.index(1, 0);
    QCOMPARE(fileRow.data(FileItemRole::ColumnIdRole).toUInt(), uint(sort_keys::FileVersionsColumn));
    QCOMPARE(fileRow.data(FileItemRole::SizeRole).value<quint64>(), quint64(30));
    QCOMPARE(fileRow.data(FileItemRole::HasVersionsRole).toBool(), true);
    QCOMPARE(fileRow.data(FileItemRole::IsFolderRole).toBool(), false);
    // The chosen version's date, not the newest one.
    const QString shown = fileRow.data(FileItemRole::VersionDateRole).toString();
    QVERIFY(!shown.isEmpty());
    // Built with the system locale, as the short format varies between machines.
    QCOMPARE(shown, QLocale::system().toString(QDateTime::fromSecsSinceEpoch(1600000000), QLocale::ShortFormat));
    // A folder has no single version, so the role gives an invalid variant and not an empty or
    // zero date.
    QVERIFY(!folderRow.data(FileItemRole::VersionDateRole).isValid());
    QCOMPARE(folderRow.data(FileItemRole::IsFolderRole).toBool(), true);
    QCOMPARE(folderRow.data(FileItemRole::NameRole).toString(), QStringLiteral("Pics"));
    // Cell content comes through the FileItemRole values; a delegate that relied on the display
    // role would show nothing here.
    QVERIFY(!folderRow.data(Qt::DisplayRole).isValid());
    QVERIFY(!model.index(2, 0).isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Files You Have Selected"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Select File Version"));
}

ORV_GUI_TEST_MAIN(TestRestoreSelection)
#include "tst_restoreselection.moc"
