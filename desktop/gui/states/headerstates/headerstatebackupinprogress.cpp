/*
 * Supplies the icon, id and line template of a running backup to the shared progress header.
 */
#include "gui/states/headerstates/headerstatebackupinprogress.h"

#include "gui/states/headerstates/headerstatekit.h"
#include "states/stateids.h"

HeaderStateBackupInProgress::HeaderStateBackupInProgress(QWidget* parent) : IHeaderStateInProgress(parent)
{
    setCssStyles();
    HeaderStateBackupInProgress::retranslateUi();
    HeaderStateKit::setIcon(m_lblStateIcon, QStringLiteral(":/infostates/backup_15_15.svg"));
}

int HeaderStateBackupInProgress::getStateId() const
{
    return HeaderStateId::BackupInProgress + 1;
}

int HeaderStateBackupInProgress::getStateGroup() const
{
    return StateGroup::Jobs;
}

void HeaderStateBackupInProgress::retranslateUi()
{
    // %L1 is the total and %L2 the completed count: 3 of 10 gives "Backing Up 3 of 10", then the
    // plural word.
    setTextTemplate(tr("Backing Up %L2 of %L1 {/%L1/Files|File/}"));
}
