/*
 * Unchecks matching files breadth first from a root folder, listing folders on demand through the
 * nested BasicFsScanner. Population states are read and changed under one lock shared by all
 * instances, so one job claims a folder and the others wait for it. Unchecked files gather under
 * m_resultMutex, where takeResults() can collect them while run() is still working.
 */
#include "filesystem/deselectitemsbyextension.h"

#include <QMutexLocker>

#include "filesystem/basicfsscanner.h"

namespace {

// One lock for the population state of every tree these threads list, so two of them never
// both take the same unpopulated folder.
QMutex& populationMutex()
{
    static QMutex mutex;
    return mutex;
}

constexpr unsigned long kPopulationPollMs = 20;

} // namespace

DeselectItemsByExtension::DeselectItemsByExtension(QObject* parent)
    : OneJobThread(parent)
    , m_folderLister(new BasicFsScanner(nullptr))
{
}

DeselectItemsByExtension::~DeselectItemsByExtension()
{
    // run() uses m_folderLister, so the job has to end before the lister is deleted.
    stopJobAndEnd(STOP_TIMEOUT_MS, "Deselect-by-type");
    delete m_folderLister;
}

bool DeselectItemsByExtension::start(OrvFsItem* root, const QStringList& extensions)
{
    if (!root || extensions.isEmpty())
        return false;
    return startJob([&] {
        m_root = root;
        m_extensions = extensions;
    });
}

OrvFsItemList DeselectItemsByExtension::takeResults()
{
    QMutexLocker lock(&m_resultMutex);
    OrvFsItemList taken;
    taken.swap(m_uncheckedFiles);
    return taken;
}

void DeselectItemsByExtension::stop()
{
    // Entries appended after the wait gave up would be taken by no one, so it waits on.
    stopJobAndEnd(STOP_TIMEOUT_MS, "Deselect-by-type");
    QMutexLocker lock(&m_resultMutex);
    m_uncheckedFiles.clear();
}

bool DeselectItemsByExtension::claimForListing(OrvFsItem* folder)
{
    // Test and change share one lock, so of two jobs reaching the same folder together only one
    // gets true.
    QMutexLocker lock(&populationMutex());
    if (folder->getPopulationState() != OrvFsItem::NotPopulated)
        return false;
    folder->setPopulationState(OrvFsItem::PopulationRequested);
    return true;
}

quint32 DeselectItemsByExtension::populationState(OrvFsItem* folder)
{
    QMutexLocker lock(&populationMutex());
    return folder->getPopulationState();
}

void DeselectItemsByExtension::setPopulationState(OrvFsItem* folder, quint32 state)
{
    QMutexLocker lock(&populationMutex());
    folder->setPopulationState(state);
}

void DeselectItemsByExtension::run()
{
    OrvFsItemList folders;
    if (m_root->getCheckState() != Qt::Unchecked)
        folders.append(m_root);

    while (!folders.isEmpty() && keepRunning()) {
        OrvFsItem* folder = folders.takeFirst();
        // Another lister has it: its children are complete once it is done.
        while (keepRunning() && populationState(folder) == OrvFsItem::PopulationRequested)
            QThread::msleep(kPopulationPollMs);
        if (!keepRunning())
            break;
        if (claimForListing(folder)) {
            const bool listed = m_folderLister->scan(folder);
            // After a failed listing the folder goes back to NotPopulated, which lets a waiting
            // job leave its loop and try the listing itself.
            setPopulationState(folder, listed ? OrvFsItem::Populated : OrvFsItem::NotPopulated);
        }

        const OrvFsItemList children = folder->getChildren();
        for (OrvFsItem* child : children) {
            if (!keepRunning())
                break;
            // Folders are not matched by extension: with jpg in the list, a folder named trip.jpg
            // is searched, not unchecked itself.
            if (child->isFolder()) {
                if (child->getCheckState() != Qt::Unchecked)
                    folders.append(child);
                continue;
            }
            if (!m_extensions.contains(child->getExtension(), Qt::CaseInsensitive))
                continue;
            child->setCheckState(Qt::Unchecked);
            child->updateParentsCheckState();
            // Locked per file rather than for the whole loop, so takeResults() does not have to
            // wait for the job's end.
            QMutexLocker lock(&m_resultMutex);
            m_uncheckedFiles.append(child);
        }
    }
    jobDone();
}
