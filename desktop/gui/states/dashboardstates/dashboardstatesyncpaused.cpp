/*
 * Shows a paused drive sync on the same base card as DashboardStateSync, with orange texts and a
 * play button. The count follows the same path: the base sends filesNumChanged and the slot here
 * writes m_filesNum into the value label.
 */
#include "gui/states/dashboardstates/dashboardstatesyncpaused.h"

#include <QLabel>
#include <QPushButton>

#include "states/stateids.h"

DashboardStateSyncPaused::DashboardStateSyncPaused(QWidget* parent) : IDashboardStateSyncBase(parent)
{
    setupCard(QStringLiteral(":/dashboardstates/syncronizing_paused_68_68.svg"),
              QStringLiteral("play_btn dashboard_states"));
    connect(this, &IDashboardStateSyncBase::filesNumChanged, this, &DashboardStateSyncPaused::onFilesNumChanged);
    connect(m_btnToggle, SIGNAL(clicked()), this, SLOT(onBtnPlayClicked()));
}

int DashboardStateSyncPaused::getStateId() const
{
    return InfoStateId::SyncPaused;
}

int DashboardStateSyncPaused::getStateGroup() const
{
    return StateGroup::Drive;
}

// Sets only the fixed texts. The count has no translated words and is written by
// onFilesNumChanged.
void DashboardStateSyncPaused::retranslateUi()
{
    m_lblTitle->setText(tr("Sync is paused..."));
    m_lblSynced->setText(tr("Files to be synced:"));
}

void DashboardStateSyncPaused::setCssStyles()
{
    setCardCssClasses(QStringLiteral("orv_paused_orange"), QStringLiteral("orv_paused_orange"));
}

void DashboardStateSyncPaused::onFilesNumChanged()
{
    // Grouped by the system's locale; no unit.
    m_lblSyncedValue->setText(QStringLiteral("%L1").arg(m_filesNum));
}
