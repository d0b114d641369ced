#include "filesystem/orvscanner.h"

#include <QStringList>

#include "device/deviceinfo.h"
#include "filesystem/excludeitemsmanager.h"
#include "filesystem/orvfsitem.h"
#include "orvjobs/orvscannerresults.h"
#include "threading/threadwait.h"

OrvScanner::OrvScanner(QObject* parent, const ExcludeItemsManager* exclusions)
    : IFsScanner(parent)
    , m_exclusions(exclusions)
{
    // Each file's state comes from its category, not from its folder.
    setInheritCheckState(false);
}

OrvScanner::~OrvScanner()
{
    stop();
    // A walk that outlived the stop timeout must still end before the object goes.
    stopAndWait();
}

void OrvScanner::startScan(const QMap<quint8, BackupGroupData>& categories)
{
    if (runningFlag())
        return;
    // A walk that cleared its flag may still be returning from run().
    wait();
    m_results = QSharedPointer<OrvScannerResults>::create(categories);
    m_discarded = false;
    {
        // A previous scan's 100 would announce results this one has not made yet.
        QMutexLocker locker(&m_progressMutex);
        m_currentPath.clear();
        m_progress = 0.0;
    }
    m_totalBytes = 0;
    m_processedBytes = 0;
    if (m_exclusions)
        setExcludeFilter(m_exclusions->excludeFilter());
    setRunningFlag(true);
    start(QThread::InheritPriority);
}

void OrvScanner::stop()
{
    bool wasScanning = false;
    {
        // Decided under the lock the walk ends under: either it finished and its results stay,
        // or it is stopped and never publishes 100.
        QMutexLocker locker(&m_progressMutex);
        wasScanning = runningFlag();
        setRunningFlag(false);
    }
    if (isRunning())
        wait(STOP_TIMEOUT_MS);
    if (!wasScanning)
        return;
    {
        QMutexLocker locker(&m_progressMutex);
        m_currentPath.clear();
    }
    m_discarded = true;
    // A walk that outlived the wait still writes into them: they go with the next scan.
    if (!isRunning())
        m_results.reset();
}

void OrvScanner::getProgress(QString& path, double& percent) const
{
    QMutexLocker locker(&m_progressMutex);
    path = m_currentPath;
    percent = m_progress;
}

QSharedPointer<OrvScannerResults> OrvScanner::takeResults()
{
    if (runningFlag() || m_discarded)
        return {};
    QSharedPointer<OrvScannerResults> taken;
    taken.swap(m_results);
    return taken;
}

bool OrvScanner::processItem(OrvFsItem* item, const QString& path)
{
    if (!item->isFolder()) {
        m_results->addItem(item);
        m_processedBytes += item->getSize();
        double percent = m_totalBytes == 0 ? 0.0 : 100.0 * static_cast<double>(m_processedBytes)
                                                       / static_cast<double>(m_totalBytes);
        if (percent > RUNNING_PROGRESS_CAP)
            percent = RUNNING_PROGRESS_CAP;
        QMutexLocker locker(&m_progressMutex);
        m_currentPath = path;
        m_progress = percent;
    }
    item->setPopulationState(OrvFsItem::Populated);
    return true;
}

void OrvScanner::onItemAdded(OrvFsItem* item)
{
    // A new child that agrees with its folder, or joins a folder already partly checked, leaves
    // the folder's state as it is: no pass over its other children, which in a large folder
    // would make the walk quadratic.
    const OrvFsItem* parent = item->getParent();
    if (parent && parent->childCount() > 1
        && (parent->getCheckState() == Qt::PartiallyChecked || parent->getCheckState() == item->getCheckState()))
        return;
    item->updateParentsCheckState();
}

void OrvScanner::run()
{
    if (m_volumes.isEmpty())
        m_volumes = DeviceInfo::getMountedVolumes();

    QStringList roots;
    const QStringList excluded = applyExclusions() ? getExcludeFilter().excludedPaths : QStringList();
    for (const OrvVolumeInfo& volume : qAsConst(m_volumes)) {
        if (excluded.contains(volume.getPath(), Qt::CaseSensitive))
            continue;
        roots.append(volume.getPath());
        const quint64 total = volume.getTotalBytes();
        const quint64 free = volume.getFreeBytes();
        m_totalBytes += total > free ? total - free : 0;
    }
    {
        QMutexLocker locker(&m_progressMutex);
        m_currentPath.clear();
        m_progress = 0.0;
    }

    while (!roots.isEmpty() && runningFlag()) {
        const QString path = roots.takeFirst();
        auto* root = new OrvFsItem(path, OrvFsItem::Folder);
        root->setPopulationState(OrvFsItem::Populated);
        m_results->appendToRoot(root);
        scanTree(path, root);
    }

    QMutexLocker locker(&m_progressMutex);
    if (!runningFlag())
        return; // stopped: the last values stay
    // The flag goes first: whoever reads 100 finds the results ready.
    setRunningFlag(false);
    m_currentPath.clear();
    m_progress = 100.0;
}
