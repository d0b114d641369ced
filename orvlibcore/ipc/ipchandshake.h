#pragma once

#include <functional>

#include <QByteArray>
#include <QDate>
#include <QString>

// Pieces of the connection handshake shared by both endpoints.
class IpcHandshake
{
public:
    static const QString CRYPTO_DATE_TIME;

    // The key the session key travels under: the client's key + today's UTC date ("dd-MM-yy").
    static QByteArray wrapKey(const QByteArray& clientKey);
    // CRC-16 (ISO 3309) of the bytes; 0 for none.
    static quint16 checksum(const QByteArray& data);

    // Replaces the UTC clock for tests; an empty function restores it.
    static void setUtcDateSource(std::function<QDate()> source);
};
