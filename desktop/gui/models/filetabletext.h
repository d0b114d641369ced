#pragma once

#include <QString>

// Texts of the file tables' computed cells.
namespace file_table_text {

// Seconds since 1970 in the language manager's short date and time (the system locale's
// short format while the core has none).
QString dateText(quint64 secondsSinceEpoch);

} // namespace file_table_text
