#include "filestorage/storagepartreader.h"

#include <QDir>
#include <QFile>

quint32 StoragePartReader::read(QByteArray& data, const QString& filePath, quint32 partNumber, quint64 partSize)
{
    data.clear();
    QFile file(QDir::toNativeSeparators(filePath));
    if (!file.open(QIODevice::ReadOnly))
        return file.error();
    const quint64 offset = (quint64(partNumber) - 1) * partSize;
    if (offset != 0 && !file.seek(qint64(offset)))
        return file.error() != QFileDevice::NoError ? file.error() : QFileDevice::PositionError;
    data = file.read(qint64(partSize));
    return file.error();
}
