#pragma once

#include <QtGlobal>

// Conditions the states managers decide on; the jobs set 0 to 5.
enum class StateCondition : quint8 {
    BackupIndexing = 0,
    BackupInProgress = 1,
    BackupCompleted = 2,
    RestoreIndexing = 3,
    RestoreInProgress = 4,
    RestoreCompleted = 5,
    NoConnection = 6,
    NewMessage = 7,
    NoBackup = 8,
};
