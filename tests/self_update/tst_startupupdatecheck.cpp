// The start-up's closing update check: after the job history the update manager checks once
// (automatic updates on) and the sequence listens to every later result.
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include "account/useraccount.h"
#include "databasemodule/databasemanager.h"
#include "deskcoretestenv.h"
#include "ipc/ipccommunicator.h"
#include "orvjobs/backupgroupsmanager.h"
#include "orvjobs/orvjobsmanager.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"
#include "scriptedhttpserver.h"
#include "settings/settingsmanager.h"
#include "startup/istartupui.h"
#include "startup/startupmanager.h"
#include "states/statesmanagersholder.h"
#include "update/updatemanager.h"
#include "updatetestkit.h"

using namespace deskcore_test;

namespace {
const QString kEmail = QStringLiteral("updates@example.org");

class QuietUi : public IStartUpUi
{
public:
    void showSplash(const QString&) override {}
    void deleteSplash() override {}
    int execErrorDialog() override { return Close; }
    bool isWizardVisible() const override { return false; }
    void showWizardPage(int) override {}
    void hideWizard() override {}
    void setWizardStartupCompleted(int) override {}
    void showMainWindow() override {}
    void showTrayIcon() override {}
    void resetApp() override {}
    void closeApp() override {}
};

// Holds a full set of managers for one start-up. Member order matters: account takes the addresses
// of ipc, settings and database, and updates those of host and settings, so these must be
// declared, and thus built, before their users.
struct Rig
{
    explicit Rig(const QString& ipcName)
        : replies(ipcName), ipc(nullptr, 200), account(&ipc, &settings, &database), groups(&ipc),
          updates(&host, &settings)
    {
        jobs.init(&ipc, &database);
        updates.attachJobsManager(&jobs);
        StartUpManager::Context c;
        c.ipc = &ipc;
        c.settings = &settings;
        c.account = &account;
        c.backupGroups = &groups;
        c.jobs = &jobs;
        c.processing = &processing;
        c.states = &states;
        c.tags = &tags;
        c.updates = &updates;
        c.ui = &ui;
        manager.reset(new StartUpManager(c));
        states.initialize();
    }
    // Work is stopped and the manager deleted first, while the objects its Context points to are
    // still alive. The ipc connection is then closed before any member goes away.
    ~Rig()
    {
        processing.stopAll();
        manager.reset();
        ipc.disconnect();
    }

    ScriptedReplies replies;
    IpcCommunicator ipc;
    SettingsManager settings;
    DatabaseManager database;
    UserAccount account;
    BackupGroupsManager groups;
    OrvJobsManager jobs;
    ProcessingManager processing;
    StatesManagersHolder states;
    TagManager tags;
    QuietUi ui;
    ScriptedUpdateHost host;
    UpdateManager updates;
    QScopedPointer<StartUpManager> manager;
};
}

class TstStartUpUpdateCheck : public QObject
{
    Q_OBJECT
public:
    explicit TstStartUpUpdateCheck(TestHome* home) : m_home(home) {}

private slots:
    void checkAfterJobHistory_data();
    void checkAfterJobHistory();

private:
    // Not owned; main() declares the home before the test object, so it outlives it.
    TestHome* m_home;
};

void TstStartUpUpdateCheck::checkAfterJobHistory_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("automatic updates on") << true;
    QTest::newRow("automatic updates off") << false;
}

// Both rows must report versionChecked(false) exactly once, so the result alone cannot tell them
// apart. The request count and the check timer do.
void TstStartUpUpdateCheck::checkAfterJobHistory()
{
    QFETCH(bool, automatic);
    ScriptedHttpServer server;
    QVERIFY(server.start());
    ScriptedReply older;
    // The test counts on 0.1 being older than the running version, so an answered check also
    // yields false and no update is offered.
    older.body = "{\"app-version\":\"0.1\"}";
    server.script("/v1/update/check", older);
    qputenv("ORV_UPDATE_BASE_URL", server.baseUrl().toUtf8());

    SettingsManager::setAuthToken(makeToken(kEmail));
    Rig rig(m_home->ipcName());
    rig.replies.scriptSignedInPath(kEmail, SettingsManager::getDeviceId(), true);
    QVERIFY(rig.replies.start());
    // The row's value is written when the settings report that they are loaded, which is before
    // the closing check needs it. The connection has to exist before start(), or the signal could
    // be missed.
    connect(&rig.settings, &SettingsManager::settingsLoaded, this, [&rig, automatic] {
        rig.settings.setValue(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates, automatic);
    });
    QSignalSpy finished(rig.manager.data(), &StartUpManager::finished);
    QSignalSpy checked(&rig.updates, &UpdateManager::versionChecked);
    rig.manager->start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    // The result may already have arrived while finished was awaited. QSignalSpy::wait() sees only
    // new signals, so without the count test it would run into its timeout.
    QVERIFY(checked.count() > 0 || checked.wait(30000));
    QCOMPARE(checked.count(), 1);
    QCOMPARE(checked.at(0).at(0).toBool(), false);
    QCOMPARE(server.requestCount(), automatic ? 1 : 0);
    QCOMPARE(rig.updates.isCheckTimerActive(), automatic);
}

int main(int argc, char** argv)
{
    TestHome home;
    QGuiApplication app(argc, argv);
    TstStartUpUpdateCheck test(&home);
    // QTEST_MAIN needs a default-constructible test class; this one takes the home, so main() is
    // written out.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupupdatecheck.moc"
