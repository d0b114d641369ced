/*
 * Presents a failed backup as a Jobs row; the error base brings the styling, this class the ids
 * and the title.
 */
#include "gui/states/infostates/infostatebackuperror.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateBackupError::InfoStateBackupError(QWidget* parent) : IInfoStateError(parent)
{
    InfoStateBackupError::retranslateUi();
    IInfoStateError::setCssStyles();
}

int InfoStateBackupError::getStateId() const
{
    return InfoStateId::BackupError;
}

int InfoStateBackupError::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateBackupError::retranslateUi()
{
    // Base texts go first, so the title below has the last word.
    IInfoStateError::retranslateUi();
    m_lblTitle->setText(tr("Backup Error!"));
}
