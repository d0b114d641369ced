#include "processingunits/processingmanager.h"

#include <QDebug>

#include "processingunits/iprocessingunit.h"

ProcessingManager::ProcessingManager()
    : QObject(nullptr)
{
    for (int i = 0; i < THREAD_COUNT; ++i) {
        auto* thread = new ProcessingUnitThread();
        // Shown as the OS thread name in debuggers and crash reports.
        thread->setObjectName(QStringLiteral("ProcessingUnitThread %1").arg(i + 1));
        connect(thread, &QThread::finished, this, &ProcessingManager::onThreadFinished,
                Qt::QueuedConnection);
        m_idleThreads.append(thread);
    }
}

ProcessingManager::~ProcessingManager()
{
    stopAll();
    // A thread abandoned at shutdown that has ended since can go now; one still running is
    // left to the process exit (destroying a running QThread aborts).
    for (ProcessingUnitThread* thread : qAsConst(m_abandonedThreads)) {
        if (thread->isFinished())
            delete thread;
    }
}

QPointer<IProcessingUnit> ProcessingManager::addUnit(IProcessingUnit* unit)
{
    if (!unit) {
        qWarning() << "ProcessingManager: ignoring a null work unit";
        return {};
    }
    QPointer<IProcessingUnit> guard(unit);
    if (!m_idleThreads.isEmpty()) {
        ProcessingUnitThread* thread = m_idleThreads.takeFirst();
        m_busyThreads.append(thread);
        startUnit(thread, unit);
    } else {
        m_pendingUnits.append(unit);
    }
    return guard;
}

bool ProcessingManager::stopUnit(quint64 ticket)
{
    if (ticket == 0)
        return false;
    // Pending units live on this thread and only stopAll() deletes them.
    for (IProcessingUnit* pending : qAsConst(m_pendingUnits)) {
        if (pending->ticket() == ticket) {
            pending->stop();
            return true;
        }
    }
    for (ProcessingUnitThread* thread : qAsConst(m_busyThreads)) {
        if (thread->stopUnitIf(ticket))
            return true;
    }
    return false;
}

void ProcessingManager::startUnit(ProcessingUnitThread* thread, IProcessingUnit* unit)
{
    thread->setUnit(unit);
    // A thread whose end is being processed may still be finishing; start() waits for it.
    thread->start(QThread::InheritPriority);
}

void ProcessingManager::onThreadFinished()
{
    auto* thread = qobject_cast<ProcessingUnitThread*>(sender());
    if (!thread || !m_busyThreads.contains(thread))
        return;
    if (!m_pendingUnits.isEmpty()) {
        startUnit(thread, m_pendingUnits.takeFirst());
        return;
    }
    m_busyThreads.removeOne(thread);
    m_idleThreads.append(thread);
}

void ProcessingManager::stopAll()
{
    QObject::disconnect(this, nullptr, nullptr, nullptr);

    QVector<ProcessingUnitThread*> stopped;
    for (ProcessingUnitThread* thread : qAsConst(m_busyThreads)) {
        // Only ours: the thread frees its unit on its own finished signal.
        QObject::disconnect(thread, nullptr, this, nullptr);
        if (thread->stopUnit(m_stopTimeoutMs)) {
            stopped.append(thread);
        } else {
            qWarning() << "ProcessingManager: a work-unit thread did not end within"
                       << m_stopTimeoutMs << "ms; leaving it to the process exit";
            m_abandonedThreads.append(thread);
        }
    }
    QVector<ProcessingUnitThread*> idle;
    for (ProcessingUnitThread* thread : qAsConst(m_idleThreads)) {
        QObject::disconnect(thread, nullptr, this, nullptr);
        // An idle thread may still be inside its finishing steps.
        if (thread->wait(m_stopTimeoutMs))
            idle.append(thread);
        else
            m_abandonedThreads.append(thread);
    }

    qDeleteAll(idle);
    qDeleteAll(stopped);
    qDeleteAll(m_pendingUnits);

    m_busyThreads.clear();
    m_idleThreads.clear();
    m_pendingUnits.clear();
}

void ProcessingManager::setStopTimeout(unsigned long timeoutMs)
{
    m_stopTimeoutMs = timeoutMs;
}
