#pragma once

#include "decisionstates/decisionstate.h"

class NotificationStatesController;

// A decision state that raises one notification type. A notification tells that something just
// happened, so it is raised on the pass that starts the match, not again on later passes that
// still match (a backup is reported by the service and then completed by the job manager; other
// conditions change while the connection stays lost). The memory is kept whether or not the
// controller is suppressed at the time, and forget() clears it when the conditions are reset.
class NotifState : public DecisionState
{
public:
    NotifState(NotificationStatesController* controller, unsigned type);

    void activate() override;
    void deactivate() override;
    void forget() { m_matched = false; }

    bool matched() const { return m_matched; }
    unsigned type() const { return m_type; }

private:
    NotificationStatesController* m_controller;
    unsigned m_type;
    bool m_matched = false;
};

class NotifStateBackupCompleted : public NotifState
{
public:
    explicit NotifStateBackupCompleted(NotificationStatesController* controller);
};

class NotifStateRestoreCompleted : public NotifState
{
public:
    explicit NotifStateRestoreCompleted(NotificationStatesController* controller);
};

class NotifStateConnectionLost : public NotifState
{
public:
    explicit NotifStateConnectionLost(NotificationStatesController* controller);
};

class NotifStateMessage : public NotifState
{
public:
    explicit NotifStateMessage(NotificationStatesController* controller);
};
