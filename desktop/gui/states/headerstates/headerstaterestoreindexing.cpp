/*
 * Marks the indexing header as the restore one; its wording comes from the base class.
 */
#include "gui/states/headerstates/headerstaterestoreindexing.h"

#include "states/stateids.h"

HeaderStateRestoreIndexing::HeaderStateRestoreIndexing(QWidget* parent) : IHeaderStateIndexing(parent)
{
    setCssStyles();
    HeaderStateRestoreIndexing::retranslateUi();
}

int HeaderStateRestoreIndexing::getStateId() const
{
    // One above the enum value, as in the other header states.
    return HeaderStateId::RestoreIndexing + 1;
}

int HeaderStateRestoreIndexing::getStateGroup() const
{
    return StateGroup::Jobs;
}
