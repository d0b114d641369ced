#pragma once

#include <QMap>

#include "states/statecondition.h"

class DecisionStateMachine;
class InfoStateHandlerRegistry;
class NotificationStatesController;

// Holds the three states managers (0 info, 1 notification, 2 header) and forwards every
// condition change to all of them, in key order. GUI thread only.
//
// On its own it holds managers that keep the conditions but show nothing, and the notification
// manager; the GUI puts its info and header managers in with setManager() before initialize().
class StatesManagersHolder
{
public:
    enum ManagerKey { Info = 0, Notification = 1, Header = 2 };

    // Mutes notifications for as long as it lives, when asked to; nesting keeps an outer mute.
    class QuietScope
    {
    public:
        explicit QuietScope(StatesManagersHolder* holder, bool quiet = true);
        ~QuietScope();
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        NotificationStatesController* m_controller = nullptr;
        bool m_previous = false;
    };

    StatesManagersHolder();
    ~StatesManagersHolder();

    StatesManagersHolder(const StatesManagersHolder&) = delete;
    StatesManagersHolder& operator=(const StatesManagersHolder&) = delete;

    // Replaces the info or the header manager (taken over); the notification manager stays.
    void setManager(ManagerKey key, DecisionStateMachine* manager);

    // Builds the conditions and decision states of each manager; nothing is evaluated.
    void initialize();
    // Every manager's conditions back to its own set, all false (NoBackup included); nothing is
    // evaluated, so no surface changes.
    void reset();
    void setCondition(StateCondition condition, bool value);
    // Several conditions at once (StateCondition ids): each manager takes those it holds and
    // evaluates its states once; an empty map only evaluates.
    void setConditions(const QMap<quint8, bool>& conditions);
    // The same, with notifications muted.
    void setConditionQuietly(StateCondition condition, bool value);
    void setConditionsQuietly(const QMap<quint8, bool>& conditions);

    DecisionStateMachine* manager(ManagerKey key) const;
    NotificationStatesController* notificationController() const;
    // The GUI's registry of info-state areas; kept, not owned (the info manager holds it).
    void setInfoStateHandlerRegistry(InfoStateHandlerRegistry* registry) { m_infoStateHandlerRegistry = registry; }
    InfoStateHandlerRegistry* infoStateHandlerRegistry() const { return m_infoStateHandlerRegistry; }

private:
    QMap<int, DecisionStateMachine*> m_managers;
    InfoStateHandlerRegistry* m_infoStateHandlerRegistry = nullptr;
};
