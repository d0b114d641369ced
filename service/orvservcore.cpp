#include "orvservcore.h"

#include <QDebug>

#include "backup/backupmanager.h"
#include "communication/backendcommunicator.h"
#include "communication/clientcommunicator.h"
#include "drive/orvdrive.h"
#include "filestorage/filestoragecomm.h"
#include "lastjob/lastjobmanager.h"
#include "rdiff/rdiffmanager.h"
#include "restore/restoremanager.h"
#include "sleep/appsleepmanager.h"
#include "tracking/trackingmanager.h"
#include "version/orvversionmanager.h"

namespace {
constexpr int kEngineReadyTimeoutMs = 60000;
}

OrvServCore* OrvServCore::getInstance()
{
    // Made once, whichever thread asks first: worker threads ask while the service starts.
    static OrvServCore* const instance = new OrvServCore;
    return instance;
}

void OrvServCore::initialize()
{
    if (m_clientCommunicator)
        return;
    qInfo() << "Orvane Service is starting up...";

    // One line per manager, in this order: later constructors read the earlier fields.
    m_trackingManager = new TrackingManager(nullptr);
    m_trackingManager->initialize(OrvVersionManager::s_appVersion, QString());
    m_backendCommunicator = new BackendCommunicator(BackendSessionTimings::configured());
    m_clientCommunicator = new ClientCommunicator;
    // On the back end's thread: each upload pass is a request and the part transfers it answers.
    m_fileStorageComm = new FileStorageComm(m_backendCommunicator->workerThread());
    m_rdiffManager = new RdiffManager(m_fileStorageComm);
    m_backupManager = new BackupManager(BackupServices::fromServCore());
    m_restoreManager = new RestoreManager(RestoreServices::fromServCore());
    m_lastJobManager = new LastJobManager;
    m_appSleepManager = new AppSleepManager(nullptr);

    // Only now may requests arrive, so none of them meets a manager that does not exist yet, nor
    // an engine whose thread has not connected to the client communicator: a start request sent
    // right after the socket appears would otherwise be emitted to nobody.
    if (!m_backupManager->waitUntilReady(kEngineReadyTimeoutMs))
        qWarning() << "Backup thread not ready after" << kEngineReadyTimeoutMs << "ms; listening anyway";
    if (!m_restoreManager->waitUntilReady(kEngineReadyTimeoutMs))
        qWarning() << "Restore thread not ready after" << kEngineReadyTimeoutMs << "ms; listening anyway";
    m_clientCommunicator->startListening();
}

void OrvServCore::cleanUp()
{
    if (m_trackingManager) {
        m_trackingManager->finalize();
        delete m_trackingManager;
        m_trackingManager = nullptr;
    }
    delete m_restoreManager;
    m_restoreManager = nullptr;
    // The backup and upload threads end here; the manager itself goes last, once no other thread
    // can reach the jobs the engine let go while they were away, and frees them.
    if (m_backupManager)
        m_backupManager->stop();
    delete m_rdiffManager;
    m_rdiffManager = nullptr;
    delete m_lastJobManager;
    m_lastJobManager = nullptr;
    delete m_fileStorageComm;
    m_fileStorageComm = nullptr;
    delete m_clientCommunicator;
    m_clientCommunicator = nullptr;
    delete m_backendCommunicator;
    m_backendCommunicator = nullptr;
    delete m_backupManager;
    m_backupManager = nullptr;
    delete m_reservedManager;
    m_reservedManager = nullptr;
    delete m_appSleepManager;
    m_appSleepManager = nullptr;
}
