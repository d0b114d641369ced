/*
 * Supplies the backup page's header strip with its states: createState() turns a header id into a
 * new state object, and the constructor selects the idle one.
 */
#include "gui/states/backuppagestateswidget.h"

#include "gui/states/headerstates/headerstatebackuperror.h"
#include "gui/states/headerstates/headerstatebackupidle.h"
#include "gui/states/headerstates/headerstatebackupindexing.h"
#include "gui/states/headerstates/headerstatebackupinprogress.h"
#include "gui/states/headerstates/headerstatebackuppaused.h"
#include "states/stateids.h"

BackupPageStatesWidget::BackupPageStatesWidget(QWidget* parent) : IPageStatesWidget(parent)
{
    // Selected here and not in the base constructor, where virtual calls would not yet reach this
    // class's createState().
    setCurrentState(HeaderStateId::BackupIdle);
}

IOrvState* BackupPageStatesWidget::createState(int stateId) const
{
    // Each call makes a new object with no parent passed, so the receiver takes charge of it; an
    // id outside this list gives null.
    switch (stateId) {
    case HeaderStateId::BackupInProgress: return new HeaderStateBackupInProgress;
    case HeaderStateId::BackupIndexing: return new HeaderStateBackupIndexing;
    case HeaderStateId::BackupPaused: return new HeaderStateBackupPaused;
    case HeaderStateId::BackupError: return new HeaderStateBackupError;
    case HeaderStateId::BackupIdle: return new HeaderStateBackupIdle;
    default: return nullptr;
    }
}
