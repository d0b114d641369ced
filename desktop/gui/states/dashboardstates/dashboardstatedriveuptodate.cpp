/*
 * Sets up the drive card shown when there is no sync activity, with a count of recently synced
 * files. The count comes from the base class, and its text is rebuilt when the number or the
 * language changes.
 */
#include "gui/states/dashboardstates/dashboardstatedriveuptodate.h"

#include <QLabel>

#include "gui/models/jobrowtexts.h"
#include "states/stateids.h"

DashboardStateDriveUpToDate::DashboardStateDriveUpToDate(QWidget* parent) : IDashboardStateSyncBase(parent)
{
    setupCard(QStringLiteral(":/dashboardstates/syncronizing_complete_68_68.svg"), QString());
    // Keeps the text in step with m_filesNum, which this class only reads.
    connect(this, &IDashboardStateSyncBase::filesNumChanged, this, &DashboardStateDriveUpToDate::onFilesNumChanged);
}

int DashboardStateDriveUpToDate::getStateId() const
{
    return InfoStateId::DriveUpToDate;
}

int DashboardStateDriveUpToDate::getStateGroup() const
{
    return StateGroup::Drive;
}

void DashboardStateDriveUpToDate::retranslateUi()
{
    m_lblTitle->setText(tr("No sync activity"));
    m_lblSynced->setText(tr("Recently synced:"));
    // The count's wording is translated too, so it is rebuilt from the current number.
    onFilesNumChanged();
}

void DashboardStateDriveUpToDate::setCssStyles()
{
    setCardCssClasses(QStringLiteral("orv_blue_text"), QStringLiteral("orv_blue_text"));
}

void DashboardStateDriveUpToDate::onFilesNumChanged()
{
    // The pattern holds both word forms, so each translation can supply its own.
    m_lblSyncedValue->setText(JobRowTexts::pluralCount(tr("%L1 {/%L1/files|file/}"), QString::number(m_filesNum)));
}
