/*
 * Turns the shared error header into the backup one by supplying its line, id and group.
 */
#include "gui/states/headerstates/headerstatebackuperror.h"

#include <QLabel>

#include "states/stateids.h"

HeaderStateBackupError::HeaderStateBackupError(QWidget* parent) : IHeaderStateError(parent)
{
    setCssStyles();
    HeaderStateBackupError::retranslateUi();
}

int HeaderStateBackupError::getStateId() const
{
    // One above the enum value, so the bare BackupError does not equal this id.
    return HeaderStateId::BackupError + 1;
}

int HeaderStateBackupError::getStateGroup() const
{
    return StateGroup::Jobs;
}

void HeaderStateBackupError::retranslateUi()
{
    IHeaderStateError::retranslateUi();
    m_lblText->setText(tr("Backup Error!"));
}
