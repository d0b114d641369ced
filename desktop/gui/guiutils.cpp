#include "gui/guiutils.h"

#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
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

QPixmap GuiUtils::svgToPixmap(const QString& svgPath, const QSize& size)
{
    QSvgRenderer renderer;
    if (!renderer.load(svgPath))
        return QPixmap();
    QSize target = size;
    if (target.width() < 0 || target.height() < 0) {
        const UiScale* uiScale = OrvDeskCore::instance()->getUiScale();
        const QSize natural = renderer.defaultSize();
        target = uiScale ? uiScale->scale(natural.width(), natural.height()) : natural;
    }
    QPixmap pixmap(target);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    return pixmap;
}
