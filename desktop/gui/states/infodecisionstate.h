#pragma once

#include "decisionstates/decisionstate.h"

class InfoStateHandlerRegistry;

// A decision state of the info surfaces: while it matches, every pass sends its state id to the
// registry again (the surfaces take a repeated id as no change).
class InfoDecisionState : public DecisionState
{
public:
    InfoDecisionState(InfoStateHandlerRegistry* registry, int stateId);

    void activate() override;
    int stateId() const { return m_stateId; }

protected:
    InfoStateHandlerRegistry* m_registry;

private:
    int m_stateId;
};

class StateBackupIndexing : public InfoDecisionState
{
public:
    explicit StateBackupIndexing(InfoStateHandlerRegistry* registry);
};

class StateBackupInProgress : public InfoDecisionState
{
public:
    explicit StateBackupInProgress(InfoStateHandlerRegistry* registry);
};

class StateBackupCompleted : public InfoDecisionState
{
public:
    explicit StateBackupCompleted(InfoStateHandlerRegistry* registry);
};

class StateRestoreIndexing : public InfoDecisionState
{
public:
    explicit StateRestoreIndexing(InfoStateHandlerRegistry* registry);
};

class StateRestoreInProgress : public InfoDecisionState
{
public:
    explicit StateRestoreInProgress(InfoStateHandlerRegistry* registry);
};

class StateRestoreCompleted : public InfoDecisionState
{
public:
    explicit StateRestoreCompleted(InfoStateHandlerRegistry* registry);
};

class StateMessage : public InfoDecisionState
{
public:
    explicit StateMessage(InfoStateHandlerRegistry* registry);
};

class StateNoBackup : public InfoDecisionState
{
public:
    explicit StateNoBackup(InfoStateHandlerRegistry* registry);
};

// While the connection is lost the main window and the tray window are disabled; every other
// pass enables them again (both take a repeat as no change).
class StateNoConnection : public InfoDecisionState
{
public:
    explicit StateNoConnection(InfoStateHandlerRegistry* registry);

    void activate() override;
    void deactivate() override;
};
