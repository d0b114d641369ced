#pragma once

#include <QString>

// The help desk's phone numbers, shown as they are (not translated).
namespace SupportPhones {
inline const QString INTERNATIONAL_IRELAND = QStringLiteral("+353 1 555 0142");
inline const QString INTERNATIONAL_USA = QStringLiteral("+1 555 010 0142");
inline const QString TOLL_FREE_USA = QStringLiteral("1-800-555-0142");
} // namespace SupportPhones
