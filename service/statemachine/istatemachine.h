#pragma once

#include <QMap>

#include "statemachine/istate.h"

// Map of states by id with one current state; shared by the backup and restore workers.
// Owns the registered states.
class IStateMachine
{
public:
    IStateMachine() = default;
    IStateMachine(const IStateMachine&) = delete;
    IStateMachine& operator=(const IStateMachine&) = delete;
    virtual ~IStateMachine();

    // An id already present keeps its state; the caller then still owns the one passed.
    // Returns whether the state was taken.
    bool addState(quint8 id, IState* state);
    // Unknown id: nothing happens. Otherwise exit of the current state, then entry of the new
    // one (also when it is the current one), all inside this call.
    void switchToState(quint8 id);
    // Deletes every state without its exit step.
    void deleteStates();

    IState* currentState() const { return m_currentState; }

protected:
    IState* m_currentState = nullptr;
    QMap<quint8, IState*> m_states;
};
