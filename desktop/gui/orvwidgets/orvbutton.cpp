#include "orvbutton.h"

#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

OrvButton::OrvButton(QWidget* parent) : QPushButton(parent), m_scale(OrvDeskCore::instance()->getUiScale())
{
    m_rightMargin = scaled(16);
}

int OrvButton::scaled(int value) const
{
    return m_scale ? m_scale->scale(value) : value;
}

void OrvButton::setText(const QString& text)
{
    m_text = text;
    updateTextWidth();
    applyWidthRule();
}

void OrvButton::setFont(int pixelSize, bool bold, bool underline)
{
    m_font = GuiUtils::createFont(pixelSize, bold, underline);
    QPushButton::setFont(m_font);
    updateTextWidth();
    applyWidthRule();
}

void OrvButton::updateTextWidth()
{
    m_textWidth = qMax(GuiUtils::textWidth(m_text, m_font), m_minTextWidth);
}

void OrvButton::setIcon(int iconPosition, const QString& iconPath, const QString& pressedIconPath)
{
    m_iconPosition = iconPosition;
    m_icon = GuiUtils::svgToPixmap(iconPath);
    disconnect(this, &QPushButton::pressed, this, &OrvButton::onPressed);
    disconnect(this, &QPushButton::released, this, &OrvButton::onReleased);
    if (!pressedIconPath.isEmpty()) {
        m_pressedIcon = GuiUtils::svgToPixmap(pressedIconPath);
        connect(this, &QPushButton::pressed, this, &OrvButton::onPressed);
        connect(this, &QPushButton::released, this, &OrvButton::onReleased);
    }
    m_currentIcon = &m_icon;
    m_iconSize = m_icon.size();
    applyWidthRule();
}

void OrvButton::setButtonType(int type)
{
    switch (type) {
    case 0:
        m_leftMargin = scaled(14);
        applyWidthRule();
        m_iconSpacing = scaled(15);
        applyWidthRule();
        setMinTextWidth(scaled(154));
        setFont(18, true, false);
        break;
    case 1:
        m_leftMargin = scaled(m_iconPosition == IconRight ? 16 : 9);
        applyWidthRule();
        m_rightMargin = scaled(m_iconPosition == IconRight ? 9 : 16);
        applyWidthRule();
        m_iconSpacing = scaled(9);
        applyWidthRule();
        setFont(13, false, false);
        break;
    case 2:
        m_leftMargin = scaled(16);
        applyWidthRule();
        setFont(13, false, false);
        break;
    default:
        break;
    }
}

void OrvButton::setLeftMargin(int margin)
{
    m_leftMargin = margin;
    applyWidthRule();
}

void OrvButton::setRightMargin(int margin)
{
    m_rightMargin = margin;
    applyWidthRule();
}

void OrvButton::setIconSpacing(int spacing)
{
    m_iconSpacing = spacing;
    applyWidthRule();
}

void OrvButton::setMinTextWidth(int width)
{
    m_minTextWidth = width;
    m_textWidth = qMax(m_textWidth, width);
    applyWidthRule();
}

void OrvButton::applyWidthRule()
{
    const int width = m_leftMargin + m_textWidth + m_iconSpacing + m_iconSize.width() + m_rightMargin;
    resize(width, height());
    setFixedWidth(width);
}

void OrvButton::setCurrentIcon(const QPixmap* icon)
{
    m_currentIcon = icon;
}

void OrvButton::onPressed()
{
    m_pressed = true;
    m_currentIcon = &m_pressedIcon;
    update();
}

void OrvButton::onReleased()
{
    m_pressed = false;
    m_currentIcon = &m_icon;
    update();
}

void OrvButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    else if (m_hoverDimmed && underMouse())
        painter.setOpacity(0.8);

    const int h = height();
    QRect textRect;
    QRect iconRect;
    switch (m_iconPosition) {
    case NoIcon:
        textRect = QRect(m_leftMargin, 0, m_textWidth, h);
        break;
    case IconLeft:
        iconRect = QRect(QPoint(m_leftMargin, (h - m_iconSize.height()) / 2), m_iconSize);
        textRect = QRect(m_leftMargin + m_iconSize.width() + m_iconSpacing, 0, m_textWidth, h);
        break;
    case IconRight:
        textRect = QRect(m_leftMargin, 0, m_textWidth, h);
        iconRect = QRect(QPoint(m_leftMargin + m_textWidth + m_iconSpacing, (h - m_iconSize.height()) / 2), m_iconSize);
        break;
    default:
        textRect = QRect(0, 0, m_textWidth, h);
        break;
    }
    if (m_pressed && !m_pressedTextColor.isEmpty()) {
        // A skin id ("[white]") comes from the skin, anything else is a colour name.
        SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
        painter.setPen(skin && m_pressedTextColor.startsWith(QLatin1Char('[')) ? skin->getColor(m_pressedTextColor)
                                                                               : QColor(m_pressedTextColor));
    }
    painter.setFont(m_font);
    painter.drawText(textRect, int(m_textAlignment), m_text);
    if (m_currentIcon && !m_currentIcon->isNull() && !iconRect.isEmpty())
        painter.drawPixmap(iconRect, *m_currentIcon);
}
