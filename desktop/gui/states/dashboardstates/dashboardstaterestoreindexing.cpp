/*
 * Sets up the shared active-job card for the indexing phase of a restore, with the same picture as
 * the running restore. Unlike DashboardStateRestore, it sets no bar colours and does not ask to
 * follow the job's progress.
 */
#include "gui/states/dashboardstates/dashboardstaterestoreindexing.h"

#include <QLabel>

#include "gui/guiutils.h"
#include "states/stateids.h"

DashboardStateRestoreIndexing::DashboardStateRestoreIndexing(QWidget* parent) : IDashboardStateBackupActive(parent)
{
    setupIndexingCard(QStringLiteral(":/sprites/restoring_80f_173_173.png"), 80);
}

int DashboardStateRestoreIndexing::getStateId() const
{
    return InfoStateId::RestoreIndexing;
}

int DashboardStateRestoreIndexing::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateRestoreIndexing::retranslateUi()
{
    m_lblTitle->setText(tr("Restore - Indexing..."));
    m_lblQueuedTasks->setText(tr("Pending Tasks:"));
}

void DashboardStateRestoreIndexing::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    setCommonCssStyles();
}
