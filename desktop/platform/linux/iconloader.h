#pragma once

#include <QIcon>
#include <QString>

#include "platform/linux/osthemes.h"

namespace platform_linux {

// Builds the icons of the icon cache: the desktop's icon theme where it has the icon, else our
// own light or dark drawings; every icon holds a 16 and a 48 pixel image.
class IconLoader
{
public:
    IconLoader() = delete;

    static QIcon fileTypeIcon(os_themes::Themes theme, const QString& dottedExt);
    static QIcon fileIcon(os_themes::Themes theme, const QString& path);
    static QIcon folderIcon(os_themes::Themes theme);
    static QIcon unknownTypeIcon(os_themes::Themes theme);
    // Special folder types as the icon cache numbers them (0 Desktop ... 8 Downloads).
    static QIcon specialFolderIcon(os_themes::Themes theme, int type);

    // Our own drawing of that name (":/platform/<light|dark>/<name>.svg") at 16 and 48 px.
    static QIcon fallbackIcon(os_themes::Themes theme, const QString& name);

    static constexpr int SMALL_SIZE = 16;
    static constexpr int LARGE_SIZE = 48;
};

} // namespace platform_linux
