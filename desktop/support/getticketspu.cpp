/*
 * Requests the tickets changed since a given time, parses the JSON-independent reply structure
 * through the reader and reports tickets and deletions together.
 */
#include "support/getticketspu.h"

#include "ipc/ipccommunicator.h"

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
    // On an error the date goes out as 0 and the collections empty, so that nothing from a partly
    // read reply reaches the receiver.
    if (errorCode != 0) {
        emit done(errorCode, 0, TicketDataList(), QSet<quint32>(), QSet<qint32>());
        return;
    }
    emit done(0, m_reply.lastUpdate, m_reply.tickets, m_reply.deletedTicketIds, m_reply.deletedMessageIds);
}

void GetTicketsPU::onSupportGetTicketsResult(uint errorCode, QString response)
{
    if (!takeAnswer(errorCode))
        return;
    // Stored before finish, because reportResult takes its data from m_reply.
    m_reply = SupportReplyReader::readTickets(response.toUtf8(), [this] { return isRunning(); });
    finish(m_reply.error);
}
