/*
 * Sets up the shared active-job card for a running restore: picture, blue colours, texts and a
 * link to the job's progress. Progress and the file count are handled by
 * IDashboardStateBackupActive.
 */
#include "gui/states/dashboardstates/dashboardstaterestore.h"

#include <QLabel>
#include <QPushButton>

#include "gui/guiutils.h"
#include "states/stateids.h"

DashboardStateRestore::DashboardStateRestore(QWidget* parent) : IDashboardStateBackupActive(parent)
{
    setupActiveCard(QStringLiteral(":/sprites/restoring_80f_173_173.png"), 80, true,
                    QStringLiteral("pause_btn dashboard_states"), SLOT(onPauseBtnClicked()));
    // Typed as QWidget* because the list mixes a button with labels. The widgets are hidden, not
    // removed, so retranslateUi can still set the queue label's text.
    const QList<QWidget*> hidden{m_btnToggle, m_lblQueuedTasks, m_lblNumQueuedTasks};
    for (QWidget* widget : hidden)
        widget->hide();
    setFollowsJobProgress(true);
}

int DashboardStateRestore::getStateId() const
{
    return InfoStateId::Restore;
}

int DashboardStateRestore::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateRestore::retranslateUi()
{
    m_lblTitle->setText(tr("Restore progress..."));
    m_lblAction->setText(tr("Restoring:"));
    m_lblQueuedTasks->setText(tr("Queued tasks:"));
    // Refreshes the file count together with the fixed texts.
    onFilesNumChanged();
}

void DashboardStateRestore::setCssStyles()
{
    setBarColors(QStringLiteral("[icon_fill]"), QStringLiteral("[action_blue]"));
    for (QLabel* label : {m_lblTitle, m_lblProgressValue, m_lblNumFiles})
        GuiUtils::setCssClass(label, QStringLiteral("orv_blue_text"));
    setCommonCssStyles();
}
