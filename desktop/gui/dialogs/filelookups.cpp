/*
 * Forwards questions about a file to the Linux icon and utility helpers, and picks which set of
 * answers the dialogs get. The virtual methods hold the system answers, so an installed subclass
 * overrides just those it wants to fix.
 */
#include "gui/dialogs/filelookups.h"

#include "platform/linux/icongrabber.h"
#include "platform/linux/utils.h"

namespace {

const FileLookups* g_installed = nullptr;

} // namespace

QIcon FileLookups::fileTypeIcon(const QString& extension) const
{
    return IconGrabber::getFileTypeIcon(extension);
}

QIcon FileLookups::itemIcon(const QString& path) const
{
    return IconGrabber::getItemIcon(path);
}

QString FileLookups::fileKind(const QString& fileName) const
{
    return platform_linux::Utils::getFileKind(fileName);
}

QString FileLookups::defaultAppPath(const QString& fileName) const
{
    return platform_linux::Utils::getDefaultAppPath(fileName);
}

QString FileLookups::defaultAppName(const QString& fileName) const
{
    return platform_linux::Utils::getDefaultAppName(fileName);
}

const FileLookups& FileLookups::current()
{
    static const FileLookups system;
    // Decided anew on each call, so install() takes effect at the next current().
    return g_installed ? *g_installed : system;
}

void FileLookups::install(const FileLookups* lookups)
{
    g_installed = lookups;
}
