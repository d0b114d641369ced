/*
 * Turns the shared error header into the restore one by supplying its line, id and group.
 */
#include "gui/states/headerstates/headerstaterestoreerror.h"

#include <QLabel>

#include "states/stateids.h"

HeaderStateRestoreError::HeaderStateRestoreError(QWidget* parent) : IHeaderStateError(parent)
{
    setCssStyles();
    HeaderStateRestoreError::retranslateUi();
}

int HeaderStateRestoreError::getStateId() const
{
    return HeaderStateId::RestoreError + 1;
}

int HeaderStateRestoreError::getStateGroup() const
{
    return StateGroup::Jobs;
}

void HeaderStateRestoreError::retranslateUi()
{
    // The base call sets the captions of the two links; without it they would have no text.
    IHeaderStateError::retranslateUi();
    m_lblText->setText(tr("Restore Error!"));
}
