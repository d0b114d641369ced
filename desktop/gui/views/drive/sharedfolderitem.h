#pragma once

#include <QDateTime>
#include <QString>

// One folder of the shared folders list.
struct SharedFolderItem {
    QString name;
    // "You" for the user's own folder.
    QString owner;
    // The user owns it: the row offers "Edit Users", else "Leave Folder".
    bool owned = false;
    QDateTime modified;
};
