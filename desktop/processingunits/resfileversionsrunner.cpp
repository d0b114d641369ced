#include "processingunits/resfileversionsrunner.h"

#include "processingunits/processingmanager.h"
#include "processingunits/resgetfileversionsunit.h"

ResFileVersionsRunner::ResFileVersionsRunner(ProcessingManager* pool, QObject* parent)
    : QObject(parent)
    , m_pool(pool)
{
}

ResFileVersionsRunner::~ResFileVersionsRunner()
{
    qDeleteAll(m_waiting);
}

void ResFileVersionsRunner::add(ResGetFileVersionsUnit* unit)
{
    queue(unit);
}

void ResFileVersionsRunner::addExclusive(IProcessingUnit* unit)
{
    queue(unit);
}

bool ResFileVersionsRunner::stop(quint64 ticket)
{
    for (IProcessingUnit* unit : qAsConst(m_waiting)) {
        if (unit->ticket() == ticket) {
            unit->stop();
            return true;
        }
    }
    return m_pool && m_pool->stopUnit(ticket);
}

void ResFileVersionsRunner::queue(IProcessingUnit* unit)
{
    if (!unit)
        return;
    // The pool deletes a unit on its thread once it has ended; the next one starts after that.
    connect(unit, &QObject::destroyed, this, &ResFileVersionsRunner::startNext, Qt::QueuedConnection);
    m_waiting.append(unit);
    if (!m_current)
        startNext();
}

void ResFileVersionsRunner::startNext()
{
    if (m_current || m_waiting.isEmpty() || !m_pool)
        return;
    m_current = m_pool->addUnit(m_waiting.takeFirst());
    if (!m_current) // refused or already gone
        startNext();
}
