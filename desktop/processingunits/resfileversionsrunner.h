#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class IProcessingUnit;
class ProcessingManager;
class ResGetFileVersionsUnit;

// Starts file-versions units one after another: their replies carry no id, so two listings in
// flight would take each other's pages. Shared by every window that lists versions. GUI thread.
class ResFileVersionsRunner : public QObject
{
    Q_OBJECT
public:
    explicit ResFileVersionsRunner(ProcessingManager* pool, QObject* parent = nullptr);
    // Deletes the units not started yet.
    ~ResFileVersionsRunner() override;

    // Takes a parentless unit whose done() is already connected; it starts once the units added
    // before it have ended. A unit stopped while it waits ends at once when its turn comes.
    // Virtual so that widget tests can answer units themselves.
    virtual void add(ResGetFileVersionsUnit* unit);
    // A unit whose replies a versions listing would take, or the other way round (the delete
    // unit's carry no id either): it takes its turn in the same line, and versions units added
    // while it runs wait for it.
    void addExclusive(IProcessingUnit* unit);
    // Stops a unit given to the runner: one still waiting here directly, a running one through
    // the pool. False when it is gone.
    bool stop(quint64 ticket);

    int waitingCount() const { return m_waiting.size(); }

private:
    void startNext();
    void queue(IProcessingUnit* unit);

    ProcessingManager* m_pool = nullptr;

    QList<IProcessingUnit*> m_waiting;
    QPointer<IProcessingUnit> m_current;
};
