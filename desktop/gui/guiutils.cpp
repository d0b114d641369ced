#include "gui/guiutils.h"

#include <QStyle>
#include <QWidget>

#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"
#include "orvguiconstants.h"

QFont GuiUtils::createFont(int pixelSize, bool bold, bool underline)
{
    const UiScale* uiScale = OrvDeskCore::instance()->getUiScale();
    QFont font(DEFAULT_FONT_FAMILY);
    font.setPixelSize(uiScale ? uiScale->scale(pixelSize) : pixelSize);
    font.setWeight(bold ? 75 : 50);
    font.setUnderline(underline);
    return font;
}

void GuiUtils::setCssClass(QWidget* widget, const QVariant& cssClass)
{
    if (!widget)
        return;
    widget->setProperty("class", cssClass);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
