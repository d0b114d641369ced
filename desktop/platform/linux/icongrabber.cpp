/*
 * Answers icon requests from a small in-memory cache and has IconLoader build what is missing.
 * Each request is reduced to a short key, and cached() either returns the stored icon or builds
 * and stores it. One function-local state holds the cache, the appearance and the special-folder
 * table. init() has to fill that table before special folders are recognised, and setTheme()
 * empties the cache because the keys do not name the appearance.
 */
#include "platform/linux/icongrabber.h"

#include <QDebug>
#include <QCache>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QVector>

#include "platform/linux/iconloader.h"
#include "utils/utils.h"

using platform_linux::IconLoader;

namespace {

const QString kFolderKey = QStringLiteral("folder");
const QString kFileKey = QStringLiteral("file");
const QString kNoSuffixBinaryKey = QStringLiteral("nosfxbinary");
const QString kUnknownExtensionKey = QStringLiteral("unknownExtension");

struct State
{
    QCache<QString, QIcon> cache{IconGrabber::MAX_CACHED_ICONS};
    // The position is the special folder type, so a type without a path keeps an empty entry
    // rather than being left out.
    QVector<QString> specialFolders;
    os_themes::Themes theme = os_themes::Light;
};

void clearCache();

State& state()
{
    static State s;
    static bool cleanupRegistered = false;
    // Without an application object there is nothing to hook into yet; the flag then stays false
    // and a later call registers the cleanup.
    if (!cleanupRegistered && QCoreApplication::instance()) {
        // Pixmaps must go before the application object does.
        qAddPostRoutine(clearCache);
        cleanupRegistered = true;
    }
    return s;
}

void clearCache()
{
    state().cache.clear();
}

// The first match wins when two types share a path: if Desktop and Home are both the home folder,
// the result is 0, not 7. Empty entries are skipped, and -1 means an ordinary folder.
int specialFolderIndex(const QString& absolutePath)
{
    const QVector<QString>& table = state().specialFolders;
    for (int i = 0; i < table.size(); ++i)
        if (!table[i].isEmpty() && table[i] == absolutePath)
            return i;
    return -1;
}

// Runs build only on a miss. The key must therefore settle everything the icon depends on except
// the appearance: whichever request comes first decides the icon for all later ones with that key.
template <typename Build>
QIcon cached(const QString& key, Build build)
{
    State& s = state();
    if (const QIcon* icon = s.cache.object(key))
        return *icon;
    const QIcon icon = build();
    // The cache owns the new object and may delete it at any later insert, so callers get a copy
    // and never the pointer. With a cost of 1 per icon the limit is a plain count of icons.
    s.cache.insert(key, new QIcon(icon), 1);
    return icon;
}

} // namespace

void IconGrabber::init()
{
    static const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::FontsLocation,
        QStandardPaths::ApplicationsLocation, QStandardPaths::MusicLocation, QStandardPaths::MoviesLocation,
        QStandardPaths::PicturesLocation, QStandardPaths::HomeLocation, QStandardPaths::DownloadLocation};
    QVector<QString>& table = state().specialFolders;
    table.clear();
    for (QStandardPaths::StandardLocation location : locations) {
        const QStringList paths = QStandardPaths::standardLocations(location);
        table.append(paths.isEmpty() ? QString() : paths.constFirst());
    }
}

void IconGrabber::setTheme(os_themes::Themes theme)
{
    State& s = state();
    s.cache.clear();
    s.theme = theme;
}

os_themes::Themes IconGrabber::theme()
{
    return state().theme;
}

// Examples: "/" gives "/", "a/report.pdf" gives "pdf", "b.tar.gz" gives "gz", a plain folder
// "photos.old" gives "folder". useFolderIcon becomes true only in that last case, which spares the
// caller a second look at the folder.
QString IconGrabber::cacheKey(const QFileInfo& info, bool* useFolderIcon)
{
    *useFolderIcon = false;
    if (info.isRoot())
        return info.path();
    const QString suffix = info.suffix();
    // These are keyed by whole name, so "setup.exe" and "other.exe" have separate entries. The
    // comparison is case-sensitive: "setup.EXE" is keyed as "EXE".
    if (suffix == QLatin1String("exe") || suffix == QLatin1String("app"))
        return info.fileName();
    // A folder with a dot in its name is still a folder: keyed as one, not by its "extension".
    if (!suffix.isEmpty() && !info.isDir())
        return suffix;
    // Folders are executable too; only files count as binaries.
    if (info.isFile() && info.isExecutable())
        return kNoSuffixBinaryKey;
    if (!info.isDir())
        return kFileKey;
    // A special folder's key is its own name, the same one getSpecialFolderIcon() uses, so both
    // share an entry. A "Music" folder elsewhere is not in the table and stays under "folder".
    if (specialFolderIndex(info.absoluteFilePath()) >= 0)
        return info.fileName();
    *useFolderIcon = true;
    return kFolderKey;
}

QIcon IconGrabber::getItemIcon(const QString& path)
{
    if (path.isEmpty()) {
        qWarning() << "Empty file path";
        return QIcon();
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        qWarning() << "File does not exists.";
        return QIcon();
    }
    bool useFolderIcon = false;
    const QString key = cacheKey(info, &useFolderIcon);
    return cached(key, [&] {
        const os_themes::Themes theme = state().theme;
        if (useFolderIcon)
            return IconLoader::folderIcon(theme);
        // A folder that is neither plain nor special, such as the root, falls through to
        // fileIcon(), which gives it the folder icon.
        if (info.isDir()) {
            const int special = specialFolderIndex(info.absoluteFilePath());
            if (special >= 0)
                return IconLoader::specialFolderIcon(theme, special);
        }
        return IconLoader::fileIcon(theme, path);
    });
}

QIcon IconGrabber::getFileTypeIcon(const QString& ext)
{
    const QString dotted = Utils::fromRawExtension(ext);
    // Keyed by name only: the extension must not be looked up on disk (a folder ".git" in the
    // working directory would make "git" a folder).
    const QFileInfo name(dotted);
    const QString suffix = name.suffix();
    if (suffix.isEmpty())
        return cached(kUnknownExtensionKey, [] { return IconLoader::unknownTypeIcon(state().theme); });
    // For ".pdf" the key is "pdf", the one getItemIcon() uses for PDF files, so the two share one
    // icon.
    const QString key = (suffix == QLatin1String("exe") || suffix == QLatin1String("app")) ? name.fileName() : suffix;
    return cached(key, [&] { return IconLoader::fileTypeIcon(state().theme, dotted); });
}

QIcon IconGrabber::getSpecialFolderIcon(int type)
{
    // Before init() the table is empty, and every type ends in the warning and a null icon.
    const QVector<QString>& table = state().specialFolders;
    if (type < 0 || type >= table.size()) {
        qWarning() << "Wrong type specified for the special folder";
        return QIcon();
    }
    const QString& path = table[type];
    if (path.isEmpty())
        return getFolderIcon();
    // The folder's own name, also while it does not exist yet: an absent ~/Music must not land
    // under the key of plain files.
    const QString key = QFileInfo(path).isRoot() ? path : QFileInfo(path).fileName();
    return cached(key, [&] { return IconLoader::specialFolderIcon(state().theme, type); });
}

QIcon IconGrabber::getFolderIcon()
{
    return cached(kFolderKey, [] { return IconLoader::folderIcon(state().theme); });
}

int IconGrabber::cachedIconCount()
{
    return state().cache.count();
}

bool IconGrabber::isCached(const QString& key)
{
    return state().cache.contains(key);
}
