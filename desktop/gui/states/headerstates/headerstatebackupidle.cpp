/*
 * Gives the one-line idle header its backup prompt, state id and group.
 */
#include "gui/states/headerstates/headerstatebackupidle.h"

#include <QLabel>

#include "states/stateids.h"

HeaderStateBackupIdle::HeaderStateBackupIdle(QWidget* parent) : IHeaderStateIdle(parent)
{
    setCssStyles();
    // Qualified because a virtual call cannot reach a more derived class while this constructor
    // runs.
    HeaderStateBackupIdle::retranslateUi();
}

int HeaderStateBackupIdle::getStateId() const
{
    return HeaderStateId::BackupIdle + 1;
}

int HeaderStateBackupIdle::getStateGroup() const
{
    return StateGroup::Jobs;
}

void HeaderStateBackupIdle::retranslateUi()
{
    m_lblText->setText(tr("Select Files and Folders to Backup"));
}
