#pragma once

#include <QFont>
#include <QVariant>

class QWidget;

namespace GuiUtils {

// A font of the application's family at a (scaled) pixel size.
QFont createFont(int pixelSize, bool bold, bool underline);
// Sets the style class ("class" property) and repolishes the widget.
void setCssClass(QWidget* widget, const QVariant& cssClass);

} // namespace GuiUtils
