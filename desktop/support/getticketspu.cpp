#include "support/getticketspu.h"

#include "ipc/ipccommunicator.h"
#include "support/supportreplyreader.h"

GetTicketsPU::GetTicketsPU(quint32 lastUpdate, IpcCommunicator* ipc)
    : SupportRequestUnit(ipc)
    , m_lastUpdate(lastUpdate)
{
}

void GetTicketsPU::sendRequest()
{
    connect(ipc(), &IpcCommunicator::supportGetTicketsResult, this, &GetTicketsPU::onSupportGetTicketsResult,
            Qt::QueuedConnection);
    ipc()->supportGetTickets(m_lastUpdate);
}

void GetTicketsPU::reportResult(uint errorCode)
{
    if (errorCode != 0) {
        emit done(errorCode, 0, TicketDataList(), QSet<quint32>(), QSet<qint32>());
        return;
    }
    emit done(0, m_newLastUpdate, m_tickets, m_deletedTicketIds, m_deletedMessageIds);
}

void GetTicketsPU::onSupportGetTicketsResult(uint errorCode, QString response)
{
    if (!takeAnswer())
        return;
    if (!isRunning())
        return finish(ERROR_UNIT_STOPPED);
    if (errorCode != 0)
        return finish(errorCode);
    SupportReplyReader::Tickets reply =
        SupportReplyReader::readTickets(response.toUtf8(), [this] { return isRunning(); });
    m_newLastUpdate = reply.lastUpdate;
    m_tickets = reply.tickets;
    m_deletedTicketIds = reply.deletedTicketIds;
    m_deletedMessageIds = reply.deletedMessageIds;
    finish(reply.error);
}
