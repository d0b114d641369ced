#include "processingunits/iprocessingunit.h"

IProcessingUnit::IProcessingUnit()
    : QObject(nullptr)
{
}

IProcessingUnit::~IProcessingUnit() = default;

bool IProcessingUnit::needsEventLoop() const
{
    return true;
}

void IProcessingUnit::stop()
{
    m_running = false;
}

bool IProcessingUnit::isRunning() const
{
    return m_running;
}
