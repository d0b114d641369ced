/*
 * Registers states by id, runs their exit and entry steps on a switch, and frees them at the end.
 */
#include "statemachine/istatemachine.h"

IStateMachine::~IStateMachine()
{
    deleteStates();
}

bool IStateMachine::addState(quint8 id, IState* state)
{
    if (!state || m_states.contains(id))
        return false;
    m_states.insert(id, state);
    return true;
}

void IStateMachine::switchToState(quint8 id)
{
    IState* next = m_states.value(id, nullptr);
    if (!next)
        return;
    if (m_currentState)
        m_currentState->onExit();
    m_currentState = next;
    m_currentState->onEnter();
}

void IStateMachine::deleteStates()
{
    // Map and current state are emptied first, so a state's destructor finds no dangling pointers
    // here.
    const QMap<quint8, IState*> states = m_states;
    m_states.clear();
    m_currentState = nullptr;
    qDeleteAll(states);
}
