/*
 * Declares decision states that each pair a HeaderStatesManager with one header id. The concrete
 * classes cover the indexing, running and completed phases of backup and restore, and
 * HeaderStatesManager::createStates creates them and gives each its required conditions.
 */
#pragma once

#include "decisionstates/decisionstate.h"

class HeaderStatesManager;

// A decision state of the page headers: while it matches, every pass sends its header id again.
class HeaderDecisionState : public DecisionState
{
public:
    HeaderDecisionState(HeaderStatesManager* manager, int headerStateId);

    void activate() override;
    int headerStateId() const { return m_headerStateId; }

private:
    HeaderStatesManager* m_manager;
    // Kept from construction on; no setter here changes it.
    int m_headerStateId;
};

// Set up in createStates to need BackupIndexing true and BackupCompleted false.
class HdrStateBackupIndexing : public HeaderDecisionState
{
public:
    explicit HdrStateBackupIndexing(HeaderStatesManager* manager);
};

class HdrStateBackupInProgress : public HeaderDecisionState
{
public:
    explicit HdrStateBackupInProgress(HeaderStatesManager* manager);
};

class HdrStateBackupCompleted : public HeaderDecisionState
{
public:
    explicit HdrStateBackupCompleted(HeaderStatesManager* manager);
};

class HdrStateRestoreIndexing : public HeaderDecisionState
{
public:
    explicit HdrStateRestoreIndexing(HeaderStatesManager* manager);
};

class HdrStateRestoreInProgress : public HeaderDecisionState
{
public:
    explicit HdrStateRestoreInProgress(HeaderStatesManager* manager);
};

class HdrStateRestoreCompleted : public HeaderDecisionState
{
public:
    explicit HdrStateRestoreCompleted(HeaderStatesManager* manager);
};
