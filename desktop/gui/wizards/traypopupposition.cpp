/*
 * Works out from two screen rectangles which edge the system bar takes, then places a pop-up
 * against that edge, with the icon deciding the position along the bar.
 */
#include "traypopupposition.h"

#include <algorithm>

int getTaskbarEdge(const QRect& screenGeometry, const QRect& availableGeometry)
{
    // A side bar leaves the height whole: 1080 of 1080 means left or right, 1040 of 1080 means top
    // or bottom.
    if (availableGeometry.height() >= screenGeometry.height())
        return availableGeometry.left() > screenGeometry.left() ? TaskbarEdge::Left : TaskbarEdge::Right;
    return availableGeometry.top() > screenGeometry.top() ? TaskbarEdge::Top : TaskbarEdge::Bottom;
}

QPoint calcTrayPopupPosition(const QRect& screenGeometry, const QRect& availableGeometry, const QRect& iconGeometry,
                             const QSize& popupSize, int margin, int* edge)
{
    const int barEdge = getTaskbarEdge(screenGeometry, availableGeometry);
    if (edge)
        *edge = barEdge;
    const int width = popupSize.width();
    const int height = popupSize.height();
    QPoint position;
    if (barEdge == TaskbarEdge::Left || barEdge == TaskbarEdge::Right) {
        // This start value is also the lowest position allowed. With bottom 1079, height 400 and
        // margin 10 it is 669; an icon 40 high at 500 centres the pop-up at 320, one at 1000 would
        // give 820 and stays at 669.
        int y = availableGeometry.bottom() - height - margin;
        if (iconGeometry.isValid())
            y = std::min(y, iconGeometry.top() - (height - iconGeometry.height()) / 2);
        const int x = barEdge == TaskbarEdge::Left ? availableGeometry.left() + margin
                                             : availableGeometry.right() - width - margin;
        position = QPoint(x, y);
    } else {
        int x = availableGeometry.right() - width - margin;
        if (iconGeometry.isValid())
            x = std::min(x, iconGeometry.left() - (width - iconGeometry.width()) / 2);
        const int y = barEdge == TaskbarEdge::Top ? availableGeometry.top() + margin
                                            : availableGeometry.bottom() - height - margin;
        position = QPoint(x, y);
    }
    return position;
}
