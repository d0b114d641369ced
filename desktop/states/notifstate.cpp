#include "states/notifstate.h"

#include "states/notificationstatescontroller.h"
#include "states/stateids.h"

NotifState::NotifState(NotificationStatesController* controller, unsigned type)
    : m_controller(controller), m_type(type)
{
}

void NotifState::activate()
{
    if (m_matched)
        return;
    m_matched = true;
    if (m_controller)
        m_controller->showNotification(m_type);
}

void NotifState::deactivate()
{
    m_matched = false;
}

NotifStateBackupCompleted::NotifStateBackupCompleted(NotificationStatesController* controller)
    : NotifState(controller, NotificationType::BackupCompleted)
{
}

NotifStateRestoreCompleted::NotifStateRestoreCompleted(NotificationStatesController* controller)
    : NotifState(controller, NotificationType::RestoreCompleted)
{
}

NotifStateConnectionLost::NotifStateConnectionLost(NotificationStatesController* controller)
    : NotifState(controller, NotificationType::ConnectionLost)
{
}

NotifStateMessage::NotifStateMessage(NotificationStatesController* controller)
    : NotifState(controller, NotificationType::NewMessage)
{
}
