/*
 * Builds ticket messages in three ways, from stored fields, without a local id, or as a new reply
 * of the user, and compares them.
 */
#include "databasemodule/ticketmessagedata.h"

TicketMessageData::TicketMessageData() = default;

// The pending flag yields only sending or sent; a failed state needs setSendState().
TicketMessageData::TicketMessageData(qint32 messageId, qint64 localId, const QString& text,
                                     const QDateTime& timestamp, quint8 senderType, bool pending, bool read)
    : m_messageId(messageId)
    , m_localId(localId)
    , m_text(text)
    , m_timestamp(timestamp)
    , m_senderType(senderType)
    , m_sendState(pending ? SEND_STATE_SENDING : SEND_STATE_SENT)
    , m_collapsed(senderType == SENDER_USER)
    , m_read(read)
{
}

TicketMessageData::TicketMessageData(qint32 messageId, const QString& text, const QDateTime& timestamp,
                                     quint8 senderType, bool read)
    : TicketMessageData(messageId, -1, text, timestamp, senderType, false, read)
{
}

// The message id keeps its default of -1. Being read from the start, the user's own reply does not
// turn the ticket unread.
TicketMessageData::TicketMessageData(const QString& text)
    : m_localId(QDateTime::currentMSecsSinceEpoch())
    , m_text(text)
    , m_timestamp(QDateTime::currentDateTime())
    , m_senderType(SENDER_USER)
    , m_sendState(SEND_STATE_SENDING)
    , m_collapsed(true)
    , m_read(true)
{
}

// The collapsed flag is left out, so messages that differ only in how they are shown are equal.
bool TicketMessageData::operator==(const TicketMessageData& other) const
{
    return m_messageId == other.m_messageId && m_localId == other.m_localId && m_text == other.m_text
        && m_timestamp == other.m_timestamp && m_senderType == other.m_senderType
        && m_sendState == other.m_sendState && m_read == other.m_read;
}
