#include "filestorage/storagepartdevice.h"

StoragePartDevice::StoragePartDevice(const QString& filePath, quint32 partNumber, quint64 partSize, QObject* parent)
    : OrvHttpFileRange(filePath, (quint64(partNumber) - 1) * partSize, partSize, parent)
{
}
