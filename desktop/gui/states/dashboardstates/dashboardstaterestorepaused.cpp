/*
 * Sets up the shared active-job card for a paused restore, passing the play button's style and
 * slot to the base. Orange labels and an inactive bar colour set it apart from
 * DashboardStateRestore.
 */
#include "gui/states/dashboardstates/dashboardstaterestorepaused.h"

#include <QLabel>
#include <QPushButton>

#include "gui/guiutils.h"
#include "states/stateids.h"

DashboardStateRestorePaused::DashboardStateRestorePaused(QWidget* parent) : IDashboardStateBackupActive(parent)
{
    // No call to setFollowsJobProgress comes after this, unlike in the running restore's card.
    setupActiveCard(QStringLiteral(":/sprites/restore_paused_30f_173_173.png"), 30, false,
                    QStringLiteral("play_btn dashboard_states"), SLOT(onPlayBtnClicked()));
}

int DashboardStateRestorePaused::getStateId() const
{
    return InfoStateId::RestorePaused;
}

int DashboardStateRestorePaused::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateRestorePaused::retranslateUi()
{
    m_lblTitle->setText(tr("Restore (paused)"));
    m_lblAction->setText(tr("Restoring:"));
    m_lblQueuedTasks->setText(tr("Queued tasks:"));
    onFilesNumChanged();
}

void DashboardStateRestorePaused::setCssStyles()
{
    setBarColors(QStringLiteral("[icon_fill]"), QStringLiteral("[progressbar_inactive]"));
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_paused_orange"));
    GuiUtils::setCssClass(m_lblNumFiles, QStringLiteral("orv_paused_orange"));
    // The percent label has a class of its own, while the title and the file count share the plain
    // orange one.
    GuiUtils::setCssClass(m_lblProgressValue, QStringLiteral("paused_progress_value dashboard_states"));
    setCommonCssStyles();
}
