#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One message of a support ticket, a plain value.
class TicketMessageData
{
public:
    // Sender type of a message the user wrote; every other value is support.
    static constexpr quint8 SENDER_USER = 2;
    // Send states of a reply.
    static constexpr quint8 SEND_STATE_SENT = 0;
    static constexpr quint8 SEND_STATE_SENDING = 1;
    static constexpr quint8 SEND_STATE_FAILED = 2;

    TicketMessageData();
    TicketMessageData(qint32 messageId, qint64 localId, const QString& text, const QDateTime& timestamp,
                      quint8 senderType, bool pending, bool read);
    TicketMessageData(qint32 messageId, const QString& text, const QDateTime& timestamp, quint8 senderType,
                      bool read);
    // A reply the user is sending now: local id and timestamp are the current time, pending.
    explicit TicketMessageData(const QString& text);

    qint32 getMessageId() const { return m_messageId; }
    qint64 getLocalId() const { return m_localId; }
    const QString& getText() const { return m_text; }
    const QDateTime& getTimestamp() const { return m_timestamp; }
    quint8 getSenderType() const { return m_senderType; }
    bool isPending() const { return m_sendState == SEND_STATE_SENDING; }
    quint8 getSendState() const { return m_sendState; }
    bool isFromUser() const { return m_fromUser; }
    bool isRead() const { return m_read; }

    void setMessageId(qint32 messageId) { m_messageId = messageId; }
    void setTimestamp(const QDateTime& timestamp) { m_timestamp = timestamp; }
    void setPending(bool pending) { m_sendState = pending ? SEND_STATE_SENDING : SEND_STATE_SENT; }
    void setSendState(quint8 sendState) { m_sendState = sendState; }
    void setRead(bool read) { m_read = read; }

    bool operator==(const TicketMessageData& other) const;
    bool operator!=(const TicketMessageData& other) const { return !(*this == other); }

private:
    qint32 m_messageId = -1;
    qint64 m_localId = -1;
    QString m_text;
    QDateTime m_timestamp;
    quint8 m_senderType = SENDER_USER;
    quint8 m_sendState = SEND_STATE_SENT;
    bool m_fromUser = true;
    bool m_read = false;
};

using TicketMessageDataList = QList<TicketMessageData>;

Q_DECLARE_METATYPE(TicketMessageData)
