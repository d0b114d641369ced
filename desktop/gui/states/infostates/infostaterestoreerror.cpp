/*
 * Presents a failed restore as a Jobs row, taking styling and shared texts from the error base.
 */
#include "gui/states/infostates/infostaterestoreerror.h"

#include <QLabel>

#include "states/stateids.h"

InfoStateRestoreError::InfoStateRestoreError(QWidget* parent) : IInfoStateError(parent)
{
    InfoStateRestoreError::retranslateUi();
    IInfoStateError::setCssStyles();
}

int InfoStateRestoreError::getStateId() const
{
    return InfoStateId::RestoreError;
}

int InfoStateRestoreError::getStateGroup() const
{
    return StateGroup::Jobs;
}

void InfoStateRestoreError::retranslateUi()
{
    // Must precede the title, or a title set by the base would win.
    IInfoStateError::retranslateUi();
    m_lblTitle->setText(tr("Restore Error!"));
}
