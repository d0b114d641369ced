#include "platform/linux/remstoragemanager.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QStorageInfo>

#include <fcntl.h>
#include <unistd.h>

namespace platform_linux {

namespace {
const char* const kMountInfo = "/proc/self/mountinfo";
const QStringList kRemovableRoots = {QStringLiteral("/media"), QStringLiteral("/run/media"),
                                     QStringLiteral("/mnt")};
} // namespace

RemStorageManager::RemStorageManager(QObject* mainWindow) : QObject(mainWindow)
{
    if (mainWindow) {
        // By signature, so the platform layer needs no link to the window's library.
        connect(this, SIGNAL(volumeAdded(QString)), mainWindow, SIGNAL(volumeAdded(QString)));
        connect(this, SIGNAL(volumeRemoved(QString)), mainWindow, SIGNAL(volumeRemoved(QString)));
    }
    for (const QString& path : currentMountPaths())
        if (isRemovableMountPath(path))
            m_volumes.insert(path);

    // The kernel flags the mount table as exceptional (POLLPRI) whenever it changes.
    m_fd = ::open(kMountInfo, O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        qWarning() << "Cannot watch" << kMountInfo << "- removable volumes are not followed";
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RemStorageManager::onMountTableChanged);
}

RemStorageManager::~RemStorageManager()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RemStorageManager::isRemovableMountPath(const QString& path)
{
    for (const QString& root : kRemovableRoots)
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            return true;
    return false;
}

void RemStorageManager::updateMounts(const QStringList& mountPaths)
{
    QSet<QString> now;
    for (const QString& path : mountPaths)
        if (isRemovableMountPath(path))
            now.insert(path);

    const QSet<QString> removed = m_volumes - now;
    const QSet<QString> added = now - m_volumes;
    m_volumes = now;
    for (const QString& path : removed)
        emit volumeRemoved(path);
    for (const QString& path : added)
        emit volumeAdded(path);
}

void RemStorageManager::onMountTableChanged()
{
    updateMounts(currentMountPaths());
}

QStringList RemStorageManager::currentMountPaths()
{
    QStringList paths;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        paths.append(volume.rootPath());
    return paths;
}

} // namespace platform_linux
