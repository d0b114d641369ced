#include "orvarrowedbutton.h"

#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"

OrvArrowedButton::OrvArrowedButton(QWidget* parent) : QPushButton(parent), m_scale(OrvDeskCore::instance()->getUiScale())
{
    setCheckable(true);
    m_upArrow = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_up_16_16.svg"));
    m_downArrow = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_down_16_16.svg"));
    m_leftMargin = m_rightMargin = m_iconSpacing = scaled(9);
}

int OrvArrowedButton::scaled(int value) const
{
    return m_scale ? m_scale->scale(value) : value;
}

void OrvArrowedButton::setIcon(const QString& svgPath)
{
    m_icon = GuiUtils::svgToPixmap(svgPath);
    update();
}

void OrvArrowedButton::setLeftMargin(int margin)
{
    m_leftMargin = scaled(margin);
    update();
}

void OrvArrowedButton::setRightMargin(int margin)
{
    m_rightMargin = scaled(margin);
    update();
}

void OrvArrowedButton::setIconSpacing(int spacing)
{
    m_iconSpacing = scaled(spacing);
    update();
}

void OrvArrowedButton::setText(const QString& text)
{
    m_text = text;
    update();
}

void OrvArrowedButton::setKeepArrowDown(bool keep)
{
    m_keepArrowDown = keep;
    update();
}

const QPixmap& OrvArrowedButton::currentArrow() const
{
    return isChecked() && !m_keepArrowDown ? m_upArrow : m_downArrow;
}

void OrvArrowedButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const int h = height();
    QRect textRect(m_leftMargin, 0, GuiUtils::textWidth(m_text, painter.font()), h);
    if (!m_icon.isNull()) {
        painter.drawPixmap(m_leftMargin, (h - m_icon.height()) / 2, m_icon);
        textRect.moveLeft(m_leftMargin + m_icon.width() + m_iconSpacing);
    }
    painter.drawText(textRect, Qt::AlignCenter, m_text);
    painter.drawPixmap(width() - m_upArrow.width() - m_rightMargin, (h - m_upArrow.height()) / 2, currentArrow());
}
