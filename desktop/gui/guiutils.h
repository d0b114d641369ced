#pragma once

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QVariant>

class QWidget;

namespace GuiUtils {

// A font of the application's family at a (scaled) pixel size.
QFont createFont(int pixelSize, bool bold, bool underline);
// Sets the style class ("class" property) and repolishes the widget.
void setCssClass(QWidget* widget, const QVariant& cssClass);
// The SVG drawn over the whole pixmap; a negative size takes the SVG's own size, scaled.
// Null when the file does not load.
QPixmap svgToPixmap(const QString& svgPath, const QSize& size = QSize());

} // namespace GuiUtils
