#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;

// One line of an icon beside a text, for delegates that paint such lines themselves. A plain
// value: the owner fills the fields directly.
class IconTextItem
{
public:
    enum IconPosition : int { IconLeft = 0, IconRight = 1 };

    // Text width in the font + spacing + icon width, by the icon's height.
    QSize size() const;
    // Draws the item with its top-left corner at topLeft; the painter's state is kept.
    void paint(QPainter* painter, const QPoint& topLeft) const;

    QString text;
    QColor textColor;
    QPixmap icon;
    QFont font;
    int iconPosition = IconLeft;
    // Pixels between icon and text.
    int spacing = 0;
};
