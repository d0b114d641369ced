#pragma once

#include <QList>
#include <QtGlobal>

// Conditions the states managers decide on. The jobs set 0 to 5, the desk core 6, the support
// manager 7 and the start-up sequence 8.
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

// The conditions each manager holds after its initConditions(), all false.
namespace state_conditions {
inline QList<quint8> info()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8};
}
inline QList<quint8> notification()
{
    return {2, 5, 6, 7};
}
inline QList<quint8> header()
{
    return {0, 1, 2, 3, 4, 5};
}
} // namespace state_conditions
