#include "restore/restoreintegritychecker.h"

#include <QDebug>

#include "restore/restoreintegritycheckerworker.h"
#include "threading/orvworkerthread.h"

RestoreIntegrityChecker::RestoreIntegrityChecker(QObject* parent)
    : QObject(parent)
    , m_worker(new RestoreIntegrityCheckerWorker)
    , m_thread(new OrvWorkerThread)
{
    qRegisterMetaType<RestoreJob*>("RestoreJob*");
    m_thread->attach(m_worker, nullptr, nullptr);
    connect(m_worker, &RestoreIntegrityCheckerWorker::jobProcessed, this, &RestoreIntegrityChecker::jobProcessed,
            Qt::DirectConnection);
    m_thread->start(QThread::InheritPriority);
}

RestoreIntegrityChecker::~RestoreIntegrityChecker()
{
    if (!m_thread->stopAndWait()) {
        // A digest of a huge file is still being computed; its worker must outlive it.
        qWarning() << "Integrity checker thread did not stop in time; leaving its worker alive";
        return;
    }
    delete m_worker;
    delete m_thread;
}

void RestoreIntegrityChecker::addJob(RestoreJob* job)
{
    QMetaObject::invokeMethod(m_worker, "addJob", Qt::QueuedConnection, Q_ARG(RestoreJob*, job));
}
