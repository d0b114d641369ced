#include "states/statesmanager.h"

StatesManager::StatesManager(const QList<quint8>& conditionIds) : m_conditionIds(conditionIds)
{
}

void StatesManager::initStates()
{
    initConditions();
    // States are built once: a second call must not list every decision twice.
    if (m_states.isEmpty())
        createStates();
}

void StatesManager::initConditions()
{
    QMap<quint8, bool> conditions;
    for (quint8 id : qAsConst(m_conditionIds))
        conditions.insert(id, false);
    m_conditions = conditions;
}

void StatesManager::createStates()
{
}

void StatesManager::appendState(DecisionState* state)
{
    if (!m_states.contains(state))
        m_states.append(state);
}
