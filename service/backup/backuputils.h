#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class BackupUtils
{
public:
    BackupUtils() = delete;

    // One storage location of a back-end reply: a plain address, or {"uri": ..., "headers":
    // {name: [values]}} whose values are joined with ",". False, and nothing changed, for any
    // other value.
    static bool processBackupJobUrls(const QVariant& value, QString& url, QMap<QString, QVariant>& headers);
};
