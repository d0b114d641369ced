#include "gui/views/support/myticketsmodel.h"

#include <algorithm>

#include "gui/guiutils.h"

MyTicketsModel::MyTicketsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int MyTicketsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_tickets.size();
}

QVariant MyTicketsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_tickets.size())
        return QVariant();
    const TicketData& ticket = m_tickets.at(index.row());
    const TicketMessageDataList& messages = ticket.getMessages();
    switch (role) {
    case MyTicketsRole::TicketIdRole:
        return ticket.getTicketId();
    case MyTicketsRole::StatusRole:
        return ticket.getStatus();
    case MyTicketsRole::TypeIdRole:
        return ticket.getTypeId();
    case MyTicketsRole::SubjectRole:
        return subjectOrTypeName(ticket, m_ticketTypes);
    case MyTicketsRole::LastMessageTimeRole:
        if (messages.isEmpty())
            return QVariant();
        return GuiUtils::timeOrDateTimeToString(messages.last().getTimestamp());
    case MyTicketsRole::LastMessageTextRole:
        if (messages.isEmpty())
            return QVariant();
        return messages.last().getText();
    default:
        return QVariant();
    }
}

void MyTicketsModel::setTickets(const TicketDataList& tickets)
{
    beginResetModel();
    m_tickets = tickets;
    endResetModel();
}

void MyTicketsModel::clear()
{
    beginResetModel();
    m_tickets.clear();
    endResetModel();
}

void MyTicketsModel::setTicketTypes(const TicketTypeDataList& types)
{
    m_ticketTypes = types;
}

void MyTicketsModel::markMessagesRead(QSet<qint32> messageIds)
{
    beginResetModel();
    for (int t = 0; t < m_tickets.size() && !messageIds.isEmpty(); ++t) {
        // A copy (shared, so cheap): the writes below may detach the record.
        const TicketMessageDataList messages = qAsConst(m_tickets).at(t).getMessages();
        for (int m = 0; m < messages.size(); ++m) {
            if (!messageIds.remove(messages.at(m).getMessageId()))
                continue;
            TicketMessageData message = messages.at(m);
            message.setRead(true);
            m_tickets[t].setMessage(m, message);
        }
    }
    endResetModel();
}

void MyTicketsModel::removeTickets(const QSet<quint32>& ticketIds)
{
    beginResetModel();
    m_tickets.erase(std::remove_if(m_tickets.begin(), m_tickets.end(),
                                   [&](const TicketData& t) { return ticketIds.contains(t.getTicketId()); }),
                    m_tickets.end());
    endResetModel();
}

void MyTicketsModel::removeMessages(const QSet<qint32>& messageIds)
{
    beginResetModel();
    for (TicketData& ticket : m_tickets)
        ticket.removeMessages(messageIds);
    endResetModel();
}

bool MyTicketsModel::setMessagePending(const UnsentTicketMessage& message, quint8 pending)
{
    for (TicketData& ticket : m_tickets) {
        if (ticket.getTicketId() != message.first)
            continue;
        const TicketMessageDataList messages = qAsConst(ticket).getMessages();
        for (int m = 0; m < messages.size(); ++m) {
            if (messages.at(m).getLocalId() != message.second.getLocalId())
                continue;
            TicketMessageData changed = messages.at(m);
            changed.setSendState(pending);
            ticket.setMessage(m, changed);
            return true;
        }
        return false;
    }
    return false;
}

TicketData* MyTicketsModel::ticketAt(int row)
{
    return row >= 0 && row < m_tickets.size() ? &m_tickets[row] : nullptr;
}

QString MyTicketsModel::subjectOrTypeName(const TicketData& ticket, const TicketTypeDataList& types)
{
    if (!ticket.getSubject().isEmpty())
        return ticket.getSubject();
    for (const TicketTypeData& type : types) {
        if (type.getId() == ticket.getTypeId())
            return type.getName();
    }
    return QString();
}
