#include "restore/restoremanager.h"

#include <QDebug>

#include "restore/restoremanagerworker.h"
#include "threading/orvworkerthread.h"

RestoreManager::RestoreManager(const RestoreServices& services)
    : QObject(nullptr)
    , m_thread(new OrvWorkerThread())
    , m_worker(new RestoreManagerWorker(services))
{
    m_thread->attach(m_worker, SLOT(onThreadStarted()), SLOT(onThreadFinished()));
    m_thread->start(QThread::InheritPriority);
}

RestoreManager::~RestoreManager()
{
    if (!m_thread->stopAndWait()) {
        // A tick still runs (a long file operation); its objects must not go away under it.
        qWarning() << "Restore thread did not stop in time; leaving its worker alive";
        return;
    }
    delete m_worker;
    delete m_thread;
}

bool RestoreManager::waitUntilReady(int timeoutMs)
{
    return m_thread->waitUntilStarted(timeoutMs);
}
