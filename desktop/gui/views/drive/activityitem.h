#pragma once

#include <QDateTime>
#include <QString>

// Kinds of drive events, in the order of the activity texts.
enum class ActivityType : quint8 {
    Deleted = 0,
    Renamed,
    Edited,
    Added,
    Moved,
    SharedLink,
    InvitedCollaborators,
    JoinedFolder,
    LeftFolder,
};

// What an activity row offers as its link; 0 offers none.
enum class ActivityAction : int {
    None = 0,
    RestoreFile,
    RestoreVersion,
    RestoreLocation,
    ViewLink,
    EditUsers,
    LeaveFolder,
};

// One event of the drive activity list.
struct ActivityItem {
    ActivityType type = ActivityType::Deleted;
    QString name;
    QString user;
    QDateTime date;
    // The "from" or "in" folder; empty where the text names none.
    QString folder;
    // Destination of a move; empty otherwise.
    QString targetFolder;
};
