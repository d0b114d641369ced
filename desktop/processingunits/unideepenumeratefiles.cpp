/*
 * Splits the selection into files, taken over directly, and folders, which a searcher walks. If
 * there are folders, process() only starts the walk and a timer; each tick moves new findings into
 * m_collected, and the first tick after completion hands the whole list over. Without folders the
 * list goes out at once. Every way out quits the thread's event loop, and what was not handed over
 * is deleted with the unit.
 */
#include "processingunits/unideepenumeratefiles.h"

#include <QDir>
#include <QThread>
#include <QTimer>

#include <utility>

#include "filesystem/orvfilesearcher.h"
#include "searchfilters/searchfiltercondition.h"
#include "utils/utils.h"

// The items are cloned, but the exclusions are kept as a plain pointer and must stay valid as long
// as the walk uses them. They go only to the searcher; a file selected directly is not checked
// against them here.
UniDeepEnumerateFiles::UniDeepEnumerateFiles(const OrvFsItemList& selection,
                                             const ExcludeItemsManager* exclusions)
    : m_exclusions(exclusions)
{
    m_selection.reserve(selection.size());
    for (const OrvFsItem* item : selection) {
        if (item)
            m_selection.append(item->clone());
    }
}

UniDeepEnumerateFiles::~UniDeepEnumerateFiles()
{
    if (m_pollTimer)
        m_pollTimer->stop();
    delete m_pollTimer;
    if (m_searcher)
        m_searcher->stopSearch();
    delete m_searcher;
    qDeleteAll(m_collected);
    qDeleteAll(m_selection);
}

OrvFileSearcher* UniDeepEnumerateFiles::createSearcher()
{
    return new OrvFileSearcher(nullptr, m_exclusions);
}

void UniDeepEnumerateFiles::process()
{
    QStringList rootPaths;
    for (int i = 0; i < m_selection.size() && isRunning(); ++i) {
        OrvFsItem* item = m_selection.at(i);
        // A copy is named with its full path.
        const QString path = item->getPath();
        if (item->isFolder() && QDir(path).exists()) {
            rootPaths.append(path);
        } else if (Utils::pathTaken(path)) {
            // A selected file keeps the size and times it had when it was selected. A link to
            // nothing stays too: the service names it as not backed up.
            m_collected.append(item);
            // The copy now belongs to m_collected. Clearing the slot keeps the destructor, which
            // deletes the items of both lists, from deleting it twice.
            m_selection[i] = nullptr;
        }
    }

    if (rootPaths.isEmpty()) {
        if (isRunning())
            emitCollected();
        QThread::currentThread()->quit();
        return;
    }
    if (!isRunning()) {
        QThread::currentThread()->quit();
        return;
    }

    // Created here and not in the constructor, because a timer belongs to the thread that creates
    // it and this one must fire in the unit's loop.
    m_pollTimer = new QTimer;
    m_pollTimer->setInterval(POLL_INTERVAL_MS);
    connect(m_pollTimer, &QTimer::timeout, this, &UniDeepEnumerateFiles::onSearchResultsTimeout);
    m_pollTimer->start();
    if (!m_searcher) {
        m_searcher = createSearcher();
        connect(m_searcher, &OrvFileSearcher::searchCompleted, this, &UniDeepEnumerateFiles::onSearchCompleted);
    }
    // Files only.
    auto* filter = new SearchFilterCondition(SearchFilterCondition::IsFolder, false,
                                             SearchFilterCondition::Equals, QString());
    // When no search starts, no completion signal is counted on: the flag is set by hand, and the
    // next tick emits the selected files and quits.
    if (!m_searcher->startSearch(rootPaths, filter, QStringList()))
        m_searchCompleted = true;
}

void UniDeepEnumerateFiles::onSearchCompleted()
{
    m_searchCompleted = true;
}

void UniDeepEnumerateFiles::onSearchResultsTimeout()
{
    if (!isRunning()) {
        QThread::currentThread()->quit();
        return;
    }
    m_collected += m_searcher->takeResults();
    // The searcher signals completion after its last finding, so the results just taken
    // hold everything it found.
    if (m_searchCompleted) {
        emitCollected();
        QThread::currentThread()->quit();
        return;
    }
    // The list keeps growing until the end, so a tick without new findings reports the same path
    // again.
    if (!m_collected.isEmpty())
        emit progress(m_collected.last()->getPath());
}

void UniDeepEnumerateFiles::emitCollected()
{
    // The exchange leaves m_collected empty, so the destructor cannot delete items that were
    // handed over.
    emit fileEnumerationReady(handOver(std::exchange(m_collected, OrvFsItemList())));
}
