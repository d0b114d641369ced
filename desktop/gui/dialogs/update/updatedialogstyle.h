#pragma once

#include <QFont>
#include <QString>

class QWidget;

// Fonts and style classes of the update dialogs.
namespace update_style {
QFont font(int pixelSize, bool bold = false);
void setCssClass(QWidget* widget, const QString& cssClass);
}
