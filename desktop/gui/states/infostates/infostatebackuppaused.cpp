/*
 * Presents paused backup work as a Jobs row, adding an icon, ids and a title to the paused base.
 */
#include "gui/states/infostates/infostatebackuppaused.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateBackupPaused::InfoStateBackupPaused(QWidget* parent) : IInfoStatePaused(parent)
{
    setIcon(QStringLiteral(":/infostates/backup_paused_15_15.svg"));
    InfoStateBackupPaused::retranslateUi();
    IInfoStatePaused::setCssStyles();
}

int InfoStateBackupPaused::getStateId() const
{
    return InfoStateId::BackupPaused;
}

int InfoStateBackupPaused::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateBackupPaused::retranslateUi()
{
    // InfoStateRestorePaused uses the same words, but tr() looks them up per class.
    m_lblTitle->setText(tr("Backup & restore is paused..."));
}
