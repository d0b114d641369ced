/*
 * Keeps an icon, its size and a hover flag, and picks the icon's mode afresh at each painting, so
 * setters and mouse events only need to ask for a repaint.
 */
#include "iconwidget.h"

#include <QPainter>

#include "gui/guiutils.h"

IconWidget::IconWidget(QWidget* parent) : QWidget(parent)
{
    m_iconSize = QSize(GuiUtils::scaled(16), GuiUtils::scaled(16));
}

QIcon::Mode IconWidget::currentMode() const
{
    if (!isEnabled())
        return QIcon::Disabled;
    return m_hovered ? QIcon::Active : QIcon::Normal;
}

void IconWidget::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

void IconWidget::setIconSize(const QSize& size)
{
    m_iconSize = size;
    // The size hints return m_iconSize, so the layout has to ask for them again.
    updateGeometry();
    update();
}

void IconWidget::paintEvent(QPaintEvent*)
{
    const QPixmap pixmap = m_icon.pixmap(m_iconSize, currentMode(), QIcon::Off);
    QPainter painter(this);
    // Centred: a 16-pixel icon in a 20-pixel widget starts at 2.
    painter.drawPixmap((width() - m_iconSize.width()) / 2, (height() - m_iconSize.height()) / 2, pixmap);
}

void IconWidget::enterEvent(QEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void IconWidget::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
