/*
 * Collects jobs in m_pending until update() passes them on as one list; the manager's
 * patchJobCompleted comes back out as jobProcessed.
 */
#include "restore/restoreversionpatcher.h"

#include "rdiff/rdiffmanager.h"

RestoreVersionPatcher::RestoreVersionPatcher(RdiffManager* rdiffManager)
    : QObject(nullptr)
    , m_rdiffManager(rdiffManager)
{
    // The queued connection below stores the pointer in an event, which needs its type registered.
    qRegisterMetaType<RestoreJob*>("RestoreJob*");
    if (m_rdiffManager)
        connect(m_rdiffManager, &RdiffManager::patchJobCompleted, this, &RestoreVersionPatcher::jobProcessed,
                Qt::QueuedConnection);
}

void RestoreVersionPatcher::addJob(RestoreJob* job)
{
    m_pending.append(job);
}

void RestoreVersionPatcher::update()
{
    if (m_pending.isEmpty() || !m_rdiffManager)
        return;
    m_rdiffManager->addPatchJobs(m_pending);
    m_pending.clear();
}
