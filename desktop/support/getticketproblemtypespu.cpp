/*
 * Requests the ticket problem types and parses the reply into m_reply, whose error then becomes
 * the unit's result.
 */
#include "support/getticketproblemtypespu.h"

#include "ipc/ipccommunicator.h"

GetTicketProblemTypesPU::GetTicketProblemTypesPU(IpcCommunicator* ipc)
    : SupportRequestUnit(ipc)
{
}

void GetTicketProblemTypesPU::sendRequest()
{
    connect(ipc(), &IpcCommunicator::supportGetTicketProblemTypesResult, this,
            &GetTicketProblemTypesPU::onSupportGetTicketProblemTypesResult, Qt::QueuedConnection);
    ipc()->supportGetTicketProblemTypes();
}

void GetTicketProblemTypesPU::reportResult(uint errorCode)
{
    // A failed parse may leave entries in m_reply, so an error always goes out with an empty list.
    emit done(errorCode, errorCode == 0 ? m_reply.types : TicketTypeDataList());
}

void GetTicketProblemTypesPU::onSupportGetTicketProblemTypesResult(uint errorCode, QString response)
{
    if (!takeAnswer(errorCode))
        return;
    // The callback lets the reader ask whether the unit is still running.
    m_reply = SupportReplyReader::readTicketTypes(response.toUtf8(), [this] { return isRunning(); });
    finish(m_reply.error);
}
