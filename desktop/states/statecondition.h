#pragma once

#include <QtGlobal>

// Conditions the states managers decide on. 3 to 5 belong to the restore states.
enum class StateCondition : quint8 {
    BackupIndexing = 0,
    BackupInProgress = 1,
    BackupCompleted = 2,
    NoConnection = 6,
    NewMessage = 7,
    NoBackup = 8,
};
