#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "crypto/secretbuffer.h"

// Reads encrypted log files back: little-endian length-prefixed records, each decrypted with
// Rijndael (256-bit block and key, ECB) and stripped of its PKCS#5 padding.
class LogRecordReader
{
public:
    struct Record {
        quint32 length = 0;  // the length field as stored
        QByteArray plain;    // the decrypted, unpadded text
    };

    // key defaults to the logs key of this process.
    explicit LogRecordReader(const SecretBuffer& key);
    LogRecordReader();

    // Every record of one file; false (with error()) at the first malformed record.
    bool readFile(const QString& path, QList<Record>& records);

    // The decrypted texts of every file of a log folder, oldest file first.
    bool readFolder(const QString& dir, QList<QByteArray>& texts);

    // Files of a log folder sorted by name.
    static QStringList logFiles(const QString& dir);

    QString error() const { return m_error; }

private:
    bool decrypt(const QByteArray& cipher, QByteArray& plain) const;

    SecretBuffer m_key;
    QString m_error;
};
