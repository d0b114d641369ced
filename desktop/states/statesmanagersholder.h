#pragma once

#include <QMap>

#include "states/statecondition.h"

class DecisionStateMachine;
class InfoStateHandlerRegistry;


class NotificationStatesController;

// Holds the three states managers (0 info, 1 notification, 2 header) and forwards every
// condition change to all of them. GUI thread only.
class StatesManagersHolder
{
public:
    enum ManagerKey { Info = 0, Notification = 1, Header = 2 };

    StatesManagersHolder();
    ~StatesManagersHolder();

    StatesManagersHolder(const StatesManagersHolder&) = delete;
    StatesManagersHolder& operator=(const StatesManagersHolder&) = delete;

    // Builds the decision states of each manager.
    void initialize();
    // Conditions 0 to 7 false on every manager; NoBackup is left alone.
    void reset();
    void setCondition(StateCondition condition, bool value);
    // Several conditions at once (StateCondition ids): each manager takes those it holds and
    // evaluates its states once.
    void setConditions(const QMap<quint8, bool>& conditions);

    DecisionStateMachine* manager(ManagerKey key) const;
    NotificationStatesController* notificationController() const;
    // The GUI's registry of info-state areas; kept, not owned (the GUI creates and deletes it).
    void setInfoStateHandlerRegistry(InfoStateHandlerRegistry* registry) { m_infoStateHandlerRegistry = registry; }
    InfoStateHandlerRegistry* infoStateHandlerRegistry() const { return m_infoStateHandlerRegistry; }

private:
    QMap<int, DecisionStateMachine*> m_managers;
    InfoStateHandlerRegistry* m_infoStateHandlerRegistry = nullptr;
};
