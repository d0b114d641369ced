/*
 * Sends one reply to an existing ticket and hands the same message back with the status, so that
 * the receiver can tell which reply succeeded or failed.
 */
#include "support/replytoticketpu.h"

#include "ipc/ipccommunicator.h"

ReplyToTicketPU::ReplyToTicketPU(const UnsentTicketMessage& message, IpcCommunicator* ipc)
    : SupportRequestUnit(ipc)
    , m_message(message)
{
}

void ReplyToTicketPU::sendRequest()
{
    connect(ipc(), &IpcCommunicator::supportReplyToTicketResult, this, &ReplyToTicketPU::onSupportReplyToTicketResult,
            Qt::QueuedConnection);
    // The pair's first part is the ticket id, its second the message.
    ipc()->supportReplyToTicket(m_message.first, QString(), m_message.second.getText());
}

void ReplyToTicketPU::reportResult(uint errorCode)
{
    emit done(errorCode, m_message);
}

void ReplyToTicketPU::onSupportReplyToTicketResult(uint errorCode, QString)
{
    if (takeAnswer(errorCode))
        finish(0); // the body is not read: success is the status alone
}
