#pragma once

#include <QByteArray>
#include <QDataStream>

#include "ipc/ipcmessage.h"

// A message as one frame on the wire, written the way the endpoints write it.
inline QByteArray frameOf(const IpcMessage& message)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_4);
    stream << message;
    return bytes;
}
