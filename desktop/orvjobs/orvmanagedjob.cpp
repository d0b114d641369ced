/*
 * Gives a queued job its links to the manager's context: state conditions, settings, the unit pool
 * and the IPC client. A job runs at most one unit, known by its ticket; stopping the unit zeroes
 * the ticket, so a result that arrives late no longer matches. Leaving the queue stops that unit
 * first, then removes the job and passes control to its neighbour.
 */
#include "orvjobs/orvmanagedjob.h"

#include "ipc/ipccommunicator.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/orvjobsmanager.h"
#include "processingunits/iprocessingunit.h"
#include "processingunits/processingmanager.h"
#include "settings/settingsmanager.h"
#include "states/statesmanagersholder.h"

OrvManagedJob::OrvManagedJob(OrvJobsManager* manager) : m_manager(manager) {}

bool OrvManagedJob::isCurrent() const
{
    return m_manager && m_manager->currentJobId() == m_jobId;
}

void OrvManagedJob::setConditions(const QMap<quint8, bool>& conditions)
{
    if (m_manager && m_manager->context().states)
        m_manager->context().states->setConditions(conditions);
}

bool OrvManagedJob::hideDoneDialog() const
{
    const SettingsManager* settings = m_manager ? m_manager->context().settings : nullptr;
    return settings && settings->value(SettingsGroup::General, SettingsKey::HideDoneDialog).toBool();
}

void OrvManagedJob::runUnit(IProcessingUnit* unit)
{
    ProcessingManager* pool = m_manager ? m_manager->context().processing : nullptr;
    if (!pool) {
        delete unit;
        return;
    }
    // The ticket is stored before the pool gets the unit, so a result can be matched from the
    // start; 0 stands for no unit.
    m_unitTicket = unit->ticket();
    m_unit = pool->addUnit(unit);
}

void OrvManagedJob::stopUnit()
{
    if (m_unitTicket != 0 && m_manager && m_manager->context().processing)
        m_manager->context().processing->stopUnit(m_unitTicket);
    m_unitTicket = 0;
    m_unit = nullptr;
}

void OrvManagedJob::setProgress(const QVariant& progress, const QVariant& estimatedTime, const QVariant& completedFiles)
{
    m_manager->setJobData(m_jobId, progress, JobModelRole::ProgressRole);
    m_manager->setJobData(m_jobId, estimatedTime, JobModelRole::EstimatedTimeRole);
    m_manager->setJobData(m_jobId, completedFiles, JobModelRole::CompletedFilesRole);
}

void OrvManagedJob::disconnectService()
{
    if (m_manager && m_manager->context().ipc)
        disconnect(m_manager->context().ipc, nullptr, this, nullptr);
}

void OrvManagedJob::leaveQueue(const QMap<quint8, bool>& endedConditions)
{
    stop();
    OrvJobsManager* manager = m_manager;
    // Read before removeJob(), which deletes this object. With row 3 removed, row 2 starts next;
    // with row 0 removed, startJobAt(-1) starts nothing and only clears the current id.
    const bool wasCurrent = manager->currentJobId() == m_jobId;
    const int row = manager->removeJob(m_jobId);
    // The job is gone: locals only from here on.
    if (!wasCurrent)
        return;
    if (StatesManagersHolder* states = manager->context().states)
        states->setConditionsQuietly(endedConditions);
    // The job above is next, unless a receiver of the removal (a postponed update) resumed one.
    if (manager->currentJobId() == -1)
        manager->startJobAt(row - 1);
}
