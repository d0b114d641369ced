/*
 * Serves one optional ticket record as a list with a row per message. Reads go through data(),
 * which picks a stored field or a derived value by role. Single-message edits from setData(),
 * setMessageSendState() and addMessage() share changeMessage(), which writes to the record but
 * tells no view. Replacing, clearing or thinning out the record resets the model, while an added
 * reply inserts one row at the end.
 */
#include "gui/views/support/ticketdetailsmodel.h"

#include "gui/guiutils.h"
#include "gui/views/support/myticketsmodel.h"

TicketDetailsModel::TicketDetailsModel(QObject* parent)
    : QAbstractListModel(parent)
{
    retranslate();
}

int TicketDetailsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ticket ? 0 : m_ticket->getMessages().size();
}

QVariant TicketDetailsModel::data(const QModelIndex& index, int role) const
{
    // Without a ticket rowCount() is 0, so this check also keeps the code below from reading an
    // empty m_ticket.
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return QVariant();
    const int row = index.row();
    const TicketMessageData& message = m_ticket->getMessages().at(row);
    switch (role) {
    case TicketMessageRole::TextRole:
        return message.getText();
    case TicketMessageRole::SubtitleRole:
        // Only an opening message written by the user carries the number: ticket 4711 gives
        // "#4711" in row 0 and an empty string in later rows.
        if (row == 0 && message.getSenderType() == TicketMessageData::SENDER_USER)
            return QStringLiteral("#%1").arg(m_ticket->getTicketId());
        return QString();
    case TicketMessageRole::LocalIdRole:
        return message.getLocalId();
    case TicketMessageRole::TitleRole:
        return title(row);
    case TicketMessageRole::SenderTypeRole:
        return int(message.getSenderType());
    case TicketMessageRole::TimeTextRole:
        return GuiUtils::timeOrDateTimeToString(message.getTimestamp());
    case TicketMessageRole::CollapsedRole:
        // The last message reads as expanded whatever its flag says. The flag stays stored and
        // takes effect once another message follows.
        return !isLastMessage(row) && message.isCollapsed();
    case TicketMessageRole::SendStateRole:
        return int(message.getSendState());
    case TicketMessageRole::MessageRole: {
        // The static is initialised on the first request only, so the type is registered once.
        static const int registered = qRegisterMetaType<TicketMessageData>("TicketMessageData");
        Q_UNUSED(registered)
        return QVariant::fromValue(message);
    }
    default:
        return QVariant();
    }
}

bool TicketDetailsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return false;
    if (role == TicketMessageRole::CollapsedRole) {
        const bool collapsed = value.toBool();
        changeMessage(index.row(), [collapsed](TicketMessageData& m) { m.setCollapsed(collapsed); });
    } else if (role == TicketMessageRole::SendStateRole) {
        const int state = value.toInt();
        changeMessage(index.row(), [state](TicketMessageData& m) { m.setSendState(quint8(state)); });
    } else {
        return false;
    }
    // No roles are named, so views treat every role of the row as changed.
    emit dataChanged(index, index);
    return true;
}

void TicketDetailsModel::setTicket(const TicketData& ticket)
{
    beginResetModel();
    m_ticket = ticket;
    endResetModel();
}

void TicketDetailsModel::setTicketData(const TicketData& ticket)
{
    // Replaces the whole record: replies added here, send states and expanded messages last only
    // as far as the new record holds them.
    setTicket(ticket);
}

void TicketDetailsModel::clear()
{
    beginResetModel();
    m_ticket.reset();
    endResetModel();
}

void TicketDetailsModel::setMessageSendState(const UnsentTicketMessage& reply, int state)
{
    // A state that arrives after another ticket was opened is dropped here.
    if (!m_ticket || reply.first != m_ticket->getTicketId())
        return;
    const TicketMessageDataList& messages = m_ticket->getMessages();
    for (int row = 0; row < messages.size(); ++row) {
        if (messages.at(row).getLocalId() != reply.second.getLocalId())
            continue;
        changeMessage(row, [state](TicketMessageData& m) { m.setSendState(quint8(state)); });
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
        return;
    }
}

void TicketDetailsModel::addMessage(const TicketMessageData& message)
{
    if (!m_ticket)
        return;
    // Taken before the append, the count is also the new row's number: with 3 messages, row 2 may
    // be collapsed and the reply becomes row 3.
    const int count = rowCount();
    if (count > 0 && m_ticket->getMessages().last().getSenderType() == TicketMessageData::SENDER_USER)
        changeMessage(count - 1, [](TicketMessageData& m) { m.setCollapsed(true); });
    beginInsertRows(QModelIndex(), count, count);
    m_ticket->appendMessage(message);
    endInsertRows();
}

void TicketDetailsModel::removeMessages(const QSet<qint32>& messageIds)
{
    // The ids may belong to rows scattered over the list, so one reset replaces a series of row
    // removals.
    beginResetModel();
    if (m_ticket)
        m_ticket->removeMessages(messageIds);
    endResetModel();
}

QSet<qint32> TicketDetailsModel::unreadMessageIds() const
{
    QSet<qint32> ids;
    if (!m_ticket)
        return ids;
    for (const TicketMessageData& message : m_ticket->getMessages()) {
        if (!message.isRead())
            ids.insert(message.getMessageId());
    }
    return ids;
}

void TicketDetailsModel::retranslate()
{
    // title() returns this stored text, so a new language shows only after this call.
    m_agentName = tr("Support Agent");
}

bool TicketDetailsModel::isLastMessage(int row) const
{
    const TicketMessageDataList& messages = m_ticket->getMessages();
    const TicketMessageData& message = messages.at(row);
    const TicketMessageData& last = messages.last();
    // Both ids have to match. The list must not be empty and the row must exist, which data() has
    // checked.
    return message.getMessageId() == last.getMessageId() && message.getLocalId() == last.getLocalId();
}

QString TicketDetailsModel::title(int row) const
{
    switch (m_ticket->getMessages().at(row).getSenderType()) {
    case TicketMessageData::SENDER_AGENT:
        return m_agentName;
    case TicketMessageData::SENDER_USER:
        // The user's opening message is headed by the ticket's subject or type name, later ones by
        // the user's name. An agent's message shows the agent title even in row 0.
        return row == 0 ? MyTicketsModel::subjectOrTypeName(*m_ticket, m_ticketTypes) : m_ticket->getUser();
    default:
        return QString();
    }
}

// Edits a copy and stores it back through setMessage(). The row must be valid, and emitting
// dataChanged is left to the caller.
void TicketDetailsModel::changeMessage(int row, const std::function<void(TicketMessageData&)>& change)
{
    TicketMessageData message = m_ticket->getMessages().at(row);
    change(message);
    m_ticket->setMessage(row, message);
}
