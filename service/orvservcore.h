#pragma once

class TrackingManager;
class BackendCommunicator;
class ClientCommunicator;
class FileStorageComm;
class RdiffManager;
class OrvDrive;
class BackupManager;
class RestoreManager;
class LastJobManager;
class AppSleepManager;

// Creates, owns and hands out every manager of the service. Components take the managers they
// need through getInstance() and wire themselves; the core makes no connection of its own.
// The fields are written on the main thread during initialize() and only read afterwards.
class OrvServCore
{
public:
    static OrvServCore* getInstance();

    // Creates the managers in their fixed order, then lets the IPC endpoint listen, so that no
    // request can reach a manager that does not exist yet.
    void initialize();
    void cleanUp();

    TrackingManager* m_trackingManager = nullptr;
    BackendCommunicator* m_backendCommunicator = nullptr;
    ClientCommunicator* m_clientCommunicator = nullptr;
    FileStorageComm* m_fileStorageComm = nullptr;
    RdiffManager* m_rdiffManager = nullptr;
    OrvDrive* m_reservedManager = nullptr; // the drive component: nothing in the service sets it
    BackupManager* m_backupManager = nullptr;
    RestoreManager* m_restoreManager = nullptr;
    LastJobManager* m_lastJobManager = nullptr;
    AppSleepManager* m_appSleepManager = nullptr;

private:
    OrvServCore() = default;
    OrvServCore(const OrvServCore&) = delete;
    OrvServCore& operator=(const OrvServCore&) = delete;
};
