#include "drive/idrivewatcher.h"

IDriveWatcher::IDriveWatcher(QObject* parent)
    : QObject(parent)
{
}

IDriveWatcher::~IDriveWatcher() = default;
