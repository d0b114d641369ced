#include "states/notificationstatesmanager.h"

#include "states/notifstate.h"
#include "states/statecondition.h"

namespace {
quint8 key(StateCondition c)
{
    return quint8(c);
}
} // namespace

NotificationStatesManager::NotificationStatesManager() : StatesManager(state_conditions::notification())
{
}

void NotificationStatesManager::initConditions()
{
    StatesManager::initConditions();
    for (DecisionState* state : qAsConst(m_states)) {
        if (auto* notification = dynamic_cast<NotifState*>(state))
            notification->forget();
    }
}

void NotificationStatesManager::createStates()
{
    auto* backup = new NotifStateBackupCompleted(&m_controller);
    backup->setRequiredConditions({{key(StateCondition::BackupCompleted), true},
                                   {key(StateCondition::NoConnection), false},
                                   {key(StateCondition::NewMessage), false}});
    auto* restore = new NotifStateRestoreCompleted(&m_controller);
    restore->setRequiredConditions({{key(StateCondition::RestoreCompleted), true},
                                    {key(StateCondition::NoConnection), false},
                                    {key(StateCondition::NewMessage), false}});
    auto* message = new NotifStateMessage(&m_controller);
    message->setRequiredConditions(
        {{key(StateCondition::NewMessage), true}, {key(StateCondition::NoConnection), false}});
    auto* connection = new NotifStateConnectionLost(&m_controller);
    connection->setRequiredConditions({{key(StateCondition::NoConnection), true}});

    appendState(backup);
    appendState(restore);
    appendState(connection);
    appendState(message);
}
