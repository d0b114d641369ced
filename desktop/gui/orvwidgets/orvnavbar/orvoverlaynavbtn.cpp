#include "orvoverlaynavbtn.h"

#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

OrvOverlayNavBtn::OrvOverlayNavBtn(int type, int alignment)
    : OrvNavBtn(type, alignment),
      m_diameter(GuiUtils::scaled(15)),
      m_offset(GuiUtils::scaled(10)),
      m_top(GuiUtils::scaled(5)),
      m_font(GuiUtils::createFont(9, false, false))
{
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvOverlayNavBtn::applyColorScheme);
}

void OrvOverlayNavBtn::setOverlayValue(int value)
{
    if (value == m_overlayValue)
        return;
    m_overlayValue = value;
    update();
}

QRect OrvOverlayNavBtn::badgeRect() const
{
    return QRect((width() - 1) / 2 + m_offset, m_top, m_diameter, m_diameter);
}

QString OrvOverlayNavBtn::badgeText(int value)
{
    return QString::number(value < 100 ? value : 99);
}

void OrvOverlayNavBtn::paintEvent(QPaintEvent* event)
{
    OrvNavBtn::paintEvent(event);
    if (m_overlayValue == 0)
        return;
    const QRect rect = badgeRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(m_outline);
    painter.setBrush(QBrush(m_fill, Qt::SolidPattern));
    painter.drawEllipse(rect);
    painter.setPen(m_text);
    painter.setFont(m_font);
    painter.drawText(rect, Qt::AlignCenter, badgeText(m_overlayValue));
}

void OrvOverlayNavBtn::applyColorScheme()
{
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_fill = skin->getColor(QStringLiteral("[action_blue]"));
        m_text = skin->getColor(QStringLiteral("[unaccented_button_active]"));
        m_outline = skin->getColor(QStringLiteral("[action_button_active]"));
    }
    update();
}
