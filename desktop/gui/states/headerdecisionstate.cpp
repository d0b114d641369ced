#include "gui/states/headerdecisionstate.h"

#include "gui/states/headerstatesmanager.h"
#include "states/stateids.h"

HeaderDecisionState::HeaderDecisionState(HeaderStatesManager* manager, int headerStateId)
    : m_manager(manager), m_headerStateId(headerStateId)
{
}

void HeaderDecisionState::activate()
{
    if (m_manager)
        m_manager->setState(m_headerStateId);
}

HdrStateBackupIndexing::HdrStateBackupIndexing(HeaderStatesManager* manager)
    : HeaderDecisionState(manager, HeaderStateId::BackupIndexing)
{
}

HdrStateBackupInProgress::HdrStateBackupInProgress(HeaderStatesManager* manager)
    : HeaderDecisionState(manager, HeaderStateId::BackupInProgress)
{
}

HdrStateBackupCompleted::HdrStateBackupCompleted(HeaderStatesManager* manager)
    : HeaderDecisionState(manager, HeaderStateId::BackupIdle)
{
}

HdrStateRestoreIndexing::HdrStateRestoreIndexing(HeaderStatesManager* manager)
    : HeaderDecisionState(manager, HeaderStateId::RestoreIndexing)
{
}

HdrStateRestoreInProgress::HdrStateRestoreInProgress(HeaderStatesManager* manager)
    : HeaderDecisionState(manager, HeaderStateId::RestoreInProgress)
{
}

HdrStateRestoreCompleted::HdrStateRestoreCompleted(HeaderStatesManager* manager)
    : HeaderDecisionState(manager, HeaderStateId::RestoreIdle)
{
}
