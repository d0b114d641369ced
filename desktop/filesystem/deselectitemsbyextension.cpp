#include "filesystem/deselectitemsbyextension.h"

#include <QDebug>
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
    : QThread(parent)
    , m_folderLister(new BasicFsScanner(nullptr))
{
}

DeselectItemsByExtension::~DeselectItemsByExtension()
{
    stopAndWait();
    delete m_folderLister;
}

bool DeselectItemsByExtension::start(OrvFsItem* root, const QStringList& extensions)
{
    if (m_running || !root || extensions.isEmpty())
        return false;
    // The previous job may still be returning from run(); QThread::start() would be ignored.
    wait();
    m_running = true;
    m_root = root;
    m_extensions = extensions;
    QThread::start(QThread::InheritPriority);
    return true;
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
    stopAndWait();
    QMutexLocker lock(&m_resultMutex);
    m_uncheckedFiles.clear();
}

void DeselectItemsByExtension::stopAndWait()
{
    m_running = false;
    // Destroying a thread that still runs aborts the process: wait on past the timeout.
    if (!wait(STOP_TIMEOUT_MS)) {
        qWarning() << "Deselect-by-type thread did not stop within" << STOP_TIMEOUT_MS << "ms; waiting for it";
        wait();
    }
}

bool DeselectItemsByExtension::claimForListing(OrvFsItem* folder)
{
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

    while (!folders.isEmpty() && m_running) {
        OrvFsItem* folder = folders.takeFirst();
        // Another lister has it: its children are complete once it is done.
        while (m_running && populationState(folder) == OrvFsItem::PopulationRequested)
            QThread::msleep(kPopulationPollMs);
        if (!m_running)
            break;
        if (claimForListing(folder)) {
            const bool listed = m_folderLister->scan(folder);
            setPopulationState(folder, listed ? OrvFsItem::Populated : OrvFsItem::NotPopulated);
        }

        const OrvFsItemList children = folder->getChildren();
        for (OrvFsItem* child : children) {
            if (!m_running)
                break;
            if (child->isFolder()) {
                if (child->getCheckState() != Qt::Unchecked)
                    folders.append(child);
                continue;
            }
            if (!m_extensions.contains(child->getExtension(), Qt::CaseInsensitive))
                continue;
            child->setCheckState(Qt::Unchecked);
            child->updateParentsCheckState();
            QMutexLocker lock(&m_resultMutex);
            m_uncheckedFiles.append(child);
        }
    }
    m_running = false;
}
