#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QSharedData>
#include <QSharedDataPointer>

class IpcMessageData : public QSharedData
{
public:
    quint32 size = 16;
    quint16 type = 0;
    quint16 checksum = 0;
    QByteArray payload;
    quint32 status = 0;
};

// One message between the programs. On the wire (QDataStream v16, big-endian):
// size (payload length + 16), type, checksum, payload (length-prefixed), status.
class IpcMessage
{
public:
    static constexpr quint32 HEADER_SIZE = 16;

    IpcMessage();
    IpcMessage(quint16 type, quint16 checksum, const QByteArray& payload, quint32 status);
    IpcMessage(quint16 type, const QByteArray& payload, quint32 status = 0);
    IpcMessage(const IpcMessage& other);
    IpcMessage& operator=(const IpcMessage& other);
    ~IpcMessage();

    quint32 getSize() const;
    quint16 getType() const;
    quint16 getChecksum() const;
    const QByteArray& getPayload() const;
    quint32 getStatus() const;

    void setType(quint16 type);
    void setChecksum(quint16 checksum);
    // Also sets size to the payload's length + 16.
    void setPayload(const QByteArray& payload);
    void setStatus(quint32 status);

    // The frame's bytes before the payload (size, type, checksum, payload length) and after it
    // (status); the frame is head, payload, tail.
    QByteArray frameHead() const;
    QByteArray frameTail() const;

private:
    QSharedDataPointer<IpcMessageData> d;
};

QDataStream& operator<<(QDataStream& out, const IpcMessage& message);
QDataStream& operator>>(QDataStream& in, IpcMessage& message);

Q_DECLARE_METATYPE(IpcMessage)
