/*
 * Holds what the scanners share: an exclusion filter behind a mutex and two ways of listing
 * folders. scanTree() feeds listFolder() from two stacks until they run dry or the running flag
 * falls, while scanDir() lists a single level. The filter is copied in and out under the mutex, so
 * it can be replaced while a walk is reading it.
 */
#include "filesystem/ifsscanner.h"

#include <QVector>

#include "filesystem/fswalkerlinux.h"
#include "filesystem/orvfsitem.h"
#include "threading/threadwait.h"
#include "utils/utils.h"

IFsScanner::IFsScanner(QObject* parent)
    : QThread(parent)
{
}

IFsScanner::~IFsScanner() = default;

void IFsScanner::setExcludeFilter(const ExcludeFilter& filter)
{
    QMutexLocker locker(&m_mutex);
    m_filter = filter;
}

ExcludeFilter IFsScanner::getExcludeFilter() const
{
    QMutexLocker locker(&m_mutex);
    return m_filter;
}

bool IFsScanner::isExcluded(const QString& fullPath, const QString& name, bool isFolder,
                            quint64 size) const
{
    QMutexLocker locker(&m_mutex);
    if (isFolder)
        return m_filter.excludedPaths.contains(fullPath, Qt::CaseInsensitive);
    if (!m_filter.excludedFileTypes.isEmpty()
        && m_filter.excludedFileTypes.contains(Utils::getExtension(name), Qt::CaseInsensitive))
        return true;
    // Both limits are inclusive: with 10 and 100, files of size 10 and 100 stay and one of 9 is
    // dropped.
    return size < m_filter.minFileSize || size > m_filter.maxFileSize;
}

void IFsScanner::scanTree(const QString& rootPath, OrvFsItem* rootItem)
{
    QVector<QString> paths{rootPath};
    QVector<OrvFsItem*> items{rootItem};
    while (!paths.isEmpty() && m_running) {
        // The two stacks are popped together, so that a path stays paired with its item.
        const QString path = paths.takeLast();
        OrvFsItem* item = items.takeLast();
        FsWalkerLinux::listFolder(this, item, path, paths, items);
    }
}

bool IFsScanner::scanDir(OrvFsItem* folder, const QString& path)
{
    QVector<QString> paths;
    QVector<OrvFsItem*> items;
    return FsWalkerLinux::listFolder(this, folder, path, paths, items);
}

bool IFsScanner::processItem(OrvFsItem* item, const QString& fullPath)
{
    Q_UNUSED(item)
    Q_UNUSED(fullPath)
    return true;
}

void IFsScanner::onItemAdded(OrvFsItem* item)
{
    Q_UNUSED(item)
}

void IFsScanner::stopAndWait()
{
    m_running = false;
    if (isRunning())
        orv_threads::waitUntilEnded(this, STOP_TIMEOUT_MS, "File scanner");
}
