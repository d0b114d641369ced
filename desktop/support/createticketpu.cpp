/*
 * Sends one new ticket to the back end and reports the resulting status. The answer slot finishes
 * with 0 only if takeAnswer accepts the status, and reportResult turns the final code into done.
 */
#include "support/createticketpu.h"

#include "ipc/ipccommunicator.h"

CreateTicketPU::CreateTicketPU(quint32 problemTypeId, const QString& subject, const QString& message,
                               const QString& status, IpcCommunicator* ipc)
    : SupportRequestUnit(ipc)
    , m_problemTypeId(problemTypeId)
    , m_subject(subject)
    , m_message(message)
    , m_status(status)
{
}

void CreateTicketPU::sendRequest()
{
    // Connected before the request goes out, so that an early answer is not missed.
    connect(ipc(), &IpcCommunicator::supportCreateTicketResult, this, &CreateTicketPU::onSupportCreateTicketResult,
            Qt::QueuedConnection);
    ipc()->supportCreateTicket(m_problemTypeId, m_subject, m_message, m_status);
}

void CreateTicketPU::reportResult(uint errorCode)
{
    emit done(errorCode);
}

void CreateTicketPU::onSupportCreateTicketResult(uint errorCode, QString)
{
    if (takeAnswer(errorCode))
        finish(0); // the body is not read: success is the status alone
}
