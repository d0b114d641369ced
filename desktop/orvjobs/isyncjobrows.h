#pragma once

#include "orvjobs/ijobsmodel.h"
#include "records/syncjobdata.h"

// The drive-sync activity list of the jobs manager.
class ISyncJobRows : public IJobsModel
{
public:
    // Replaces every row.
    virtual void setModelData(const SyncJobDataList& data) = 0;
};
