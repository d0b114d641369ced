#pragma once

#include <QSet>
#include <QString>

class TagManager;

// Where each file of one restore goes. Paths come from the desktop, so a result that is empty,
// relative, or reaches above its folder through ".." parts is refused (empty string), and so is a
// path holding a NUL or an empty part.
//
// Each target comes with its root: an existing folder, links resolved, below which nothing may be
// followed as a link when the file is placed. A chosen folder is resolved once, here, and is the
// root of all its files; in the original places the root is the file's deepest existing folder.
class RestoreTargetPaths
{
public:
    // location: the chosen folder, empty for the original places.
    RestoreTargetPaths(const QString& location, bool preserveFileStruct, const TagManager& tags);

    // Target of a backed-up path; empty when refused. Flattened targets of this restore are
    // numbered apart (a.txt, a(1).txt, ...); files on disk are not looked at. root, when given,
    // receives the target's root.
    QString targetFor(const QString& path, QString* root = nullptr);

    // The deepest existing folder of path with its links resolved, and the rest of path below it
    // (no leading separator). False when nothing of it can be resolved.
    static bool splitAtExisting(const QString& path, QString& existing, QString& rest);

private:
    QString m_baseFolder; // the location, resolved, with a trailing separator, or empty
    QString m_basePrefix; // m_baseFolder cleaned, with a trailing separator: what its targets begin with
    QString m_root;       // the deepest existing folder of the location, resolved
    bool m_chosenFolder;
    bool m_preserveFileStruct;
    const TagManager& m_tags;
    QSet<QString> m_given; // flattened targets given so far
};
