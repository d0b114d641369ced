#pragma once

#include <QObject>

#include <atomic>

// A piece of background work run by ProcessingManager on one of its threads.
//
// Create it without a parent, connect its result signals with queued connections, then hand it
// to ProcessingManager::addUnit(). From then on the pool owns it and deletes it on its worker
// thread as soon as that thread ends, which can be before a queued result reaches the caller.
// A caller that wants to stop it later reads its ticket() before addUnit() and stops it with
// ProcessingManager::stopUnit(ticket), never through a pointer: the pool may delete the unit
// between a check of a QPointer and the call. The QPointer addUnit returns only tells whether
// the unit is gone.
//
// A unit that needs the event loop ends its run itself, after emitting its result, by quitting
// the current thread's loop (QThread::currentThread()->quit()).
class IProcessingUnit : public QObject
{
    Q_OBJECT
public:
    // The result code of a unit that noticed its stop (UserAccount::NO_USER_EMAIL_ERROR shares
    // the value in other signals).
    static constexpr quint32 ERROR_UNIT_STOPPED = 0x8000003;

    IProcessingUnit();
    ~IProcessingUnit() override;

    // The unit's work; called on the worker thread. Long work polls isRunning().
    virtual void process() = 0;
    // True: after process() the worker thread runs its event loop so queued replies arrive.
    virtual bool needsEventLoop() const;
    // Called from the GUI thread; must stay cheap and thread-safe (the default only clears
    // the running flag).
    virtual void stop();

    bool isRunning() const;
    // Unique for the process's lifetime; never reused, unlike an address.
    quint64 ticket() const;

private:
    const quint64 m_ticket;
    std::atomic_bool m_running{true};
};
