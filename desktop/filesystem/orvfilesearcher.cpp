/*
 * Runs one search at a time over a list of root folders. startSearch() prepares the filter, roots
 * and tree before the thread starts, so run() can use them without a lock. The walk hands entries
 * to processItem(), which puts copies of the matches into the result list, shared under its mutex.
 * reset() drops all of this and therefore needs the thread to have ended.
 */
#include "filesystem/orvfilesearcher.h"

#include "filesystem/excludeitemsmanager.h"
#include "searchfilters/searchfiltercondition.h"

OrvFileSearcher::OrvFileSearcher(QObject* parent, const ExcludeItemsManager* exclusions)
    : IFsScanner(parent)
    , m_exclusions(exclusions)
{
}

OrvFileSearcher::~OrvFileSearcher()
{
    stopAndWait();
    reset();
}

bool OrvFileSearcher::startSearch(const QStringList& rootPaths, SearchFilterCondition* filter,
                                  const QStringList& extraExcludedPaths)
{
    if (!filter)
        return false;
    if (runningFlag() || rootPaths.isEmpty()) {
        delete filter;
        return false;
    }
    // A walk that cleared its flag may still be returning from run().
    wait();
    reset();
    m_filter = filter;
    m_rootPaths = rootPaths;
    // Set before start(), since run() would leave its loop at once if it found the flag down.
    setRunningFlag(true);
    m_rootItem = new OrvFsItem(QString(), OrvFsItem::Folder);

    if (m_exclusions) {
        ExcludeFilter exclude = m_exclusions->excludeFilter();
        // Only this copy of the filter grows, so the extra paths do not reach the manager.
        exclude.excludedPaths += extraExcludedPaths;
        setExcludeFilter(exclude);
    }
    if (applyExclusions()) {
        // Neither run() nor scanTree() tests a root against the filter, so excluded roots are
        // taken out here.
        const QStringList excluded = getExcludeFilter().excludedPaths;
        for (const QString& path : excluded)
            m_rootPaths.removeAll(path);
    }
    // Every root excluded: nothing to walk, and no end would ever be reported.
    if (m_rootPaths.isEmpty()) {
        // Left set, the flag would make the next startSearch() refuse.
        setRunningFlag(false);
        reset();
        return false;
    }
    start(QThread::InheritPriority);
    return true;
}

OrvFsItemList OrvFileSearcher::takeResults()
{
    OrvFsItemList taken;
    {
        QMutexLocker locker(&m_resultsMutex);
        taken.swap(m_results);
    }
    if (!isBusy())
        reset();
    return taken;
}

void OrvFileSearcher::stopSearch()
{
    // A walk that has already ended keeps its findings for takeResults().
    if (!isBusy())
        return;
    stopAndWait();
    reset();
}

bool OrvFileSearcher::processItem(OrvFsItem* item, const QString& path)
{
    Q_UNUSED(path)
    if (m_filter && m_filter->matches(item)) {
        // A file item is deleted once this returns false, so the finding has to be a copy.
        OrvFsItem* copy = item->clone();
        QMutexLocker locker(&m_resultsMutex);
        m_results.append(copy);
    }
    // Folders stay in the tree so the walk descends; files are dropped at once.
    return item->isFolder();
}

void OrvFileSearcher::run()
{
    for (;;) {
        // Tested before the flag: an empty list with the flag still up means the last root was
        // walked to its end. A stop during that root also leaves the list empty, but then no
        // signal goes out.
        if (m_rootPaths.isEmpty()) {
            if (runningFlag())
                emit searchCompleted();
            break;
        }
        if (!runningFlag())
            break;
        const QString path = m_rootPaths.takeFirst();
        auto* root = new OrvFsItem(path, OrvFsItem::Folder);
        m_rootItem->appendChild(root);
        scanTree(path, root);
    }
    setRunningFlag(false);
}

void OrvFileSearcher::reset()
{
    delete m_filter;
    m_filter = nullptr;
    delete m_rootItem;
    m_rootItem = nullptr;
    m_rootPaths.clear();
    QMutexLocker locker(&m_resultsMutex);
    qDeleteAll(m_results);
    m_results.clear();
}
