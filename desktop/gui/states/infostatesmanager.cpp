#include "gui/states/infostatesmanager.h"

#include "gui/states/infodecisionstate.h"
#include "states/statecondition.h"

namespace {
using C = StateCondition;

// A job state: its own condition set, the one it excludes clear, no lost connection and no
// unread message.
QMap<quint8, bool> jobState(C isTrue, C isFalse)
{
    return {{quint8(isTrue), true}, {quint8(isFalse), false}, {quint8(C::NoConnection), false}, {quint8(C::NewMessage), false}};
}
} // namespace

InfoStatesManager::InfoStatesManager() : StatesManager(state_conditions::info())
{
}

void InfoStatesManager::createStates()
{
    InfoStateHandlerRegistry* r = &m_registry;
    QMap<quint8, bool> noBackup;
    for (quint8 id : state_conditions::info())
        noBackup.insert(id, id == quint8(C::NoBackup));
    // The last match of a pass wins: no-connection is listed before the message.
    const QList<QPair<DecisionState*, QMap<quint8, bool>>> states = {
        {new StateBackupIndexing(r), jobState(C::BackupIndexing, C::BackupCompleted)},
        {new StateBackupInProgress(r), jobState(C::BackupInProgress, C::BackupIndexing)},
        {new StateBackupCompleted(r), jobState(C::BackupCompleted, C::BackupInProgress)},
        {new StateRestoreIndexing(r), jobState(C::RestoreIndexing, C::RestoreCompleted)},
        {new StateRestoreInProgress(r), jobState(C::RestoreInProgress, C::RestoreIndexing)},
        {new StateRestoreCompleted(r), jobState(C::RestoreCompleted, C::RestoreInProgress)},
        {new StateNoConnection(r), {{quint8(C::NoConnection), true}}},
        {new StateMessage(r), {{quint8(C::NewMessage), true}, {quint8(C::NoConnection), false}}},
        {new StateNoBackup(r), noBackup},
    };
    for (const auto& entry : states) {
        entry.first->setRequiredConditions(entry.second);
        appendState(entry.first);
    }
}
