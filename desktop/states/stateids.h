#pragma once

// Ids every status surface shares: the info bar, the tray window and the dashboard panel.
namespace InfoStateId {
enum : int {
    Backup = 1,
    BackupIndexing = 2,
    BackupPaused = 3,
    BackupError = 4,
    BackupTasksComplete = 5,
    Restore = 6,
    RestoreIndexing = 7,
    RestorePaused = 8,
    RestoreError = 9,
    RestoreTasksComplete = 10,
    NoBackup = 11,
    Sync = 21,
    SyncPaused = 22,
    SyncError = 23,
    DriveUpToDate = 24,
    DriveEmpty = 25,
    Message = 41,
    NoSpace = 42,
    ConnectionLost = 43,
};
}

namespace StateGroup {
enum : int { Jobs = 0, Drive = 20, Notices = 40 };
}

// The page headers' own numbering: 0 to 4 the backup page, 5 to 9 the restore page.
namespace HeaderStateId {
enum : int {
    BackupInProgress = 0,
    BackupIndexing = 1,
    BackupPaused = 2,
    BackupError = 3,
    BackupIdle = 4,
    RestoreInProgress = 5,
    RestoreIndexing = 6,
    RestorePaused = 7,
    RestoreError = 8,
    RestoreIdle = 9,
};
}

namespace NotificationType {
enum : unsigned { BackupCompleted = 0, RestoreCompleted = 1, ConnectionLost = 2, NewMessage = 3 };
}
