#pragma once

#include <QMap>

// One display state of a DecisionStateMachine: it applies while every condition it requires
// that the machine holds has the required value.
//
// The state keeps no memory of being active: the machine calls exactly one of activate() and
// deactivate() on every evaluation, also when nothing changed since the last one, so both must
// tolerate being called again in the same situation.
class DecisionState
{
public:
    DecisionState();
    virtual ~DecisionState();

    DecisionState(const DecisionState&) = delete;
    DecisionState& operator=(const DecisionState&) = delete;

    virtual void activate();
    virtual void deactivate();

    // Ids the machine does not hold are not compared.
    void evaluate(const QMap<quint8, bool>& conditions);

    void setRequiredCondition(quint8 id, bool value);
    void setRequiredConditions(const QMap<quint8, bool>& required);
    const QMap<quint8, bool>& getRequiredConditions() const;

private:
    QMap<quint8, bool> m_requiredConditions;
};
