#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Which screen edge holds the system bar; passed around as a plain int.
namespace TaskbarEdge {
enum Value { Bottom = 0, Top = 1, Left = 2, Right = 3 };
}

// The edge of the system bar, from the screen's full and available geometry. Nothing taken
// from the screen reads as a bar on the right.
int getTaskbarEdge(const QRect& screenGeometry, const QRect& availableGeometry);

// Top-left corner for a pop-up of that size next to the system bar, `margin` inside the available
// area; an icon rectangle, when valid, pulls the pop-up towards the icon. The bar's edge goes to
// `edge` when given.
QPoint calcTrayPopupPosition(const QRect& screenGeometry, const QRect& availableGeometry, const QRect& iconGeometry,
                             const QSize& popupSize, int margin, int* edge = nullptr);
