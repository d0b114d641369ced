/*
 * Implements a ticket value whose copies share one reference-counted data block until one of them
 * is changed. Getters read through the const pointer and leave the block shared; setters go
 * through the non-const pointer, which clones the block first if another copy uses it. The message
 * edits check for a match or a valid index before touching that pointer, so a call without effect
 * costs no clone. The status is computed from the messages and the closed flag on each request.
 */
#include "databasemodule/ticketdata.h"

#include <algorithm>

#include "databasemodule/tickettypedata.h"

// The copy constructor is what QSharedDataPointer uses to clone the block on detach, so a new
// field must be copyable. The strings and the message list are themselves shared by Qt, which
// keeps a clone cheap.
class TicketDataPrivate : public QSharedData
{
public:
    TicketDataPrivate() = default;
    TicketDataPrivate(const TicketDataPrivate& other) = default;
    virtual ~TicketDataPrivate() = default;

    quint32 ticketId = 0;
    quint32 typeId = 0;
    bool closed = false;
    QString user;
    QString subject;
    QDateTime created;
    QDateTime modified;
    TicketMessageDataList messages;
};

// Starts with ids 0, not closed and without messages, so getStatus() gives Open.
TicketData::TicketData()
    : d(new TicketDataPrivate)
{
}

TicketData::TicketData(quint32 ticketId, quint32 typeId, bool closed, const QString& user,
                       const QString& subject, const QDateTime& created, const QDateTime& modified,
                       const TicketMessageDataList& messages)
    : d(new TicketDataPrivate)
{
    d->ticketId = ticketId;
    d->typeId = typeId;
    d->closed = closed;
    d->user = user;
    d->subject = subject;
    d->created = created;
    d->modified = modified;
    d->messages = messages;
}

// Defaulted here rather than in the header because QSharedDataPointer needs the complete private
// class to copy or delete it.
TicketData::TicketData(const TicketData& other) = default;
TicketData& TicketData::operator=(const TicketData& other) = default;
TicketData::~TicketData() = default;

// The getters that return references point into the shared block; do not keep them past a change
// to this ticket or its end.
quint32 TicketData::getTicketId() const { return d->ticketId; }
quint32 TicketData::getTypeId() const { return d->typeId; }
bool TicketData::isClosed() const { return d->closed; }
const QString& TicketData::getUser() const { return d->user; }
const QString& TicketData::getSubject() const { return d->subject; }
const QDateTime& TicketData::getCreated() const { return d->created; }
const QDateTime& TicketData::getModified() const { return d->modified; }
const TicketMessageDataList& TicketData::getMessages() const { return d->messages; }

// Setters do not compare first: setting an equal value still detaches from other copies.
void TicketData::setTicketId(quint32 ticketId) { d->ticketId = ticketId; }
void TicketData::setTypeId(quint32 typeId) { d->typeId = typeId; }
void TicketData::setClosed(bool closed) { d->closed = closed; }
void TicketData::setUser(const QString& user) { d->user = user; }
void TicketData::setSubject(const QString& subject) { d->subject = subject; }
void TicketData::setCreated(const QDateTime& created) { d->created = created; }
void TicketData::setModified(const QDateTime& modified) { d->modified = modified; }
void TicketData::setMessages(const TicketMessageDataList& messages) { d->messages = messages; }
void TicketData::appendMessage(const TicketMessageData& message) { d->messages.append(message); }

template <typename Matches>
int TicketData::removeMessagesIf(const Matches& matches)
{
    // Look before detaching: a miss leaves the data shared.
    const TicketMessageDataList& current = qAsConst(*this).getMessages();
    if (std::none_of(current.cbegin(), current.cend(), matches))
        return 0;
    // This non-const access may clone the block, after which "current" can refer to the old one;
    // do not use it below.
    TicketMessageDataList& messages = d->messages;
    const int before = messages.size();
    // Keeps the order of the rest: ids 1, 2, 3, 2 without 2 become 1, 3, and the method returns 2.
    messages.erase(std::remove_if(messages.begin(), messages.end(), matches), messages.end());
    return before - messages.size();
}

void TicketData::setMessage(int index, const TicketMessageData& message)
{
    if (index >= 0 && index < qAsConst(*this).getMessages().size())
        d->messages[index] = message;
}

int TicketData::removeMessage(qint32 messageId, qint64 localId)
{
    // Both ids must match. Messages built without a message id all carry -1 there, so the local id
    // tells them apart.
    return removeMessagesIf([=](const TicketMessageData& m) {
        return m.getMessageId() == messageId && m.getLocalId() == localId;
    });
}

int TicketData::removeMessages(const QSet<qint32>& messageIds)
{
    return removeMessagesIf([&](const TicketMessageData& m) { return messageIds.contains(m.getMessageId()); });
}

// Unread wins over closed: a closed ticket with one unread message gives 1. Without messages only
// the closed flag counts.
int TicketData::getStatus() const
{
    for (const TicketMessageData& message : d->messages) {
        if (!message.isRead())
            return Unread;
    }
    return d->closed ? Closed : Open;
}

void registerTicketMetaTypes()
{
    qRegisterMetaType<TicketData>("TicketData");
    qRegisterMetaType<TicketDataList>("TicketDataList");
    qRegisterMetaType<TicketTypeDataList>("TicketTypeDataList");
}
