#pragma once

#include <QMap>

#include "orvjobs/iorvjob.h"

class OrvJobsManager;

// What the backup and restore jobs share: they work through the manager's context, run one work
// unit at a time on its pool and follow the service's notices into their row.
class OrvManagedJob : public IOrvJob
{
    Q_OBJECT
public:
    explicit OrvManagedJob(OrvJobsManager* manager);

protected:
    // The manager's current job: the service's notices, which name no job, are this job's.
    bool isCurrent() const;
    void setConditions(const QMap<quint8, bool>& conditions);
    // The user asked for the tray window in place of the job-started notice.
    bool hideDoneDialog() const;
    // Hands the unit to the pool and keeps its ticket; without a pool the unit is deleted.
    void runUnit(IProcessingUnit* unit);
    // Stops the unit the job runs, if any, and forgets it.
    void stopUnit();
    // A progress notice into the row: percent, estimated seconds, files done.
    void setProgress(const QVariant& progress, const QVariant& estimatedTime, const QVariant& completedFiles);
    // Every connection from the IPC client to this job.
    void disconnectService();
    // Stops the job, removes it from the list and the database and deletes it: the caller
    // returns at once. When it was the current job, the conditions show it as ended without a
    // system notification and the job above it starts.
    void leaveQueue(const QMap<quint8, bool>& endedConditions);

    OrvJobsManager* m_manager;
    // Ticket of m_unit, the one way to stop it; a result of any other unit is dropped.
    quint64 m_unitTicket = 0;
};
