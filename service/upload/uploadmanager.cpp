#include "upload/uploadmanager.h"

#include <QDebug>
#include <QMetaObject>

#include "communication/backendcommunicator.h"
#include "filestorage/filestoragecomm.h"
#include "filestorage/uploadpartresult.h"
#include "orvservcore.h"
#include "threading/orvworkerthread.h"
#include "upload/uploadmanagerworker.h"

UploadManager::UploadManager(QObject* parent)
    : UploadManager(OrvServCore::getInstance()->m_backendCommunicator, OrvServCore::getInstance()->m_fileStorageComm,
                    parent)
{
}

UploadManager::UploadManager(QObject* backendComm, QObject* fileStorageComm, QObject* parent)
    : QObject(parent), m_worker(new UploadManagerWorker(backendComm, fileStorageComm))
{
    registerMetaTypes();
    connect(m_worker, &UploadManagerWorker::partCompleted, this, &UploadManager::partCompleted, Qt::DirectConnection);
    connect(m_worker, &UploadManagerWorker::jobCompleted, this, &UploadManager::jobCompleted, Qt::DirectConnection);
    connect(m_worker, &UploadManagerWorker::jobsCompleted, this, &UploadManager::jobsCompleted, Qt::DirectConnection);
    connect(m_worker, &UploadManagerWorker::batchError, this, &UploadManager::batchError, Qt::DirectConnection);
    // On the storage facade's own thread when there is one: every pass hands its parts to it and
    // takes their results back, and a hand-over between two threads costs more than the pass's
    // own work. Doubles in tests get a thread of their own.
    auto* storage = qobject_cast<FileStorageComm*>(fileStorageComm);
    QThread* shared = storage ? storage->transferThread() : nullptr;
    if (shared && shared->isRunning()) {
        m_worker->moveToThread(shared);
        QMetaObject::invokeMethod(m_worker, "onThreadStarted", Qt::QueuedConnection);
        return;
    }
    m_thread = new OrvWorkerThread();
    m_thread->attach(m_worker, SLOT(onThreadStarted()), SLOT(onThreadFinished()));
    m_thread->start(QThread::InheritPriority);
}

UploadManager::~UploadManager()
{
    if (!m_thread) {
        UploadManagerWorker* worker = m_worker;
        OrvWorkerThread::finishOnSharedThread(worker, [worker] {
            worker->onThreadFinished();
            delete worker;
        });
        return;
    }
    if (!m_thread->stopAndWait()) {
        // Destroying the worker under a running slot would crash the service.
        qWarning() << "Upload thread did not stop in time; leaving its worker alive";
        return;
    }
    delete m_thread;
    delete m_worker;
}

void UploadManager::registerMetaTypes()
{
    qRegisterMetaType<SnapshotJobList>("SnapshotJobList");
    qRegisterMetaType<SnapshotJob*>("SnapshotJob*");
    // Storage results reach the worker queued; do not depend on the storage facade being made first.
    qRegisterMetaType<UploadPartResult>("UploadPartResult");
}

void UploadManager::addJob(SnapshotJob* job)
{
    QMetaObject::invokeMethod(m_worker, "addJob", Qt::QueuedConnection, Q_ARG(SnapshotJob*, job));
}

void UploadManager::addJobs(SnapshotJobList jobs)
{
    // Posted as it is: no look-up by name and no boxing of the list between a batch's answer and
    // its negotiate request.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, jobs = std::move(jobs)]() mutable { worker->addJobs(std::move(jobs)); },
        Qt::QueuedConnection);
}

void UploadManager::sendBatchAfterJobs(PreparedBatchSendPtr next)
{
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, next = std::move(next)]() mutable { worker->sendBatchAfterJobs(std::move(next)); },
        Qt::QueuedConnection);
}
