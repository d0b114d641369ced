#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QSharedDataPointer>
#include <QString>

#include "databasemodule/ticketmessagedata.h"

class TicketDataPrivate;

// One support ticket with its conversation: an implicitly shared value. Copies share the data;
// every setter detaches first, so a copy never sees another copy's changes.
class TicketData
{
public:
    // Status shown by the ticket list.
    enum Status : int { Closed = 0, Unread = 1, Open = 2 };

    TicketData();
    TicketData(quint32 ticketId, quint32 typeId, bool closed, const QString& user, const QString& subject,
               const QDateTime& created, const QDateTime& modified, const TicketMessageDataList& messages);
    TicketData(const TicketData& other);
    TicketData& operator=(const TicketData& other);
    ~TicketData();

    quint32 getTicketId() const;
    quint32 getTypeId() const;
    bool isClosed() const;
    const QString& getUser() const;
    const QString& getSubject() const;
    const QDateTime& getCreated() const;
    const QDateTime& getModified() const;
    const TicketMessageDataList& getMessages() const;

    void setTicketId(quint32 ticketId);
    void setTypeId(quint32 typeId);
    void setClosed(bool closed);
    void setUser(const QString& user);
    void setSubject(const QString& subject);
    void setCreated(const QDateTime& created);
    void setModified(const QDateTime& modified);
    void setMessages(const TicketMessageDataList& messages);
    void appendMessage(const TicketMessageData& message);
    // Replaces the message at that position of the list; an index outside it changes nothing.
    void setMessage(int index, const TicketMessageData& message);
    // Removes the messages with this message id and local id; returns how many went.
    int removeMessage(qint32 messageId, qint64 localId);
    // Removes every message whose message id is in the set; returns how many went.
    int removeMessages(const QSet<qint32>& messageIds);

    // Unread (1) when any message is unread, else Closed (0) or Open (2).
    int getStatus() const;

private:
    template <typename Matches>
    int removeMessagesIf(const Matches& matches);

    QSharedDataPointer<TicketDataPrivate> d;
};

using TicketDataList = QList<TicketData>;

// Registers "TicketData", "TicketDataList" and "TicketTypeDataList" for queued calls.
// Safe to call more than once.
void registerTicketMetaTypes();

Q_DECLARE_METATYPE(TicketData)
Q_DECLARE_METATYPE(TicketDataList)
