/*
 * Shows a pop-up on hover and keeps it beside the icon. Every way to show it ends in showPopup,
 * which also serves as the repositioning step when the icon or its window moves. The event filter
 * on the window goes on with the first showing and comes off in hideTooltip, so the two must stay
 * paired.
 */
#include "infoicon.h"

#include <QEvent>

#include "gui/guiutils.h"
#include "tooltipcontainer.h"

InfoIcon::InfoIcon(QWidget* parent) : IconWidget(parent)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    const QPixmap normal = GuiUtils::svgToPixmap(QStringLiteral(":/common/small_info.svg"), QSize(-1, -1));
    const QPixmap disabled = GuiUtils::svgToPixmap(QStringLiteral(":/common/small_info_disabled.svg"), QSize(-1, -1));
    QIcon icon;
    // No picture is given for the hovered mode; QIcon then falls back to the normal one.
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
    setIconSize(normal.size());
    setIcon(icon);
    m_popup = new TooltipContainer(this);
    m_popup->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_popup->setTooltipType(0);
}

void InfoIcon::setTooltipWidget(QWidget* widget)
{
    m_popup->setContentWidget(widget);
}

void InfoIcon::setIconPixmap(const QPixmap& pixmap)
{
    setIconSize(pixmap.size());
    // The new icon has this one picture only, so QIcon derives the disabled look from it.
    setIcon(QIcon(pixmap));
    updateGeometry();
}

void InfoIcon::setTooltipOrientation(int orientation)
{
    // Any value other than 0 counts as below.
    m_popup->setPlaceBelow(orientation != 0);
}

void InfoIcon::setTooltipContentMargins(const QMargins& margins)
{
    m_popup->setContentMargins(margins);
}

void InfoIcon::showTooltip()
{
    // Hovering does not pass through this test: enterEvent calls showPopup directly.
    if (isActiveWindow())
        showPopup();
}

void InfoIcon::hideTooltip()
{
    m_popup->hide();
    if (QWidget* window = m_bounds.window())
        window->removeEventFilter(this);
}

void InfoIcon::showPopup()
{
    if (!isVisible() || !isEnabled())
        return;
    // Comes before the filter is installed, because m_bounds.window() is null until the first
    // boundsFor call.
    const QRect bounds = m_bounds.boundsFor(this);
    // A call while the pop-up is visible only moves it; the filter is already in place.
    if (!m_popup->isVisible()) {
        if (QWidget* window = m_bounds.window())
            window->installEventFilter(this);
    }
    m_popup->adjustSize();
    m_popup->showTooltip(GuiUtils::scaled(-5), 0, -1, bounds);
}

bool InfoIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bounds.window() && isEnabled()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        showPopup();
    return IconWidget::eventFilter(watched, event);
}

void InfoIcon::enterEvent(QEvent* event)
{
    IconWidget::enterEvent(event);
    showPopup();
    emit mouseEntered();
}

void InfoIcon::leaveEvent(QEvent* event)
{
    IconWidget::leaveEvent(event);
    hideTooltip();
    emit mouseLeft();
}

void InfoIcon::moveEvent(QMoveEvent* event)
{
    IconWidget::moveEvent(event);
    if (m_popup->isVisible())
        showPopup();
}

void InfoIcon::hideEvent(QHideEvent* event)
{
    IconWidget::hideEvent(event);
    // An icon hidden under the mouse, by a page change for example, must take its pop-up along.
    hideTooltip();
}
