/*
 * Shows a running drive sync on the card shared through IDashboardStateSyncBase, with blue texts
 * and a pause button. The base announces a new count with filesNumChanged, and this class turns it
 * into text.
 */
#include "gui/states/dashboardstates/dashboardstatesync.h"

#include <QLabel>
#include <QPushButton>

#include "states/stateids.h"

DashboardStateSync::DashboardStateSync(QWidget* parent) : IDashboardStateSyncBase(parent)
{
    setupCard(QStringLiteral(":/dashboardstates/syncronizing_68_68.svg"), QStringLiteral("pause_btn dashboard_states"));
    // The slot takes no count from the signal; it reads m_filesNum, so that field must be up to
    // date when the signal is sent.
    connect(this, &IDashboardStateSyncBase::filesNumChanged, this, &DashboardStateSync::onFilesNumChanged);
    connect(m_btnToggle, SIGNAL(clicked()), this, SLOT(onBtnPauseClicked()));
}

int DashboardStateSync::getStateId() const
{
    return InfoStateId::Sync;
}

int DashboardStateSync::getStateGroup() const
{
    return StateGroup::Drive;
}

void DashboardStateSync::retranslateUi()
{
    m_lblTitle->setText(tr("Syncronizing..."));
    m_lblSynced->setText(tr("Files to be synced:"));
}

void DashboardStateSync::setCssStyles()
{
    setCardCssClasses(QStringLiteral("orv_blue_text"), QStringLiteral("orv_blue_text"));
}

void DashboardStateSync::onFilesNumChanged()
{
    // Grouped by the system's locale; no unit.
    m_lblSyncedValue->setText(QStringLiteral("%L1").arg(m_filesNum));
}
