#pragma once

#include <QList>
#include <QMap>

class DecisionState;

// Keeps boolean conditions and, on every change, tells each of its states whether it applies.
// Subclasses create their states in initStates() and their starting conditions in
// initConditions(); the owner calls both, the base never does. GUI thread only.
class DecisionStateMachine
{
public:
    DecisionStateMachine();
    // Deletes every state still in the list.
    virtual ~DecisionStateMachine();

    DecisionStateMachine(const DecisionStateMachine&) = delete;
    DecisionStateMachine& operator=(const DecisionStateMachine&) = delete;

    virtual void initStates();
    virtual void initConditions();

    // Adds the id when it is new; evaluates even when the value did not change.
    void setCondition(quint8 id, bool value);
    // Sets only ids already held; evaluates once in any case.
    void setConditions(const QMap<quint8, bool>& values);
    void evaluateStates();
    // Removes the state when listed, and deletes it in any case.
    void removeState(DecisionState* state);

    const QMap<quint8, bool>& getConditions() const;

protected:
    QMap<quint8, bool> m_conditions;
    // Owned; list order is evaluation order.
    QList<DecisionState*> m_states;
};
