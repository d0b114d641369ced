/*
 * Replaces the home or volume part of a path with a tag, and turns a tagged path back into one on
 * this machine. refresh() works out the roots from the volume source; collapsing and expanding
 * only read them, so they reflect the mounts as of the last refresh. collapseToTag() tries the
 * home rule, then the known removable roots, then a cut by position. expandToPath() chooses by the
 * text before the first slash. All removable volumes share one tag, which expands to a single
 * root.
 */
#include "pathtags/tagmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "device/deviceinfo.h"

namespace {

// Cut position of the positional removable-volume rule ("/Volumes/" is 9 characters).
constexpr int FLASH_CUT_FROM = 9;

QString withoutTrailingSlash(const QString& path)
{
    QString cleaned = QDir::cleanPath(path);
    // cleanPath() leaves a slash only on a root: "/" must survive, while "C:/" on Windows becomes
    // "C:".
    if (cleaned.size() > 1 && cleaned.endsWith(QLatin1Char('/')))
        cleaned.chop(1);
    return cleaned;
}

// Replaces the text before the first '/' at index `from` or later; the whole text when
// there is none.
void replaceHead(QString& path, int from, const QString& tag)
{
    const int cut = path.indexOf(QLatin1Char('/'), from);
    path.replace(0, cut < 0 ? path.size() : cut, tag);
}

} // namespace

TagManager::TagManager() : TagManager(VolumeSource(&DeviceInfo::getMountedVolumes)) {}

TagManager::TagManager(VolumeSource source) : m_volumeSource(std::move(source))
{
    // Fills the roots at once, so a new object is usable without a separate refresh().
    refresh();
    m_specialDirs.insert(SPEC_DIR_DESKTOP_TAG, QStandardPaths::DesktopLocation);
    m_specialDirs.insert(SPEC_DIR_DOWNLOADS_TAG, QStandardPaths::DownloadLocation);
    m_specialDirs.insert(SPEC_DIR_DOCUMENTS_TAG, QStandardPaths::DocumentsLocation);
    m_specialDirs.insert(SPEC_DIR_MUSIC_TAG, QStandardPaths::MusicLocation);
    m_specialDirs.insert(SPEC_DIR_PICTURES_TAG, QStandardPaths::PicturesLocation);
    m_specialDirs.insert(SPEC_DIR_VIDEOS_TAG, QStandardPaths::MoviesLocation);
    // The home tag doubles as a special-folder tag, so getSpecialDirTag() finds it for
    // HomeLocation.
    m_specialDirs.insert(MAC_HOME_TAG_STR, QStandardPaths::HomeLocation);
}

// Rebuilds the members in place without a lock, so callers must keep it apart from calls that read
// them.
void TagManager::refresh()
{
    m_localRoots.clear();
    m_flashRoot.clear();
    m_removableRoots.clear();
    m_homeBase.clear();

    // No source counts as no volumes; home and flash tags then stay unexpanded.
    const OrvVolumeInfoList volumes = m_volumeSource ? m_volumeSource() : OrvVolumeInfoList();
    quint64 mostFree = 0;
    for (const OrvVolumeInfo& volume : volumes) {
        if (volume.getType() == OrvVolumeInfo::TypeHome) {
            m_localRoots.append(volume.getPath());
        } else if (volume.getType() == OrvVolumeInfo::TypeRemovable) {
            m_removableRoots.append(withoutTrailingSlash(volume.getPath()));
            // Strictly greater, starting from 0: with 4, 9 and 9 GB free the second volume wins.
            // One reporting 0 bytes is never chosen, though its paths still collapse.
            if (volume.getFreeBytes() > mostFree) {
                mostFree = volume.getFreeBytes();
                m_flashRoot = volume.getPath();
            }
        }
    }

    if (!m_localRoots.isEmpty()) {
        const QString home = withoutTrailingSlash(m_localRoots.first());
        const QString parent = QFileInfo(home).path();
        // "/home/user" gives the base "/home/", which covers every user's home; "/root" gives
        // "/root", that home alone. "/" or a path without a leading slash gives none.
        if (home == QLatin1String("/") || !home.startsWith(QLatin1Char('/')))
            m_homeBase.clear();
        else if (parent == QLatin1String("/"))
            m_homeBase = home;
        else
            m_homeBase = parent + QLatin1Char('/');
    }
}

bool TagManager::isUnderHomeBase(const QString& path) const
{
    if (m_homeBase.isEmpty())
        return false;
    // A trailing slash means a user name must follow: "/home/user" matches, "/home/" and
    // "/home//x" do not.
    if (m_homeBase.endsWith(QLatin1Char('/')))
        return path.startsWith(m_homeBase) && path.size() > m_homeBase.size()
            && path.at(m_homeBase.size()) != QLatin1Char('/');
    return path == m_homeBase || path.startsWith(m_homeBase + QLatin1Char('/'));
}

QString TagManager::removableRootOf(const QString& path) const
{
    QString best;
    for (const QString& root : m_removableRoots) {
        // The longest root wins, so a volume mounted inside another is found first. The size test
        // also skips an empty root, which would match every absolute path.
        if (root.size() <= best.size() || root == QLatin1String("/"))
            continue;
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            best = root;
    }
    return best;
}

void TagManager::collapseToTag(QString& path) const
{
    // Must come first, since the rules below look for '/'. The change stays even when no rule
    // applies.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Tested before the removable roots, so a volume mounted inside a home gets the home tag.
    if (isUnderHomeBase(path)) {
        collapseMacHomeToTag(path);
        return;
    }
    const QString removable = removableRootOf(path);
    if (!removable.isEmpty()) {
        path.replace(0, removable.size(), FLASH_TAG_STR);
        return;
    }
    // Too short to cut positionally: left as it is rather than turned into a bare tag.
    if (path.indexOf(QLatin1Char('/'), FLASH_CUT_FROM) >= 0)
        collapseMacFlashToTag(path);
}

void TagManager::expandToPath(QString& path) const
{
    // Drive tags are left alone here; expandWinDriveToPath() has to be called for them.
    switch (determineTag(path)) {
    case KindHome: expandMacHomeToPath(path); break;
    case KindFlash: expandFlashToPath(path); break;
    default: break;
    }
}

quint8 TagManager::determineTag(const QString& path) const
{
    static const QRegularExpression driveTag(WIN_TAG_EXPR);
    const QString tag = getTag(path);
    if (driveTag.match(tag).hasMatch())
        return KindDrive;
    if (tag == MAC_HOME_TAG_STR)
        return KindHome;
    if (tag == FLASH_TAG_STR)
        return KindFlash;
    return KindOther;
}

QString TagManager::getTag(const QString& path) const
{
    // An absolute path gives an empty tag, a path without a slash is its own tag.
    const int slash = path.indexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash);
}

QString TagManager::getSpecialDirTag(QStandardPaths::StandardLocation location) const
{
    for (auto it = m_specialDirs.constBegin(); it != m_specialDirs.constEnd(); ++it) {
        if (it.value() == location)
            return it.key();
    }
    return QString();
}

int TagManager::getSpecialDirId(const QString& tag) const
{
    // Compare with -1 for an unknown tag, not with 0, which is DesktopLocation.
    return m_specialDirs.value(tag, -1);
}

void TagManager::expandMacHomeToPath(QString& path) const
{
    // Checks the prefix only. Through expandToPath() the whole first component has already been
    // compared; direct callers must do that themselves.
    if (m_localRoots.isEmpty() || !path.startsWith(MAC_HOME_TAG_STR))
        return;
    path.replace(0, MAC_HOME_TAG_STR.size(), m_localRoots.first());
}

void TagManager::expandFlashToPath(QString& path) const
{
    if (m_flashRoot.isEmpty() || !path.startsWith(FLASH_TAG_STR))
        return;
    path.replace(0, FLASH_TAG_STR.size(), m_flashRoot);
}

void TagManager::collapseMacHomeToTag(QString& path) const
{
    // With base "/home/" the search starts at 6, so "/home/user/docs" is cut at 10 and becomes the
    // tag plus "/docs".
    const int from = m_homeBase.isEmpty() ? MAC_HOME_BASE_PATH.size() : m_homeBase.size();
    replaceHead(path, from, MAC_HOME_TAG_STR);
}

void TagManager::collapseMacFlashToTag(QString& path) const
{
    // "/Volumes/Stick/a" is cut at 14, leaving the tag plus "/a"; "/Volumes/Stick" has no later
    // slash and stays.
    const int cut = path.indexOf(QLatin1Char('/'), FLASH_CUT_FROM);
    if (cut >= 0)
        path.replace(0, cut, FLASH_TAG_STR);
}

void TagManager::collapseWinFlashToTag(QString& path) const
{
    replaceHead(path, 0, FLASH_TAG_STR);
}

void TagManager::collapseWinDriveToTag(QString& path) const
{
    // "C:/a" becomes ":C:/a".
    path.prepend(QLatin1Char(':'));
}

void TagManager::expandWinDriveToPath(QString& path) const
{
    if (!path.startsWith(QLatin1Char(':')))
        return;
    const int slash = path.indexOf(QLatin1Char('/'));
    // For ":C:/a" this is "C:". The colon is dropped only when a local root equals that text,
    // ignoring case; otherwise the path stays tagged.
    const QString drive = path.mid(1, slash < 0 ? -1 : slash - 1);
    for (const QString& root : m_localRoots) {
        if (root.compare(drive, Qt::CaseInsensitive) == 0) {
            path.remove(0, 1);
            return;
        }
    }
}
