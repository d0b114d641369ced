/*
 * Remembers the window and its margins but reads the geometry at each call, so bounds follow a
 * moved window.
 */
#include "popupbounds.h"

#include <QWidget>

#include "gui/guiutils.h"

QRect PopupBounds::boundsFor(const QWidget* owner)
{
    if (!m_lookedUp) {
        // Set even when no window is found: the lookup is not repeated.
        m_lookedUp = true;
        m_window = GuiUtils::topLevelAt(owner->mapToGlobal(QPoint(0, 0)), m_margins);
    }
    if (!m_window)
        return QRect();
    QRect bounds = m_window->geometry();
    if (!m_margins.isNull())
        bounds = bounds.marginsRemoved(m_margins);
    return bounds;
}
