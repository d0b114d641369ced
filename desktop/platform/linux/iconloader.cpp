/*
 * Builds icons by asking the desktop's icon theme for a list of names in order and, when none is
 * found, rendering a bundled SVG. The public methods differ in how they choose the names: from a
 * MIME type, a file on disk or a special folder type. They meet in themedOrFallback(), where the
 * light or dark appearance matters only for the bundled drawing. Nothing is cached here, so each
 * call does the whole lookup again.
 */
#include "platform/linux/iconloader.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QSvgRenderer>

#include <iterator>

namespace platform_linux {

namespace {

struct SpecialFolderNames
{
    // Looked up in the desktop's theme; the second name is that of the bundled drawing.
    const char* themeName;
    const char* fallback;
};
// Indexed by special folder type.
const SpecialFolderNames kSpecialFolders[] = {
    {"user-desktop", "desktop"}, {"folder-documents", "documents"}, {"folder", "folder"},
    {"folder", "folder"},        {"folder-music", "music"},         {"folder-videos", "movies"},
    {"folder-pictures", "pictures"}, {"user-home", "home"},         {"folder-download", "downloads"}};

// Copies the icon into fixed pixmaps, so the result no longer depends on the theme it came from.
// QIcon may deliver a smaller pixmap than asked for, but does not scale one up.
QIcon sized(const QIcon& source)
{
    QIcon icon;
    for (int size : {IconLoader::SMALL_SIZE, IconLoader::LARGE_SIZE})
        icon.addPixmap(source.pixmap(size, size), QIcon::Normal, QIcon::Off);
    return icon;
}

// Our drawing for a MIME type, by its generic kind.
QString fallbackNameFor(const QMimeType& mime)
{
    // The default type is application/octet-stream, which means that nothing matched, so it counts
    // as unknown just like an invalid type.
    if (!mime.isValid() || mime.isDefault())
        return QStringLiteral("unknown");
    const QString name = mime.name();
    const QString generic = mime.genericIconName();
    // The order decides for types that fit several kinds. An SVG is XML and so inherits
    // text/plain, but its name starts with "image/" and it gets the image drawing. A shell script
    // inherits both plain text and executable, and becomes text.
    if (name.startsWith(QLatin1String("image/")))
        return QStringLiteral("image");
    if (name.startsWith(QLatin1String("audio/")))
        return QStringLiteral("audio");
    if (name.startsWith(QLatin1String("video/")))
        return QStringLiteral("video");
    if (name.startsWith(QLatin1String("text/")) || mime.inherits(QStringLiteral("text/plain")))
        return QStringLiteral("text");
    if (generic == QLatin1String("package-x-generic"))
        return QStringLiteral("archive");
    if (generic == QLatin1String("application-x-executable")
        || mime.inherits(QStringLiteral("application/x-executable")))
        return QStringLiteral("executable");
    return QStringLiteral("file");
}

// Names go from the most specific to the most general; the first one the theme has wins. The
// bundled drawing comes last, even after a very general theme icon.
QIcon themedOrFallback(os_themes::Themes theme, const QStringList& themeNames, const QString& fallback)
{
    for (const QString& name : themeNames) {
        if (name.isEmpty() || !QIcon::hasThemeIcon(name))
            continue;
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull())
            return sized(themed);
    }
    return IconLoader::fallbackIcon(theme, fallback);
}

QIcon mimeIcon(os_themes::Themes theme, const QMimeType& mime)
{
    return themedOrFallback(theme, {mime.iconName(), mime.genericIconName()}, fallbackNameFor(mime));
}

} // namespace

QIcon IconLoader::fallbackIcon(os_themes::Themes theme, const QString& name)
{
    const QString file = QStringLiteral(":/platform/%1/%2.svg")
                             .arg(theme == os_themes::Dark ? QStringLiteral("dark") : QStringLiteral("light"), name);
    QSvgRenderer renderer(file);
    QIcon icon;
    // A name without a readable drawing gives a null icon, and callers pass that on.
    if (!renderer.isValid())
        return icon;
    for (int size : {SMALL_SIZE, LARGE_SIZE}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, and the drawing does not cover all of it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // The painter must let go of the pixmap before the icon takes its copy.
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    }
    return icon;
}

QIcon IconLoader::fileTypeIcon(os_themes::Themes theme, const QString& dottedExt)
{
    // Matches by name alone: ".pdf" is looked up as "file.pdf", and no such file has to exist. If
    // several types claim the extension, the first is used.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("file") + dottedExt);
    return mimeIcon(theme, types.isEmpty() ? QMimeType() : types.constFirst());
}

QIcon IconLoader::fileIcon(os_themes::Themes theme, const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return folderIcon(theme);
    // Decided without reading the content, so all executables without a suffix look alike. The
    // icon cache relies on this, as it keeps them under a single key.
    if (info.isFile() && info.isExecutable() && info.suffix().isEmpty())
        return themedOrFallback(theme, {QStringLiteral("application-x-executable")}, QStringLiteral("executable"));
    // Here the file exists, so its content may help where the name does not settle the type.
    return mimeIcon(theme, QMimeDatabase().mimeTypeForFile(info));
}

QIcon IconLoader::folderIcon(os_themes::Themes theme)
{
    return themedOrFallback(theme, {QStringLiteral("folder")}, QStringLiteral("folder"));
}

QIcon IconLoader::unknownTypeIcon(os_themes::Themes theme)
{
    return themedOrFallback(theme, {QStringLiteral("unknown"), QStringLiteral("application-octet-stream")},
                            QStringLiteral("unknown"));
}

QIcon IconLoader::specialFolderIcon(os_themes::Themes theme, int type)
{
    // Nine types are known, 0 to 8; -1 or 9 gives the plain folder.
    if (type < 0 || type >= int(std::size(kSpecialFolders)))
        return folderIcon(theme);
    const SpecialFolderNames& names = kSpecialFolders[type];
    // A theme without "folder-music" still shows its own "folder"; our music drawing appears only
    // if it lacks both.
    return themedOrFallback(theme, {QString::fromLatin1(names.themeName), QStringLiteral("folder")},
                            QString::fromLatin1(names.fallback));
}

} // namespace platform_linux
