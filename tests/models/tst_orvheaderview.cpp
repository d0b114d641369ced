/*
 * Tests how OrvHeaderView draws its sections and reacts to clicks. For drawing, ProbeHeader paints
 * a single section onto a white image, and boundsOf() measures where pixels of a given kind lie,
 * so text, arrow, check box and border are judged by position instead of against stored pictures.
 * For clicks, a real header sits in a shown tree view and the mouse events change the sort state
 * and check value of HeaderFixtureModel. The init() slot installs look, skin and icon cache before
 * each test, and cleanup() clears them.
 */
#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QTreeView>

#include "gui/guiutils.h"
#include "gui/models/orvbasemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

namespace {

// Role for the value of the select-all box; the clicks test sees it go from 0 to 2 and back.
constexpr int kCheck = Qt::UserRole + 4;

// One column of the fixture, with the fields in the order addColumn() takes them.
struct ColumnSpec
{
    uint id;
    const char* title;
    int width;
    bool sortable;
    bool sortColumn;
};

// A flat model with a select-all value for its check-box column; counts the sorts.
class HeaderFixtureModel : public OrvBaseModel
{
public:
    explicit HeaderFixtureModel(const QList<ColumnSpec>& columns)
    {
        // The order of the list is the order of the sections, so the first entry is section 0.
        for (const ColumnSpec& column : columns)
            addColumn(column.id, OrvTrString(column.title, "HeaderFixtureModel"), column.width, column.sortable,
                      column.sortColumn);
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        // The section is not looked at: one check value serves the whole horizontal header.
        if (role == kCheck && orientation == Qt::Horizontal)
            return checkValue;
        return OrvBaseModel::headerData(section, orientation, role);
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override
    {
        if (role == kCheck && orientation == Qt::Horizontal) {
            checkValue = value.toInt();
            // Keeps each written value in order, so a test can see the sequence of toggles and not
            // just the last state.
            checkWrites << checkValue;
            return true;
        }
        return OrvBaseModel::setHeaderData(section, orientation, value, role);
    }
    void sortItems() override { ++sorts; }
    int checkValue = 0;
    QList<int> checkWrites;
    int sorts = 0;
};

// Paints one section into an image, so the drawing of a section can be probed.
class ProbeHeader : public OrvHeaderView
{
public:
    using OrvHeaderView::OrvHeaderView;
    // The canvas may be larger than the section, so that lines drawn just outside the section's
    // rectangle are caught too. The white fill makes untouched pixels easy to tell apart.
    QImage paintOne(const QRect& rect, int logicalIndex, const QSize& canvas) const
    {
        QImage image(canvas, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintSection(&painter, rect, logicalIndex);
        return image;
    }
};

// Dark pixels such as text count as ink; a light background, with red or green at 180 or more,
// does not.
bool isInk(QRgb pixel)
{
    return qRed(pixel) < 180 && qGreen(pixel) < 180;
}

// Bounding box of the pixels matching the predicate inside the area.
template <typename Predicate>
QRect boundsOf(const QImage& image, const QRect& area, Predicate predicate)
{
    // Starts as a null rectangle, which a union ignores, so the result is empty when nothing
    // matches. Matches at (3,4) and (5,4) give x 3, y 4, width 3 and height 1.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (predicate(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

// The slots init() and cleanup() run around each test function, and around each row of a
// data-driven one, so m_skin is set anew every time.
class TestOrvHeaderView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_look.clear(); }
    void wordWrapOnAndOff();
    void checkBoxColumnHasNoTitle();
    void arrowOnlyOnTheSortColumn();
    void borderRectangles_data();
    void borderRectangles();
    void clicks();
    void unknownHeaderTypeIgnored();

private:
    GuiTestLook m_look;
    SkinManager* m_skin = nullptr;
};

void TestOrvHeaderView::init()
{
    m_look.installStandardLook();
    // Takes the scale from OrvDeskCore, so it comes after the standard look has been installed.
    m_skin = m_look.install(new SkinManager(OrvDeskCore::instance()->getUiScale()));
    m_skin->applyColorScheme(QStringLiteral("default"));
    m_look.install(new DelegateIconCache);
}

void TestOrvHeaderView::wordWrapOnAndOff()
{
    HeaderFixtureModel model({{4, "Date of the last modification of the file", 150, false, false},
                              {0, "Size", 50, false, false}});
    ProbeHeader header;
    header.setModel(&model);
    const QRect rect(0, 0, 150, 60);
    // Title room: from the first indent (30) to the right margin (9).
    const QRect titleArea(30, 0, 150 - 30 - 9, 60);

    const QImage single = header.paintOne(rect, 0, rect.size());
    // Two pixels are cut off on each side so that border lines do not count as text.
    const QRect singleInk = boundsOf(single, rect.adjusted(2, 2, -2, -2), isInk);
    QVERIFY(!singleInk.isEmpty());
    QVERIFY2(titleArea.contains(singleInk), qPrintable(QStringLiteral("%1").arg(singleInk.right())));
    const int lineHeight = QFontMetrics(GuiUtils::createFont(11, false, false)).height();
    // The title is too long for 111 pixels, yet without wrapping it must stay within one line.
    QVERIFY(singleInk.height() <= lineHeight);

    header.setWordWrap(true);
    const QImage wrapped = header.paintOne(rect, 0, rect.size());
    const QRect wrappedInk = boundsOf(wrapped, rect.adjusted(2, 2, -2, -2), isInk);
    QVERIFY(titleArea.contains(wrappedInk));
    // Ink is a little lower than the full height of its lines, so the limit is one and a half
    // lines: a single line cannot reach it, two can.
    QVERIFY2(wrappedInk.height() > lineHeight + lineHeight / 2, qPrintable(QString::number(wrappedInk.height())));
}

void TestOrvHeaderView::checkBoxColumnHasNoTitle()
{
    // Id 1 makes the check-box column. It is given a title and the sort flag on purpose, as
    // neither may show.
    HeaderFixtureModel model({{1, "Select all files", 80, true, true}, {4, "Name", 100, true, false}});
    ProbeHeader header;
    header.setModel(&model);
    const QRect rect(0, 0, 80, 30);
    const QImage image = header.paintOne(rect, 0, rect.size());
    // Stricter than isInk(): whatever is not pure white counts, so even a faint trace outside the
    // box fails the test.
    const QRect ink = boundsOf(image, rect.adjusted(2, 2, -2, -2), [](QRgb p) { return p != qRgb(255, 255, 255); });
    // The box, centred; nothing where a title or an arrow would go.
    const int side = OrvDeskCore::instance()->getDelegateIconCache()->checkBoxSize().width();
    // With a box side of 16, for example, this is x 32, y 7, up to x 47 and y 22.
    const QRect box((80 - side) / 2, (30 - side) / 2, side, side);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(box.contains(ink), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
}

void TestOrvHeaderView::arrowOnlyOnTheSortColumn()
{
    HeaderFixtureModel model({{4, "Name", 150, true, true}, {0, "Size", 150, true, false}});
    ProbeHeader header;
    header.setModel(&model);
    const QRect rect(0, 0, 150, 30);
    const QColor arrowColour(0x55, 0x59, 0x5E);
    // The indent also picks the section: 30 belongs to the first section, 10 to the second.
    auto arrowPixels = [&](const QImage& image, int indent) {
        const int titleWidth = GuiUtils::textWidth(model.headerData(indent == 30 ? 0 : 1, Qt::Horizontal).toString(),
                                                   GuiUtils::createFont(11, false, false));
        // The arrow is looked for 8 pixels after the end of the title, in a strip 7 wide. A title
        // 40 wide after indent 30 gives x 78 to 84.
        const QRect area(indent + titleWidth + 8, 0, 7, 30);
        // Allows some distance from the arrow colour, since smoothed edges mix with the
        // background.
        return boundsOf(image, area, [&](QRgb p) { return qAbs(qRed(p) - arrowColour.red()) < 40 && qBlue(p) < 150; });
    };
    QVERIFY(!arrowPixels(header.paintOne(rect, 0, rect.size()), 30).isEmpty());
    // This column is sortable, but it is not the sort column, so the strip stays empty.
    QVERIFY(arrowPixels(header.paintOne(rect, 1, rect.size()), 10).isEmpty());
}

void TestOrvHeaderView::borderRectangles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("section");
    QTest::addColumn<QRect>("expected");
    // The section is (10,10)-(109,39); a drawn rectangle covers its edges plus one pixel right
    // and below.
    auto outline = [](int left, int top, int right, int bottom) {
        return QRect(QPoint(left, top), QPoint(right + 1, bottom + 1));
    };
    // Gives x 9 to 108 and y 9 to 39: the left and top lines lie one pixel outside the section,
    // over its neighbour's edge.
    QTest::newRow("light, first") << 0 << 0 << outline(9, 9, 107, 38);
    QTest::newRow("light, middle") << 0 << 1 << outline(10, 9, 107, 38);
    // Reaches x 110, one pixel past the section, whereas the framed last section below ends on its
    // own last pixel, 109.
    QTest::newRow("light, last") << 0 << 2 << outline(10, 9, 109, 38);
    QTest::newRow("framed, first") << 1 << 0 << outline(10, 10, 107, 38);
    QTest::newRow("framed, middle") << 1 << 1 << outline(10, 10, 107, 38);
    QTest::newRow("framed, last") << 1 << 2 << outline(10, 10, 108, 38);
}

void TestOrvHeaderView::borderRectangles()
{
    QFETCH(int, type);
    QFETCH(int, section);
    QFETCH(QRect, expected);
    // Empty titles leave the border to measure, and three columns give a first, a middle and a
    // last section.
    HeaderFixtureModel model({{4, "", 100, false, false}, {0, "", 100, false, false}, {9, "", 100, false, false}});
    ProbeHeader header;
    header.setModel(&model);
    header.setHeaderType(type);
    header.applyColorScheme();
    const QRgb border = m_skin->getColor(QStringLiteral("[border]")).rgb();
    const QImage image = header.paintOne(QRect(10, 10, 100, 30), section, QSize(130, 60));
    // The colour must match exactly. The bounding box proves how far the border reaches, not that
    // each line is unbroken.
    QCOMPARE(boundsOf(image, image.rect(), [&](QRgb p) { return p == border; }), expected);
}

void TestOrvHeaderView::clicks()
{
    // The widths add up to 390 before scaling, less than the 420 of the view, so the sections can
    // be clicked without scrolling.
    HeaderFixtureModel model({{1, "", 40, false, false},
                              {4, "Name", 150, true, true},
                              {0, "Size", 80, true, false},
                              {9, "Date Modified", 120, false, false}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    auto* header = new OrvHeaderView(&view);
    view.setHeader(header);
    view.setModel(&model);
    for (int i = 0; i < 4; ++i)
        header->resizeSection(i, model.headerData(i, Qt::Horizontal, Qt::SizeHintRole).toSize().width());
    view.resize(420, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto click = [&](int section) {
        // The viewport receives the mouse events of a header. Ten pixels from the left edge keeps
        // clear of the zone where a press would start a resize.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    };
    auto state = [&] {
        return QStringLiteral("%1 %2 %3").arg(model.sortColumnId()).arg(model.isAscending() ? "asc" : "desc").arg(model.sorts);
    };
    // Each step builds on the one before, so the order matters and the sort count keeps growing.
    // Column 4 is the sort column at the start.
    const QList<QPair<int, QString>> steps = {
        {2, QStringLiteral("0 asc 1")},  // first click on a column: ascending
        {2, QStringLiteral("0 desc 2")}, // second: descending
        {2, QStringLiteral("0 asc 3")},  // third: ascending again
        {1, QStringLiteral("4 asc 4")},  // another column starts ascending
        {3, QStringLiteral("4 asc 4")},  // not sortable: nothing
        {0, QStringLiteral("4 asc 4")},  // the check-box column only toggles its value
    };
    for (const auto& step : steps) {
        click(step.first);
        QCOMPARE(state(), step.second);
    }
    click(0);
    // Holds the click from the steps, which wrote 2, and the one just made, which wrote 0.
    QCOMPARE(model.checkWrites, (QList<int>{2, 0}));
    saveScreenshot(&view, QStringLiteral("models_header_view"));
}

void TestOrvHeaderView::unknownHeaderTypeIgnored()
{
    OrvHeaderView header;
    header.setHeaderType(1);
    header.setHeaderType(2);
    // Type 2 is not known, so the type set before it stays.
    QCOMPARE(header.headerType(), 1);
}

ORV_GUI_TEST_MAIN(TestOrvHeaderView)
#include "tst_orvheaderview.moc"
