#include "ipc/ipchandshake.h"

#include <QDateTime>

const QString IpcHandshake::CRYPTO_DATE_TIME = QStringLiteral("dd-MM-yy");

namespace {
std::function<QDate()>& dateSource()
{
    static std::function<QDate()> source;
    return source;
}
} // namespace

QByteArray IpcHandshake::wrapKey(const QByteArray& clientKey)
{
    const QDate today = dateSource() ? dateSource()() : QDateTime::currentDateTimeUtc().date();
    return clientKey + today.toString(CRYPTO_DATE_TIME).toUtf8();
}

quint16 IpcHandshake::checksum(const QByteArray& data)
{
    return data.isEmpty() ? 0 : qChecksum(data.constData(), uint(data.size()));
}

void IpcHandshake::setUtcDateSource(std::function<QDate()> source)
{
    dateSource() = std::move(source);
}
