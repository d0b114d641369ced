#pragma once

#include <QPoint>
#include <QRect>

// Where a wizard and the floating panel docked to its right edge go, in global coordinates.
struct SidePanelDock
{
    int wizardX = 0;    // the wizard window's new x (y stays)
    QPoint panelPos;    // the panel window's top-left corner
};

// `frame` is the wizard's visible frame at the window's x `wizardX`; the panel is `panelWidth`
// wide with a shadow of `panelShadow` around its visible part, the wizard's shadow is
// `wizardShadow`. When the panel would leave the screen on the right, frame and panel are
// centred on the screen as a pair, never left of screen-left minus the wizard's shadow.
SidePanelDock dockSidePanel(const QRect& screen, const QRect& frame, int wizardX, int panelWidth, int panelShadow,
                            int wizardShadow);
