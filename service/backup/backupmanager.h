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
    // Frees the jobs and records the engine let go while the rdiff, storage or back-end threads
    // held them, so it must be deleted after those managers (stop() first, at its place).
    ~BackupManager() override;

    // Stops the backup thread, then the upload thread; false when the backup thread did not end
    // in time (its worker and everything it holds are then left alone). Safe to call twice.
    bool stop();

    // True once the worker has made its connections to the client communicator, so a request
    // sent from then on reaches it; false after timeoutMs.
    bool waitUntilReady(int timeoutMs);

private:
    OrvWorkerThread* m_thread;
    BackupManagerWorker* m_worker;
    bool m_stopped = false;
};
