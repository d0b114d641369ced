#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the kit's pop-ups go, as pure functions over global rectangles, so the rules can be
// checked without windows. Halves are integer divisions toward zero; right and bottom edges are
// inclusive (QRect).
namespace PopupPlacement {

struct TooltipPlace
{
    QPoint pos;           // top-left corner of the pop-up
    int arrow = 0;        // tip's distance from the left edge (below) or top edge (right)
    bool flipped = false; // above the anchor (below placement) or left of it (right placement)
};

// Next to the anchor: below it (arrow on the top edge) or to its right (arrow on the left edge).
// A negative arrow position centres the arrow and the pop-up on the anchor; otherwise the
// pop-up starts at the given position with the given arrow.
TooltipPlace placeNextTo(const QRect& anchor, const QSize& size, int overlap, int position, int arrow, bool placeBelow);
// At a global point; never fitted or flipped.
TooltipPlace placeAtPoint(const QPoint& point, const QSize& size, int arrow, bool placeBelow);
// The given bounds when valid, else the main window's geometry.
QRect effectiveBounds(const QRect& given, const QRect& mainWindow);
// Slides the proposed place along the anchor and flips it to the anchor's far side when it
// does not fit the bounds. The flipped place is not tested again.
TooltipPlace fitIntoBounds(const QRect& bounds, const TooltipPlace& proposed, const QSize& size, const QRect& anchor,
                           int overlap, bool placeBelow);

// Index 0..3 of the drop-down's corner: below left-aligned, below right-aligned, above
// left-aligned, above right-aligned; the first that lies inside the bounds, else 0.
int dropdownCandidate(const QRect& anchor, const QRect& bounds, const QSize& size, bool alwaysBelow);
QPoint dropdownPosition(const QRect& anchor, const QRect& bounds, const QSize& size, bool alwaysBelow);

} // namespace PopupPlacement
