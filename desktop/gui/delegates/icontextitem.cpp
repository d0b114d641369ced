#include "gui/delegates/icontextitem.h"

#include <QPainter>
#include <QRect>

#include "gui/guiutils.h"

QSize IconTextItem::size() const
{
    return QSize(GuiUtils::textWidth(text, font) + spacing + icon.width(), icon.height());
}

void IconTextItem::paint(QPainter* painter, const QPoint& topLeft) const
{
    painter->save();
    const int textWidth = GuiUtils::textWidth(text, font);
    QRect textRect(topLeft, QSize(textWidth + spacing + icon.width(), icon.height()));
    int iconLeft = topLeft.x();
    if (iconPosition == IconRight) {
        textRect.setWidth(textWidth);
        iconLeft = topLeft.x() + textWidth + spacing;
    } else if (iconPosition == IconLeft) {
        textRect.moveLeft(topLeft.x() + icon.width() + spacing);
        textRect.setWidth(textWidth);
    }
    painter->setFont(font);
    if (textColor.isValid())
        painter->setPen(textColor);
    painter->drawText(textRect, Qt::AlignCenter, text);
    painter->drawPixmap(iconLeft, topLeft.y(), icon);
    painter->restore();
}
