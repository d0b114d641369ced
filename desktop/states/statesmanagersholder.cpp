#include "states/statesmanagersholder.h"

#include "decisionstates/decisionstatemachine.h"
#include "states/notificationstatescontroller.h"

StatesManagersHolder::StatesManagersHolder()
{
    m_managers.insert(Info, new DecisionStateMachine);
    m_managers.insert(Notification, new NotificationStatesController);
    m_managers.insert(Header, new DecisionStateMachine);
}

StatesManagersHolder::~StatesManagersHolder()
{
    qDeleteAll(m_managers);
}

void StatesManagersHolder::initialize()
{
    for (DecisionStateMachine* m : qAsConst(m_managers)) {
        m->initStates();
        m->initConditions();
    }
}

void StatesManagersHolder::reset()
{
    for (DecisionStateMachine* m : qAsConst(m_managers)) {
        for (quint8 id = 0; id <= 7; ++id)
            m->setCondition(id, false);
    }
}

void StatesManagersHolder::setCondition(StateCondition condition, bool value)
{
    for (DecisionStateMachine* m : qAsConst(m_managers))
        m->setCondition(quint8(condition), value);
}

void StatesManagersHolder::setConditions(const QMap<quint8, bool>& conditions)
{
    for (DecisionStateMachine* m : qAsConst(m_managers))
        m->setConditions(conditions);
}

DecisionStateMachine* StatesManagersHolder::manager(ManagerKey key) const
{
    return m_managers.value(key, nullptr);
}

NotificationStatesController* StatesManagersHolder::notificationController() const
{
    return static_cast<NotificationStatesController*>(m_managers.value(Notification, nullptr));
}
