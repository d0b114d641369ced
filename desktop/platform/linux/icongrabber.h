#pragma once

#include <QFileInfo>
#include <QIcon>
#include <QString>

#include "platform/linux/osthemes.h"

// The system icons of files, folders, file types and the user's special folders, cached by a
// short key (most files share their extension's entry) for the current appearance.
// GUI thread only.
class IconGrabber
{
public:
    IconGrabber() = delete;

    // Fills the special-folder table: 0 Desktop, 1 Documents, 2 Fonts, 3 Applications, 4 Music,
    // 5 Movies, 6 Pictures, 7 Home, 8 Downloads.
    static void init();
    static void setTheme(os_themes::Themes theme);
    static os_themes::Themes theme();

    static QIcon getItemIcon(const QString& path);
    static QIcon getFileTypeIcon(const QString& ext);
    static QIcon getSpecialFolderIcon(int type);
    static QIcon getFolderIcon();

    static QString cacheKey(const QFileInfo& info, bool* useFolderIcon);

    // Diagnostics of the cache.
    static int cachedIconCount();
    static bool isCached(const QString& key);

    static constexpr int MAX_CACHED_ICONS = 100;
};
