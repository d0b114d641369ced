#include "restore/restoretargetpaths.h"

#include <QDir>
#include <QFileInfo>

#include "pathtags/tagmanager.h"
#include "utils/utils.h"

namespace {

// A NUL cuts the path short in every system call. Other control characters are legal in names
// here and a backed-up file may carry one, so they are restored as they are.
bool hasNul(const QString& path)
{
    return path.contains(QChar(0));
}

struct Parts
{
    bool refused = false; // a ".." part, or an empty one: "a//b", "a/" or a part that was only ':'
    bool dotted = false;  // a "." part, which cleaning takes out
};

// One look at each part, without splitting the path: a restore asks for every one of its files.
Parts partsOf(const QString& path)
{
    Parts parts;
    const QString plain = QDir::fromNativeSeparators(path);
    const QChar* const end = plain.constData() + plain.size();
    const QChar* part = plain.constData();
    if (part != end && *part == QLatin1Char('/'))
        ++part; // the leading separator of an absolute path
    for (;;) {
        const QChar* cut = part;
        while (cut != end && *cut != QLatin1Char('/'))
            ++cut;
        const qsizetype length = cut - part;
        if (length == 0 || (length == 2 && part[0] == QLatin1Char('.') && part[1] == QLatin1Char('.'))) {
            parts.refused = true;
            return parts;
        }
        parts.dotted = parts.dotted || (length == 1 && part[0] == QLatin1Char('.'));
        if (cut == end)
            return parts;
        part = cut + 1;
    }
}

QString withSeparator(QString folder)
{
    if (!folder.endsWith(QDir::separator()))
        folder.append(QDir::separator());
    return folder;
}

} // namespace

bool RestoreTargetPaths::splitAtExisting(const QString& path, QString& existing, QString& rest)
{
    QString candidate = QDir::cleanPath(path);
    QStringList below;
    // A dangling link does not exist here: it is left in the rest, where placing refuses it.
    while (!QFileInfo::exists(candidate)) {
        const int cut = candidate.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            return false;
        below.prepend(candidate.mid(cut + 1));
        candidate = cut == 0 ? QStringLiteral("/") : candidate.left(cut);
    }
    existing = QFileInfo(candidate).canonicalFilePath();
    rest = below.join(QLatin1Char('/'));
    return !existing.isEmpty();
}

RestoreTargetPaths::RestoreTargetPaths(const QString& location, bool preserveFileStruct, const TagManager& tags)
    : m_chosenFolder(!location.isEmpty())
    , m_preserveFileStruct(preserveFileStruct)
    , m_tags(tags)
{
    // A chosen folder that cannot be resolved leaves m_baseFolder empty: every file is refused.
    QString rest;
    if (!m_chosenFolder || !QDir::isAbsolutePath(location) || hasNul(location)
        || !splitAtExisting(location, m_root, rest))
        return;
    m_baseFolder = withSeparator(rest.isEmpty() ? m_root : withSeparator(m_root) + rest);
    m_basePrefix = withSeparator(QDir::toNativeSeparators(QDir::cleanPath(m_baseFolder)));
}

QString RestoreTargetPaths::targetFor(const QString& path, QString* root)
{
    if (path.isEmpty() || hasNul(path) || (m_chosenFolder && m_baseFolder.isEmpty()))
        return QString();
    QString below; // the part that the path decides
    QString target;
    // Below a folder, a leading separator of the path would double the folder's own.
    const auto belowFolder = [this](const QString& part) {
        return m_baseFolder + part.midRef(part.startsWith(QDir::separator()) ? 1 : 0);
    };
    if (m_preserveFileStruct && !m_baseFolder.isEmpty()) {
        below = QDir::toNativeSeparators(path).remove(QLatin1Char(':'));
        target = belowFolder(below);
    } else if (m_preserveFileStruct) {
        below = path;
        m_tags.expandToPath(below);
        below = QDir::toNativeSeparators(below);
        target = below;
    } else {
        below = Utils::getItemName(path);
        if (below == QLatin1String("."))
            return QString();
        target = belowFolder(below);
    }
    const Parts parts = partsOf(below);
    // Not QDir::isRelativePath: it takes a leading ':' (an unexpanded tag) for a resource path.
    if (below.isEmpty() || parts.refused || !QDir::fromNativeSeparators(target).startsWith(QLatin1Char('/')))
        return QString();
    // The folder is clean and the parts hold no empty or ".." one: only a "." part is left to clean.
    if (parts.dotted)
        target = QDir::toNativeSeparators(QDir::cleanPath(target));
    QString targetRoot = m_root;
    if (!m_baseFolder.isEmpty()) {
        if (!target.startsWith(m_basePrefix) || target.size() == m_basePrefix.size())
            return QString();
    } else {
        // Original places: the folders that exist are the user's own, links and all; below them
        // nothing is followed. The target is written with them resolved.
        const int cut = target.lastIndexOf(QDir::separator());
        QString rest;
        if (cut <= 0 || !splitAtExisting(target.left(cut), targetRoot, rest))
            return QString();
        target = withSeparator(targetRoot) + (rest.isEmpty() ? QString() : withSeparator(rest)) + target.mid(cut + 1);
    }
    if (!m_preserveFileStruct) {
        const QString plain = target;
        for (int n = 1; m_given.contains(target); ++n)
            target = Utils::genNumberedFileName(plain, n);
        m_given.insert(target); // only flattened targets are numbered apart
    }
    if (root)
        *root = targetRoot;
    return target;
}
