/*
 * Builds one IPC message and its wire form. Copies share one IpcMessageData until a setter writes
 * to one, which then detaches. The size field is derived from the payload by the constructors and
 * setPayload, so it is not set separately. The frame is made of frameHead, the payload and
 * frameTail, and operator<< writes just these three in turn, while operator>> rebuilds a message
 * from the same fields.
 */
#include "ipc/ipcmessage.h"

IpcMessage::IpcMessage() : d(new IpcMessageData) {}

IpcMessage::IpcMessage(quint16 type, quint16 checksum, const QByteArray& payload, quint32 status)
    : d(new IpcMessageData)
{
    d->type = type;
    d->checksum = checksum;
    d->payload = payload;
    // The 16 covers every fixed field: size 4, type 2, checksum 2, payload length 4, status 4. A
    // 5-byte payload gives 21.
    d->size = quint32(payload.size()) + HEADER_SIZE;
    d->status = status;
}

// The checksum stays 0 here; a caller that needs one sets it with setChecksum.
IpcMessage::IpcMessage(quint16 type, const QByteArray& payload, quint32 status)
    : IpcMessage(type, 0, payload, status)
{
}

IpcMessage::IpcMessage(const IpcMessage& other) = default;
IpcMessage& IpcMessage::operator=(const IpcMessage& other) = default;
IpcMessage::~IpcMessage() = default;

quint32 IpcMessage::getSize() const { return d->size; }
quint16 IpcMessage::getType() const { return d->type; }
quint16 IpcMessage::getChecksum() const { return d->checksum; }
// The reference points into the shared data, so it must not outlive this message or a change to
// it.
const QByteArray& IpcMessage::getPayload() const { return d->payload; }
quint32 IpcMessage::getStatus() const { return d->status; }

void IpcMessage::setType(quint16 type) { d->type = type; }
void IpcMessage::setChecksum(quint16 checksum) { d->checksum = checksum; }
void IpcMessage::setStatus(quint32 status) { d->status = status; }

void IpcMessage::setPayload(const QByteArray& payload)
{
    d->payload = payload;
    d->size = quint32(payload.size()) + HEADER_SIZE;
}

QByteArray IpcMessage::frameHead() const
{
    QByteArray head;
    QDataStream out(&head, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    // The payload's length as QDataStream gives a byte array's: 0xFFFFFFFF for a null one.
    out << d->size << d->type << d->checksum << quint32(d->payload.isNull() ? 0xFFFFFFFFu : quint32(d->payload.size()));
    return head;
}

QByteArray IpcMessage::frameTail() const
{
    QByteArray tail;
    QDataStream out(&tail, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    out << d->status;
    return tail;
}

QDataStream& operator<<(QDataStream& out, const IpcMessage& message)
{
    const QByteArray head = message.frameHead();
    const QByteArray tail = message.frameTail();
    // Raw writes add no length prefix of their own; the head already carries it.
    out.writeRawData(head.constData(), head.size());
    out.writeRawData(message.getPayload().constData(), message.getPayload().size());
    out.writeRawData(tail.constData(), tail.size());
    return out;
}

QDataStream& operator>>(QDataStream& in, IpcMessage& message)
{
    quint32 size = 0;
    quint16 type = 0;
    quint16 checksum = 0;
    QByteArray payload;
    quint32 status = 0;
    in >> size >> type >> checksum >> payload >> status;
    // The size on the wire is not kept: it always follows the payload.
    message = IpcMessage(type, checksum, payload, status);
    return in;
}
