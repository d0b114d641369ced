/*
 * Gives the shared backup error card its picture, ids and title, and leaves the button texts to
 * the base class.
 */
#include "gui/states/dashboardstates/dashboardstatebackuperror.h"

#include <QLabel>

#include "states/stateids.h"

DashboardStateBackupError::DashboardStateBackupError(QWidget* parent) : IDashboardStateBackupError(parent)
{
    // Called from this constructor's body, where virtual calls already reach this class's
    // overrides.
    finishConstruction(QStringLiteral(":/sprites/backup_error_19f_173_173.png"));
}

int DashboardStateBackupError::getStateId() const
{
    return InfoStateId::BackupError;
}

int DashboardStateBackupError::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateBackupError::retranslateUi()
{
    m_lblTitle->setText(tr("Backup Error"));
    retranslateButtons();
}
