#include "restore/restoretargetpaths.h"

#include <QDir>

#include "pathtags/tagmanager.h"
#include "utils/utils.h"

namespace {

bool climbs(const QString& path)
{
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

} // namespace

RestoreTargetPaths::RestoreTargetPaths(const QString& location, bool preserveFileStruct, const TagManager& tags)
    : m_baseFolder(location)
    , m_preserveFileStruct(preserveFileStruct)
    , m_tags(tags)
{
    if (!m_baseFolder.isEmpty() && !m_baseFolder.endsWith(QDir::separator()))
        m_baseFolder.append(QDir::separator());
}

QString RestoreTargetPaths::targetFor(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString below; // the part that the path decides
    QString target;
    if (m_preserveFileStruct && !m_baseFolder.isEmpty()) {
        below = QDir::toNativeSeparators(path).remove(QLatin1Char(':'));
        target = m_baseFolder + below;
    } else if (m_preserveFileStruct) {
        below = path;
        m_tags.expandToPath(below);
        below = QDir::toNativeSeparators(below);
        target = below;
    } else {
        below = Utils::getItemName(path);
        if (below == QLatin1String("."))
            return QString();
        target = m_baseFolder + below;
    }
    // Not QDir::isRelativePath: it takes a leading ':' (an unexpanded tag) for a resource path.
    if (below.isEmpty() || climbs(below) || !QDir::fromNativeSeparators(target).startsWith(QLatin1Char('/')))
        return QString();
    target = QDir::toNativeSeparators(QDir::cleanPath(target));
    if (!m_baseFolder.isEmpty()) {
        QString prefix = QDir::toNativeSeparators(QDir::cleanPath(m_baseFolder));
        if (!prefix.endsWith(QDir::separator()))
            prefix.append(QDir::separator());
        if (!target.startsWith(prefix) || target.size() == prefix.size())
            return QString();
    }
    if (!m_preserveFileStruct) {
        const QString plain = target;
        for (int n = 1; m_given.contains(target); ++n)
            target = Utils::genNumberedFileName(plain, n);
    }
    m_given.insert(target);
    return target;
}
