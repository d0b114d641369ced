/*
 * Checks how AlternatingHoverTreeView marks the row under the mouse and which colour its rows get.
 * The view writes the hover as a role into the model; HoverModel logs those writes, so their exact
 * order can be compared, while the colour tests grab the viewport and read one pixel. init()
 * installs a skin with known colours before a Fixture builds its view. Mouse moves are sent
 * straight to the viewport and leave the real cursor alone, which matters in the leave test, where
 * the cursor is placed separately.
 */
#include <QAbstractItemModelTester>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>

#include "gui/orvwidgets/alternatinghovertreeview.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// Has to be the role that the view writes: with another value the log would stay empty and the
// sequence tests would fail.
const int kHoverRole = Qt::UserRole + 16;

// Four top-level rows "r<i>", each with two children "r<i>.<j>", each with one grandchild;
// every write of the hover role is logged as "<name>=<0|1>".
class HoverModel : public QStandardItemModel
{
public:
    // Builds 4 * (1 + 2 + 2) = 20 visual rows when expanded. The items are handed over to their
    // parents by appendRow(), so nothing is deleted here.
    HoverModel()
    {
        for (int i = 0; i < 4; ++i) {
            auto* top = new QStandardItem(QStringLiteral("r%1").arg(i));
            for (int j = 0; j < 2; ++j) {
                auto* child = new QStandardItem(QStringLiteral("r%1.%2").arg(i).arg(j));
                child->appendRow(new QStandardItem(QStringLiteral("r%1.%2.0").arg(i).arg(j)));
                top->appendRow(child);
            }
            appendRow(top);
        }
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role == kHoverRole)
            log << QStringLiteral("%1=%2").arg(index.data().toString()).arg(value.toBool() ? 1 : 0);
        return QStandardItemModel::setData(index, value, role);
    }
    QStringList log;
};

// Ignores the hover role.
class DeafModel : public HoverModel
{
public:
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Refused before the base class sees it, so nothing is stored and the log stays empty too.
        if (role == kHoverRole)
            return false;
        return HoverModel::setData(index, value, role);
    }
};

class TopLevelAlternatingView : public AlternatingHoverTreeView
{
public:
    explicit TopLevelAlternatingView(bool byTopLevel) { m_alternateByTopLevelRow = byTopLevel; }
};

const QString kSkin = QStringLiteral(R"([{"id": "[table_hover]", "color": "%1"},
                                         {"id": "[white]", "color": "%2"},
                                         {"id": "[table_odd]", "color": "%3"}])");

} // namespace

class TestHoverTree : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_look.clear(); }

    void moveSequences_data();
    void moveSequences();
    void leaveKeepsHoverOverAnItem();
    void rowColours_data();
    void rowColours();
    void coloursFollowSkinChange();
    void modelIgnoringHoverGetsNoHoverColour();

private:
    struct Fixture
    {
        // The Fixture takes over the model passed in, and the default argument creates a new one
        // at each call. The model is declared first since the tester is built from it.
        explicit Fixture(bool byTopLevel = false, HoverModel* m = new HoverModel)
            : model(m), tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest), view(byTopLevel)
        {
            view.setModel(model);
            view.setHeaderHidden(true);
            view.move(0, 0);
            view.resize(300, 400);
            view.expandAll();
            view.show();
        }
        ~Fixture() { delete model; }
        QPoint rowPoint(const QString& name) const
        {
            // The exact match keeps r0 from finding r0.1, and the recursive flag reaches children
            // and grandchildren. An unknown name yields an invalid index.
            const QModelIndexList hits = model->match(model->index(0, 0), Qt::DisplayRole, name, 1,
                                                      Qt::MatchRecursive | Qt::MatchExactly);
            return view.visualRect(hits.value(0)).center();
        }
        HoverModel* model;
        QAbstractItemModelTester tester;
        TopLevelAlternatingView view;
    };

    // sendEvent() returns after the view has handled the move, so log and colours can be checked
    // at once.
    static void move(AlternatingHoverTreeView& view, const QPoint& pos)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(pos), view.viewport()->mapToGlobal(pos), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    static QColor colourAt(AlternatingHoverTreeView& view, const QPoint& rowPoint)
    {
        // Far right of the row, clear of its text.
        return view.viewport()->grab().toImage().pixelColor(view.viewport()->width() - 3, rowPoint.y());
    }
    void applySkin(const QString& hover, const QString& even, const QString& odd);

    GuiTestLook m_look;
    SkinManager* m_skin = nullptr;
};

void TestHoverTree::init()
{
    m_look.installStandardLook();
    m_skin = m_look.install(new SkinManager(nullptr));
    applySkin(QStringLiteral("#DCECFF"), QStringLiteral("#FFFFFF"), QStringLiteral("#F5F9FE"));
}

void TestHoverTree::applySkin(const QString& hover, const QString& even, const QString& odd)
{
    // A failing QVERIFY leaves applySkin() but not its caller. The signal follows the load, so
    // listeners that read the colours find the new ones.
    QVERIFY(OrvDeskCoreTestAccess::loadSkinFromStr(m_skin, kSkin.arg(hover, even, odd)));
    emit m_skin->skinChanged();
}

void TestHoverTree::moveSequences_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("left");

    QTest::newRow("one row") << QStringList{"r0"} << QStringList{"r0=1"} << 0;
    QTest::newRow("same row twice writes once") << QStringList{"r0", "r0"} << QStringList{"r0=1"} << 0;
    QTest::newRow("row to row: old false before new true")
        << QStringList{"r0", "r0.1", "r2.0.0"} << QStringList{"r0=1", "r0=0", "r0.1=1", "r0.1=0", "r2.0.0=1"} << 0;
    // The second move into empty space finds no hover to clear: one write of false, one
    // treeViewLeft.
    QTest::newRow("into empty space below the rows")
        << QStringList{"r3.1.0", "", ""} << QStringList{"r3.1.0=1", "r3.1.0=0"} << 1;
    QTest::newRow("empty space without a hover writes nothing") << QStringList{"", "r1"} << QStringList{"r1=1"} << 0;
}

void TestHoverTree::moveSequences()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, log);
    QFETCH(int, left);
    Fixture f;
    QSignalSpy leftSpy(&f.view, &AlternatingHoverTreeView::treeViewLeft);
    const QPoint below(20, f.view.viewport()->height() - 5);
    // The 20 rows have to leave free room in the viewport; otherwise the move meant for empty
    // space would hit a row.
    QVERIFY(!f.view.indexAt(below).isValid());
    for (const QString& name : path)
        move(f.view, name.isEmpty() ? below : f.rowPoint(name));
    QCOMPARE(f.model->log, log);
    QCOMPARE(leftSpy.count(), left);
    const QString last = path.last();
    // An invalid index has empty data, so this holds for paths that end in empty space as well.
    QCOMPARE(f.view.hoveredIndex().data().toString(), last);
}

void TestHoverTree::leaveKeepsHoverOverAnItem()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QSignalSpy leftSpy(&f.view, &AlternatingHoverTreeView::treeViewLeft);
    const QPoint row = f.rowPoint(QStringLiteral("r1"));

    // The cursor over r1 (a pop-up lying there would take the leave): the hover stays.
    QCursor::setPos(f.view.viewport()->mapToGlobal(row));
    QCoreApplication::processEvents();
    move(f.view, row);
    // Drops the r1=1 of the move, so that the log shows the writes of the leave alone.
    f.model->log.clear();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.view.viewport(), &leave);
    QVERIFY(f.model->log.isEmpty());
    QCOMPARE(f.view.hoveredIndex().data().toString(), QStringLiteral("r1"));
    QCOMPARE(leftSpy.count(), 0);

    // The cursor on the screen but off the view: the hover goes, once (the move itself may
    // bring the window system's leave first).
    const QRect screen = f.view.screen()->geometry();
    const QPoint outside = screen.bottomRight() - QPoint(2, 2);
    QVERIFY(!f.view.frameGeometry().contains(outside));
    QCursor::setPos(outside);
    QCoreApplication::processEvents();
    // Some platforms do not let a program place the cursor; this check tells that apart from a
    // wrong answer by the view.
    QCOMPARE(QCursor::pos(), outside);
    QCoreApplication::sendEvent(f.view.viewport(), &leave);
    QCOMPARE(f.model->log, QStringList{"r1=0"});
    QVERIFY(!f.view.hoveredIndex().isValid());
    QCOMPARE(leftSpy.count(), 1);
    QCoreApplication::sendEvent(f.view.viewport(), &leave);
    QCOMPARE(leftSpy.count(), 1);
}

void TestHoverTree::rowColours_data()
{
    QTest::addColumn<bool>("byTopLevel");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("colour");

    // Visual rows: r0 0, r0.0 1, r0.0.0 2, r0.1 3, r0.1.0 4, r1 5 ... r3 15, r3.0 16, r3.0.0 17.
    QTest::newRow("visual row 0 even") << false << "r0" << "#FFFFFF";
    QTest::newRow("visual row 1 odd") << false << "r0.0" << "#F5F9FE";
    QTest::newRow("visual row 2 even") << false << "r0.0.0" << "#FFFFFF";
    // Each top-level subtree takes five rows, so r3 starts at 3 * 5 = 15 and r3.0 is 16. Counted
    // by visual rows it is even; counted by its top-level row 3, as below, it is odd.
    QTest::newRow("visual row 16 even") << false << "r3.0" << "#FFFFFF";
    QTest::newRow("top-level row 3 odd") << true << "r3" << "#F5F9FE";
    QTest::newRow("child of top-level row 3 odd") << true << "r3.0" << "#F5F9FE";
    QTest::newRow("grandchild of top-level row 3 odd") << true << "r3.1.0" << "#F5F9FE";
    QTest::newRow("child of top-level row 2 even") << true << "r2.1" << "#FFFFFF";
}

void TestHoverTree::rowColours()
{
    QFETCH(bool, byTopLevel);
    QFETCH(QString, item);
    QFETCH(QString, colour);
    Fixture f(byTopLevel);
    // The extra height makes room for the lower rows; the check below stops the test if the row
    // still lies outside, where no pixel could be read.
    f.view.resize(300, 600);
    const QPoint row = f.rowPoint(item);
    QVERIFY(f.view.viewport()->rect().contains(row));
    QCOMPARE(colourAt(f.view, row), QColor(colour));
    move(f.view, row);
    QCOMPARE(colourAt(f.view, row), QColor("#DCECFF"));
}

void TestHoverTree::coloursFollowSkinChange()
{
    Fixture f;
    f.view.resize(300, 600);
    const QPoint even = f.rowPoint(QStringLiteral("r0"));
    const QPoint odd = f.rowPoint(QStringLiteral("r0.0"));
    const QPoint hovered = f.rowPoint(QStringLiteral("r1"));
    move(f.view, hovered);
    // No mouse move follows: the view has to repaint from the new skin and keep the hover on r1,
    // which as visual row 5 would otherwise be odd.
    applySkin(QStringLiteral("#102030"), QStringLiteral("#405060"), QStringLiteral("#708090"));
    QCOMPARE(f.view.hoverColor(), QColor("#102030"));
    QCOMPARE(colourAt(f.view, even), QColor("#405060"));
    QCOMPARE(colourAt(f.view, odd), QColor("#708090"));
    QCOMPARE(colourAt(f.view, hovered), QColor("#102030"));
}

void TestHoverTree::modelIgnoringHoverGetsNoHoverColour()
{
    Fixture f(false, new DeafModel);
    const QPoint row = f.rowPoint(QStringLiteral("r0.0"));
    move(f.view, row);
    // The move went over r0.0, visual row 1, yet the odd colour stays: the hover colour depends on
    // the model accepting the flag.
    QCOMPARE(colourAt(f.view, row), QColor("#F5F9FE"));
}

ORV_GUI_TEST_MAIN(TestHoverTree)
#include "tst_hovertree.moc"
