/*
 * Declares the work unit that fetches ticket changes, holding the start time for the request and
 * the parsed reply until it is reported.
 */
#pragma once

#include <QSet>

#include "databasemodule/ticketdata.h"
#include "support/supportreplyreader.h"
#include "support/supportrequestunit.h"

// Fetches every ticket changed after lastUpdate (IPC 39) and reads the reply.
class GetTicketsPU : public SupportRequestUnit
{
    Q_OBJECT
public:
    // Seconds since 1970, UTC.
    GetTicketsPU(quint32 lastUpdate, IpcCommunicator* ipc);

signals:
    // With a non-zero error, lastUpdate is 0 and the three collections are empty.
    void done(uint error, uint lastUpdate, TicketDataList tickets, QSet<quint32> deletedTicketIds,
              QSet<qint32> deletedMessageIds);

protected:
    void sendRequest() override;
    void reportResult(uint errorCode) override;

private slots:
    void onSupportGetTicketsResult(uint errorCode, QString response);

private:
    quint32 m_lastUpdate = 0;
    // Filled by the answer slot and read by reportResult.
    SupportReplyReader::Tickets m_reply;
};
