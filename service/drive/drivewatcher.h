#pragma once

#include "drive/idrivewatcher.h"

namespace platform_linux {
class DriveWatcherPrivate;
}

// The watcher the drive worker creates: hands every call to the platform watcher and re-emits
// its signals on the owner's thread. Used from the owner's thread only.
class DriveWatcher : public IDriveWatcher
{
    Q_OBJECT
public:
    DriveWatcher();
    ~DriveWatcher() override;

    void startUp() override;
    void cleanUp() override;
    void addFolder(const QString& path) override;
    void removeFolder(const QString& path) override;

private:
    platform_linux::DriveWatcherPrivate* d;
};
