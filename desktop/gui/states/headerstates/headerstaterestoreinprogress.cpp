/*
 * Supplies the icon, id and line template of a running restore to the shared progress header.
 */
#include "gui/states/headerstates/headerstaterestoreinprogress.h"

#include "gui/states/headerstates/headerstatekit.h"
#include "states/stateids.h"

HeaderStateRestoreInProgress::HeaderStateRestoreInProgress(QWidget* parent) : IHeaderStateInProgress(parent)
{
    setCssStyles();
    HeaderStateRestoreInProgress::retranslateUi();
    HeaderStateKit::setIcon(m_lblStateIcon, QStringLiteral(":/infostates/restore_15_15.svg"));
}

int HeaderStateRestoreInProgress::getStateId() const
{
    return HeaderStateId::RestoreInProgress + 1;
}

int HeaderStateRestoreInProgress::getStateGroup() const
{
    return StateGroup::Jobs;
}

// Also runs whenever the total changes, because the base class rebuilds the template through this
// virtual method.
void HeaderStateRestoreInProgress::retranslateUi()
{
    setTextTemplate(tr("Restoring %L2 of %L1 {/%L1/Files|File/}"));
}
