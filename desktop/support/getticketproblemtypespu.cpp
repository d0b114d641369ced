#include "support/getticketproblemtypespu.h"

#include "ipc/ipccommunicator.h"
#include "support/supportreplyreader.h"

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
    emit done(errorCode, errorCode == 0 ? m_types : TicketTypeDataList());
}

void GetTicketProblemTypesPU::onSupportGetTicketProblemTypesResult(uint errorCode, QString response)
{
    if (!takeAnswer())
        return;
    if (!isRunning())
        return finish(ERROR_UNIT_STOPPED);
    if (errorCode != 0)
        return finish(errorCode);
    SupportReplyReader::TicketTypes reply =
        SupportReplyReader::readTicketTypes(response.toUtf8(), [this] { return isRunning(); });
    m_types = reply.types;
    finish(reply.error);
}
