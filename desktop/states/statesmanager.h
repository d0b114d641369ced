#pragma once

#include <QList>

#include "decisionstates/decisionstatemachine.h"

// A states manager over a fixed set of conditions: initConditions() puts every one of them back to
// false without evaluating; initStates() does that and builds the manager's decision states once.
// Alone (no states) it only keeps the conditions, which is what the core's tests drive.
class StatesManager : public DecisionStateMachine
{
public:
    explicit StatesManager(const QList<quint8>& conditionIds);

    void initStates() override;
    void initConditions() override;

    // In evaluation order.
    const QList<DecisionState*>& states() const { return m_states; }

protected:
    virtual void createStates();
    // Takes the state; the same object is listed once.
    void appendState(DecisionState* state);

private:
    QList<quint8> m_conditionIds;
};
