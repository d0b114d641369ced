#pragma once

// What a backup job works with on the desktop side, without a main window: the manager with its
// context, the pool, the states managers and a jobs UI that records what it was asked to show.

#include <QStringList>

#include <functional>

#include "account/useraccount.h"
#include "databasemodule/databasemanager.h"
#include "decisionstates/decisionstatemachine.h"
#include "orvjobs/iorvjobsui.h"
#include "orvjobs/orvjobsmanager.h"
#include "processingunits/processingmanager.h"
#include "states/statesmanagersholder.h"

namespace backup_job_test {

class RecordingJobsUi : public IOrvJobsUi
{
public:
    void execNothingToBackup() override { record(QStringLiteral("nothing")); }
    void showNotEnoughSpaceBackup(quint64 availableSpace, quint64 requiredSpace) override
    {
        record(QStringLiteral("not enough %1 %2").arg(availableSpace).arg(requiredSpace));
    }
    void showBackupStarted(uint filesCount, quint64 totalSize) override
    {
        record(QStringLiteral("started %1 %2").arg(filesCount).arg(totalSize));
    }
    void autoSpawnTray() override { record(QStringLiteral("tray")); }

    QStringList m_log;
    // Runs as each window is asked for, before the job goes on.
    std::function<void(const QString&)> m_onShow;

protected:
    void record(const QString& what)
    {
        m_log.append(what);
        if (m_onShow)
            m_onShow(what);
    }
};

// Members in the order they must outlive each other: the manager (and its jobs) goes first.
struct JobsRig
{
    JobsRig(IpcCommunicator* ipc, DatabaseManager* db, SettingsManager* settings)
        : account(ipc, settings, nullptr)
    {
        states.reset();
        manager.init(ipc, db);
        OrvJobsManager::Context context;
        context.ipc = ipc;
        context.database = db;
        context.account = &account;
        context.settings = settings;
        context.processing = &pool;
        context.states = &states;
        context.ui = &ui;
        manager.setContext(context);
    }
    bool condition(StateCondition c) const
    {
        return states.manager(StatesManagersHolder::Info)->getConditions().value(quint8(c));
    }

    ProcessingManager pool;
    StatesManagersHolder states;
    RecordingJobsUi ui;
    UserAccount account;
    OrvJobsManager manager;
};

} // namespace backup_job_test
