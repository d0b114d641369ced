#include "gui/states/dashboardstateswidget.h"

#include <QHBoxLayout>
#include <QStackedLayout>

#include "gui/guiutils.h"
#include "gui/states/dashboardstates/dashboardstatebackup.h"
#include "gui/states/dashboardstates/dashboardstatebackuperror.h"
#include "gui/states/dashboardstates/dashboardstatebackupindexing.h"
#include "gui/states/dashboardstates/dashboardstatebackuppaused.h"
#include "gui/states/dashboardstates/dashboardstateconnectionlost.h"
#include "gui/states/dashboardstates/dashboardstatedriveempty.h"
#include "gui/states/dashboardstates/dashboardstatedriveuptodate.h"
#include "gui/states/dashboardstates/dashboardstatemessage.h"
#include "gui/states/dashboardstates/dashboardstatenobackup.h"
#include "gui/states/dashboardstates/dashboardstatenospace.h"
#include "gui/states/dashboardstates/dashboardstaterestore.h"
#include "gui/states/dashboardstates/dashboardstaterestoreerror.h"
#include "gui/states/dashboardstates/dashboardstaterestoreindexing.h"
#include "gui/states/dashboardstates/dashboardstaterestorepaused.h"
#include "gui/states/dashboardstates/dashboardstatesync.h"
#include "gui/states/dashboardstates/dashboardstatesyncerror.h"
#include "gui/states/dashboardstates/dashboardstatesyncpaused.h"
#include "gui/states/dashboardstates/dashboardstatetaskscomplete.h"
#include "states/stateids.h"

DashboardStatesWidget::DashboardStatesWidget(QWidget* parent) : IStatesWidget(parent)
{
    m_stateWidth = GuiUtils::scaled(500);
    m_stackedLayout = new QStackedLayout(this);
    m_stackedLayout->setContentsMargins(0, 0, 0, 0);
    m_wNoticeBox = new QWidget(this);
    m_wNoticeBox->setObjectName(QStringLiteral("m_wNoticeBox"));
    m_hlNoticeBox = new QHBoxLayout(m_wNoticeBox);
    m_hlNoticeBox->setContentsMargins(0, 0, 0, 0);
    m_wJobBox = new QWidget(this);
    m_wJobBox->setObjectName(QStringLiteral("m_wJobBox"));
    m_hlJobBox = new QHBoxLayout(m_wJobBox);
    m_hlJobBox->setContentsMargins(0, 0, 0, 0);
    m_stackedLayout->addWidget(m_wNoticeBox);
    m_stackedLayout->addWidget(m_wJobBox);
    m_stackedLayout->setCurrentWidget(m_wJobBox);
    // Made once up front and kept unplaced, like every drive state here.
    getOrCreateState(InfoStateId::DriveUpToDate);
}

QWidget* DashboardStatesWidget::currentPage() const
{
    return m_stackedLayout->currentWidget();
}

IOrvState* DashboardStatesWidget::createState(int stateId) const
{
    switch (stateId) {
    case InfoStateId::Backup: return new DashboardStateBackup;
    case InfoStateId::BackupIndexing: return new DashboardStateBackupIndexing;
    case InfoStateId::BackupPaused: return new DashboardStateBackupPaused;
    case InfoStateId::BackupError: return new DashboardStateBackupError;
    case InfoStateId::BackupTasksComplete:
    case InfoStateId::RestoreTasksComplete: return new DashboardStateTasksComplete(quint8(stateId));
    case InfoStateId::Restore: return new DashboardStateRestore;
    case InfoStateId::RestoreIndexing: return new DashboardStateRestoreIndexing;
    case InfoStateId::RestorePaused: return new DashboardStateRestorePaused;
    case InfoStateId::RestoreError: return new DashboardStateRestoreError;
    case InfoStateId::NoBackup: return new DashboardStateNoBackup;
    case InfoStateId::Sync: return new DashboardStateSync;
    case InfoStateId::SyncPaused: return new DashboardStateSyncPaused;
    case InfoStateId::SyncError: return new DashboardStateSyncError;
    case InfoStateId::DriveUpToDate: return new DashboardStateDriveUpToDate;
    case InfoStateId::DriveEmpty: return new DashboardStateDriveEmpty;
    case InfoStateId::Message: return new DashboardStateMessage;
    case InfoStateId::NoSpace: return new DashboardStateNoSpace;
    case InfoStateId::ConnectionLost: return new DashboardStateConnectionLost;
    default: return nullptr;
    }
}

IOrvState* DashboardStatesWidget::getOrCreateState(int stateId)
{
    bool created = false;
    IOrvState* state = findOrCreateState(stateId, &created);
    if (!state || !created)
        return state;
    switch (state->getStateGroup()) {
    case StateGroup::Jobs:
        m_hlJobBox->insertWidget(0, state);
        state->setFixedWidth(m_stateWidth);
        break;
    case StateGroup::Notices:
        m_hlNoticeBox->addWidget(state, 0, Qt::AlignHCenter);
        break;
    case StateGroup::Drive:
        return nullptr;
    default:
        break;
    }
    return state;
}

void DashboardStatesWidget::setCurrentState(int stateId)
{
    IOrvState* state = getOrCreateState(stateId);
    if (!state)
        return;
    const int group = state->getStateGroup();
    if (group == StateGroup::Drive) {
        // A drive state made by an earlier request: never shown on the dashboard.
        delete state;
        return;
    }
    if (IOrvState* previous = m_groupStates.value(group))
        previous->hide();
    state->show();
    QWidget* page = group == StateGroup::Notices ? m_wNoticeBox : m_wJobBox;
    if (m_stackedLayout->currentWidget() != page)
        m_stackedLayout->setCurrentWidget(page);
    m_groupStates.insert(group, state);
    emit currentStateChanged(stateId);
}
