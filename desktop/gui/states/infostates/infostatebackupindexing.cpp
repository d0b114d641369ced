/*
 * Presents the indexing phase of a backup as a Jobs row, with the in-progress base's styling and
 * its pause button hidden.
 */
#include "gui/states/infostates/infostatebackupindexing.h"

#include <QLabel>
#include <QPushButton>

#include "states/stateids.h"

InfoStateBackupIndexing::InfoStateBackupIndexing(QWidget* parent) : IInfoStateInProgress(parent)
{
    setIcon(QStringLiteral(":/infostates/backup_15_15.svg"));
    InfoStateBackupIndexing::retranslateUi();
    IInfoStateInProgress::setCssStyles();
    // Unlike InfoStateBackup, this constructor does not call setFollowsJobProgress().
    m_btnPause->hide();
}

int InfoStateBackupIndexing::getStateId() const
{
    return InfoStateId::BackupIndexing;
}

int InfoStateBackupIndexing::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateBackupIndexing::retranslateUi()
{
    m_lblTitle->setText(tr("Backup Indexing..."));
}
