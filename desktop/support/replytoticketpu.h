#pragma once

#include "support/supportrequestunit.h"
#include "support/unsentticketmessage.h"

// Sends the user's reply to a ticket (IPC 41), always with an empty subject. Success is the
// answer's status alone; the message comes back with every result.
class ReplyToTicketPU : public SupportRequestUnit
{
    Q_OBJECT
public:
    ReplyToTicketPU(const UnsentTicketMessage& message, IpcCommunicator* ipc);

signals:
    void done(uint errorCode, UnsentTicketMessage message);

protected:
    void sendRequest() override;
    void reportResult(uint errorCode) override;

private slots:
    void onSupportReplyToTicketResult(uint errorCode, QString response);

private:
    UnsentTicketMessage m_message;
};
