/*
 * Keeps the wizard in place while the panel's visible part fits to the right of the frame,
 * otherwise recentres the pair, then places the panel from the shifted frame.
 */
#include "gui/wizards/sidepaneldock.h"

#include <algorithm>

SidePanelDock dockSidePanel(const QRect& screen, const QRect& frame, int wizardX, int panelWidth, int panelShadow,
                            int wizardShadow)
{
    SidePanelDock dock;
    dock.wizardX = wizardX;
    const int visiblePanelWidth = panelWidth - 2 * panelShadow;
    if (frame.right() + visiblePanelWidth > screen.right()) {
        // Integer division truncates toward zero, also for a pair wider than the screen.
        const int centred = screen.left() - wizardShadow + (screen.width() - frame.width() - visiblePanelWidth) / 2;
        dock.wizardX = std::max(centred, screen.left() - wizardShadow);
    }
    // Moving the window moves its frame equally, so `frame` needs only this offset.
    const int shift = dock.wizardX - wizardX;
    dock.panelPos = QPoint(frame.right() + shift - panelShadow, frame.top() - panelShadow);
    return dock;
}
