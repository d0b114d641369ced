/*
 * Presents a failed sync as a Drive row, with styling and shared texts from the error base.
 */
#include "gui/states/infostates/infostatesyncerror.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateSyncError::InfoStateSyncError(QWidget* parent) : IInfoStateError(parent)
{
    InfoStateSyncError::retranslateUi();
    IInfoStateError::setCssStyles();
}

int InfoStateSyncError::getStateId() const
{
    return InfoStateId::SyncError;
}

int InfoStateSyncError::getStateGroup() const
{
    return StateGroup::Drive;
}

void InfoStateSyncError::retranslateUi()
{
    // Runs first so that the base cannot overwrite the title below.
    IInfoStateError::retranslateUi();
    m_lblTitle->setText(tr("Sync error!"));
}
