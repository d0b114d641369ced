/*
 * Sets up the card shown while a backup is indexing; the base class builds it, and this class adds
 * the ids, the texts and the title colour.
 */
#include "gui/states/dashboardstates/dashboardstatebackupindexing.h"

#include <QLabel>

#include "gui/guiutils.h"
#include "states/stateids.h"

DashboardStateBackupIndexing::DashboardStateBackupIndexing(QWidget* parent) : IDashboardStateBackupActive(parent)
{
    // The same strip and number as on the running-backup card, so the picture stays the same
    // between the two states.
    setupIndexingCard(QStringLiteral(":/sprites/backing_up_79f_173_173.png"), 78);
}

int DashboardStateBackupIndexing::getStateId() const
{
    return InfoStateId::BackupIndexing;
}

int DashboardStateBackupIndexing::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateBackupIndexing::retranslateUi()
{
    m_lblTitle->setText(tr("Backup - Indexing..."));
    m_lblQueuedTasks->setText(tr("Pending Tasks:"));
}

void DashboardStateBackupIndexing::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    setCommonCssStyles();
}
