#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One message of a support ticket, a plain value.
class TicketMessageData
{
public:
    // Sender types: a message of the support agent, one the user wrote.
    static constexpr quint8 SENDER_AGENT = 1;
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
    // Shown shortened with "Show More" while it is not the newest message.
    bool isCollapsed() const { return m_collapsed; }
    bool isRead() const { return m_read; }

    void setMessageId(qint32 messageId) { m_messageId = messageId; }
    void setTimestamp(const QDateTime& timestamp) { m_timestamp = timestamp; }
    void setPending(bool pending) { m_sendState = pending ? SEND_STATE_SENDING : SEND_STATE_SENT; }
    void setSendState(quint8 sendState) { m_sendState = sendState; }
    void setRead(bool read) { m_read = read; }
    void setCollapsed(bool collapsed) { m_collapsed = collapsed; }

    bool operator==(const TicketMessageData& other) const;
    bool operator!=(const TicketMessageData& other) const { return !(*this == other); }

private:
    qint32 m_messageId = -1;
    qint64 m_localId = -1;
    QString m_text;
    QDateTime m_timestamp;
    quint8 m_senderType = SENDER_USER;
    quint8 m_sendState = SEND_STATE_SENT;
    // Messages of the user start collapsed, those of support expanded.
    bool m_collapsed = true;
    bool m_read = false;
};

using TicketMessageDataList = QList<TicketMessageData>;

Q_DECLARE_METATYPE(TicketMessageData)
