#pragma once

#include <QGuiApplication>
#include <QString>

#include "screenshots.h"

// The pictures for review come from the runs under X only; offscreen runs save none.
inline void saveScreenshotOnX(QWidget* widget, const QString& name, bool* saved)
{
    *saved = QGuiApplication::platformName() != QLatin1String("xcb")
             || !gui_test::saveScreenshot(widget, name).isEmpty();
}
