#pragma once

#include <QObject>

#include "restore/restoreservices.h"

class OrvWorkerThread;
class RestoreManagerWorker;

// Owns the restore thread and its worker. Has no operations: the engine takes its requests from
// the client communicator's restoreStart signal and reports through notices of its own.
class RestoreManager : public QObject
{
    Q_OBJECT
public:
    explicit RestoreManager(const RestoreServices& services);
    ~RestoreManager() override;

    // True once the worker has made its connections to the client communicator, so a request
    // sent from then on reaches it; false after timeoutMs.
    bool waitUntilReady(int timeoutMs);

private:
    OrvWorkerThread* m_thread;
    RestoreManagerWorker* m_worker;
};
