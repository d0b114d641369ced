#include "filestorage/storagepartreader.h"

#include "filestorage/storagepartdevice.h"

quint32 StoragePartReader::read(QByteArray& data, const QString& filePath, quint32 partNumber, quint64 partSize)
{
    data.clear();
    StoragePartDevice part(filePath, partNumber, partSize);
    if (!part.open(QIODevice::ReadOnly))
        return part.fileError();
    data = part.readAll();
    return part.fileError();
}
