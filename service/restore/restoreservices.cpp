#include "restore/restoreservices.h"

#include "communication/backendcommunicator.h"
#include "communication/clientcommunicator.h"
#include "filestorage/filestoragecomm.h"
#include "orvservcore.h"
#include "rdiff/rdiffmanager.h"

LastJobManager* RestoreServices::lastJob() const
{
    return lastJobManager ? lastJobManager : OrvServCore::getInstance()->m_lastJobManager;
}

AppSleepManager* RestoreServices::sleepGuard() const
{
    return appSleepManager ? appSleepManager : OrvServCore::getInstance()->m_appSleepManager;
}

RestoreServices RestoreServices::fromServCore()
{
    OrvServCore* core = OrvServCore::getInstance();
    RestoreServices services;
    services.clientCommunicator = core->m_clientCommunicator;
    services.backendCommunicator = core->m_backendCommunicator;
    services.fileStorage = core->m_fileStorageComm;
    services.rdiffManager = core->m_rdiffManager;
    return services;
}
