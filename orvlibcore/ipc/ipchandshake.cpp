#include "ipc/ipchandshake.h"

#include <QDateTime>
#include <QtEndian>

#include <array>

const QString IpcHandshake::CRYPTO_DATE_TIME = QStringLiteral("dd-MM-yy");

namespace {
std::function<QDate()>& dateSource()
{
    static std::function<QDate()> source;
    return source;
}

// The X.25 CRC of qChecksum (reflected polynomial 0x8408), eight bytes per step: Qt's takes a
// nibble at a time, which held a large frame up longer than its encryption.
using CrcTables = std::array<std::array<quint16, 256>, 8>;

CrcTables makeCrcTables()
{
    CrcTables t{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0x8408) : quint16(crc >> 1);
        t[0][i] = crc;
    }
    for (int k = 1; k < 8; ++k) {
        for (int i = 0; i < 256; ++i)
            t[k][i] = quint16((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
    return t;
}

quint16 crcX25(const uchar* p, size_t n)
{
    static const CrcTables t = makeCrcTables();
    quint32 crc = 0xFFFF;
    for (; n >= 8; n -= 8, p += 8) {
        const quint64 v = qFromLittleEndian<quint64>(p) ^ crc;
        crc = t[7][v & 0xFF] ^ t[6][(v >> 8) & 0xFF] ^ t[5][(v >> 16) & 0xFF] ^ t[4][(v >> 24) & 0xFF]
            ^ t[3][(v >> 32) & 0xFF] ^ t[2][(v >> 40) & 0xFF] ^ t[1][(v >> 48) & 0xFF] ^ t[0][v >> 56];
    }
    for (; n > 0; --n, ++p)
        crc = (crc >> 8) ^ t[0][(crc ^ *p) & 0xFF];
    return quint16(~crc);
}

} // namespace

QByteArray IpcHandshake::wrapKey(const QByteArray& clientKey)
{
    const QDate today = dateSource() ? dateSource()() : QDateTime::currentDateTimeUtc().date();
    return clientKey + today.toString(CRYPTO_DATE_TIME).toUtf8();
}

quint16 IpcHandshake::checksum(const QByteArray& data)
{
    return data.isEmpty() ? 0 : crcX25(reinterpret_cast<const uchar*>(data.constData()), size_t(data.size()));
}

void IpcHandshake::setUtcDateSource(std::function<QDate()> source)
{
    dateSource() = std::move(source);
}
