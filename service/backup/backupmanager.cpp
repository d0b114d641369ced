/*
 * Pairs one worker with one thread for the life of the object and takes them apart in a fixed
 * order: backup thread, uploads, kept records, then the two objects.
 */
#include "backup/backupmanager.h"

#include <QDebug>

#include "backup/backupmanagerworker.h"
#include "threading/orvworkerthread.h"

BackupManager::BackupManager(const BackupServices& services, QObject* parent)
    : QObject(parent)
    , m_thread(new OrvWorkerThread())
    , m_worker(new BackupManagerWorker(services))
{
    m_thread->attach(m_worker, SLOT(onThreadStarted()), SLOT(onThreadFinished()));
    m_thread->start(QThread::InheritPriority);
}

BackupManager::~BackupManager()
{
    // A thread still running may use the worker, so neither object is deleted then.
    if (!stop())
        return;
    m_worker->freeReleased();
    delete m_worker;
    delete m_thread;
}

bool BackupManager::stop()
{
    if (m_stopped)
        return true;
    if (!m_thread->stopAndWait()) {
        // A batch is still being hashed; its states and records must not go away under it.
        qWarning() << "Backup thread did not stop in time; leaving its worker alive";
        return false;
    }
    // Only once the backup thread has ended, since its states use the upload manager.
    m_worker->stopUploads();
    m_stopped = true;
    return true;
}

bool BackupManager::waitUntilReady(int timeoutMs)
{
    return m_thread->waitUntilStarted(timeoutMs);
}
