#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Which screen edge holds the system bar.
enum TaskbarEdge { TaskbarBottom = 0, TaskbarTop = 1, TaskbarLeft = 2, TaskbarRight = 3 };

// The edge of the system bar, from the screen's full and available geometry.
int getTaskbarEdge(const QRect& screenGeometry, const QRect& availableGeometry);

// Top-left corner for a pop-up of that size next to the system bar, `margin` inside the available
// area; an icon rectangle, when valid, pulls the pop-up towards the icon. The bar's edge goes to
// `edge` when given.
QPoint calcTrayPopupPosition(const QRect& screenGeometry, const QRect& availableGeometry, const QRect& iconGeometry,
                             const QSize& popupSize, int margin, int* edge = nullptr);
