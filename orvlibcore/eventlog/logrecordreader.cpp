/*
 * Turns the bytes of a log file back into text records and reports the stretches that gave none.
 * scan walks the buffer from length field to length field, has decrypt handle each framed record,
 * and calls resync to find the next usable offset once a length field makes no sense. readFile
 * runs scan over a whole file and treats any damage as failure, while readFolder does the same
 * file by file. The scanning methods are const and keep no position, so a caller following a
 * growing file carries the returned offset itself.
 */
#include "eventlog/logrecordreader.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include "crypto/encryption.h"
#include "crypto/encryptionkeystorage.h"
#include "crypto/rijndael256.h"

namespace {

constexpr qint64 LENGTH_FIELD_BYTES = 4;
// Far above any line the log writes; a larger length field is damage, not a record still being written.
constexpr quint32 MAX_RECORD_LENGTH = 16u * 1024 * 1024;

// Zero is refused as well as partial blocks, so a run of zero bytes is not taken for a series of
// empty records. With 32-byte blocks, 64 passes and 48 does not.
bool wellFormed(quint32 length)
{
    return length > 0 && length % RIJNDAEL256_BLOCK_SIZE_BYTES == 0 && length <= MAX_RECORD_LENGTH;
}

// The caller must have checked that four bytes remain at this offset; nothing here does.
quint32 lengthAt(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

LogRecordReader::LogRecordReader(const SecretBuffer& key)
    : m_key(key)
{
}

LogRecordReader::LogRecordReader()
    : m_key(EncryptionKeyStorage::getLogsKey())
{
}

QStringList LogRecordReader::logFiles(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The padding check alone decides success, as the records carry no checksum that is tested here.
bool LogRecordReader::decrypt(const QByteArray& bytes, qint64 at, quint32 length, QByteArray& plain) const
{
    Rijndael256 c;
    c.SetParameters(RIJNDAEL256_KEY_SIZE_BITS, RIJNDAEL256_BLOCK_SIZE_BITS);
    c.StartDecryption(m_key.data());
    plain.resize(int(length));
    c.Decrypt(reinterpret_cast<const unsigned char*>(bytes.constData() + at), reinterpret_cast<unsigned char*>(plain.data()),
              length / RIJNDAEL256_BLOCK_SIZE_BYTES, Rijndael256::ECB);
    c.finalize();
    return Encryption::unpadPKCS5(plain);
}

// Tries every byte offset, since damage need not leave the next record on any alignment.
qint64 LogRecordReader::resync(const QByteArray& bytes, qint64 from) const
{
    QByteArray plain;
    for (qint64 q = from; q + LENGTH_FIELD_BYTES <= bytes.size(); ++q) {
        const quint32 length = lengthAt(bytes, q);
        // The cheap length tests come first, so only plausible offsets cost a decryption.
        if (wellFormed(length) && qint64(length) <= bytes.size() - q - LENGTH_FIELD_BYTES
            && decrypt(bytes, q + LENGTH_FIELD_BYTES, length, plain))
            return q;
    }
    return -1;
}

qint64 LogRecordReader::scan(const QByteArray& bytes, qint64 base, bool complete, QList<Record>& records,
                             QList<Damage>& damage) const
{
    const qint64 n = bytes.size();
    if (m_key.size() != RIJNDAEL256_KEY_SIZE_BYTES) {
        if (n > 0)
            damage.append({base, QStringLiteral("the key is not %1 bytes").arg(RIJNDAEL256_KEY_SIZE_BYTES), false});
        return base + n;
    }
    qint64 p = 0;
    while (p < n) {
        // Negative when not even a length field fits: with 10 bytes and p at 8, it is -2.
        const qint64 left = n - p - LENGTH_FIELD_BYTES;
        if (left < 0) {
            if (!complete)
                break;
            damage.append({base + p, QStringLiteral("%1 stray bytes at offset %2").arg(n - p).arg(base + p), false});
            p = n;
            break;
        }
        const quint32 length = lengthAt(bytes, p);
        if (wellFormed(length) && qint64(length) <= left) {
            Record record;
            record.offset = base + p;
            record.length = length;
            if (decrypt(bytes, p + LENGTH_FIELD_BYTES, length, record.plain))
                records.append(record);
            else
                damage.append({base + p, QStringLiteral("record at offset %1 does not decrypt").arg(base + p), true});
            // The frame is intact even when decryption failed, so its length still leads to the
            // next record: 64 bytes of data move p by 68.
            p += LENGTH_FIELD_BYTES + length;
            continue;
        }
        // Either the last record is still being written, or the length field itself is damaged.
        if (!complete && wellFormed(length))
            break;
        // Starting one byte further on guarantees progress past the bad field.
        const qint64 next = resync(bytes, p + 1);
        if (next < 0 && !complete)
            break;
        const qint64 skipped = (next < 0 ? n : next) - p;
        if (next < 0 && wellFormed(length))
            damage.append({base + p, QStringLiteral("record at offset %1 cut short: %2 bytes announced, %3 left")
                                         .arg(base + p).arg(length).arg(left), false});
        else
            damage.append({base + p, QStringLiteral("bad record length %1 at offset %2 (%3 bytes)")
                                         .arg(length).arg(base + p).arg(skipped), false});
        p += skipped;
    }
    return base + p;
}

bool LogRecordReader::readFile(const QString& path, QList<Record>& records)
{
    records.clear();
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QList<Damage> damage;
    scan(file.readAll(), 0, true, records, damage);
    if (damage.isEmpty())
        return true;
    // Only the first damage is named, though records found around it stay in the list.
    m_error = QStringLiteral("%1: %2").arg(path, damage.first().reason);
    return false;
}

bool LogRecordReader::readFolder(const QString& dir, QList<QByteArray>& texts)
{
    texts.clear();
    // A folder without files gives success and no texts.
    for (const QString& name : logFiles(dir)) {
        QList<Record> records;
        if (!readFile(QDir(dir).filePath(name), records))
            return false;
        for (const Record& r : records)
            texts.append(r.plain);
    }
    return true;
}
