#pragma once

#include <QString>

#include <memory>

#include "account/useraccount.h"
#include "databasemodule/databasemanager.h"
#include "dbtestsupport.h"
#include "processingunits/processingmanager.h"
#include "settings/settingsmanager.h"
#include "startup/startupmanager.h"
#include "states/statesmanagersholder.h"
#include "support/supportmanager.h"

// The desktop core's pieces a support manager works with, for one signed-in account: the real
// pool, database (opened on its thread), settings, account, start-up signal source and states.
struct SupportManagerRig
{
    std::unique_ptr<ProcessingManager> pool;
    std::unique_ptr<DatabaseManager> db;
    std::unique_ptr<SettingsManager> settings;
    std::unique_ptr<UserAccount> account;
    std::unique_ptr<StartUpManager> startUp;
    std::unique_ptr<StatesManagersHolder> states;
    std::unique_ptr<SupportManager> manager;

    // False when the account's database did not open.
    bool open(const QString& user, IpcCommunicator* ipc)
    {
        pool = std::make_unique<ProcessingManager>();
        db = std::make_unique<DatabaseManager>();
        if (!dbtest::answer(db.get(), &DatabaseManager::connected, [&] { db->connect(user); }).value(0).toBool())
            return false;
        settings = std::make_unique<SettingsManager>();
        settings->loadUserSettings(user);
        account = std::make_unique<UserAccount>(nullptr, settings.get(), db.get());
        account->setLoggedIn(true);
        StartUpManager::Context context;
        context.account = account.get();
        startUp = std::make_unique<StartUpManager>(context);
        states = std::make_unique<StatesManagersHolder>();
        states->initialize();
        manager = makeManager(ipc);
        return true;
    }

    std::unique_ptr<SupportManager> makeManager(IpcCommunicator* ipc)
    {
        return std::make_unique<SupportManager>(SupportManager::Context{
            db.get(), settings.get(), startUp.get(), account.get(), states.get(), ipc, [this] { return pool.get(); }});
    }

    // The pool first, as the core does: its units end and go before their receiver does.
    void close()
    {
        if (manager)
            manager->reset();
        pool.reset();
        manager.reset();
        startUp.reset();
        account.reset();
        states.reset();
        settings.reset();
        db.reset();
    }
};
