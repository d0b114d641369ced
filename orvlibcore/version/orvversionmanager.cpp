#include "version/orvversionmanager.h"

#include <QDebug>
#include <QStringList>

#include <climits>

const QString OrvVersionManager::s_appVersion = QStringLiteral(ORV_APP_VERSION);

QVector<OrvVersionManager::SegType> OrvVersionManager::fromString(const QString& version)
{
    QVector<SegType> segments;
    if (version.isEmpty()) {
        qWarning() << "Trying to convert empty string to QVector<SegType>";
        return segments;
    }
    const QStringList parts = version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const SegType value = part.toInt(&ok, 10);
        if (!ok) {
            qWarning().noquote() << "Ill-formed version" << version;
            break;
        }
        segments.append(value);
    }
    return segments;
}

int OrvVersionManager::compare(const QString& a, const QString& b)
{
    const QVector<SegType> left = fromString(a);
    const QVector<SegType> right = fromString(b);
    const int shared = qMin(left.size(), right.size());
    for (int i = 0; i < shared; ++i) {
        if (left.at(i) != right.at(i)) {
            // Clamped so that far-apart segments cannot overflow the difference.
            const qint64 diff = qint64(left.at(i)) - qint64(right.at(i));
            return static_cast<int>(qBound<qint64>(-INT_MAX, diff, INT_MAX));
        }
    }
    if (left.size() != right.size())
        return left.size() > right.size() ? 1 : -1;
    return 0;
}

bool OrvVersionManager::hasAppUpdate(const QString& latestVersion)
{
    if (latestVersion.isEmpty())
        return false;
    return compare(latestVersion, s_appVersion) > 0;
}
