/*
 * Supplies the restore page's header states by id and selects the idle one at construction.
 */
#include "gui/states/restorepagestateswidget.h"

#include "gui/states/headerstates/headerstaterestoreerror.h"
#include "gui/states/headerstates/headerstaterestoreidle.h"
#include "gui/states/headerstates/headerstaterestoreindexing.h"
#include "gui/states/headerstates/headerstaterestoreinprogress.h"
#include "gui/states/headerstates/headerstaterestorepaused.h"
#include "states/stateids.h"

RestorePageStatesWidget::RestorePageStatesWidget(QWidget* parent) : IPageStatesWidget(parent)
{
    // Selected here and not left to the base constructor: during that one, a virtual call would
    // not yet reach this class's createState.
    setCurrentState(HeaderStateId::RestoreIdle);
}

IOrvState* RestorePageStatesWidget::createState(int stateId) const
{
    // Each call makes a new object and keeps no pointer to it; an id of another page gives null.
    switch (stateId) {
    case HeaderStateId::RestoreInProgress: return new HeaderStateRestoreInProgress;
    case HeaderStateId::RestoreIndexing: return new HeaderStateRestoreIndexing;
    case HeaderStateId::RestorePaused: return new HeaderStateRestorePaused;
    case HeaderStateId::RestoreError: return new HeaderStateRestoreError;
    case HeaderStateId::RestoreIdle: return new HeaderStateRestoreIdle;
    default: return nullptr;
    }
}
