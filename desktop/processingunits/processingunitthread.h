#pragma once

#include <QMutex>
#include <QThread>

class IProcessingUnit;

// One of the pool's three reusable threads. Runs one unit per start() and deletes it on this
// thread as the thread ends (finished() is wired directly to freeUnit()).
// Not an OrvWorkerThread: the unit changes with every run and run() itself does the work.
class ProcessingUnitThread : public QThread
{
    Q_OBJECT
public:
    static constexpr unsigned long DEFAULT_STOP_TIMEOUT_MS = 60000;

    ProcessingUnitThread();
    // Waits for the thread: destroy it only once it has ended or is ending.
    ~ProcessingUnitThread() override;

    // Takes the unit only while the thread holds none; moves it to this thread.
    // Call from the thread the unit lives on, while this thread is not running.
    void setUnit(IProcessingUnit* unit);
    bool hasUnit() const;

    // Stops the unit, quits the event loop if the unit uses one, waits for the thread to end.
    // False when the thread is still running after the wait.
    bool stopUnit(unsigned long timeoutMs = DEFAULT_STOP_TIMEOUT_MS);

    // Calls stop() of the unit this thread holds if it has this ticket; under the lock the unit
    // cannot be freed.
    bool stopUnitIf(quint64 ticket);

protected:
    void run() override;

private slots:
    void freeUnit();

private:
    // Guards the pointer only: the GUI thread stops the unit while this thread may be freeing it.
    mutable QMutex m_unitMutex;
    IProcessingUnit* m_unit = nullptr;
};
