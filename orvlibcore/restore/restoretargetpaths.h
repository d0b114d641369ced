#pragma once

#include <QSet>
#include <QString>

class TagManager;

// Where each file of one restore goes. Paths come from the desktop, so a result that is empty,
// relative, or reaches above its folder through ".." parts is refused (empty string).
class RestoreTargetPaths
{
public:
    // location: the chosen folder, empty for the original places.
    RestoreTargetPaths(const QString& location, bool preserveFileStruct, const TagManager& tags);

    // Target of a backed-up path; empty when refused. Flattened targets of this restore are
    // numbered apart (a.txt, a(1).txt, ...); files on disk are not looked at.
    QString targetFor(const QString& path);

private:
    QString m_baseFolder; // the location with a trailing separator, or empty
    bool m_preserveFileStruct;
    const TagManager& m_tags;
    QSet<QString> m_given;
};
