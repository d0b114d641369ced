/*
 * Picks the objects the backup engine works with: an explicitly given manager wins, and a null one
 * is looked up in the service core at each call. fromServCore() leaves the upload manager null, so
 * the worker makes its own.
 */
#include "backup/backupservices.h"

#include "communication/backendcommunicator.h"
#include "communication/clientcommunicator.h"
#include "orvservcore.h"
#include "rdiff/rdiffmanager.h"

LastJobManager* BackupServices::lastJob() const
{
    return lastJobManager ? lastJobManager : OrvServCore::getInstance()->m_lastJobManager;
}

AppSleepManager* BackupServices::sleepGuard() const
{
    return appSleepManager ? appSleepManager : OrvServCore::getInstance()->m_appSleepManager;
}

TrackingManager* BackupServices::tracking() const
{
    return trackingManager ? trackingManager : OrvServCore::getInstance()->m_trackingManager;
}

BackupServices BackupServices::fromServCore()
{
    OrvServCore* core = OrvServCore::getInstance();
    BackupServices services;
    services.clientCommunicator = core->m_clientCommunicator;
    services.backendCommunicator = core->m_backendCommunicator;
    RdiffManager* rdiff = core->m_rdiffManager;
    services.rdiffManager = rdiff;
    // Without an rdiff manager both functions stay empty, and calling an empty std::function
    // throws; callers test first, as prepareBatch() does.
    if (rdiff) {
        services.addSignatureJobs = [rdiff](QList<BackupFileData*> jobs) { rdiff->addSignatureJobs(jobs); };
        services.addDeltaJobs = [rdiff](SnapshotJobList jobs) { rdiff->addDeltaJobs(jobs); };
    }
    return services;
}
