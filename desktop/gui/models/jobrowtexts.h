#pragma once

#include <QDateTime>
#include <QString>

// The language manager's texts the job lists show, with plain forms while the core has none.
namespace JobRowTexts {
QString pluralCount(const QString& text, const QString& count);
QString relativeDateTime(const QDateTime& time);
QString completedDateTime(const QDateTime& time);
QString size(quint64 bytes);
QString duration(qint64 seconds);
} // namespace JobRowTexts
