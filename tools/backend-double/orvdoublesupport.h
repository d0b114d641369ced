#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <mutex>

#include "orvdoublebackend.h"

namespace httplib {
class Server;
}

// Help desk of the double: tickets kept per account in memory, answered in the back end's
// shapes under /v1/support/. Every change stamps the ticket's "last_updated_at" at least one
// second after the previous stamp, so a poll with the newest date it has seen never misses a
// change made within the same second. Loopback test knobs play the support agent:
//   GET /_double/support/agent_reply?ticket_id=N&message=TEXT[&internal=1]  -> {"id": message id}
//   GET /_double/support/close?ticket_id=N
//   GET /_double/support/delete?ticket_id=N | ?message_id=N
class OrvDoubleSupport
{
public:
    // For paths under /v1/support/ of a signed-in call.
    OrvDoubleReply handle(const OrvDoubleCall& call);
    void install(httplib::Server& server);

private:
    struct Message
    {
        qint32 id = 0;
        bool fromSupport = false;
        bool isRead = false;
        bool internal = false;
        bool deleted = false;
        QString text;
        QString subject;
        qint64 createdAt = 0;
    };
    struct Ticket
    {
        quint32 id = 0;
        QString owner; // account e-mail
        quint32 typeId = 0;
        QString status;
        qint64 createdAt = 0;
        qint64 updatedAt = 0;
        bool deleted = false;
        QList<Message> messages;
    };

    OrvDoubleReply problemTypes() const;
    OrvDoubleReply createTicket(const OrvDoubleCall& call);
    OrvDoubleReply ticketsAfter(const OrvDoubleCall& call) const;
    OrvDoubleReply markAsRead(const OrvDoubleCall& call);
    OrvDoubleReply reply(const OrvDoubleCall& call);
    qint64 stamp();
    Message newMessage(const QString& text, const QString& subject, bool fromSupport);

    std::mutex m_mutex;
    QMap<quint32, Ticket> m_tickets;
    quint32 m_ticketSeq = 0;
    qint32 m_messageSeq = 0;
    qint64 m_clock = 0;
};
