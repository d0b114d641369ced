/*
 * Matches given conditions against the required ones and calls one of two hooks, which do nothing
 * unless a subclass overrides them.
 */
#include "decisionstates/decisionstate.h"

DecisionState::DecisionState() = default;

DecisionState::~DecisionState() = default;

void DecisionState::activate()
{
}

void DecisionState::deactivate()
{
}

void DecisionState::evaluate(const QMap<quint8, bool>& conditions)
{
    // With 1=true and 2=false required, {1: true} activates, while {1: true, 2: true} deactivates.
    // An empty map on either side activates.
    for (auto it = conditions.constBegin(); it != conditions.constEnd(); ++it) {
        auto required = m_requiredConditions.constFind(it.key());
        if (required != m_requiredConditions.constEnd() && required.value() != it.value()) {
            deactivate();
            return;
        }
    }
    activate();
}

void DecisionState::setRequiredCondition(quint8 id, bool value)
{
    m_requiredConditions.insert(id, value);
}

void DecisionState::setRequiredConditions(const QMap<quint8, bool>& required)
{
    m_requiredConditions = required;
}

const QMap<quint8, bool>& DecisionState::getRequiredConditions() const
{
    return m_requiredConditions;
}
