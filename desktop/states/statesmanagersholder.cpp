/*
 * Forwards condition changes to a keyed set of state machines and can mute notifications while
 * doing so. A caller swaps in its managers first and then calls initialize, because setManager
 * does not initialise what it inserts. The quiet setters wrap the ordinary ones in a QuietScope,
 * which raises the controller's suppress flag and puts the former value back on leaving.
 */
#include "states/statesmanagersholder.h"

#include "states/notificationstatesmanager.h"
#include "states/statesmanager.h"

// A null holder or a missing controller makes the scope do nothing. With quiet false the flag is
// left as it is, though still restored at the end.
StatesManagersHolder::QuietScope::QuietScope(StatesManagersHolder* holder, bool quiet)
    : m_controller(holder ? holder->notificationController() : nullptr)
{
    if (!m_controller)
        return;
    // Saving the old value makes nesting work: an inner scope that finds true restores true, so
    // the outer mute holds.
    m_previous = m_controller->m_suppressNotifications;
    if (quiet)
        m_controller->m_suppressNotifications = true;
}

StatesManagersHolder::QuietScope::~QuietScope()
{
    if (m_controller)
        m_controller->m_suppressNotifications = m_previous;
}

StatesManagersHolder::StatesManagersHolder()
{
    // Each key has a non-null manager from here on, since setManager refuses null, so the loops
    // below need no null check.
    m_managers.insert(Info, new StatesManager(state_conditions::info()));
    m_managers.insert(Notification, new NotificationStatesManager);
    m_managers.insert(Header, new StatesManager(state_conditions::header()));
}

StatesManagersHolder::~StatesManagersHolder()
{
    for (DecisionStateMachine* m : qAsConst(m_managers))
        delete m;
    m_managers.clear();
}

// Takes ownership even when it refuses: a manager offered for Notification is deleted. Pointers
// got earlier from manager() for a replaced key become invalid.
void StatesManagersHolder::setManager(ManagerKey key, DecisionStateMachine* manager)
{
    if (key == Notification || !manager) {
        delete manager;
        return;
    }
    delete m_managers.value(key, nullptr);
    m_managers.insert(key, manager);
}

void StatesManagersHolder::initialize()
{
    for (DecisionStateMachine* m : qAsConst(m_managers))
        m->initStates();
}

void StatesManagersHolder::reset()
{
    for (DecisionStateMachine* m : qAsConst(m_managers))
        m->initConditions();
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

void StatesManagersHolder::setConditionQuietly(StateCondition condition, bool value)
{
    // Must be a named local: a temporary would end, and unmute, before the condition is set.
    QuietScope quiet(this);
    setCondition(condition, value);
}

void StatesManagersHolder::setConditionsQuietly(const QMap<quint8, bool>& conditions)
{
    QuietScope quiet(this);
    setConditions(conditions);
}

DecisionStateMachine* StatesManagersHolder::manager(ManagerKey key) const
{
    return m_managers.value(key, nullptr);
}

NotificationStatesController* StatesManagersHolder::notificationController() const
{
    auto* notifications = dynamic_cast<NotificationStatesManager*>(m_managers.value(Notification, nullptr));
    return notifications ? notifications->controller() : nullptr;
}
