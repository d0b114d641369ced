/*
 * Follows notifications from a change of conditions to what the user sees: a message at the tray
 * icon or a pop-up window. The holder passes conditions to its notification controller, which
 * weighs new matches against the mute and the user's stored preferences. Tray messages are
 * collected by a fake icon, and pop-ups are found among the application's top-level widgets. A
 * restore pop-up also needs a completed restore in the jobs manager, which addFinishedRestore
 * provides. Each init loads a new user name, so preferences stored by one case don't reach the
 * next.
 */
#include <QApplication>
#include <QBitArray>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "../tray/fakesystrayicon.h"
#include "gui/notifications/jobcompletednotificationcontent.h"
#include "gui/notifications/notificationpresenter.h"
#include "gui/orvwidgets/orvnotification.h"
#include "gui/tray/orvtray.h"
#include "guitestapp.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/orvjobsmanager.h"
#include "screenshots.h"
#include "settings/settingsgroup.h"
#include "settings/settingsmanager.h"
#include "spinerig.h"
#include "states/notificationstatescontroller.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

#include <memory>

using namespace gui_test;

namespace {
// A restore that has already ended: the manager lists it, starting it does nothing.
class FinishedRestore : public IOrvJob
{
public:
    // Empty on purpose: the figures a pop-up shows come from the fields that addFinishedRestore
    // sets on the job.
    JobData getJobData() const override { return {}; }
    void start() override {}
    void stop() override {}
};

// Written in the form in which the fake tray icon records a message. The tests compare whole
// strings, so a change to that form has to be made here too.
const QString BACKUP_DONE = QStringLiteral("Orvane Backup|Backup completed!|0");
const QString CONNECTION_LOST = QStringLiteral("Orvane Backup|Connection lost!|2");

// The tests hold no pointer to a pop-up, so they search for it. topLevelWidgets also lists hidden
// windows, so a pop-up counts until it is deleted.
QList<OrvNotification*> popUps()
{
    QList<OrvNotification*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* n = qobject_cast<OrvNotification*>(w))
            out << n;
    }
    return out;
}

QStringList popUpClasses()
{
    QStringList out;
    for (OrvNotification* n : popUps())
        out << n->backgroundClass();
    // topLevelWidgets promises no order, so the names are sorted, and expected lists with
    // different names must be written sorted too.
    out.sort();
    return out;
}
} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void raised_data();
    void raised();
    void nestedSuppression();
    void storedPreferences_data();
    void storedPreferences();
    void preferencesPersistAndRestore();
    void restorePopUp();
    void messagePopUp();

private:
    NotificationStatesController* controller() const { return m_holder->notificationController(); }
    void addFinishedRestore();

    GuiTestLook m_look;
    // Attached to the tracking manager that init installs, and created anew for each case.
    std::unique_ptr<TrackingRecorder> m_recorder;
    SettingsManager* m_settings = nullptr;
    StatesManagersHolder* m_holder = nullptr;
    FakeSysTrayIcon* m_icon = nullptr;
    OrvJobsManager* m_jobs = nullptr;
    // Counts up with each init, data rows included, giving "spine-user-1", "spine-user-2" and so
    // on.
    int m_user = 0;
};

void TestNotifications::init()
{
    m_look.installStandardLookWithSkin();
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    m_settings = m_look.install(new SettingsManager);
    m_holder = m_look.install(new StatesManagersHolder);
    gui_states::installManagers(m_holder, m_settings);
    m_holder->initialize();
    // Loading a user is the point at which the controller reads its preferences, so the managers
    // have to be installed before it.
    m_settings->loadUserSettings(QStringLiteral("spine-user-%1").arg(++m_user));
    m_icon = new FakeSysTrayIcon;
    m_look.install(new OrvTray(m_icon, nullptr));
    m_jobs = m_look.install(new OrvJobsManager);
    OrvJobsManager::Context context;
    // Gives the jobs manager the holder, so that completing a job can change conditions and so
    // raise a notification, as restorePopUp expects.
    context.states = m_holder;
    m_jobs->setContext(context);
}

void TestNotifications::cleanup()
{
    // Pop-ups left open are windows of their own, so they are deleted here, while the look they
    // were styled with is still installed.
    qDeleteAll(popUps());
    m_look.clear();
    m_recorder.reset();
}

void TestNotifications::addFinishedRestore()
{
    auto* job = new FinishedRestore;
    job->m_jobType = JobType::Restore;
    job->m_numFiles = 1234;
    job->m_numSkippedFiles = 3;
    job->m_totalSize = 5u * 1024 * 1024;
    job->m_timeFinished = QDateTime::currentDateTime();
    m_jobs->addJob(job);
    // Done after addJob, because the state is set through the manager's entry, which is looked up
    // by the job's id.
    m_jobs->setJobData(job->m_jobId, JobState::Completed, JobModelRole::StateRole);
}

void TestNotifications::raised_data()
{
    QTest::addColumn<QStringList>("trayOn"); // preferences whose tray flag the user turned on
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("popUps");
    const QStringList none;
    // Five steps, one message: the muted first step raises nothing, clearing condition 2 makes it
    // count as new again, the fourth step raises the message, and repeating that step adds none.
    QTest::newRow("backup reported by the service, then completed by the job manager")
        << none << QStringList{"q:2=1", "m:2=0,5=0,0=1", "m:0=0,1=1", "m:1=0,2=1", "m:1=0,2=1"}
        << QStringList{BACKUP_DONE} << none;
    // Condition 2 stays set from the muted step. A later change without the mute must not report
    // it, since it was already seen.
    QTest::newRow("silent start-up, then a later un-muted change")
        << none << QStringList{"q:2=1", "c:7=0", "m:"} << none << none;
    // Condition 6 is set once and stays set through the last three steps, so the loss is reported
    // a single time.
    QTest::newRow("connection lost once while offline")
        << none << QStringList{"m:1=1", "r", "c:6=1", "c:7=0", "m:", "q:8=1"} << QStringList{CONNECTION_LOST}
        << none;
    // Clearing condition 6 under the mute still ends the first loss, so the second "c:6=1" is a
    // new one.
    QTest::newRow("connection lost again after a reconnection")
        << none << QStringList{"r", "c:6=1", "q:6=0", "q:2=1", "r", "c:6=1"}
        << QStringList{CONNECTION_LOST, CONNECTION_LOST} << none;
    // Preference 17 has its tray flag off by default, so condition 7 shows nothing.
    QTest::newRow("new answer with the defaults") << none << QStringList{"c:7=1"} << none << none;
    // Turning on 18 changes nothing for condition 7; in the next row 17 does.
    QTest::newRow("answered-request preference does not gate the message")
        << QStringList{"18"} << QStringList{"c:7=1"} << none << none;
    QTest::newRow("received-request preference gates the message")
        << QStringList{"17"} << QStringList{"c:7=1", "m:"} << none << QStringList{"notification_bg_yellow"};
    // Condition 5 goes from off to on twice, in the third and the sixth step, and each time raises
    // one blue pop-up.
    QTest::newRow("two restores in a row")
        << none << QStringList{"m:3=1", "m:3=0,4=1", "m:4=0,5=1", "m:5=0,2=0,3=1", "m:3=0,4=1", "m:4=0,5=1"} << none
        << QStringList{"notification_bg_blue", "notification_bg_blue"};
    // Preference 17 is on and a completed restore is listed, so the mute is the one thing that
    // keeps these steps silent.
    QTest::newRow("everything muted") << QStringList{"17"}
                                      << QStringList{"q:2=1", "qm:5=1", "q:7=1", "q:7=0", "q:6=1"} << none << none;
}

void TestNotifications::raised()
{
    QFETCH(QStringList, trayOn);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, popUps);
    // Without a completed restore in the list, the rows that set condition 5 would raise nothing
    // whatever the controller does.
    addFinishedRestore();
    for (const QString& key : trayOn)
        controller()->setNotificationSettings(SettingsKey(key.toInt()), true, true);
    for (const QString& step : steps)
        runStep(m_holder, step);
    QCOMPARE(m_icon->messages, messages);
    QCOMPARE(popUpClasses(), popUps);
    QVERIFY(!controller()->m_suppressNotifications);
}

void TestNotifications::nestedSuppression()
{
    {
        // The outer scope stays in force for the whole block: an inner scope may add a mute but
        // must not lift this one.
        StatesManagersHolder::QuietScope outer(m_holder);
        {
            // An inner caller that would notify (the support manager after a tickets update).
            StatesManagersHolder::QuietScope inner(m_holder, false);
            m_holder->setConditions({{quint8(StateCondition::BackupCompleted), true}});
        }
        // The inner scope asked for no mute, yet the flag is still set, both inside it and after
        // it ends.
        QVERIFY(controller()->m_suppressNotifications);
        {
            StatesManagersHolder::QuietScope inner(m_holder);
        }
        // Leaving an inner scope that muted as well must restore the outer state and not simply
        // clear the flag.
        QVERIFY(controller()->m_suppressNotifications);
        // Still under the outer mute, so this loss of connection stays silent too.
        m_holder->setCondition(StateCondition::NoConnection, true);
    }
    QVERIFY(!controller()->m_suppressNotifications);
    QVERIFY(m_icon->messages.isEmpty());
    // Raising is not retried once the mute is over: the matches were already seen.
    m_holder->setConditions({});
    QVERIFY(m_icon->messages.isEmpty());
    // Types past the four known ones raise nothing.
    controller()->showNotification(4);
    QVERIFY(m_icon->messages.isEmpty());
}

void TestNotifications::storedPreferences_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("email");
    // Bit 0 is the tray flag and bit 1 the e-mail flag. A new QBitArray starts with its bits
    // cleared, so this one means tray off, e-mail on.
    QBitArray emailOnly(2);
    emailOnly.setBit(1);
    QBitArray both(2, true);
    QBitArray three(3, true);
    // Read as flags, these bits would mean tray off and e-mail on. The row expects the reverse,
    // which is the default, so it shows that the wrong length made the value be ignored.
    three.clearBit(0);
    // Preference 23: tray on, e-mail off by default.
    QTest::newRow("only bit 1") << QVariant(emailOnly) << false << true;
    QTest::newRow("both bits") << QVariant(both) << true << true;
    QTest::newRow("three bits counts as absent") << QVariant(three) << true << false;
    QTest::newRow("empty bits count as absent") << QVariant(QBitArray()) << true << false;
    QTest::newRow("not bits counts as absent") << QVariant(QStringLiteral("11")) << true << false;
}

void TestNotifications::storedPreferences()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, tray);
    QFETCH(bool, email);
    // The value is written straight to the settings, past the controller; loading the same user
    // again makes the controller read it.
    m_settings->setValue(SettingsGroup::Notifications, SettingsKey::BackupComplete, stored);
    m_settings->loadUserSettings(QStringLiteral("spine-user-%1").arg(m_user));
    const NotificationSetting setting = controller()->m_notificationSettings.value(int(SettingsKey::BackupComplete));
    QCOMPARE(setting.trayPopup, tray);
    QCOMPARE(setting.email, email);
    m_holder->setConditions({{quint8(StateCondition::BackupCompleted), true}});
    // Ties the flag to its effect: the same change of condition gives one message with the tray
    // flag on and none with it off.
    QCOMPARE(m_icon->messages.size(), tray ? 1 : 0);
}

void TestNotifications::preferencesPersistAndRestore()
{
    // One entry for each key from 17 to 28, the range checked again after the defaults are
    // restored.
    QCOMPARE(controller()->m_notificationSettings.keys().size(), 12);
    QCOMPARE(controller()->m_notificationSettings.value(17).text, QStringLiteral("We receive a new support request"));
    controller()->setNotificationSettings(SettingsKey::RestoreComplete, false, true);
    controller()->setNotificationSettings(SettingsKey::SupportRequestReceived, true, false);
    // Two bits are stored, tray first: off and on for this call, matching the argument order of
    // setNotificationSettings.
    const QBitArray stored = m_settings->value(SettingsGroup::Notifications, SettingsKey::RestoreComplete).toBitArray();
    QCOMPARE(stored.size(), 2);
    QVERIFY(!stored.testBit(0));
    QVERIFY(stored.testBit(1));

    // Another session of the same user reads them back.
    StatesManagersHolder other;
    // This controller starts without the user's choices. It needs the settings attached before the
    // load, because the load is what makes it read them.
    NotificationStatesController* next = other.notificationController();
    next->attachSettings(m_settings);
    m_settings->loadUserSettings(QStringLiteral("spine-user-%1").arg(m_user));
    QCOMPARE(next->m_notificationSettings.value(24).trayPopup, false);
    QCOMPARE(next->m_notificationSettings.value(24).email, true);
    QCOMPARE(next->m_notificationSettings.value(17).trayPopup, true);

    QSignalSpy changed(controller(), &NotificationStatesController::notificationDataChanged);
    controller()->restoreDefaultSettings();
    // One signal for the whole restore, not one for each of the twelve preferences.
    QCOMPARE(changed.count(), 1);
    // Defaults are expressed by absent keys, so restoring them removes the stored values instead
    // of writing default ones.
    for (int key = 17; key <= 28; ++key)
        QVERIFY(!m_settings->contains(SettingsGroup::Notifications, SettingsKey(key)));
    // The defaults differ by key: 24 has its tray flag on, while 17 has it off and e-mail on.
    QCOMPARE(controller()->m_notificationSettings.value(24).trayPopup, true);
    QCOMPARE(controller()->m_notificationSettings.value(17).trayPopup, false);
    QCOMPARE(controller()->m_notificationSettings.value(17).email, true);
}

void TestNotifications::restorePopUp()
{
    // No completed restore: nothing to show.
    m_holder->setConditions({{quint8(StateCondition::RestoreCompleted), true}});
    QVERIFY(popUps().isEmpty());
    // Cleared again so that the completion below counts as a new match; a condition still set
    // would raise nothing.
    m_holder->setConditions({{quint8(StateCondition::RestoreCompleted), false}});

    addFinishedRestore();
    const qint64 jobId = m_jobs->jobList().first()->m_jobId;
    // Here the jobs manager, not the test, sets the condition, which covers the way from a
    // finished job to its pop-up.
    m_jobs->completeBackupJob(jobId);
    QCOMPARE(popUps().size(), 1);
    OrvNotification* popUp = popUps().first();
    QVERIFY(popUp->isVisible());
    QVERIFY(popUp->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(popUp->titleLabel()->text(), QStringLiteral("Restore Completed!"));
    QCOMPARE(popUp->backgroundClass(), QStringLiteral("notification_bg_blue"));
    // A restore pop-up has no action button, unlike the message one.
    QVERIFY(!popUp->actionButton());
    auto* content = qobject_cast<JobCompletedNotificationContent*>(popUp->contentWidget());
    QVERIFY(content);
    QVERIFY(content->isRestore());
    auto* count = content->findChild<QLabel*>(QStringLiteral("m_lblFilesRestoredCount"));
    QVERIFY(count);
    QVERIFY2(count->text().startsWith(QStringLiteral("1,234 (")), qPrintable(count->text()));
    // A restore is announced by its window alone, and nothing goes to the tray icon.
    QCOMPARE(m_icon->messages, QStringList());
    saveScreenshot(popUp, QStringLiteral("notification_restore"));

    // The pointer becomes null when the window is deleted. Delete-on-close defers the deletion to
    // the event loop, so the test has to wait for it.
    QPointer<OrvNotification> guard(popUp);
    popUp->close();
    QTRY_VERIFY(!guard);
}

void TestNotifications::messagePopUp()
{
    // The tray flag of this preference is off by default, and without it no pop-up would appear.
    controller()->setNotificationSettings(SettingsKey::SupportRequestReceived, true, false);
    auto* presenter = dynamic_cast<NotificationPresenter*>(controller()->presenter());
    QVERIFY(presenter);
    // Must be watching before the click, since a spy records only what is emitted after it is
    // created.
    QSignalSpy opened(presenter, &NotificationPresenter::supportViewRequested);
    m_holder->setCondition(StateCondition::NewMessage, true);
    QCOMPARE(popUps().size(), 1);
    OrvNotification* popUp = popUps().first();
    QCOMPARE(popUp->titleLabel()->text(), QStringLiteral("You Have a Message!"));
    QCOMPARE(popUp->backgroundClass(), QStringLiteral("notification_bg_yellow"));
    QVERIFY(popUp->actionButton());
    QCOMPARE(popUp->actionButton()->text(), QStringLiteral("View Message"));
    QCOMPARE(popUp->actionButton()->property("class").toString(), QStringLiteral("unaccented_btn view_message_btn"));
    saveScreenshot(popUp, QStringLiteral("notification_message"));

    QTest::mouseClick(popUp->actionButton(), Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first(), (QList<QVariant>{43, 181}));
    // The event may be recorded some time after the click, so wait for it before counting; one
    // click must give exactly one event.
    QVERIFY(m_recorder->waitFor(QStringLiteral("View Message button clicked.")));
    QCOMPARE(m_recorder->find(QStringLiteral("NotificationStateController"), QStringLiteral("View Message button clicked."))
                 .size(),
             1);
}

ORV_GUI_TEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
