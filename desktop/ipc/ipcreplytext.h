#pragma once

#include <QByteArray>
#include <QString>

namespace ipc_reply {

// The text of a back-end reply: UTF-8 up to the first zero byte (the service may pad); a null
// payload stays a null string so callers can tell "no body" from "empty body".
inline QString textOf(const QByteArray& bytes)
{
    if (bytes.isNull())
        return QString();
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

} // namespace ipc_reply
