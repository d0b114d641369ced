#include "filestorage/filestoragecomm.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

#include "ipc/ipcmessagetypes.h"
#include "threading/orvworkerthread.h"

FileStorageComm::FileStorageComm(int updateIntervalMs, int maintenanceIntervalMs, qint64 stallTimeoutMs)
    : QObject(nullptr)
    , m_worker(new FileStorageCommWorker(updateIntervalMs, maintenanceIntervalMs, stallTimeoutMs))
    , m_thread(new OrvWorkerThread())
{
    registerTypes();
    m_thread->attach(m_worker, SLOT(onThreadStart()), SLOT(onThreadFinish()));
    connectSignalSlots(m_worker);
    m_thread->start(QThread::InheritPriority);
}

FileStorageComm::FileStorageComm(QThread* shared)
    : QObject(nullptr)
    , m_worker(new FileStorageCommWorker())
    , m_shared(shared)
    , m_downloadWorker(new FileStorageCommWorker())
    , m_downloadThread(new OrvWorkerThread())
{
    registerTypes();
    connectSignalSlots(m_worker);
    m_worker->moveToThread(shared);
    // Before any call queued after it.
    QMetaObject::invokeMethod(m_worker, "onThreadStart", Qt::QueuedConnection);
    m_downloadThread->attach(m_downloadWorker, SLOT(onThreadStart()), SLOT(onThreadFinish()));
    connectSignalSlots(m_downloadWorker);
    m_downloadThread->start(QThread::InheritPriority);
}

FileStorageComm::~FileStorageComm()
{
    if (!m_thread) {
        FileStorageCommWorker* worker = m_worker;
        OrvWorkerThread::finishOnSharedThread(worker, [worker] {
            QMetaObject::invokeMethod(worker, "onThreadFinish", Qt::DirectConnection);
            delete worker;
        });
        if (!m_downloadThread->stopAndWait()) {
            qWarning() << "Restore download thread did not stop in time; leaving its worker alive";
            return;
        }
        delete m_downloadThread;
        delete m_downloadWorker;
        return;
    }
    if (!m_thread->stopAndWait()) {
        // A transfer callback still runs; destroying the worker under it would crash the service.
        qWarning() << "File storage thread did not stop in time; leaving its worker alive";
        return;
    }
    delete m_thread;
    delete m_worker;
}

QThread* FileStorageComm::transferThread() const
{
    return m_thread ? static_cast<QThread*>(m_thread) : m_shared;
}

void FileStorageComm::registerTypes()
{
    registerIpcMetaTypes();
    qRegisterMetaType<FileStorageJobData>("FileStorageJobData");
    qRegisterMetaType<UploadPartResult>("UploadPartResult");
    qRegisterMetaType<FSJobList>("FSJobList");
    qRegisterMetaType<FSJob*>("FSJob*");
}

void FileStorageComm::connectSignalSlots(FileStorageCommWorker* worker)
{
    connect(worker, &FileStorageCommWorker::jobFinished, this, &FileStorageComm::jobFinished, Qt::DirectConnection);
    connect(worker, &FileStorageCommWorker::uploadFinished, this, &FileStorageComm::uploadFinished, Qt::DirectConnection);
    connect(worker, &FileStorageCommWorker::dataDownloaded, this, &FileStorageComm::dataDownloaded, Qt::DirectConnection);
}

// Queued from other threads; called at once from the transfer thread itself (the upload worker's),
// where a queued call would only cost another turn of its loop, and a call by name a look-up of
// the method and a boxing of the list per upload pass.
void FileStorageComm::addJob(FSJob* job)
{
    addJobs(FSJobList{job});
}

void FileStorageComm::addJobs(FSJobList jobs)
{
    if (m_downloadWorker) {
        FSJobList downloads;
        for (auto it = jobs.begin(); it != jobs.end();) {
            if (*it && (*it)->type == FSJobType::FileDownload) {
                downloads.append(*it);
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
        if (!downloads.isEmpty())
            handTo(m_downloadWorker, downloads);
        if (jobs.isEmpty())
            return;
    }
    handTo(m_worker, jobs);
}

void FileStorageComm::handTo(FileStorageCommWorker* worker, const FSJobList& jobs)
{
    if (QThread::currentThread() == worker->thread()) {
        worker->addJobs(jobs);
        return;
    }
    QMetaObject::invokeMethod(
        worker, [worker, jobs] { worker->addJobs(jobs); }, Qt::QueuedConnection);
}

void FileStorageComm::proxySettings(const IOrvHttpProxy& proxy)
{
    QMetaObject::invokeMethod(m_worker, "proxySettings", Qt::QueuedConnection, Q_ARG(IOrvHttpProxy, proxy));
    if (m_downloadWorker)
        QMetaObject::invokeMethod(m_downloadWorker, "proxySettings", Qt::QueuedConnection, Q_ARG(IOrvHttpProxy, proxy));
}

void FileStorageComm::resetProxySettings()
{
    QMetaObject::invokeMethod(m_worker, "resetProxySettings", Qt::QueuedConnection);
    if (m_downloadWorker)
        QMetaObject::invokeMethod(m_downloadWorker, "resetProxySettings", Qt::QueuedConnection);
}
