#include "processingunits/iprocessingunit.h"

namespace {
std::atomic<quint64> g_nextTicket{1};
}

IProcessingUnit::IProcessingUnit()
    : QObject(nullptr)
    , m_ticket(g_nextTicket.fetch_add(1))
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

quint64 IProcessingUnit::ticket() const
{
    return m_ticket;
}

bool IProcessingUnit::isRunning() const
{
    return m_running;
}
