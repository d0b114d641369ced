/*
 * Checks where pop-ups land beside their anchor and how they behave once shown. The data-driven
 * tests up to dropdownCandidates() call the PopupPlacement functions on plain rectangles, so their
 * results are exact pixel numbers and need no window. The tests after them show real containers,
 * menus and field messages, mostly beside windows at fixed global places, and compare position,
 * margins, colours, text and signals. init() installs the look and skin before a test runs and
 * cleanup() clears it afterwards. Edges follow QRect, whose right() and bottom() are the last
 * pixel inside, hence the many + 1 terms.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/innershadoweffect.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvbuttonwidgetgroup.h"
#include "gui/orvwidgets/shadowprovider.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/popupplacement.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmenu.h"
#include "testtranslator.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"

using namespace gui_test;
using PopupPlacement::TooltipPlace;

Q_DECLARE_METATYPE(TooltipPlace)

namespace {

// The label comes back without a parent, and the tests pass it to setContentWidget. Its fixed size
// gives the pop-up a known content size, so a test can work out beforehand whether it overflows
// the bounds.
QLabel* fixedLabel(const QSize& size)
{
    auto* label = new QLabel(QStringLiteral("tip"));
    label->setFixedSize(size);
    return label;
}

// A top-level widget at a known global place, standing in for the anchor or its window.
QWidget* windowAt(const QRect& geometry)
{
    // The widget has no parent, so it belongs to the caller; the tests hold it in a
    // QScopedPointer. The geometry is set before show() so that the window first appears at the
    // requested place.
    auto* window = new QWidget;
    window->setGeometry(geometry);
    window->show();
    return window;
}

// Paints itself black whatever the style sheet says.
class BlackField : public QWidget
{
protected:
    // One flat colour over the whole rect means that a red pixel in innerShadowBands() can only
    // come from the effect.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

} // namespace

class TestPopups : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row as well, not just around each test
    // function.
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void placeNextTo_data();
    void placeNextTo();
    void fitIntoBounds_data();
    void fitIntoBounds();
    void invalidBoundsMeanMainWindow();
    void pointPlacementCentresOnEmptyRect();
    void dropdownCandidates_data();
    void dropdownCandidates();

    void tooltipSlidesAndKeepsTipOverAnchor();
    void tooltipFlipsAboveThenNotAgain();
    void tooltipKeepInsideOffUsesProposedPlace();
    void tooltipAtPointNeverFlips();
    void tooltipWithoutParentShowsNothing();
    void tooltipTypesSetMargins();
    void tooltipRereadsColoursOnSkinChange();
    void dropdownOpensAboveAtWindowBottom();
    void dropdownAlwaysBelow();
    void dropdownFollowsGrowingContent();
    void dropdownWithoutParentStays();
    void outsidePressClosesPopup();
    void fieldErrorPopupLetsTheClosingPressThrough_data();
    void fieldErrorPopupLetsTheClosingPressThrough();
    void menuEntriesEmitTheirIds();
    void menuWidthAfterLanguageChange();
    void innerShadowBands();

private:
    GuiTestLook m_look;
};

void TestPopups::placeNextTo_data()
{
    // With below set the pop-up goes under the anchor, otherwise to its right. A position or arrow
    // of -1 asks for the centred value; other numbers here are taken as given.
    QTest::addColumn<bool>("below");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("arrowOut");
    // Anchor (100,100) 21x11: centre (110,105), right 120, bottom 110. Pop-up 51x31.
    QTest::newRow("below centred") << true << 0 << -1 << -1 << QPoint(110 - 25, 111) << 25;
    // A negative overlap is a gap: -5 moves the top from 111 to 116. The overlap of 2 in the next
    // row pulls it up to 109 instead, over the anchor's last two rows.
    QTest::newRow("below gap") << true << -5 << -1 << -1 << QPoint(85, 116) << 25;
    QTest::newRow("below given") << true << 2 << 7 << 9 << QPoint(7, 109) << 9;
    // To the right the axes swap: x is 120 + 1 = 121, the centred y is 105 - 31 / 2 = 90, and the
    // arrow sits 15 from the top.
    QTest::newRow("right centred") << false << 0 << -1 << -1 << QPoint(121, 105 - 15) << 15;
    QTest::newRow("right given") << false << -5 << 40 << 3 << QPoint(126, 40) << 3;
}

void TestPopups::placeNextTo()
{
    QFETCH(bool, below);
    QFETCH(int, overlap);
    QFETCH(int, position);
    QFETCH(int, arrow);
    QFETCH(QPoint, pos);
    QFETCH(int, arrowOut);
    // No bounds are passed here, so the result is a mere proposal and flipped must be false;
    // sliding and flipping belong to fitIntoBounds().
    const TooltipPlace place =
        PopupPlacement::placeNextTo(QRect(100, 100, 21, 11), QSize(51, 31), overlap, position, arrow, below);
    QCOMPARE(place.pos, pos);
    QCOMPARE(place.arrow, arrowOut);
    QVERIFY(!place.flipped);
}

void TestPopups::fitIntoBounds_data()
{
    // pos and arrow are the proposal going in, posOut and arrowOut the result. A slide along the
    // anchor's edge changes the two by opposite amounts, so their sum, the spot the tip points at,
    // stays put. A flip works on the other axis and leaves the arrow alone.
    QTest::addColumn<bool>("below");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<QPoint>("posOut");
    QTest::addColumn<int>("arrowOut");

    const QRect bounds(0, 0, 300, 200);
    // Touching edges still fit.
    QTest::newRow("fits") << true << bounds << QRect(10, 10, 10, 10) << QSize(300, 200) << 0 << QPoint(0, 0) << 5
                          << false << QPoint(0, 0) << 5;
    // The right edge would be at 255 + 60 = 315, which is 15 too far. So x drops to 240 and the
    // arrow grows from 30 to 45, and the tip still points at 285.
    QTest::newRow("slides left") << true << bounds << QRect(280, 20, 10, 10) << QSize(60, 30) << 0 << QPoint(255, 30)
                                 << 30 << false << QPoint(240, 30) << 45;
    QTest::newRow("slides right") << true << bounds << QRect(0, 20, 10, 10) << QSize(60, 30) << 0 << QPoint(-25, 30)
                                  << 30 << false << QPoint(0, 30) << 5;
    // A width of 80 cannot fit into 50, so one side has to overflow. The left edge is held at 0
    // and the right one sticks out; moving from -15 to 0 takes the arrow from 40 to 25.
    QTest::newRow("wider than bounds: left wins")
        << true << QRect(0, 0, 50, 200) << QRect(20, 20, 10, 10) << QSize(80, 30) << 0 << QPoint(-15, 30) << 40
        << false << QPoint(0, 30) << 25;
    // Below, the pop-up would end at 190 + 30 = 220, past 200, so it goes above the anchor at 180
    // - 30 = 150. In the next row the gap is kept on the new side too: 180 - 30 - 5 = 145.
    QTest::newRow("flips above") << true << bounds << QRect(100, 180, 10, 10) << QSize(60, 30) << 0
                                 << QPoint(75, 190) << 30 << true << QPoint(75, 150) << 30;
    QTest::newRow("flips above with gap") << true << bounds << QRect(100, 180, 10, 10) << QSize(60, 30) << -5
                                          << QPoint(75, 195) << 30 << true << QPoint(75, 145) << 30;
    // The flipped place is not tested again, even when it leaves the bounds at the top.
    QTest::newRow("flipped not retested") << true << QRect(0, 170, 300, 30) << QRect(100, 180, 10, 10)
                                          << QSize(60, 30) << 0 << QPoint(75, 190) << 30 << true << QPoint(75, 150)
                                          << 30;
    QTest::newRow("right: slides down") << false << bounds << QRect(20, 0, 10, 10) << QSize(60, 40) << 0
                                        << QPoint(30, -15) << 20 << false << QPoint(30, 0) << 5;
    QTest::newRow("right: slides up") << false << bounds << QRect(20, 190, 10, 10) << QSize(60, 40) << 0
                                      << QPoint(30, 175) << 20 << false << QPoint(30, 160) << 35;
    // Vertically the far edge wins, unlike the horizontal case: a height of 50 in 30 keeps the
    // bottom at 30 and lets the top leave at -20. As y went from -10 to -20, the arrow goes from
    // 25 to 35.
    QTest::newRow("right: taller: bottom wins") << false << QRect(0, 0, 300, 30) << QRect(20, 10, 10, 10)
                                                << QSize(60, 50) << 0 << QPoint(30, -10) << 25 << false
                                                << QPoint(30, -20) << 35;
    // 270 + 60 = 330 passes the right edge at 300, so the pop-up moves to the anchor's left side,
    // at 260 - 60 = 200.
    QTest::newRow("right: flips left") << false << bounds << QRect(260, 50, 10, 10) << QSize(60, 40) << 0
                                       << QPoint(270, 35) << 20 << true << QPoint(200, 35) << 20;
}

void TestPopups::fitIntoBounds()
{
    QFETCH(bool, below);
    QFETCH(QRect, bounds);
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(int, overlap);
    QFETCH(QPoint, pos);
    QFETCH(int, arrow);
    QFETCH(bool, flipped);
    QFETCH(QPoint, posOut);
    QFETCH(int, arrowOut);
    TooltipPlace proposed;
    proposed.pos = pos;
    proposed.arrow = arrow;
    proposed.flipped = true; // cleared first
    const TooltipPlace place = PopupPlacement::fitIntoBounds(bounds, proposed, size, anchor, overlap, below);
    QCOMPARE(place.pos, posOut);
    QCOMPARE(place.arrow, arrowOut);
    QCOMPARE(place.flipped, flipped);
}

void TestPopups::invalidBoundsMeanMainWindow()
{
    const QRect main(10, 10, 100, 100);
    // The fallback depends on whether the rectangle is valid in QRect's sense. A default rectangle
    // and one of width 0 are not, so the main window is used; a single pixel is valid and stays as
    // it is.
    QCOMPARE(PopupPlacement::effectiveBounds(QRect(), main), main);
    QCOMPARE(PopupPlacement::effectiveBounds(QRect(5, 5, 0, 10), main), main);
    QCOMPARE(PopupPlacement::effectiveBounds(QRect(0, 0, 1, 1), main), QRect(0, 0, 1, 1));
}

void TestPopups::pointPlacementCentresOnEmptyRect()
{
    // (2x - 1) / 2 toward zero: x 0 gives 0, x 11 gives 10.
    QCOMPARE(PopupPlacement::placeAtPoint(QPoint(11, 40), QSize(21, 9), -1, true).pos, QPoint(10 - 10, 40));
    QCOMPARE(PopupPlacement::placeAtPoint(QPoint(0, 40), QSize(21, 9), -1, true).pos, QPoint(-10, 40));
    // With an arrow given nothing is centred, and the point itself becomes the top left corner.
    QCOMPARE(PopupPlacement::placeAtPoint(QPoint(11, 40), QSize(21, 9), 3, true).pos, QPoint(11, 40));
    // Sideways the halving applies to y: (40 + 39) / 2 gives 39, less 9 / 2 = 4 makes 35. x stays
    // 11, because the empty rectangle's right() is 10 and the pop-up starts one further.
    QCOMPARE(PopupPlacement::placeAtPoint(QPoint(11, 40), QSize(21, 9), -1, false).pos, QPoint(11, 39 - 4));
    QCOMPARE(PopupPlacement::placeAtPoint(QPoint(11, 40), QSize(21, 9), -1, false).arrow, 4);
}

void TestPopups::dropdownCandidates_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alwaysBelow");
    QTest::addColumn<int>("candidate");
    const QSize size(100, 50);
    // Window bounds (0,0) 300x200.
    QTest::newRow("below left") << QRect(10, 10, 50, 20) << size << false << 0;
    // Aligned left it would reach 240 + 100 = 340, past 300. Aligned with the anchor's right edge
    // it starts at 290 - 100 = 190 and fits.
    QTest::newRow("below right") << QRect(240, 10, 50, 20) << size << false << 1;
    // Below, 190 + 50 = 240 passes the bottom at 200; above, it starts at 170 - 50 = 120 and fits.
    QTest::newRow("above left") << QRect(10, 170, 50, 20) << size << false << 2;
    QTest::newRow("above right") << QRect(240, 170, 50, 20) << size << false << 3;
    // The anchor of "above left" again, but now the place below is kept although it runs past the
    // bottom.
    QTest::newRow("always below") << QRect(10, 170, 50, 20) << size << true << 0;
    // When no candidate fits, the choice falls back to the first one, so there is a position even
    // for an oversized dropdown.
    QTest::newRow("none fits") << QRect(10, 10, 50, 20) << QSize(400, 400) << false << 0;
}

void TestPopups::dropdownCandidates()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(bool, alwaysBelow);
    QFETCH(int, candidate);
    const QRect bounds(0, 0, 300, 200);
    QCOMPARE(PopupPlacement::dropdownCandidate(anchor, bounds, size, alwaysBelow), candidate);
    const QPoint pos = PopupPlacement::dropdownPosition(anchor, bounds, size, alwaysBelow);
    // The candidate number encodes the corner: even ones share the anchor's left edge and odd ones
    // its right edge, while 0 and 1 lie below and 2 and 3 above. Working the position out from it
    // checks that dropdownPosition() makes the same choice as dropdownCandidate().
    QCOMPARE(pos.x(), (candidate % 2 == 0) ? anchor.left() : anchor.right() + 1 - size.width());
    QCOMPARE(pos.y(), (candidate < 2) ? anchor.bottom() + 1 : anchor.top() - size.height());
}

void TestPopups::tooltipSlidesAndKeepsTipOverAnchor()
{
    QScopedPointer<QWidget> anchor(windowAt(QRect(400, 100, 20, 20)));
    auto* tip = new TooltipContainer(anchor.data());
    tip->setContentWidget(fixedLabel(QSize(100, 30)));
    tip->adjustSize();
    // The bounds end at x 439, only 30 past the anchor's centre at 409. Half of a pop-up at least
    // 100 wide does not fit there, so it has to slide left.
    const QRect bounds(0, 0, 440, 600);
    tip->showTooltip(0, -1, -1, bounds);
    QVERIFY(tip->isVisible());
    QVERIFY(!tip->isFlipped());
    const QRect global(tip->pos(), tip->size());
    QCOMPARE(global.right(), bounds.right());
    // arrowPosition() counts from the pop-up's left edge, so adding it to pos gives the tip's
    // global x, which must still be 409. That is also why the arrow now lies beyond the middle.
    QCOMPARE(tip->pos().x() + tip->arrowPosition(), QRect(400, 100, 20, 20).center().x());
    QVERIFY(tip->arrowPosition() > tip->width() / 2);
    QCOMPARE(tip->pos().y(), 120);
    // The margin of one arrow size is on the side that faces the anchor: the top when the pop-up
    // is below, the bottom after a flip.
    QCOMPARE(tip->shadowProvider()->shadowMargins(), QMargins(0, tip->arrowSize(), 0, 0));
}

void TestPopups::tooltipFlipsAboveThenNotAgain()
{
    QScopedPointer<QWidget> anchor(windowAt(QRect(200, 560, 20, 20)));
    auto* tip = new TooltipContainer(anchor.data());
    tip->setContentWidget(fixedLabel(QSize(100, 30)));
    tip->adjustSize();
    // The place below starts at 580 and leaves 20 pixels up to the limit of 600, less than the
    // label's height of 30.
    tip->showTooltip(0, -1, -1, QRect(0, 0, 800, 600));
    QVERIFY(tip->isFlipped());
    QCOMPARE(tip->pos().y() + tip->height(), 560);
    QCOMPARE(tip->shadowProvider()->shadowMargins(), QMargins(0, 0, 0, tip->arrowSize()));
    // The same container is shown again with room up to 900. Neither the flip nor its bottom
    // margin may outlast the first showing.
    tip->hide();
    tip->showTooltip(0, -1, -1, QRect(0, 0, 800, 900));
    QVERIFY(!tip->isFlipped());
    QCOMPARE(tip->pos().y(), 580);
    QCOMPARE(tip->shadowProvider()->shadowMargins(), QMargins(0, tip->arrowSize(), 0, 0));
}

void TestPopups::tooltipKeepInsideOffUsesProposedPlace()
{
    QScopedPointer<QWidget> anchor(windowAt(QRect(200, 560, 20, 20)));
    auto* tip = new TooltipContainer(anchor.data());
    tip->setContentWidget(fixedLabel(QSize(100, 30)));
    tip->adjustSize();
    tip->setKeepInsideBounds(false);
    // The anchor lies wholly outside these bounds, so they would force a move if they were
    // applied. With keeping inside switched off the proposal stands: centred on 209 and starting
    // at 580.
    tip->showTooltip(0, -1, -1, QRect(0, 0, 300, 300));
    QVERIFY(!tip->isFlipped());
    QCOMPARE(tip->pos(), QPoint(209 - tip->width() / 2, 580));
}

void TestPopups::tooltipAtPointNeverFlips()
{
    TooltipContainer tip;
    // Placement to the side puts the arrow on the left edge, hence the left margin checked at the
    // end. The arrow offset of 4 is given, so the position must be the point itself, neither
    // centred nor pulled back from 5000.
    tip.setPlaceBelow(false);
    tip.setContentWidget(fixedLabel(QSize(100, 30)));
    tip.adjustSize();
    tip.showTooltip(QPoint(5000, 5000), 4);
    QVERIFY(!tip.isFlipped());
    QCOMPARE(tip.pos(), QPoint(5000, 5000));
    QCOMPARE(tip.arrowPosition(), 4);
    QCOMPARE(tip.shadowProvider()->shadowMargins(), QMargins(tip.arrowSize(), 0, 0, 0));
}

void TestPopups::tooltipWithoutParentShowsNothing()
{
    TooltipContainer tip;
    // This has to come before the call: it swallows the expected warning, and the test fails if
    // the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, "Cannot cast parent to QWidget*");
    tip.showTooltip(0);
    QVERIFY(!tip.isVisible());
}

void TestPopups::tooltipTypesSetMargins()
{
    TooltipContainer tip;
    const QList<QPair<int, QMargins>> table = {{0, QMargins(10, 7, 10, 7)},
                                               {1, QMargins(1, 7, 1, 7)},
                                               {2, QMargins(1, 1, 1, 1)},
                                               {3, QMargins()},
                                               {-1, QMargins()}};
    // The rows share one container, so a type must replace what the previous one set; type 3, for
    // instance, has to clear the 1 pixel margins of type 2.
    for (const auto& row : table) {
        tip.setTooltipType(row.first);
        QCOMPARE(tip.contentMargins(), row.second);
    }
}

void TestPopups::tooltipRereadsColoursOnSkinChange()
{
    TooltipContainer tip;
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    // The size matches the 60 x 40 image and the arrow is placed at x 20, so that the pixel
    // sampled at (20, 3) falls inside it.
    tip.resize(60, 40);
    tip.showTooltip(QPoint(0, 0), 20);
    auto arrowColour = [&tip] {
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        tip.render(&image);
        // Inside the arrow, above the frame.
        return QColor(image.pixel(20, 3)).name();
    };
    QCOMPARE(arrowColour(), skin->getColor(QStringLiteral("[white]")).name());
    // The test does nothing to the container between loading the colours and sampling again except
    // emit skinChanged(), so the new colour has to arrive through that signal.
    QVERIFY(OrvDeskCoreTestAccess::loadSkinFromStr(
        skin, QStringLiteral(R"([{"id": "[white]", "color": "#123456"}, {"id": "[border]", "color": "#654321"}])")));
    emit skin->skinChanged();
    QCOMPARE(arrowColour(), QStringLiteral("#123456"));
}

void TestPopups::dropdownOpensAboveAtWindowBottom()
{
    QScopedPointer<QWidget> window(windowAt(QRect(100, 100, 400, 300)));
    auto* field = new QWidget(window.data());
    // In global terms the field covers y 370 to 394 and the window ends at 400. Five rows remain
    // beneath it, so a list at least 80 high has to open above.
    field->setGeometry(10, 270, 150, 25);
    field->show();
    auto* dropdown = new DropdownContainer(field);
    dropdown->setContentWidget(fixedLabel(QSize(120, 80)));
    dropdown->showDropdown();
    const QRect anchor(field->mapToGlobal(QPoint(0, 0)), field->size());
    QCOMPARE(dropdown->pos(), QPoint(anchor.left(), anchor.top() - dropdown->height()));
}

void TestPopups::dropdownAlwaysBelow()
{
    QScopedPointer<QWidget> window(windowAt(QRect(100, 100, 400, 300)));
    auto* field = new QWidget(window.data());
    field->setGeometry(10, 270, 150, 25);
    field->show();
    auto* dropdown = new DropdownContainer(field);
    // The geometry is that of dropdownOpensAboveAtWindowBottom(); this one setting keeps the
    // dropdown at y 395, although it runs past the window's bottom.
    dropdown->setAlwaysBelow(true);
    dropdown->setContentWidget(fixedLabel(QSize(120, 80)));
    dropdown->showDropdown();
    const QRect anchor(field->mapToGlobal(QPoint(0, 0)), field->size());
    QCOMPARE(dropdown->pos(), QPoint(anchor.left(), anchor.bottom() + 1));
}

void TestPopups::dropdownFollowsGrowingContent()
{
    QScopedPointer<QWidget> window(windowAt(QRect(100, 100, 400, 300)));
    auto* field = new QWidget(window.data());
    // The field spans x 340 to 489 globally and the window ends at 500. Content 100 wide fits when
    // aligned left, but at 200 wide it would reach at least 540.
    field->setGeometry(240, 10, 150, 25);
    field->show();
    auto* dropdown = new DropdownContainer(field);
    QLabel* content = fixedLabel(QSize(100, 40));
    dropdown->setContentWidget(content);
    dropdown->showDropdown();
    const QRect anchor(field->mapToGlobal(QPoint(0, 0)), field->size());
    QCOMPARE(dropdown->pos(), QPoint(anchor.left(), anchor.bottom() + 1));
    const QSize before = dropdown->size();
    // Wider than the room to the right: it aligns with the field's right edge.
    content->setFixedSize(200, 60);
    // Checked straight after the content changed, without a call on the dropdown or a turn of the
    // event loop, so the resize itself must bring the new size and place. What the container adds
    // around the label is the same before and after, which leaves just the label's growth of 100 x
    // 20.
    QCOMPARE(dropdown->size(), before + QSize(100, 20));
    QCOMPARE(dropdown->pos(), QPoint(anchor.right() + 1 - dropdown->width(), anchor.bottom() + 1));
}

void TestPopups::dropdownWithoutParentStays()
{
    DropdownContainer dropdown;
    // Without a parent there is no field to align with, so updateSizeAndPosition() must leave even
    // the size alone, although the 200 x 200 content is larger than 70 x 80.
    dropdown.setGeometry(50, 60, 70, 80);
    dropdown.setContentWidget(fixedLabel(QSize(200, 200)));
    dropdown.updateSizeAndPosition();
    QCOMPARE(dropdown.geometry(), QRect(50, 60, 70, 80));
}

void TestPopups::outsidePressClosesPopup()
{
    QScopedPointer<QWidget> window(windowAt(QRect(100, 100, 400, 300)));
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    auto* tip = new TooltipContainer(window.data());
    tip->setContentWidget(fixedLabel(QSize(100, 30)));
    tip->adjustSize();
    // The tooltip opens at global y 150, centred near x 150. The press further down, at (350, 250)
    // in the window, is global (450, 350) and so well clear of it.
    tip->showTooltip(QPoint(150, 150), -1);
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    // Qt routes a press outside a popup to the active popup, so the tooltip must hold that role
    // before the press is sent.
    QCOMPARE(QApplication::activePopupWidget(), tip);
    // Through the window system, as a real click on the window underneath arrives.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 250));
    QTRY_VERIFY(!tip->isVisible());
}

void TestPopups::fieldErrorPopupLetsTheClosingPressThrough_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("staysShown");
    QTest::addColumn<bool>("fieldFocused");
    QTest::newRow("press in the field") << "field" << false << true;
    QTest::newRow("press in the message") << "message" << true << false;
    QTest::newRow("Escape") << "escape" << false << false;
}

// The message at a field closes on a press outside it, which still reaches the widget under it
// (the user clicks into the field to mend it), and on Escape; a press on itself keeps it.
void TestPopups::fieldErrorPopupLetsTheClosingPressThrough()
{
    QFETCH(QString, input);
    QFETCH(bool, staysShown);
    QFETCH(bool, fieldFocused);
    QScopedPointer<QWidget> window(windowAt(QRect(100, 100, 400, 300)));
    auto* field = new QLineEdit(window.data());
    field->setGeometry(20, 20, 150, 30);
    auto* other = new QLineEdit(window.data());
    other->setGeometry(20, 200, 150, 30);
    field->show();
    other->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.data()));
    // Focus starts in the other field, so focus in the error field at the end can only come from
    // the click.
    other->setFocus();
    // Declared after the window and therefore destroyed before it, while the window and the field
    // still exist.
    FieldErrorPopup popup(window.data(), QStringLiteral("TestFieldError"));
    // "plain" is the class the field must have once the message has closed. While the message is
    // shown the class is " error_box", and the leading space is part of the compared value.
    popup.setFields({field}, QStringLiteral("plain"));
    popup.setTexts(QStringLiteral("Error"), QStringLiteral("Invalid email"));
    popup.showAtField(field, 10);
    QVERIFY(QTest::qWaitForWindowExposed(popup.container()));
    QCOMPARE(field->property("class").toString(), QStringLiteral(" error_box"));
    // The spy is created after the message is shown, so it counts only what the input below
    // causes.
    QSignalSpy hidden(&popup, &FieldErrorPopup::hidden);

    if (input == QLatin1String("field")) {
        // Through the window system, as a real click arrives.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          field->geometry().center());
    } else if (input == QLatin1String("message")) {
        QTest::mouseClick(popup.container()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          popup.container()->rect().center());
    } else {
        // The key goes to the window underneath, not to the message's own window, and must close
        // the message all the same.
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    }
    // These checks do not wait or retry, so closing, the signal and the focus change must be
    // complete when the simulated input returns.
    QCOMPARE(popup.isVisible(), staysShown);
    QCOMPARE(hidden.count(), staysShown ? 0 : 1);
    QCOMPARE(field->hasFocus(), fieldFocused);
    if (!staysShown)
        QCOMPARE(field->property("class").toString(), QStringLiteral("plain"));
}

void TestPopups::menuEntriesEmitTheirIds()
{
    TooltipMenu menu(80);
    menu.setButtonHeight(25);
    // The ids are neither consecutive nor in ascending order, and the later entry is clicked
    // first. An index or a fixed order in place of the id would therefore show up in the emitted
    // values.
    menu.addButton(7, OrvTrString("Sign Out", "TestMenu"));
    menu.addButton(3, OrvTrString("Settings", "TestMenu"));
    QSignalSpy clicked(&menu, &TooltipMenu::btnClicked);
    menu.show();
    OrvButtonWidget* settings = menu.group()->button(3);
    QVERIFY(settings);
    QCOMPARE(settings->text(), QStringLiteral("Settings"));
    QCOMPARE(settings->height(), 25);
    QCOMPARE(settings->property("class").toString(), QStringLiteral("orv_btn menu_btn"));
    QTest::mouseClick(settings, Qt::LeftButton);
    QTest::mouseClick(menu.group()->button(7), Qt::LeftButton);
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    QCOMPARE(clicked.at(1).at(0).toInt(), 7);
}

void TestPopups::menuWidthAfterLanguageChange()
{
    TooltipMenu menu(80);
    menu.setButtonHeight(25);
    menu.addButton(1, OrvTrString("Help", "TestMenu"));
    menu.addButton(2, OrvTrString("Quit", "TestMenu"));
    menu.show();
    TestTranslator catalogue;
    const QString longTitle = QStringLiteral("A very long translated entry title indeed");
    catalogue.add("TestMenu", "Quit", longTitle);
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    // The language change reaches the button through events, so the comparison is retried while
    // the event loop runs. The width is read only after the new text has arrived.
    QTRY_COMPARE(menu.group()->button(2)->text(), longTitle);
    QVERIFY(menu.width() > 80);
    QCOMPARE(menu.width(), menu.group()->button(2)->sizeHint().width());
    // Taking the catalogue out while it still exists triggers a second language change, which the
    // menu must follow back down, not just up.
    QCoreApplication::removeTranslator(&catalogue);
    // Back to short titles: the minimum width again.
    QTRY_COMPARE(menu.group()->button(2)->text(), QStringLiteral("Quit"));
    QCOMPARE(menu.width(), 80);
}

void TestPopups::innerShadowBands()
{
    QWidget window;
    window.resize(40, 20);
    auto* field = new BlackField;
    field->setParent(&window);
    field->setGeometry(0, 0, 40, 20);
    auto* effect = new InnerShadowEffect;
    effect->setColor(Qt::red);
    // The widths run top, right, bottom, left. On the right, for example, the inset leaves column
    // 39 to the field, the band of 2 covers 38 and 37, and 36 is field again.
    effect->setBandWidths(3, 2, 1, 2);
    effect->setInsets(1, 1, 1, 1);
    // The field takes ownership of the effect, and the window on the stack owns the field, so
    // neither needs deleting here.
    field->setGraphicsEffect(effect);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage image(40, 20, QImage::Format_ARGB32);
    // White is neither the band's nor the field's colour, so a pixel that was not painted fails
    // both checks.
    image.fill(Qt::white);
    window.render(&image);
    auto isBand = [&image](int x, int y) { return QColor(image.pixel(x, y)) == QColor(Qt::red); };
    auto isField = [&image](int x, int y) { return QColor(image.pixel(x, y)) == QColor(Qt::black); };
    // Insets stay the field's own.
    QVERIFY(isField(0, 0) && isField(20, 0) && isField(39, 10) && isField(20, 19) && isField(0, 10));
    // Top band rows 1..3, right band columns 37..38, bottom band row 18, left band columns 1..2.
    QVERIFY(isBand(1, 1) && isBand(38, 1) && isBand(20, 3));
    QVERIFY(isField(20, 4));
    QVERIFY(isBand(37, 10) && isBand(38, 10) && isField(36, 10));
    QVERIFY(isBand(20, 18) && isField(20, 17));
    QVERIFY(isBand(1, 10) && isBand(2, 10) && isField(3, 10));
}

ORV_GUI_TEST_MAIN(TestPopups)
#include "tst_popups.moc"
