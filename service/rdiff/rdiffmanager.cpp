/*
 * Passes signature, delta and patch requests to a worker on its own thread and hands its results
 * on as signals. The add calls only post an event and return, so the outcome is known only from
 * the completion signals. The constructor wires everything before it starts the thread, and the
 * destructor stops the thread before it deletes anything.
 */
#include "rdiff/rdiffmanager.h"

#include <QDebug>
#include <QMetaObject>

#include "rdiff/rdiffmanagerworker.h"
#include "threading/orvworkerthread.h"

RdiffManager::RdiffManager(FileStorageComm* fileStorageComm)
    : QObject(nullptr)
    , m_worker(new RdiffManagerWorker(fileStorageComm))
    , m_thread(new OrvWorkerThread())
{
    // Queued calls copy their arguments into an event, which Qt can do only for types registered
    // under the names Q_ARG uses.
    qRegisterMetaType<SnapshotJobList>("SnapshotJobList");
    qRegisterMetaType<SnapshotJob*>("SnapshotJob*");
    qRegisterMetaType<RestoreJob*>("RestoreJob*");
    qRegisterMetaType<RestoreJobList>("RestoreJobList");
    qRegisterMetaType<QList<BackupFileData*>>("QList<BackupFileData*>");
    qRegisterMetaType<FileStorageJobData>("FileStorageJobData");
    m_thread->attach(m_worker, SLOT(onThreadStarted()), SLOT(onThreadFinished()));
    // Signal to signal and direct: the result is passed on within the worker's emit, without
    // waiting for the event loop of the thread this object lives in.
    connect(m_worker, &RdiffManagerWorker::deltaJobCompleted, this, &RdiffManager::deltaJobCompleted, Qt::DirectConnection);
    connect(m_worker, &RdiffManagerWorker::deltaJobsCompleted, this, &RdiffManager::deltaJobsCompleted, Qt::DirectConnection);
    connect(m_worker, &RdiffManagerWorker::signatureJobsCompleted, this, &RdiffManager::signatureJobsCompleted,
            Qt::DirectConnection);
    connect(m_worker, &RdiffManagerWorker::patchJobCompleted, this, &RdiffManager::patchJobCompleted, Qt::DirectConnection);
    m_thread->start(QThread::InheritPriority);
}

RdiffManager::~RdiffManager()
{
    // Queued and waiting records are neither reported nor deleted: their senders own them.
    if (!m_thread->stopAndWait()) {
        // A long librsync run still holds the tick; the worker must not go away under it.
        qWarning() << "Rdiff thread did not stop in time; leaving its worker alive";
        return;
    }
    delete m_thread;
    delete m_worker;
}

void RdiffManager::addSignatureJobs(QList<BackupFileData*> jobs)
{
    // The slot is looked up by name at run time, so renaming it in the worker still compiles but
    // the call no longer arrives. The list is copied; the records it points to are not.
    QMetaObject::invokeMethod(m_worker, "addSignatureJobs", Qt::QueuedConnection, Q_ARG(QList<BackupFileData*>, jobs));
}

void RdiffManager::addDeltaJobs(SnapshotJobList jobs)
{
    QMetaObject::invokeMethod(m_worker, "addDeltaJobs", Qt::QueuedConnection, Q_ARG(SnapshotJobList, jobs));
}

void RdiffManager::addPatchJobs(RestoreJobList jobs)
{
    QMetaObject::invokeMethod(m_worker, "addPatchJobs", Qt::QueuedConnection, Q_ARG(RestoreJobList, jobs));
}

void RdiffManager::addPatchJob(RestoreJob* job)
{
    QMetaObject::invokeMethod(m_worker, "addPatchJob", Qt::QueuedConnection, Q_ARG(RestoreJob*, job));
}
