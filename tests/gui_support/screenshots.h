#pragma once

#include <QString>

class QWidget;

namespace gui_test {

// $ORV_BUILD_DIR/screenshots (the temporary folder's when unset), created on demand.
QString screenshotFolder();
// Grabs the widget into <folder>/<name>.png; returns the file's path, empty when it failed.
// Review material only: tests never compare its pixels.
QString saveScreenshot(QWidget* widget, const QString& name);

} // namespace gui_test
