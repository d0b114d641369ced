#include "filestorage/storagepartdevice.h"

#include <QDir>

#include <algorithm>

StoragePartDevice::StoragePartDevice(const QString& filePath, quint32 partNumber, quint64 partSize, QObject* parent)
    : QIODevice(parent)
    , m_file(QDir::toNativeSeparators(filePath))
    , m_offset((quint64(partNumber) - 1) * partSize)
    , m_partSize(partSize)
{
}

bool StoragePartDevice::open(OpenMode mode)
{
    m_error = 0;
    if ((mode & WriteOnly) || !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = (mode & WriteOnly) ? quint32(QFileDevice::OpenError) : quint32(m_file.error());
        return false;
    }
    if (m_offset != 0 && !m_file.seek(qint64(m_offset))) {
        m_error = m_file.error() != QFileDevice::NoError ? quint32(m_file.error()) : quint32(QFileDevice::PositionError);
        m_file.close();
        return false;
    }
    const qint64 left = std::max<qint64>(0, m_file.size() - qint64(m_offset));
    m_length = std::min<qint64>(left, qint64(m_partSize));
    return QIODevice::open(ReadOnly | Unbuffered);
}

void StoragePartDevice::close()
{
    QIODevice::close();
    m_file.close();
}

bool StoragePartDevice::seek(qint64 pos)
{
    if (pos < 0 || pos > m_length || !m_file.seek(qint64(m_offset) + pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 StoragePartDevice::readData(char* data, qint64 maxSize)
{
    const qint64 want = std::min(maxSize, m_length - pos());
    if (want <= 0)
        return 0;
    const qint64 got = m_file.read(data, want);
    if (got < 0)
        m_error = quint32(m_file.error());
    return got;
}

qint64 StoragePartDevice::writeData(const char*, qint64)
{
    return -1;
}
