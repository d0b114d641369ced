#pragma once

#include <QStringList>

#include <limits>

// What a scanner leaves out: folders by full path, files by extension (no dot) and size.
// Paths and extensions compare case-insensitively.
struct ExcludeFilter
{
    QStringList excludedPaths;
    QStringList excludedFileTypes;
    quint64 minFileSize = 0;
    quint64 maxFileSize = std::numeric_limits<quint64>::max();
};
