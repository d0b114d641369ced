#pragma once

#include <QStandardPaths>
#include <QString>

namespace platform_linux {

// File facts the desktop shows (default application, kind, display name) and path preparation
// for the folder walkers, from the freedesktop databases.
class Utils
{
public:
    Utils() = delete;

    // Desktop entry file of the application that opens the file by default; empty when none.
    static QString getDefaultAppPath(const QString& path);
    // "Name" of that desktop entry; empty when none.
    static QString getDefaultAppName(const QString& path);
    // Description of the file's type ("PDF document"); empty for a missing file or unknown type.
    static QString getFileKind(const QString& path);
    static QString getDisplayName(const QString& path);
    // The file manager's name of the location's writable folder; empty when it has none.
    static QString getStandardLocationName(QStandardPaths::StandardLocation location);
    // Native separators and a trailing one; an existing folder other than the root becomes a
    // file URL. False (path still changed) when the path is no existing folder.
    static bool formatSearchPath(QString& path);
    // The desktop's own appearance is left alone here; logged once.
    static void lockLightMode();

    // Path of the desktop entry with this id in the applications folders; empty when none.
    static QString findDesktopEntry(const QString& desktopId);

    static constexpr int XDG_MIME_TIMEOUT_MS = 2000;
};

} // namespace platform_linux
