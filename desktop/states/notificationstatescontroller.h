#pragma once

#include "decisionstates/decisionstatemachine.h"

// The states manager behind system notifications.
class NotificationStatesController : public DecisionStateMachine
{
public:
    // Set around a condition change whose notification must not be shown.
    bool m_suppressNotifications = false;
};
