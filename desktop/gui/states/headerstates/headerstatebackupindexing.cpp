/*
 * Marks the indexing header as the backup one; its wording comes from the base class.
 */
#include "gui/states/headerstates/headerstatebackupindexing.h"

#include "states/stateids.h"

HeaderStateBackupIndexing::HeaderStateBackupIndexing(QWidget* parent) : IHeaderStateIndexing(parent)
{
    setCssStyles();
    // Resolves to the inherited IHeaderStateIndexing version.
    HeaderStateBackupIndexing::retranslateUi();
}

int HeaderStateBackupIndexing::getStateId() const
{
    return HeaderStateId::BackupIndexing + 1;
}

int HeaderStateBackupIndexing::getStateGroup() const
{
    return StateGroup::Jobs;
}
