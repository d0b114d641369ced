/*
 * Presents a window of a file as an unbuffered read-only device whose position 0 is the range's
 * start. open() fixes the length from the file's size at that moment, and seek() and reads are
 * then bounded by it. The device's position and the file's must move together, since reads take
 * their bytes from wherever the file stands.
 */
#include "httpmodule/direct/orvhttpfilerange.h"

#include <QDir>

#include <algorithm>

#include "utils/utils.h"

OrvHttpFileRange::OrvHttpFileRange(const QString& filePath, quint64 offset, quint64 maxLength, QObject* parent)
    : QIODevice(parent)
    , m_file(QDir::toNativeSeparators(filePath))
    , m_offset(offset)
    , m_maxLength(maxLength)
{
}

bool OrvHttpFileRange::open(OpenMode mode)
{
    m_error = 0;
    // A file swapped for a pipe since it was listed must not hold the upload.
    if ((mode & WriteOnly) || !Utils::openRegularFile(m_file, m_file.fileName(), QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = quint32(QFileDevice::OpenError);
        return false;
    }
    if (m_offset != 0 && !m_file.seek(qint64(m_offset))) {
        // Falls back to PositionError because 0 in m_error means that all went well.
        m_error = m_file.error() != QFileDevice::NoError ? quint32(m_file.error()) : quint32(QFileDevice::PositionError);
        m_file.close();
        return false;
    }
    // With 1000 bytes in the file, offset 900 and a maximum of 500, left is 100 and so is
    // m_length; an offset past the end gives 0.
    const qint64 left = std::max<qint64>(0, m_file.size() - qint64(m_offset));
    m_length = qint64(std::min<quint64>(quint64(left), m_maxLength));
    return QIODevice::open(ReadOnly | Unbuffered);
}

void OrvHttpFileRange::close()
{
    QIODevice::close();
    m_file.close();
}

bool OrvHttpFileRange::seek(qint64 pos)
{
    // The file moves first, so a failed seek leaves the device's own position as it was. The
    // range's end itself is a valid position.
    if (pos < 0 || pos > m_length || !m_file.seek(qint64(m_offset) + pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 OrvHttpFileRange::readData(char* data, qint64 maxSize)
{
    const qint64 want = std::min(maxSize, m_length - pos());
    if (want <= 0)
        return 0;
    const qint64 got = m_file.read(data, want);
    if (got < 0)
        m_error = quint32(m_file.error());
    // The file ended before the range: an end of its own, else a reader waits for more bytes.
    if (got == 0) {
        m_error = quint32(QFileDevice::ReadError);
        return -1;
    }
    return got;
}

qint64 OrvHttpFileRange::writeData(const char*, qint64)
{
    return -1;
}
