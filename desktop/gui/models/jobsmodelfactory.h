#pragma once

#include "orvjobs/ijobsmodelfactory.h"

// The job list models the windows show, for the jobs manager.
class JobsModelFactory : public IJobsModelFactory
{
public:
    IBackupJobRows* createBackupJobsModel(QList<IOrvJob*>* jobs) override;
    ISyncJobRows* createSyncJobsModel() override;
};
