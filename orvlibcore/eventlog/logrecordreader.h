#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "crypto/secretbuffer.h"

// Reads encrypted log files back: little-endian length-prefixed records, each decrypted with
// Rijndael (256-bit block and key, ECB) and stripped of its PKCS#5 padding. The tests read
// strictly (readFile, readFolder); orvlogread reads tolerantly (scan), past damaged records.
class LogRecordReader
{
public:
    struct Record {
        qint64 offset = 0;   // where its length field starts in the file
        quint32 length = 0;  // the length field as stored
        QByteArray plain;    // the decrypted, unpadded text
    };

    // Bytes of a file that gave no record.
    struct Damage {
        qint64 offset = 0;
        QString reason;
        bool decryptFailed = false; // a well-framed record that does not decrypt (a wrong key looks like this)
    };

    // key defaults to the logs key of this process.
    explicit LogRecordReader(const SecretBuffer& key);
    LogRecordReader();

    // Every record of one file; false (with error()) when any record is malformed.
    bool readFile(const QString& path, QList<Record>& records);

    // The decrypted texts of every file of a log folder, oldest file first.
    bool readFolder(const QString& dir, QList<QByteArray>& texts);

    // Reads the records in bytes, which start at file offset base. A record that does not
    // decrypt is reported and skipped; after a broken length field reading resumes at the next
    // offset that holds a record that decrypts. With complete false the file may still grow:
    // a record cut short at the end is left for later instead of reported. Returns the file
    // offset up to which bytes were used.
    qint64 scan(const QByteArray& bytes, qint64 base, bool complete, QList<Record>& records,
                QList<Damage>& damage) const;

    // Files of a log folder sorted by name.
    static QStringList logFiles(const QString& dir);

    QString error() const { return m_error; }

private:
    bool decrypt(const QByteArray& bytes, qint64 at, quint32 length, QByteArray& plain) const;
    // Offset of the next record after a broken length field at from, or -1.
    qint64 resync(const QByteArray& bytes, qint64 from) const;

    SecretBuffer m_key;
    QString m_error;
};
