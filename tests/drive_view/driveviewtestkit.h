#pragma once

// Drive state records and files on disk for the drive view's tests.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcrecordkeys.h"

namespace drive_view_test {

// A record of the whole drive state, as the service sends it.
inline DriveNotification stateRecord(const QString& path, int status = 0, bool link = false,
                                     bool collaborators = false, bool versions = false)
{
    return {{DriveNotificationKey::Path, path},
            {DriveNotificationKey::Status, status},
            {DriveNotificationKey::HasLink, link},
            {DriveNotificationKey::HasCollaborators, collaborators},
            {DriveNotificationKey::HasVersions, versions}};
}

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace drive_view_test
