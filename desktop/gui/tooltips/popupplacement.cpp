/*
 * Works out pop-up positions in two separate steps for tooltips: a placement function proposes a
 * corner and an arrow distance, and fitIntoBounds corrects a proposal made next to an anchor.
 * Drop-downs instead try fixed corners in order. Nothing is stored between calls, so each result
 * depends on the arguments alone.
 */
#include "popupplacement.h"

namespace PopupPlacement {

TooltipPlace placeNextTo(const QRect& anchor, const QSize& size, int overlap, int position, int arrow, bool placeBelow)
{
    TooltipPlace place;
    if (placeBelow) {
        // bottom() is the last row inside the anchor, hence the + 1. An anchor at top 100 with
        // height 20 gives 119, so y is 120 with overlap 0 and 115 with overlap 5.
        place.pos.setY(anchor.bottom() + 1 - overlap);
        if (arrow < 0) {
            place.arrow = size.width() / 2;
            // Anchor left 10, width 20: centre 19. A pop-up 100 wide starts at -31 with its arrow
            // at 50, so the tip is at 19.
            place.pos.setX(anchor.center().x() - size.width() / 2);
        } else {
            place.arrow = arrow;
            place.pos.setX(position);
        }
    } else {
        place.pos.setX(anchor.right() + 1 - overlap);
        if (arrow < 0) {
            place.arrow = size.height() / 2;
            place.pos.setY(anchor.center().y() - size.height() / 2);
        } else {
            place.arrow = arrow;
            place.pos.setY(position);
        }
    }
    return place;
}

TooltipPlace placeAtPoint(const QPoint& point, const QSize& size, int arrow, bool placeBelow)
{
    // The centre of an empty rectangle at the point, as QRect::center() gives it.
    TooltipPlace place;
    if (placeBelow) {
        place.pos.setY(point.y());
        if (arrow < 0) {
            place.arrow = size.width() / 2;
            // An empty rectangle's right edge is one less than its left, hence the - 1: x 100 and
            // width 60 give 99 - 30 = 69.
            place.pos.setX((2 * point.x() - 1) / 2 - size.width() / 2);
        } else {
            place.arrow = arrow;
            place.pos.setX(point.x());
        }
    } else {
        place.pos.setX(point.x());
        if (arrow < 0) {
            place.arrow = size.height() / 2;
            place.pos.setY((2 * point.y() - 1) / 2 - size.height() / 2);
        } else {
            place.arrow = arrow;
            place.pos.setY(point.y());
        }
    }
    return place;
}

QRect effectiveBounds(const QRect& given, const QRect& mainWindow)
{
    // A default QRect is not valid, so "no window found" ends up here as the main window.
    return given.isValid() ? given : mainWindow;
}

TooltipPlace fitIntoBounds(const QRect& bounds, const TooltipPlace& proposed, const QSize& size, const QRect& anchor,
                           int overlap, bool placeBelow)
{
    TooltipPlace place = proposed;
    place.flipped = false;
    QRect popup(place.pos, size);
    if (bounds.contains(popup))
        return place;

    if (placeBelow) {
        if (popup.right() > bounds.right()) {
            const int excess = popup.right() - bounds.right();
            popup.translate(-excess, 0);
            // The arrow moves against the pop-up, so the tip stays on the anchor. Bounds ending at
            // 999, pop-up at 920 and 100 wide: excess 20, left 900, arrow 50 to 70, tip still at
            // 970.
            place.arrow += excess;
        }
        // The left edge wins when the pop-up is wider than the bounds.
        if (popup.left() < bounds.left()) {
            const int shift = bounds.left() - popup.left();
            popup.translate(shift, 0);
            place.arrow -= shift;
        }
        if (popup.bottom() > bounds.bottom()) {
            place.flipped = true;
            // Mirrors the overlap: anchor top 700, height 80, overlap 5 give top 625 and bottom
            // 704, five rows over the anchor.
            popup.moveTop(anchor.top() - size.height() + overlap);
        }
    } else {
        // Top before bottom here, since the later correction has the last word.
        if (popup.top() < bounds.top()) {
            const int shift = bounds.top() - popup.top();
            popup.translate(0, shift);
            place.arrow -= shift;
        }
        // The bottom wins when the pop-up is taller than the bounds.
        if (popup.bottom() > bounds.bottom()) {
            const int excess = popup.bottom() - bounds.bottom();
            popup.translate(0, -excess);
            place.arrow += excess;
        }
        if (popup.right() > bounds.right()) {
            place.flipped = true;
            popup.moveLeft(anchor.left() - size.width() + overlap);
        }
    }
    place.pos = popup.topLeft();
    return place;
}

namespace {

QPoint dropdownCorner(int index, const QRect& anchor, const QSize& size)
{
    // Odd indexes align the right edges: an anchor from 100 to 149 and a width of 80 give x 70,
    // ending at 149.
    const int x = (index % 2 == 0) ? anchor.left() : anchor.right() + 1 - size.width();
    const int y = (index < 2) ? anchor.bottom() + 1 : anchor.top() - size.height();
    return {x, y};
}

} // namespace

int dropdownCandidate(const QRect& anchor, const QRect& bounds, const QSize& size, bool alwaysBelow)
{
    // With alwaysBelow the result is 0 whether or not that corner fits.
    const int count = alwaysBelow ? 1 : 4;
    for (int i = 0; i < count; ++i) {
        if (bounds.contains(QRect(dropdownCorner(i, anchor, size), size)))
            return i;
    }
    // Nothing fits: below and left-aligned, even if it reaches outside the bounds.
    return 0;
}

QPoint dropdownPosition(const QRect& anchor, const QRect& bounds, const QSize& size, bool alwaysBelow)
{
    return dropdownCorner(dropdownCandidate(anchor, bounds, size, alwaysBelow), anchor, size);
}

} // namespace PopupPlacement
