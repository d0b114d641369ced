/*
 * Gives the shared error card of IDashboardStateBackupError the restore's picture, title and ids;
 * the button texts come from the base, so retranslateUi has to keep calling retranslateButtons.
 */
#include "gui/states/dashboardstates/dashboardstaterestoreerror.h"

#include <QLabel>

#include "states/stateids.h"

DashboardStateRestoreError::DashboardStateRestoreError(QWidget* parent) : IDashboardStateBackupError(parent)
{
    finishConstruction(QStringLiteral(":/sprites/restore_error_19f_173_173.png"));
}

int DashboardStateRestoreError::getStateId() const
{
    return InfoStateId::RestoreError;
}

int DashboardStateRestoreError::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateRestoreError::retranslateUi()
{
    m_lblTitle->setText(tr("Restore Error"));
    retranslateButtons();
}
