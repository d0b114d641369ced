/*
 * Swaps the button's icon between two pictures, loaded once in setPixmaps, as mouse events arrive.
 */
#include "gui/states/infostates/actionbutton.h"

#include "gui/guiutils.h"

ActionButton::ActionButton(QWidget* parent) : QPushButton(parent)
{
    setFont(GuiUtils::createFont(10, false, false));
}

void ActionButton::setPixmaps(const QString& normalSvg, const QString& hoverSvg)
{
    m_pixNormal = GuiUtils::svgToPixmap(normalSvg, QSize());
    m_pixHover = GuiUtils::svgToPixmap(hoverSvg, QSize());
    setIcon(QIcon(m_pixNormal));
    // The normal picture sets the icon size for both, so hovering does not change the layout.
    setIconSize(m_pixNormal.size());
}

void ActionButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    setIcon(QIcon(m_pixHover));
}

void ActionButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    setIcon(QIcon(m_pixNormal));
}

void ActionButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    // The normal picture then stays until the mouse enters the button again.
    setIcon(QIcon(m_pixNormal));
}
