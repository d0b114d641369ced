#pragma once

// Versions of one file, newest first, and the restore tree item they belong to.

#include <QDateTime>

#include "records/fileversionsdata.h"
#include "selection/restoreitemdata.h"

namespace versions_rig {

// Noon UTC of 10 January 2024; version i is i days older. Local dates, as the versions unit makes them.
constexpr qint64 NEWEST = 1704888000;

inline qint64 dateOf(int version)
{
    return NEWEST - 86400 * version;
}

// Modification time 1000 + i, digest "sha<i>".
inline FileVersionsDataList makeVersions(const QList<qint64>& sizes)
{
    FileVersionsDataList list;
    for (int i = 0; i < sizes.size(); ++i)
        list.append(new FileVersionsData(QDateTime::fromSecsSinceEpoch(dateOf(i)), sizes.at(i), 1000 + i,
                                         QStringLiteral("sha%1").arg(i), false, QString()));
    return list;
}

inline QList<qint64> sizesOf(int count)
{
    QList<qint64> sizes;
    for (int i = 0; i < count; ++i)
        sizes.append(100 * (i + 1));
    return sizes;
}

// A file whose current version is the one at `current` (-1: a date no version has).
inline RestoreItemData* makeItem(int current)
{
    const uint date = current >= 0 ? uint(dateOf(current)) : uint(NEWEST + 3600);
    return new RestoreItemData(QStringLiteral("a.txt"), false, 7, true, date, 1, 2, QStringLiteral("old"), 77);
}

} // namespace versions_rig
