/*
 * Presents a paused restore as a Jobs row with its own icon on top of the paused base.
 */
#include "gui/states/infostates/infostaterestorepaused.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateRestorePaused::InfoStateRestorePaused(QWidget* parent) : IInfoStatePaused(parent)
{
    setIcon(QStringLiteral(":/infostates/restore_paused_15_15.svg"));
    InfoStateRestorePaused::retranslateUi();
    IInfoStatePaused::setCssStyles();
}

int InfoStateRestorePaused::getStateId() const
{
    return InfoStateId::RestorePaused;
}

int InfoStateRestorePaused::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateRestorePaused::retranslateUi()
{
    // The wording covers both jobs, so the id and icon tell this row from InfoStateBackupPaused.
    m_lblTitle->setText(tr("Backup & restore is paused..."));
}
