#pragma once

#include "databasemodule/tickettypedata.h"
#include "support/supportreplyreader.h"
#include "support/supportrequestunit.h"

// Lists the problem types a new ticket can name (IPC 38), without deleted and internal ones.
class GetTicketProblemTypesPU : public SupportRequestUnit
{
    Q_OBJECT
public:
    explicit GetTicketProblemTypesPU(IpcCommunicator* ipc);

signals:
    void done(uint errorCode, TicketTypeDataList types);

protected:
    void sendRequest() override;
    void reportResult(uint errorCode) override;

private slots:
    void onSupportGetTicketProblemTypesResult(uint errorCode, QString response);

private:
    SupportReplyReader::TicketTypes m_reply;
};
