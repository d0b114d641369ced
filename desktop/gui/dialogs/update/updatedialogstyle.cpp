/*
 * Builds pixel-sized fonts and switches a widget's style-sheet class.
 */
#include "updatedialogstyle.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

#include "orvguiconstants.h"

namespace update_style {

QFont font(int pixelSize, bool bold)
{
    QFont f(DEFAULT_FONT_FAMILY);
    f.setPixelSize(pixelSize);
    // On Qt's 0 to 99 weight scale 75 is bold and 50 normal.
    f.setWeight(bold ? 75 : 50);
    return f;
}

void setCssClass(QWidget* widget, const QString& cssClass)
{
    widget->setProperty("class", QVariant(cssClass));
    // Changing a property does not restyle a widget; the new class shows only after this pair.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

}
