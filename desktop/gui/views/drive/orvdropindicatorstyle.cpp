/*
 * Widens the item view's drop indicator to the full widget and leaves all other elements to the
 * base style.
 */
#include "gui/views/drive/orvdropindicatorstyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

OrvDropIndicatorStyle::OrvDropIndicatorStyle(const QString& baseStyleKey)
    : QProxyStyle(baseStyleKey), m_penWidth(GuiUtils::scaled(2))
{
    applyColorScheme();
}

// The colour is cached, so this must run again after each skin change. Without a skin manager it
// is an invalid colour.
void OrvDropIndicatorStyle::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_penColor = skin ? skin->getColor(QStringLiteral("[field_focus_border]")) : QColor();
}

void OrvDropIndicatorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    if (element != PE_IndicatorItemViewItemDrop || !option) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The option is const, so the wider rectangle goes into a copy.
    QStyleOption row(*option);
    row.rect.setLeft(0);
    if (widget)
        row.rect.setRight(widget->width());
    painter->setPen(QPen(m_penColor, m_penWidth));
    painter->setOpacity(0.5);
    QProxyStyle::drawPrimitive(element, &row, painter, widget);
}
