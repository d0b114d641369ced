#pragma once

#include <QAbstractListModel>
#include <QSet>

#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"
#include "support/unsentticketmessage.h"

// Item roles of the ticket list; the numbers outside this table give nothing.
namespace MyTicketsRole {
enum Role : int {
    TicketIdRole = 277,
    StatusRole = 279,
    TypeIdRole = 280,
    SubjectRole = 281,
    LastMessageTimeRole = 283,
    LastMessageTextRole = 285,
};
} // namespace MyTicketsRole

// The user's support tickets, one row per ticket in the order received. Keeps whole records so
// a chosen ticket goes on to the conversation with its messages. Every change but a send state
// and new ticket types is a model reset. GUI thread only.
class MyTicketsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit MyTicketsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setTickets(const TicketDataList& tickets);
    // The ticket types stay.
    void clear();
    // Only names tickets without a subject; views are not told.
    void setTicketTypes(const TicketTypeDataList& types);
    void markMessagesRead(QSet<qint32> messageIds);
    void removeTickets(const QSet<quint32>& ticketIds);
    void removeMessages(const QSet<qint32>& messageIds);
    // The send state of the message with that ticket id and local id; false when the model holds
    // neither. Views are not told: whoever reads the record later sees it.
    bool setMessagePending(const UnsentTicketMessage& message, quint8 pending);

    // The model's own record of the row; valid until the ticket list changes. Null outside it.
    TicketData* ticketAt(int row);

    // The subject, or for a ticket without one the name of its problem type (empty when none).
    static QString subjectOrTypeName(const TicketData& ticket, const TicketTypeDataList& types);

private:
    TicketDataList m_tickets;
    TicketTypeDataList m_ticketTypes;
};
