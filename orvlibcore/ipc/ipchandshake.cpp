#include "ipc/ipchandshake.h"

#include <QDateTime>
#include <QtEndian>

#include <array>
#include <vector>

#include "utils/parallelfor.h"

const QString IpcHandshake::CRYPTO_DATE_TIME = QStringLiteral("dd-MM-yy");

namespace {
std::function<QDate()>& dateSource()
{
    static std::function<QDate()> source;
    return source;
}

// The X.25 CRC of qChecksum (reflected polynomial 0x8408), eight bytes per table step: Qt's takes
// a nibble at a time, which held a large frame up longer than its encryption.
constexpr quint16 POLYNOMIAL = 0x8408;
constexpr qint64 CRC_PIECE = 1024 * 1024;
constexpr int CRC_THREADS = 8;

using CrcTables = std::array<std::array<quint16, 256>, 8>;

CrcTables makeCrcTables()
{
    CrcTables t{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ POLYNOMIAL) : quint16(crc >> 1);
        t[0][i] = crc;
    }
    for (int k = 1; k < 8; ++k) {
        for (int i = 0; i < 256; ++i)
            t[k][i] = quint16((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
    return t;
}

// The CRC register taken from crc over the bytes, without the final inversion.
quint16 crcRegister(quint16 start, const uchar* p, qint64 n)
{
    static const CrcTables t = makeCrcTables();
    quint32 crc = start;
    for (; n >= 8; n -= 8, p += 8) {
        const quint64 v = qFromLittleEndian<quint64>(p) ^ crc;
        crc = t[7][v & 0xFF] ^ t[6][(v >> 8) & 0xFF] ^ t[5][(v >> 16) & 0xFF] ^ t[4][(v >> 24) & 0xFF]
            ^ t[3][(v >> 32) & 0xFF] ^ t[2][(v >> 40) & 0xFF] ^ t[1][(v >> 48) & 0xFF] ^ t[0][v >> 56];
    }
    for (; n > 0; --n, ++p)
        crc = (crc >> 8) ^ t[0][(crc ^ *p) & 0xFF];
    return quint16(crc);
}

// The register is linear in what it starts from: over a piece it becomes the piece's register
// from zero, plus what the start becomes over as many zero bytes. That map is built by squaring
// the one for a single zero bit, as zlib combines CRC-32s.
using Gf2Matrix = std::array<quint16, 16>;

quint16 times(const Gf2Matrix& m, quint16 v)
{
    quint16 sum = 0;
    for (int i = 0; v != 0; ++i, v >>= 1) {
        if (v & 1)
            sum ^= m[size_t(i)];
    }
    return sum;
}

void square(Gf2Matrix& result, const Gf2Matrix& m)
{
    for (size_t i = 0; i < m.size(); ++i)
        result[i] = times(m, m[i]);
}

quint16 overZeroBytes(quint16 crc, quint64 bytes)
{
    Gf2Matrix odd{};
    Gf2Matrix even{};
    odd[0] = POLYNOMIAL;
    for (size_t i = 1; i < odd.size(); ++i)
        odd[i] = quint16(1u << (i - 1));
    square(even, odd); // two zero bits
    square(odd, even); // four
    while (bytes != 0) {
        square(even, odd); // one zero byte, then 4, 16, ...
        if (bytes & 1)
            crc = times(even, crc);
        bytes >>= 1;
        if (bytes == 0)
            break;
        square(odd, even);
        if (bytes & 1)
            crc = times(odd, crc);
        bytes >>= 1;
    }
    return crc;
}

// A large payload is checked in pieces on several threads, the pieces' registers joined after.
quint16 crcX25(const uchar* p, qint64 n)
{
    const int pieces = int((n + CRC_PIECE - 1) / CRC_PIECE);
    if (pieces < 2)
        return quint16(~crcRegister(0xFFFF, p, n));
    std::vector<quint16> registers(size_t(pieces), 0);
    parallelFor(pieces, CRC_THREADS, [&](int i) {
        const qint64 from = i * CRC_PIECE;
        registers[size_t(i)] = crcRegister(0, p + from, qMin(CRC_PIECE, n - from));
    });
    quint16 crc = 0xFFFF;
    for (int i = 0; i < pieces; ++i) {
        const qint64 length = qMin(CRC_PIECE, n - i * CRC_PIECE);
        crc = quint16(overZeroBytes(crc, quint64(length)) ^ registers[size_t(i)]);
    }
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
    return data.isEmpty() ? 0 : crcX25(reinterpret_cast<const uchar*>(data.constData()), data.size());
}

void IpcHandshake::setUtcDateSource(std::function<QDate()> source)
{
    dateSource() = std::move(source);
}
