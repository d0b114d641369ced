/*
 * Sets up the dashboard card for a running backup on top of the shared active-backup base, adding
 * the pause button, the colours and the texts. The constructor also turns on following the job's
 * progress.
 */
#include "gui/states/dashboardstates/dashboardstatebackup.h"

#include <QLabel>
#include <QPushButton>

#include "gui/guiutils.h"
#include "states/stateids.h"

DashboardStateBackup::DashboardStateBackup(QWidget* parent) : IDashboardStateBackupActive(parent)
{
    // The slot is passed as a string and looked up by name at run time, so renaming it does not
    // cause a compile error here.
    setupActiveCard(QStringLiteral(":/sprites/backing_up_79f_173_173.png"), 78, true,
                    QStringLiteral("pause_btn dashboard_states"), SLOT(onPauseBtnClicked()));
    // This card does not show the queue figures or the toggle, though retranslateUi() still sets
    // the caption.
    const QList<QWidget*> hidden{m_btnToggle, m_lblQueuedTasks, m_lblNumQueuedTasks};
    for (QWidget* widget : hidden)
        widget->hide();
    setFollowsJobProgress(true);
}

int DashboardStateBackup::getStateId() const
{
    return InfoStateId::Backup;
}

int DashboardStateBackup::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateBackup::retranslateUi()
{
    m_lblTitle->setText(tr("Backup progress..."));
    m_lblAction->setText(tr("Backing Up:"));
    m_lblQueuedTasks->setText(tr("Pending Tasks:"));
    onFilesNumChanged();
}

void DashboardStateBackup::setCssStyles()
{
    setBarColors(QStringLiteral("[icon_fill]"), QStringLiteral("[action_blue]"));
    for (QLabel* label : {m_lblTitle, m_lblProgressValue, m_lblNumFiles})
        GuiUtils::setCssClass(label, QStringLiteral("orv_blue_text"));
    setCommonCssStyles();
}
