/*
 * Runs the state managers through a fixed list of steps, with a tray installed, and checks which
 * desktop notifications reach a fake server on a private session bus. main() enters that bus and
 * makes the home before the test object is created.
 */
#include <QtTest>

#include "fakenotificationserver.h"
#include "gui/tray/orvtray.h"
#include "guitestapp.h"
#include "privatebus.h"
#include "settings/settingsmanager.h"
#include "spinerig.h"

using namespace gui_test;

class TestTrayBus : public QObject
{
    Q_OBJECT
private slots:
    void backupCompletionReachesTheDesktopOnce();
};

void TestTrayBus::backupCompletionReachesTheDesktopOnce()
{
    if (!PrivateBus::available())
        QSKIP("dbus-run-session is not installed: no private session bus");
    // Declared before look, so it is destroyed after it, and started before the tray exists, so no
    // notification can come too early.
    FakeNotificationServer server;
    QVERIFY(server.start());
    GuiTestLook look;
    look.installStandardLookWithSkin();
    SettingsManager* settings = look.install(new SettingsManager);
    StatesManagersHolder* holder = look.install(new StatesManagersHolder);
    gui_states::installManagers(holder, settings);
    holder->initialize();
    look.install(new OrvTray);

    // The fifth step repeats the fourth, yet just one "Backup completed!" and one "Connection
    // lost!" are expected.
    for (const char* step : {"q:2=1", "m:2=0,0=1", "m:0=0,1=1", "m:1=0,2=1", "m:1=0,2=1", "c:6=1"})
        runStep(holder, QLatin1String(step));
    QTRY_COMPARE_WITH_TIMEOUT(server.notifications().size(), 2, 10000);
    const QList<FakeNotificationServer::Notification> sent = server.notifications();
    QCOMPARE(sent.at(0).summary, QStringLiteral("Orvane Backup"));
    QCOMPARE(sent.at(0).body, QStringLiteral("Backup completed!"));
    QCOMPARE(sent.at(1).body, QStringLiteral("Connection lost!"));
}

int main(int argc, char** argv)
{
    PrivateBus::enter(argv);
    GuiTestHome home;
    return runGuiTests(argc, argv, [] { return static_cast<QObject*>(new TestTrayBus); });
}

#include "tst_traybus.moc"
