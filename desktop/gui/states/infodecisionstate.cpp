/*
 * Turns decision states into info state ids. Each class binds one InfoStateId in its constructor,
 * and the shared activate() sends it to the registry, which passes it on to the presenters and
 * panels. The lost connection state also switches the main window and the tray when it is
 * activated and deactivated.
 */
#include "gui/states/infodecisionstate.h"

#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/states/infostatehandlerregistry.h"
#include "gui/tray/orvtray.h"
#include "states/stateids.h"

namespace {
void setConnectionAvailable(bool available)
{
    // Window and tray are looked up on every call and each is checked by itself, so one is still
    // switched when the other does not exist.
    OrvDeskCore* core = OrvDeskCore::instance();
    if (MainWindow* window = core->getMainWindow())
        window->setConnectionAvailable(available);
    if (OrvTray* tray = core->getTray())
        tray->setConnectionAvailable(available);
}
} // namespace

InfoDecisionState::InfoDecisionState(InfoStateHandlerRegistry* registry, int stateId)
    : m_registry(registry), m_stateId(stateId)
{
}

void InfoDecisionState::activate()
{
    // Without a registry the activation does nothing.
    if (m_registry)
        m_registry->setState(uint(m_stateId));
}

StateBackupIndexing::StateBackupIndexing(InfoStateHandlerRegistry* registry)
    : InfoDecisionState(registry, InfoStateId::BackupIndexing)
{
}

StateBackupInProgress::StateBackupInProgress(InfoStateHandlerRegistry* registry)
    : InfoDecisionState(registry, InfoStateId::Backup)
{
}

StateBackupCompleted::StateBackupCompleted(InfoStateHandlerRegistry* registry)
    : InfoDecisionState(registry, InfoStateId::BackupTasksComplete)
{
}

StateRestoreIndexing::StateRestoreIndexing(InfoStateHandlerRegistry* registry)
    : InfoDecisionState(registry, InfoStateId::RestoreIndexing)
{
}

StateRestoreInProgress::StateRestoreInProgress(InfoStateHandlerRegistry* registry)
    : InfoDecisionState(registry, InfoStateId::Restore)
{
}

StateRestoreCompleted::StateRestoreCompleted(InfoStateHandlerRegistry* registry)
    : InfoDecisionState(registry, InfoStateId::RestoreTasksComplete)
{
}

StateMessage::StateMessage(InfoStateHandlerRegistry* registry) : InfoDecisionState(registry, InfoStateId::Message)
{
}

StateNoBackup::StateNoBackup(InfoStateHandlerRegistry* registry) : InfoDecisionState(registry, InfoStateId::NoBackup)
{
}

StateNoConnection::StateNoConnection(InfoStateHandlerRegistry* registry)
    : InfoDecisionState(registry, InfoStateId::ConnectionLost)
{
}

void StateNoConnection::activate()
{
    // Independent of the registry: the windows are switched even when the base activate() has no
    // registry to send the id to.
    setConnectionAvailable(false);
    InfoDecisionState::activate();
}

void StateNoConnection::deactivate()
{
    // Sends no state id, so the info areas keep the connection lost row until another state is
    // activated.
    setConnectionAvailable(true);
}
