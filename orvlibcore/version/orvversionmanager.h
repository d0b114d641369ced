#pragma once

#include <QString>
#include <QVector>

// The running application's version and comparison of dotted version strings.
class OrvVersionManager
{
public:
    using SegType = int;

    OrvVersionManager() = delete;

    static const QString s_appVersion;

    // Segments of a dotted version, most significant first; stops at the first bad segment.
    static QVector<SegType> fromString(const QString& version);
    // > 0 when a is newer than b, < 0 when older, 0 when equal.
    static int compare(const QString& a, const QString& b);
    static bool hasAppUpdate(const QString& latestVersion);
};
