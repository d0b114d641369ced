/*
 * Creates a new model on each call and keeps no pointer to it, so its lifetime is up to the
 * receiver.
 */
#include "gui/models/jobsmodelfactory.h"

#include "gui/models/backupjobsmodel.h"
#include "gui/models/syncjobsmodel.h"

IBackupJobRows* JobsModelFactory::createBackupJobsModel(QList<IOrvJob*>* jobs)
{
    return new BackupJobsModel(jobs);
}

ISyncJobRows* JobsModelFactory::createSyncJobsModel()
{
    return new SyncJobsModel;
}
