#include "processingunits/processingunitthread.h"

#include "processingunits/iprocessingunit.h"
#include "utils/utils.h"

ProcessingUnitThread::ProcessingUnitThread()
    : QThread(nullptr)
{
    // Direct: the unit is deleted here, on the ending thread, before the manager hears of it.
    connect(this, &QThread::finished, this, &ProcessingUnitThread::freeUnit, Qt::DirectConnection);
}

ProcessingUnitThread::~ProcessingUnitThread()
{
    // isFinished() holds from the start of the finishing steps, before freeUnit() has taken the
    // unit: wait for them to end so the unit is not freed twice.
    wait();
    delete m_unit;
}

void ProcessingUnitThread::setUnit(IProcessingUnit* unit)
{
    QMutexLocker locker(&m_unitMutex);
    if (m_unit || !unit)
        return;
    unit->moveToThread(this);
    m_unit = unit;
}

bool ProcessingUnitThread::hasUnit() const
{
    QMutexLocker locker(&m_unitMutex);
    return m_unit != nullptr;
}

bool ProcessingUnitThread::stopUnit(unsigned long timeoutMs)
{
    {
        QMutexLocker locker(&m_unitMutex);
        if (!m_unit)
            return !isRunning() || wait(timeoutMs);
        m_unit->stop();
        if (m_unit->needsEventLoop())
            quit(); // also ends an exec() that has not begun yet
    }
    return wait(timeoutMs);
}

bool ProcessingUnitThread::stopUnitIf(quint64 ticket)
{
    QMutexLocker locker(&m_unitMutex);
    if (!m_unit || m_unit->ticket() != ticket)
        return false;
    m_unit->stop();
    return true;
}

void ProcessingUnitThread::run()
{
    // Only this thread clears the pointer (freeUnit), so reading it here needs no lock.
    IProcessingUnit* unit = m_unit;
    if (!unit)
        return;
    unit->process();
    if (unit->needsEventLoop())
        exec();
    // Units may hash; stopUnit()'s wait() must not return with that state still held.
    Utils::releaseThreadDigestState();
}

void ProcessingUnitThread::freeUnit()
{
    IProcessingUnit* unit = nullptr;
    {
        QMutexLocker locker(&m_unitMutex);
        unit = m_unit;
        m_unit = nullptr;
    }
    delete unit;
}
