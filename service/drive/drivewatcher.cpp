/*
 * Hands watch requests to a platform object it owns from construction to destruction; that
 * object's errors and changes come back through the event loop, not inside the call that caused
 * them.
 */
#include "drive/drivewatcher.h"

#include <mutex>

#include "platform/drivewatcherprivate.h"

DriveWatcher::DriveWatcher()
    : d(new platform_linux::DriveWatcherPrivate)
{
    static std::once_flag registered;
    // Queued delivery stores copies of signal arguments, so Qt must know both types before the
    // first signal.
    std::call_once(registered, [] {
        qRegisterMetaType<OrvFsChangeList>("OrvFsChangeList");
        qRegisterMetaType<IDriveWatcher::Error>("IDriveWatcher::Error");
    });
    auto* source = static_cast<IDriveWatcher*>(d);
    connect(source, &IDriveWatcher::error, this, &IDriveWatcher::error, Qt::QueuedConnection);
    connect(source, &IDriveWatcher::newChanges, this, &IDriveWatcher::newChanges, Qt::QueuedConnection);
}

DriveWatcher::~DriveWatcher()
{
    delete d;
}

void DriveWatcher::startUp()
{
    d->startUp();
}

void DriveWatcher::cleanUp()
{
    d->cleanUp();
}

void DriveWatcher::addFolder(const QString& path)
{
    d->addFolder(path);
}

void DriveWatcher::removeFolder(const QString& path)
{
    d->removeFolder(path);
}
