#pragma once

#include "states/notificationstatescontroller.h"
#include "states/statesmanager.h"

// Key 1 of the states holder: decides which notifications to raise and raises them through its
// controller, which holds the user's preferences.
class NotificationStatesManager : public StatesManager
{
public:
    NotificationStatesManager();

    void initConditions() override;

    NotificationStatesController* controller() { return &m_controller; }

protected:
    void createStates() override;

private:
    NotificationStatesController m_controller;
};
