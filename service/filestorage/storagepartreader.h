#pragma once

#include <QByteArray>
#include <QString>

// Reads one part of a file for an upload: part n (1-based) starts at (n - 1) x part size,
// computed in 64 bits so parts beyond 4 GiB come from the right place.
class StoragePartReader
{
public:
    StoragePartReader() = delete;

    // At most partSize bytes (fewer at the end of the file). Returns the file's error code,
    // 0 when all went well.
    static quint32 read(QByteArray& data, const QString& filePath, quint32 partNumber, quint64 partSize);
};
