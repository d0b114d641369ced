#pragma once

#include <QMetaType>

namespace os_themes {
// The system appearance.
enum Themes { Dark = 0, Light = 1 };
} // namespace os_themes

Q_DECLARE_METATYPE(os_themes::Themes)
