/*
 * Sets up the card for a paused backup on the same base as the running one, but with a play
 * button, orange text and an inactive bar colour. Its constructor does not turn on following the
 * job's progress.
 */
#include "gui/states/dashboardstates/dashboardstatebackuppaused.h"

#include <QLabel>
#include <QPushButton>

#include "gui/guiutils.h"
#include "states/stateids.h"

DashboardStateBackupPaused::DashboardStateBackupPaused(QWidget* parent) : IDashboardStateBackupActive(parent)
{
    // The button's style class and its slot belong together: the play look goes with
    // onPlayBtnClicked(), which is looked up by name at run time.
    setupActiveCard(QStringLiteral(":/sprites/backup_paused_19f_173_173.png"), 19, false,
                    QStringLiteral("play_btn dashboard_states"), SLOT(onPlayBtnClicked()));
}

int DashboardStateBackupPaused::getStateId() const
{
    return InfoStateId::BackupPaused;
}

int DashboardStateBackupPaused::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateBackupPaused::retranslateUi()
{
    m_lblTitle->setText(tr("Backup (paused)"));
    m_lblAction->setText(tr("Backing up:"));
    m_lblQueuedTasks->setText(tr("Queued tasks:"));
    // The file count text is not set here but left to this call, so it is refreshed along with the
    // captions.
    onFilesNumChanged();
}

void DashboardStateBackupPaused::setCssStyles()
{
    setBarColors(QStringLiteral("[icon_fill]"), QStringLiteral("[progressbar_inactive]"));
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_paused_orange"));
    GuiUtils::setCssClass(m_lblNumFiles, QStringLiteral("orv_paused_orange"));
    GuiUtils::setCssClass(m_lblProgressValue, QStringLiteral("paused_progress_value dashboard_states"));
    setCommonCssStyles();
}
