/*
 * Checks which state ids the holder's managers send to their widgets as conditions change. init
 * wires a holder to three recording panels, one for the info manager and two for the header
 * manager, and runStep turns short strings into condition changes. The table in sequences_data
 * lists, step by step, the ids each change should cause; conditions carry over from one step to
 * the next. The other tests cover the connection flag of the main and tray windows, and condition
 * ids a manager doesn't know.
 */
#include <QtTest>

#include "../tray/fakesystrayicon.h"
#include "account/useraccount.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/tray/orvtray.h"
#include "gui/tray/orvtraywindowbase.h"
#include "guitestapp.h"
#include "settings/settingsmanager.h"
#include "spinerig.h"
#include "tracking/trackingmanager.h"

using namespace gui_test;

class TestDecisions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sequences_data();
    void sequences();
    void connectionLossDisablesWindows();
    void unknownIds();

private:
    GuiTestLook m_look;
    StatesManagersHolder* m_holder = nullptr;
    // The recorders belong to the test object and outlive each holder, so init registers them with
    // the new holder and empties their lists.
    RecordingStatesWidget m_panel;
    RecordingStatesWidget m_backupHeader;
    RecordingStatesWidget m_restoreHeader;
};

void TestDecisions::init()
{
    m_look.installStandardLookWithSkin();
    SettingsManager* settings = m_look.install(new SettingsManager);
    m_holder = m_look.install(new StatesManagersHolder);
    gui_states::installManagers(m_holder, settings);
    gui_states::infoStatesManager(m_holder)->registry()->addStatesWidget(&m_panel);
    HeaderStatesManager* headers = gui_states::headerStatesManager(m_holder);
    headers->addStatesWidget(&m_backupHeader);
    headers->addStatesWidget(&m_restoreHeader);
    // Registered a second time on purpose. If the manager kept the duplicate, this recorder would
    // get each id twice and differ from the restore one in sequences.
    headers->addStatesWidget(&m_backupHeader);
    m_holder->initialize();
    // Ids sent during initialize are dropped, so the tests see only what their own changes cause.
    m_panel.ids.clear();
    m_backupHeader.ids.clear();
    m_restoreHeader.ids.clear();
}

void TestDecisions::cleanup()
{
    m_look.clear();
}

void TestDecisions::sequences_data()
{
    QTest::addColumn<QStringList>("steps");
    // Per step: the last info id the panel got in it ("-" none) / the header ids sent in it.
    QTest::addColumn<QStringList>("expected");
    // The first step is muted and still sends 5/4: muting holds back notifications, not the states
    // shown in the panels.
    QTest::newRow("start-up with a backup, then a backup to completion")
        << QStringList{"q:2=1", "m:2=0,5=0,0=1", "m:0=0,1=1", "m:1=0,2=1"}
        << QStringList{"5/4", "2/1", "1/0", "5/4"};
    // With conditions 4 and 2 both set, the info panel stays on 6 while the headers get two ids, 4
    // and 5.
    QTest::newRow("restore running while idle after a backup")
        << QStringList{"c:4=1", "c:2=1"} << QStringList{"6/5", "6/4,5"};
    // Clearing condition 6 leaves nothing that matches, so the last step sends no id and the
    // panels keep what they show.
    QTest::newRow("connection lost while uploading")
        << QStringList{"m:1=1", "r", "c:6=1", "q:6=0"} << QStringList{"1/0", "-/-", "43/-", "-/-"};
    // Condition 7 takes the info panel from 1 to 41 and gives it back once cleared; the header
    // stays at 0 throughout.
    QTest::newRow("message during an upload")
        << QStringList{"m:1=1", "c:7=1", "c:7=0"} << QStringList{"1/0", "41/0", "1/0"};
    // Condition 6 wins over 7 while both are set: 43 replaces 41, and 41 returns when 6 is
    // cleared.
    QTest::newRow("message, then the connection lost")
        << QStringList{"c:7=1", "c:6=1", "q:6=0"} << QStringList{"41/-", "43/-", "41/-"};
    QTest::newRow("no backup alone") << QStringList{"q:8=1"} << QStringList{"11/-"};
    QTest::newRow("empty change sends again") << QStringList{"c:2=1", "m:"} << QStringList{"5/4", "5/4"};
    // The empty change would send 11 again if condition 8 were still set, so its "-/-" shows that
    // reset cleared it.
    QTest::newRow("reset sends nothing and clears no-backup")
        << QStringList{"q:8=1", "r", "m:"} << QStringList{"11/-", "-/-", "-/-"};
    // No step clears condition 8, yet the first backup condition moves the panel from 11 to 2.
    QTest::newRow("no backup ends with the first backup")
        << QStringList{"q:8=1", "m:0=1", "m:0=0,1=1", "m:1=0,2=1"} << QStringList{"11/-", "2/1", "1/0", "5/4"};
}

void TestDecisions::sequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const QString& step : steps) {
        // Emptied before each step, so an entry holds that step's ids alone, while the holder
        // keeps its conditions.
        m_panel.ids.clear();
        m_backupHeader.ids.clear();
        m_restoreHeader.ids.clear();
        runStep(m_holder, step);
        // Both page widgets get every header id, in registration order; each is listed once.
        QCOMPARE(m_restoreHeader.ids, m_backupHeader.ids);
        QStringList header;
        for (int id : qAsConst(m_backupHeader.ids))
            header << QString::number(id);
        // For the info panel only the last id counts, so ids it passes through within a step are
        // not compared.
        got << QStringLiteral("%1/%2").arg(m_panel.ids.isEmpty() ? QStringLiteral("-") : QString::number(m_panel.ids.last()),
                                           header.isEmpty() ? QStringLiteral("-") : header.join(QLatin1Char(',')));
    }
    QCOMPARE(got, expected);
}

void TestDecisions::connectionLossDisablesWindows()
{
    // The window and the tray are created last, once the services they may look up are installed.
    m_look.install(new TrackingManager);
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    m_look.install(new UserAccount(nullptr, settings, nullptr));
    MainWindow* window = m_look.install(new MainWindow);
    window->setupWindow();
    OrvTray* tray = m_look.install(new OrvTray(new FakeSysTrayIcon, nullptr));

    runStep(m_holder, QStringLiteral("m:1=1"));
    QVERIFY(window->isConnectionAvailable());
    // Same order as the "connection lost while uploading" row: the reset drops the upload, then
    // the loss is set.
    m_holder->reset();
    m_holder->setCondition(StateCondition::NoConnection, true);
    QCOMPARE(m_panel.ids.last(), 43);
    QVERIFY(!window->isConnectionAvailable());
    QVERIFY(!tray->trayWindow()->isConnectionAvailable());

    m_panel.ids.clear();
    // A quiet change must still reach both windows, or they would stay disabled after the
    // connection returns.
    m_holder->setConditionQuietly(StateCondition::NoConnection, false);
    QVERIFY(window->isConnectionAvailable());
    QVERIFY(tray->trayWindow()->isConnectionAvailable());
    QVERIFY(m_panel.ids.isEmpty()); // 43 stays shown until another state matches

    m_holder->setConditionQuietly(StateCondition::BackupCompleted, true);
    QCOMPARE(m_panel.ids, QList<int>{5});
    QVERIFY(window->isConnectionAvailable());
}

void TestDecisions::unknownIds()
{
    DecisionStateMachine* info = m_holder->manager(StatesManagersHolder::Info);
    DecisionStateMachine* notifications = m_holder->manager(StatesManagersHolder::Notification);
    // setConditions skips a key the manager doesn't hold, whereas setCondition below inserts it.
    // Neither sends an id, because no state matches 42.
    m_holder->setConditions({{42, true}});
    QVERIFY(!info->getConditions().contains(42));
    QVERIFY(m_panel.ids.isEmpty());
    m_holder->setCondition(StateCondition(42), true);
    QVERIFY(info->getConditions().value(42));
    QVERIFY(m_panel.ids.isEmpty());
    // BackupInProgress reaches the info and header managers only; NoBackup is inserted everywhere.
    m_holder->setConditions({{quint8(StateCondition::BackupInProgress), true}});
    QVERIFY(!notifications->getConditions().contains(quint8(StateCondition::BackupInProgress)));
    m_holder->setCondition(StateCondition::NoBackup, true);
    QVERIFY(notifications->getConditions().value(quint8(StateCondition::NoBackup)));
    m_holder->reset();
    // Reset also drops inserted keys: NoBackup was added to this manager above and must be gone
    // from its key list.
    QCOMPARE(notifications->getConditions().keys(), state_conditions::notification());
    // The default is true, so a missing key would fail too; the check needs the key to be present
    // and false.
    QCOMPARE(info->getConditions().value(quint8(StateCondition::NoBackup), true), false);
}

ORV_GUI_TEST_MAIN(TestDecisions)
#include "tst_decisions.moc"
