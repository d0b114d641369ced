#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

#include "processingunits/processingunitthread.h"

class IProcessingUnit;

// Runs work units first come first served on exactly three reused threads; further units wait
// in a FIFO queue. Lives on the GUI thread: addUnit() and stopAll() are called only there.
class ProcessingManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int THREAD_COUNT = 3;

    ProcessingManager();
    // Calls stopAll() if it has not run yet.
    ~ProcessingManager() override;

    // Takes ownership of a parentless unit living on this thread and starts it on the idle
    // thread that has been free longest, or queues it. The returned guard (the one safe way to
    // keep the unit) is null once the pool has deleted it. Null units are ignored.
    QPointer<IProcessingUnit> addUnit(IProcessingUnit* unit);

    // Stops the unit with this ticket if it still exists: a pending one directly, a running one
    // under its thread's lock, so the pool cannot delete it between the check and the call.
    // False when the unit is gone (or the ticket is 0).
    bool stopUnit(quint64 ticket);

    // Shutdown: stops running units (each thread gets the stop timeout to end), deletes the
    // threads and their units, and deletes pending units unrun. Safe to call twice.
    void stopAll();

    // Per-thread wait of stopAll(); 60000 ms unless changed.
    void setStopTimeout(unsigned long timeoutMs);

private slots:
    void onThreadFinished();

private:
    void startUnit(ProcessingUnitThread* thread, IProcessingUnit* unit);

    QVector<ProcessingUnitThread*> m_busyThreads;
    QVector<ProcessingUnitThread*> m_idleThreads;
    QList<IProcessingUnit*> m_pendingUnits;
    // Threads that outlived the stop timeout: never destroyed while they run.
    QVector<ProcessingUnitThread*> m_abandonedThreads;
    unsigned long m_stopTimeoutMs = ProcessingUnitThread::DEFAULT_STOP_TIMEOUT_MS;
};
