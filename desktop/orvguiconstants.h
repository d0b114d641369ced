#pragma once

// Constants only the desktop application uses; the shared ones are in orvconstants.h.

#include <QString>

inline const QString DEFAULT_FONT_FAMILY = QStringLiteral("Tahoma");

// Keys of the search field's criteria map.
namespace search_filter {
inline const QString DATE_MODIFIED = QStringLiteral("datemodified");
inline const QString FILE_SIZE = QStringLiteral("filesize");
inline const QString USER_TEXT = QStringLiteral("usertext");
inline const QString RANGE_START = QStringLiteral("range_start");
inline const QString RANGE_END = QStringLiteral("range_end");
} // namespace search_filter

inline const QString LIST_SEPARATOR = QStringLiteral(", ");

// Command-line switches, and the messages a second start hands to the running instance.
namespace cmd_args {
inline const QString TERMINATE = QStringLiteral("-terminate");
inline const QString RAISE = QStringLiteral("-raise");
inline const QString MINIMIZED = QStringLiteral("-minimized");
} // namespace cmd_args

inline const QString APP_STYLE = QStringLiteral("windows");
