/*
 * Stores conditions and passes the whole map to each state after a change; the init hooks are
 * empty here.
 */
#include "decisionstates/decisionstatemachine.h"

#include "decisionstates/decisionstate.h"

DecisionStateMachine::DecisionStateMachine() = default;

DecisionStateMachine::~DecisionStateMachine()
{
    // The list must hold each state once, or it would be deleted twice.
    qDeleteAll(m_states);
}

void DecisionStateMachine::initStates()
{
}

void DecisionStateMachine::initConditions()
{
}

void DecisionStateMachine::setCondition(quint8 id, bool value)
{
    m_conditions.insert(id, value);
    evaluateStates();
}

void DecisionStateMachine::setConditions(const QMap<quint8, bool>& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        auto current = m_conditions.find(it.key());
        if (current != m_conditions.end())
            current.value() = it.value();
    }
    evaluateStates();
}

// activate() and deactivate() must not add or remove states, because this loop is walking the
// list.
void DecisionStateMachine::evaluateStates()
{
    for (DecisionState* state : qAsConst(m_states))
        state->evaluate(m_conditions);
}

// The state is deleted without a deactivate() call, and the others are not evaluated again.
void DecisionStateMachine::removeState(DecisionState* state)
{
    m_states.removeAll(state);
    delete state;
}

const QMap<quint8, bool>& DecisionStateMachine::getConditions() const
{
    return m_conditions;
}
