#pragma once

#include <QAbstractListModel>
#include <QSet>

#include <functional>
#include <optional>

#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"
#include "support/unsentticketmessage.h"

// Item roles of the conversation (Qt::UserRole + n; other models use the same numbers for other
// things). The numbers outside this table give nothing.
namespace TicketMessageRole {
enum Role : int {
    TextRole = 257,
    SubtitleRole = 273,
    LocalIdRole = 278,
    TitleRole = 281,
    SenderTypeRole = 282,
    TimeTextRole = 283,
    CollapsedRole = 284,
    SendStateRole = 286,
    MessageRole = 287,
};
} // namespace TicketMessageRole

// How far a reply has got on its way to the back end.
namespace TicketMessageSendState {
enum State : int { Sent = 0, Sending = 1, Failed = 2 };
} // namespace TicketMessageSendState

// The messages of one ticket, one row each, in the record's order. Keeps its own copy of the
// record: replies, send states and expanded messages changed here leave the ticket list's record
// as it was. GUI thread only.
class TicketDetailsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit TicketDetailsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Only the collapsed flag and the send state are written.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void setTicket(const TicketData& ticket);
    // A fresh record of the ticket shown.
    void setTicketData(const TicketData& ticket);
    void clear();
    bool hasTicket() const { return m_ticket.has_value(); }
    const TicketData* ticket() const { return m_ticket ? &*m_ticket : nullptr; }
    // Names the opening message of a ticket without subject; views are not told.
    void setTicketTypes(const TicketTypeDataList& types) { m_ticketTypes = types; }

    // The first row with the reply's local id, when the reply belongs to the ticket shown.
    void setMessageSendState(const UnsentTicketMessage& reply, int state);
    // Appends a reply; the user's previous last message becomes collapsible again.
    void addMessage(const TicketMessageData& message);
    void removeMessages(const QSet<qint32>& messageIds);
    QSet<qint32> unreadMessageIds() const;

    void retranslate();

private:
    bool isLastMessage(int row) const;
    QString title(int row) const;
    void changeMessage(int row, const std::function<void(TicketMessageData&)>& change);

    std::optional<TicketData> m_ticket;
    TicketTypeDataList m_ticketTypes;
    QString m_agentName;
};
