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

// Deployment settings (CoreSettings keys) holding the support line's phone numbers, which the
// account pages' general errors and the connection-lost card show. Each deployment sets its own.
inline const QString SUPPORT_PHONE_IRELAND = QStringLiteral("support/phone_ireland");
inline const QString SUPPORT_PHONE_USA = QStringLiteral("support/phone_usa");
inline const QString SUPPORT_PHONE_USA_TOLL_FREE = QStringLiteral("support/phone_usa_toll_free");

// Deployment setting (CoreSettings key): milliseconds the device-name page and the backup page's
// rename wait for the answer to a device registration before they give up with the general error.
inline const QString DEVICE_REGISTRATION_TIMEOUT_MS = QStringLiteral("wizard/device_registration_timeout_ms");
constexpr int DEFAULT_DEVICE_REGISTRATION_TIMEOUT_MS = 60000;
