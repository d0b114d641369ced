/*
 * Walks a log file record by record: a length field, then that many bytes of cipher text, which
 * decrypt() turns back into plain text. readFolder() runs readFile() over the names from
 * logFiles() and joins the texts. Both stop at the first failure and leave the reason in m_error,
 * which the next readFile() clears.
 */
#include "logrecordreader.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include "crypto/encryption.h"
#include "crypto/encryptionkeystorage.h"
#include "crypto/rijndael256.h"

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

bool LogRecordReader::decrypt(const QByteArray& cipher, QByteArray& plain) const
{
    Rijndael256 c;
    c.SetParameters(RIJNDAEL256_KEY_SIZE_BITS, RIJNDAEL256_BLOCK_SIZE_BITS);
    c.StartDecryption(m_key.data());
    plain.resize(cipher.size());
    // The length is passed as a number of blocks, not bytes.
    c.Decrypt(reinterpret_cast<const unsigned char*>(cipher.constData()), reinterpret_cast<unsigned char*>(plain.data()),
              static_cast<unsigned>(cipher.size() / RIJNDAEL256_BLOCK_SIZE_BYTES), Rijndael256::ECB);
    c.finalize();
    return Encryption::unpadPKCS5(plain);
}

bool LogRecordReader::readFile(const QString& path, QList<Record>& records)
{
    records.clear();
    m_error.clear();
    // Checked up front because decrypt() passes on a bare pointer, without the size.
    if (m_key.size() != RIJNDAEL256_KEY_SIZE_BYTES) {
        m_error = QStringLiteral("key is not 32 bytes");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    QDataStream stream(content);
    stream.setVersion(QDataStream::Qt_5_6);
    stream.setByteOrder(QDataStream::LittleEndian);
    while (!stream.atEnd()) {
        const qint64 offset = stream.device()->pos();
        Record record;
        stream >> record.length;
        const qint64 left = content.size() - stream.device()->pos();
        // A file that ends inside a length field fails the status check. A length of 64 at offset
        // 0 passes if 64 more bytes follow the 4-byte field; the next record then starts at offset
        // 68.
        if (stream.status() != QDataStream::Ok || record.length == 0 || record.length % 32 != 0
            || qint64(record.length) > left) {
            m_error = QStringLiteral("%1: bad record length %2 at offset %3").arg(path).arg(record.length).arg(offset);
            return false;
        }
        const QByteArray cipher = content.mid(int(stream.device()->pos()), int(record.length));
        stream.skipRawData(int(record.length));
        if (!decrypt(cipher, record.plain)) {
            m_error = QStringLiteral("%1: record at offset %2 does not decrypt").arg(path).arg(offset);
            return false;
        }
        records.append(record);
    }
    return true;
}

bool LogRecordReader::readFolder(const QString& dir, QList<QByteArray>& texts)
{
    texts.clear();
    for (const QString& name : logFiles(dir)) {
        QList<Record> records;
        // On failure texts keeps what earlier files gave and gets nothing from this one.
        if (!readFile(QDir(dir).filePath(name), records))
            return false;
        for (const Record& r : records)
            texts.append(r.plain);
    }
    return true;
}
