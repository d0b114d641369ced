/*
 * Drives OrvBaseModel through GridModel, a small three-row subclass that answers the display role
 * itself and counts sort requests instead of sorting. The tests add columns, then read titles,
 * size hints, sort flags and ids back through headerData(), change the direction through
 * setHeaderData(), and write mouse states through setData(). Signal spies check which changes are
 * announced, how often and in which order. The number in sortItems() is the sign that the base
 * asked for a sort, so several tests compare it with the sort column and direction. Tests that add
 * columns install a GuiTestLook first, and the model, declared after it, is destroyed before it.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTranslator>

#include "gui/models/orvbasemodel.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// Role for the mouse state of a cell, used for both reading and writing. Reading gives 0 for
// normal, 1 for pressed and 2 for hovered; writing 0 also ends a press.
constexpr int kMouse = Qt::UserRole + 12;

// A flat table of three rows over the base: counts the sorts the header asks for.
class GridModel : public OrvBaseModel
{
public:
    using OrvBaseModel::OrvBaseModel;
    // Cells have no children, so a valid parent must give 0 to keep the table flat.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The text encodes the position, so a cell in row 0 and column 0 reads "0,0".
        if (role == Qt::DisplayRole && index.isValid())
            return QStringLiteral("%1,%2").arg(index.row()).arg(index.column());
        // The mouse state role ends up here, so the base class answers it from its own record of
        // active cells.
        return OrvBaseModel::data(index, role);
    }
    // Nothing is reordered, so indexes taken before a sort still point at the same cells
    // afterwards.
    void sortItems() override { ++sorts; }
    // Gives the tests a way to read the height the base keeps for its header.
    int headerHeight() const { return m_headerHeight; }
    int sorts = 0;
};

// Every title of the context "GridModel" comes back in upper case.
class UpperCaseTranslator : public QTranslator
{
public:
    // A null string for other contexts means "no translation here", so Qt goes on to other
    // translators or the source text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return qstrcmp(context, "GridModel") == 0 ? QString::fromUtf8(sourceText).toUpper() : QString();
    }
};

// The context has to be the one UpperCaseTranslator looks for, otherwise retranslating would leave
// the title as it is.
OrvTrString title(const char* text)
{
    return OrvTrString(text, "GridModel");
}

} // namespace

// Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once per
// row. Each test builds its own model, so sort counts and mouse states start afresh.
class TestOrvBaseModel : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy can only store the orientation argument of headerDataChanged once its type is
    // registered; the header tests compare that argument.
    void initTestCase() { qRegisterMetaType<Qt::Orientation>(); }
    void addingASortColumnMovesTheFlag();
    void resetSorting();
    void headerRoles_data();
    void headerRoles();
    void setHeaderDataSortsOnlyForTheDirection_data();
    void setHeaderDataSortsOnlyForTheDirection();
    void mouseStateFollowsPressMoveRelease();
    void mouseStateRejectsUnknownValues();
    void resetActiveCellsAnnouncesBothCells();
    void retranslateHeaders();
    void modelWithoutColumns();
};

void TestOrvBaseModel::addingASortColumnMovesTheFlag()
{
    GuiTestLook look;
    look.installStandardLook();
    GridModel model;
    // The tester checks the model's consistency as its signals arrive and reports a violation as a
    // test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addColumn(7, title("Name"), 100, true, true);
    // Turns the direction to descending while column 7 is the sort column, to show below that a
    // new sort column takes the flag but leaves the direction alone.
    QVERIFY(model.setHeaderData(0, Qt::Horizontal, false, Qt::UserRole + 23));
    model.addColumn(9, title("Size"), 50, true, true);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::UserRole + 22).toBool(), false);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::UserRole + 22).toBool(), true);
    QCOMPARE(model.sortColumnId(), 9u);
    QCOMPARE(model.isAscending(), false);
    // A column added without the flag must not disturb the current sort column, which stays 9.
    model.addColumn(11, title("Date"), 50, false, false);
    QCOMPARE(model.sortColumnId(), 9u);
    QCOMPARE(model.columnIndex(11), 2);
    // An id that no column has gives -1 rather than a section number.
    QCOMPARE(model.columnIndex(12), -1);
    // Clearing keeps the id; a new column with that id does not inherit the flag.
    model.clearColumns();
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.sortColumnId(), 9u);
}

void TestOrvBaseModel::resetSorting()
{
    GuiTestLook look;
    look.installStandardLook();
    GridModel model;
    model.addColumn(7, title("Name"), 100, true, false);
    model.addColumn(9, title("Size"), 50, true, false);
    model.resetSorting();
    // The largest uint stands for "no sort column" here, and the direction goes back to ascending
    // with it.
    QCOMPARE(model.sortColumnId(), 0xFFFFFFFFu);
    QCOMPARE(model.isAscending(), true);
    // Setting a direction makes section 1 the sort column and asks for one sort.
    QVERIFY(model.setHeaderData(1, Qt::Horizontal, false, Qt::UserRole + 23));
    QCOMPARE(model.sorts, 1);
    model.resetSorting();
    QCOMPARE(model.sortColumnId(), 0xFFFFFFFFu);
    QCOMPARE(model.isAscending(), true);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::UserRole + 22).toBool(), false);
    // Still 1: resetting clears the column and direction without asking for a sort.
    QCOMPARE(model.sorts, 1);
}

void TestOrvBaseModel::headerRoles_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    const int h = Qt::Horizontal;
    QTest::newRow("title") << 0 << h << int(Qt::DisplayRole) << QVariant(QStringLiteral("Name"));
    // With a scale of 1.25 the width 100 becomes 125; the height is the 25 that headerHeight()
    // reports.
    QTest::newRow("size hint scaled") << 0 << h << int(Qt::SizeHintRole) << QVariant(QSize(125, 25));
    // A width of -1 means no hint and passes through unscaled, while the height is still given.
    QTest::newRow("no width hint") << 1 << h << int(Qt::SizeHintRole) << QVariant(QSize(-1, 25));
    QTest::newRow("id") << 1 << h << Qt::UserRole + 2 << QVariant(9);
    QTest::newRow("sortable") << 0 << h << Qt::UserRole + 21 << QVariant(true);
    QTest::newRow("not sortable") << 1 << h << Qt::UserRole + 21 << QVariant(false);
    QTest::newRow("sort column") << 0 << h << Qt::UserRole + 22 << QVariant(true);
    // Asked of section 1, which is not the sort column: the direction belongs to the whole model,
    // not to one section.
    QTest::newRow("ascending") << 1 << h << Qt::UserRole + 23 << QVariant(true);
    // The base leaves this role unanswered; a model with a check-box column has to answer it in
    // its own headerData().
    QTest::newRow("check value not answered") << 0 << h << Qt::UserRole + 4 << QVariant();
    QTest::newRow("role 3 to 20") << 0 << h << Qt::UserRole + 3 << QVariant();
    QTest::newRow("vertical") << 0 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant();
    // Two columns are added, so section 2 is the first one past the end.
    QTest::newRow("past the list") << 2 << h << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("negative section") << -1 << h << Qt::UserRole + 2 << QVariant();
}

void TestOrvBaseModel::headerRoles()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    GuiTestLook look;
    look.installScale(1.25f);
    GridModel model;
    model.addColumn(7, title("Name"), 100, true, true);
    model.addColumn(9, title("Size"), -1, false, false);
    QCOMPARE(model.headerHeight(), 25);
    QCOMPARE(model.headerData(section, Qt::Orientation(orientation), role), expected);
}

void TestOrvBaseModel::setHeaderDataSortsOnlyForTheDirection_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("direction") << 1 << int(Qt::Horizontal) << Qt::UserRole + 23 << true;
    QTest::newRow("vertical") << 1 << int(Qt::Vertical) << Qt::UserRole + 23 << false;
    QTest::newRow("check value") << 1 << int(Qt::Horizontal) << Qt::UserRole + 4 << false;
    QTest::newRow("edit role") << 1 << int(Qt::Horizontal) << int(Qt::EditRole) << false;
    QTest::newRow("past the list") << 2 << int(Qt::Horizontal) << Qt::UserRole + 23 << false;
}

void TestOrvBaseModel::setHeaderDataSortsOnlyForTheDirection()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(bool, accepted);
    GuiTestLook look;
    look.installStandardLook();
    GridModel model;
    model.addColumn(7, title("Name"), 100, true, true);
    model.addColumn(9, title("Size"), 50, true, false);
    QSignalSpy headerSpy(&model, &QAbstractItemModel::headerDataChanged);
    // Section 0 with id 7 starts as the ascending sort column. An accepted call moves the flag to
    // id 9, turns the direction to descending and sorts once; a rejected call must leave all of
    // that as it was.
    QCOMPARE(model.setHeaderData(section, Qt::Orientation(orientation), false, role), accepted);
    QCOMPARE(model.sorts, accepted ? 1 : 0);
    QCOMPARE(model.sortColumnId(), accepted ? 9u : 7u);
    QCOMPARE(model.isAscending(), !accepted);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::UserRole + 22).toBool(), !accepted);
    // Even an accepted change of direction emits no headerDataChanged.
    QCOMPARE(headerSpy.count(), 0);
}

void TestOrvBaseModel::mouseStateFollowsPressMoveRelease()
{
    GuiTestLook look;
    look.installStandardLook();
    GridModel model;
    model.addColumn(7, title("Name"), 100, true, true);
    model.addColumn(9, title("Size"), 50, true, false);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex first = model.index(0, 0);
    const QModelIndex other = model.index(1, 1);
    const QModelIndex sameRowOtherCell = model.index(0, 1);
    // Reads the states at the moment of each call, in the order first, other, sameRowOtherCell.
    // The third cell shares a row with the first, which shows that the state belongs to a cell and
    // not to its row.
    auto states = [&] {
        return QList<int>{first.data(kMouse).toInt(), other.data(kMouse).toInt(), sameRowOtherCell.data(kMouse).toInt()};
    };

    QVERIFY(model.setData(first, 2, kMouse));
    QVERIFY(model.setData(first, 1, kMouse));
    QCOMPARE(states(), (QList<int>{1, 0, 0}));
    QVERIFY(model.setData(other, 2, kMouse));
    // The pressed cell the mouse has left looks hovered; the cell under the mouse stays normal.
    QCOMPARE(states(), (QList<int>{2, 0, 0}));
    QVERIFY(model.setData(other, 2, kMouse));
    // The 0 is written to the cell under the mouse, yet it ends the press on the first cell. That
    // one drops to 0, and the cell written to now shows hovered (2), not 0.
    QVERIFY(model.setData(other, 0, kMouse));
    QCOMPARE(states(), (QList<int>{0, 2, 0}));
    QList<QModelIndex> announced;
    for (const QList<QVariant>& call : qAsConst(changed))
        announced << call.at(0).toModelIndex();
    // Hover first, press first, hover other (the repeat is silent), old pressed, new hovered.
    QCOMPARE(announced, (QList<QModelIndex>{first, first, other, first, other}));
}

void TestOrvBaseModel::mouseStateRejectsUnknownValues()
{
    GuiTestLook look;
    look.installStandardLook();
    GridModel model;
    model.addColumn(7, title("Name"), 100, true, true);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A value outside the known states is refused and changes nothing.
    QVERIFY(!model.setData(model.index(0, 0), 5, kMouse));
    // Another role is accepted with true but has no effect: the text stays "0,0" and no signal is
    // sent.
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("x"), Qt::EditRole));
    QCOMPARE(model.index(0, 0).data(kMouse).toInt(), 0);
    QCOMPARE(model.index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("0,0"));
    QCOMPARE(changed.count(), 0);
}

void TestOrvBaseModel::resetActiveCellsAnnouncesBothCells()
{
    GuiTestLook look;
    look.installStandardLook();
    GridModel model;
    model.addColumn(7, title("Name"), 100, true, true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.setData(model.index(0, 0), 1, kMouse));
    // The press on row 0 is still on, so the model now holds two active cells: one pressed, one
    // under the mouse.
    QVERIFY(model.setData(model.index(2, 0), 2, kMouse));
    // Created after the two writes, so only signals from the resets are counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.resetActiveCells();
    QCOMPARE(changed.count(), 2);
    // The cell under the mouse is announced first, then the pressed one.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(2, 0));
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(model.index(0, 0).data(kMouse).toInt(), 0);
    QCOMPARE(model.index(2, 0).data(kMouse).toInt(), 0);
    // Nothing left to announce: no signal with an invalid cell.
    model.resetActiveCells();
    QCOMPARE(changed.count(), 2);
}

void TestOrvBaseModel::retranslateHeaders()
{
    GuiTestLook look;
    look.installStandardLook();
    GridModel model;
    model.addColumn(7, title("Name"), 100, true, true);
    model.addColumn(9, title("Size"), 50, true, false);
    UpperCaseTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The translator is already installed, but the stored title does not change until
    // retranslateHeaders() runs.
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    QSignalSpy spy(&model, &QAbstractItemModel::headerDataChanged);
    model.retranslateHeaders();
    // Removed before the title is read, so "SIZE" can only come from text the model kept, not from
    // a translation made on reading.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("SIZE"));
    QCOMPARE(spy.count(), 1);
    // A single signal covers the whole range, from section 0 to the last section, 1.
    QCOMPARE(spy.at(0), (QList<QVariant>{QVariant::fromValue(Qt::Horizontal), 0, 1}));
}

void TestOrvBaseModel::modelWithoutColumns()
{
    GridModel model;
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.hasChildren());
    // GridModel reports three rows, but without columns no cell exists, so there is neither a
    // valid index nor a child.
    QVERIFY(!model.index(0, 0).isValid());
    QSignalSpy spy(&model, &QAbstractItemModel::headerDataChanged);
    model.retranslateHeaders();
    QCOMPARE(spy.count(), 1);
    // The last section is the column count minus one, so an empty header still sends one signal,
    // with the range 0 to -1.
    QCOMPARE(spy.at(0), (QList<QVariant>{QVariant::fromValue(Qt::Horizontal), 0, -1}));
}

ORV_GUI_TEST_MAIN(TestOrvBaseModel)
#include "tst_orvbasemodel.moc"
