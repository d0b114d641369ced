/*
 * Shortens an over-long socket path by swapping its folder for a /proc/self/fd link to a cached
 * O_PATH descriptor, and hands back the path as given whenever that cannot be done.
 */
#include "ipc/localsocketpath.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <fcntl.h>

namespace LocalSocketPath {

QString reachable(const QString& path)
{
    // Counted in encoded bytes, not characters: 60 two-byte letters already take 120.
    if (QFile::encodeName(path).size() <= MAX_BYTES)
        return path;
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0)
        return path;
    const QString folder = path.left(cut);
    const QString name = path.mid(cut + 1);

    static QMutex mutex;
    static QHash<QString, int> folders; // opened once per folder, never closed
    QMutexLocker lock(&mutex);
    int fd = folders.value(folder, -1);
    if (fd < 0) {
        fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            qWarning() << "Socket folder cannot be opened:" << folder;
            return path;
        }
        folders.insert(folder, fd);
    }
    const QString shortPath = QStringLiteral("/proc/self/fd/%1/%2").arg(fd).arg(name);
    // "/proc/self/fd/12/" takes 17 bytes, which leaves 90 for the name.
    if (QFile::encodeName(shortPath).size() > MAX_BYTES)
        return path;
    return shortPath;
}

} // namespace LocalSocketPath
