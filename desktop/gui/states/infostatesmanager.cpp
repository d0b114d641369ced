#include "gui/states/infostatesmanager.h"

#include "gui/states/infodecisionstate.h"
#include "states/statecondition.h"

namespace {
using C = StateCondition;

QMap<quint8, bool> required(std::initializer_list<std::pair<C, bool>> values)
{
    QMap<quint8, bool> map;
    for (const auto& v : values)
        map.insert(quint8(v.first), v.second);
    return map;
}
} // namespace

InfoStatesManager::InfoStatesManager() : StatesManager(state_conditions::info())
{
}

void InfoStatesManager::createStates()
{
    InfoStateHandlerRegistry* r = &m_registry;
    DecisionState* backupIndexing = new StateBackupIndexing(r);
    backupIndexing->setRequiredConditions(required(
        {{C::BackupIndexing, true}, {C::BackupCompleted, false}, {C::NoConnection, false}, {C::NewMessage, false}}));
    DecisionState* backup = new StateBackupInProgress(r);
    backup->setRequiredConditions(required(
        {{C::BackupInProgress, true}, {C::BackupIndexing, false}, {C::NoConnection, false}, {C::NewMessage, false}}));
    DecisionState* backupDone = new StateBackupCompleted(r);
    backupDone->setRequiredConditions(required(
        {{C::BackupCompleted, true}, {C::BackupInProgress, false}, {C::NoConnection, false}, {C::NewMessage, false}}));
    DecisionState* restoreIndexing = new StateRestoreIndexing(r);
    restoreIndexing->setRequiredConditions(required(
        {{C::RestoreIndexing, true}, {C::RestoreCompleted, false}, {C::NoConnection, false}, {C::NewMessage, false}}));
    DecisionState* restore = new StateRestoreInProgress(r);
    restore->setRequiredConditions(required(
        {{C::RestoreInProgress, true}, {C::RestoreIndexing, false}, {C::NoConnection, false}, {C::NewMessage, false}}));
    DecisionState* restoreDone = new StateRestoreCompleted(r);
    restoreDone->setRequiredConditions(required(
        {{C::RestoreCompleted, true}, {C::RestoreInProgress, false}, {C::NoConnection, false}, {C::NewMessage, false}}));
    DecisionState* message = new StateMessage(r);
    message->setRequiredConditions(required({{C::NewMessage, true}, {C::NoConnection, false}}));
    DecisionState* noConnection = new StateNoConnection(r);
    noConnection->setRequiredConditions(required({{C::NoConnection, true}}));
    DecisionState* noBackup = new StateNoBackup(r);
    noBackup->setRequiredConditions(required({{C::NoBackup, true},
                                              {C::BackupIndexing, false},
                                              {C::BackupInProgress, false},
                                              {C::BackupCompleted, false},
                                              {C::RestoreIndexing, false},
                                              {C::RestoreInProgress, false},
                                              {C::RestoreCompleted, false},
                                              {C::NoConnection, false},
                                              {C::NewMessage, false}}));

    // The last match of a pass wins: no-connection is listed before the message.
    for (DecisionState* state :
         {backupIndexing, backup, backupDone, restoreIndexing, restore, restoreDone, noConnection, message, noBackup})
        appendState(state);
}
