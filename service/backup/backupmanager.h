#pragma once

#include <QObject>

#include "backup/backupservices.h"

class BackupManagerWorker;
class OrvWorkerThread;

// Owns the backup thread and its worker. Has no operations: a backup starts from the client
// communicator's backupStartSnapshot signal and is driven by the replies of the other managers.
class BackupManager : public QObject
{
    Q_OBJECT
public:
    explicit BackupManager(const BackupServices& services, QObject* parent = nullptr);
    ~BackupManager() override;

    // True once the worker has made its connections to the client communicator, so a request
    // sent from then on reaches it; false after timeoutMs.
    bool waitUntilReady(int timeoutMs);

private:
    OrvWorkerThread* m_thread;
    BackupManagerWorker* m_worker;
};
