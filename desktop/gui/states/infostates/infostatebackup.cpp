/*
 * Presents a running backup as a Jobs row on top of the in-progress base, which supplies the
 * styling and the job's percent.
 */
#include "gui/states/infostates/infostatebackup.h"

#include <QLabel>
#include <QPushButton>

#include "states/stateids.h"

InfoStateBackup::InfoStateBackup(QWidget* parent) : IInfoStateInProgress(parent)
{
    setIcon(QStringLiteral(":/infostates/backup_15_15.svg"));
    // A virtual call made during construction would not reach a further subclass.
    InfoStateBackup::retranslateUi();
    IInfoStateInProgress::setCssStyles();
    m_btnPause->hide();
    setFollowsJobProgress(true);
}

int InfoStateBackup::getStateId() const
{
    return InfoStateId::Backup;
}

int InfoStateBackup::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateBackup::retranslateUi()
{
    m_lblTitle->setText(tr("Backup progress..."));
}
