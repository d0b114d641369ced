/*
 * Builds the backup schedule editor, its modal dialog and the drive settings page, and checks
 * their starting state, how their controls react and what they leave on disk. A test finds
 * controls by object name, works them with simulated clicks or direct calls, and reads back widget
 * state, layout order or recorded usage events. The helpers at the top turn a layout into a list
 * of names, fake a sign-in and photograph the home folder, so that a before and an after can be
 * compared in one step. The look and the event recorder are rebuilt around each test, so no test
 * relies on another having run.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "account/useraccount.h"
#include "dialogdriver.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/lineedits/orvbrowsefolder.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/settings/dlgbackupschedule.h"
#include "gui/settings/dlgbackupschedulecontent.h"
#include "gui/settings/orvbackupschedulewidget.h"
#include "gui/settings/pagedrivesettings.h"
#include "gui/settings/settingsfooter.h"
#include "gui/settings/viewdrivesettings.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "records/comboboxitem.h"
#include "settings/settingsgroup.h"
#include "settings/settingskey.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using gui_test::namedChild;

namespace {
// The items of a layout in order: widgets and layouts by object name, spacers as "spacer".
QStringList itemNames(QLayout* layout)
{
    // An item that holds neither a widget nor a layout can only be a spacer, so the last branch
    // needs no test of its own. The list keeps the layout's order and gives an empty string for an
    // unnamed item, so comparing two lists shows items that moved, vanished or were added.
    QStringList names;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            names << item->widget()->objectName();
        else if (item->layout())
            names << item->layout()->objectName();
        else
            names << QStringLiteral("spacer");
    }
    return names;
}

// A service end that answers a sign-in with a token naming the account.
class SigningInIpc : public IpcCommunicator
{
public:
    // Emits the login result directly, so listeners connected in this thread have handled it by
    // the time the call returns. The e-mail is pasted into the JSON without escaping and must hold
    // no quote or backslash.
    void signIn(const QByteArray& email)
    {
        // Only this middle part of the three-part token varies between accounts; the first and
        // last parts are fixed text.
        const QByteArray payload = "{\"authentication\":\"" + email + "\"}";
        // A JWT part uses the URL-safe Base64 alphabet without trailing padding, hence the two
        // options.
        emit loginResult(0, QStringLiteral("{\"jwt\": \"eyJhbGciOiJIUzI1NiJ9.%1.c2ln\", \"token_type\": \"Bearer\"}")
                                .arg(QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding |
                                                                          QByteArray::OmitTrailingEquals))));
    }
};

// Every file under the private home with its bytes.
QMap<QString, QByteArray> homeFiles()
{
    // The key is the full path, because QFile returns the name it was built with. Comparing two of
    // these maps reveals a created, deleted or rewritten file, but not a new timestamp or an empty
    // folder. A file that can't be opened is left out without a message.
    QMap<QString, QByteArray> files;
    // The Hidden flag brings in dot-files, where settings often live on Unix; without it a change
    // there would go unnoticed.
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(file.fileName(), file.readAll());
    }
    return files;
}
} // namespace

// Qt Test runs each private slot as a test, except the special init(), cleanup() and the _data
// slots. The two members are the only state that the tests share.
class TestScheduleEditor : public QObject
{
    Q_OBJECT
private slots:
    // Called before and after every test function, and for a data-driven one before and after
    // every row, so each row gets a new look and an empty recorder.
    void init();
    void cleanup();

    // Qt Test pairs a _data slot with its test by name and runs the test once per row; renaming
    // one without the other breaks the link.
    void newEditorState_data();
    void newEditorState();
    void newEditorComboAndEmail();
    void signedInAccountFillsEmailWhenShown();
    void automaticRowMovesBackupScheduleAndBack();
    void togglesDriveTheirRows();
    void usageEvents_data();
    void usageEvents();
    void eventsBeforeTrackingNameHaveEmptyCategory();
    void languageChangeTranslatesOnlyItsTexts();

    void dialogEndsWithoutTouchingSettings_data();
    void dialogEndsWithoutTouchingSettings();

    void drivePageDefaults();

private:
    gui_test::GuiTestLook m_look;
    // Valid only between init() and cleanup(); the tests use it without a null check.
    gui_test::TrackingRecorder* m_recorder = nullptr;
};

void TestScheduleEditor::init()
{
    m_look.installStandardLookWithSkin();
    // The recorder is built on the installed TrackingManager, so the manager has to be in place
    // first.
    m_recorder = new gui_test::TrackingRecorder(m_look.install(new TrackingManager));
}

void TestScheduleEditor::cleanup()
{
    // Torn down in the reverse order of init(): the recorder goes before the look that the manager
    // was installed in.
    delete m_recorder;
    m_recorder = nullptr;
    m_look.clear();
}

void TestScheduleEditor::newEditorState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    // Of the three backup modes only the one-time one starts checked and enabled. Checked and
    // enabled are separate columns because many controls below start checked but disabled: they
    // hold a default that counts once their row is opened.
    QTest::newRow("One Time Backup") << "m_rbOneTimeBackup" << true << true;
    QTest::newRow("Backup Schedule") << "m_rbRecurringBackup" << false << false;
    QTest::newRow("Automatic backup") << "m_rbAutomaticBackup" << false << false;
    QTest::newRow("Daily Schedule") << "m_rbDailySchedule" << true << false;
    // All seven days start checked. The object name doubles as the row name here, so a failure
    // names the day's box.
    for (const char* day : {"m_chbMonday", "m_chbTuesday", "m_chbWednesday", "m_chbThursday", "m_chbFriday",
                            "m_chbSaturday", "m_chbSunday"})
        QTest::newRow(day) << day << true << false;
    QTest::newRow("Run first backup now") << "m_chbBackupNow" << true << false;
    QTest::newRow("Email Notification") << "m_chbEmailNotification" << true << false;
    QTest::newRow("Notify on failure") << "m_rbNotifyOnFailure" << true << false;
    QTest::newRow("Notify always") << "m_rbNotifyAlways" << false << false;
}

void TestScheduleEditor::newEditorState()
{
    QFETCH(QString, name);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    // Each row builds its own editor and never shows it; the checked and enabled flags can be read
    // without a window.
    OrvBackupScheduleWidget editor;
    auto* button = editor.findChild<QAbstractButton*>(name);
    // findChild() gives null for a name that the form doesn't have, so this stops the row before
    // the pointer is used.
    QVERIFY(button);
    QCOMPARE(button->isChecked(), checked);
    QCOMPARE(button->isEnabled(), enabled);
}

void TestScheduleEditor::newEditorComboAndEmail()
{
    OrvBackupScheduleWidget editor;
    QCOMPARE(editor.objectName(), QStringLiteral("OrvBackupScheduleWidgetClass"));
    auto* idle = namedChild<OrvComboBox>(editor, "m_cbIdleTime");
    QVERIFY(!idle->isEnabled());
    QVERIFY(!namedChild<QLabel>(editor, "m_lblIdleTime")->isEnabled());
    QCOMPARE(idle->count(), 2);
    QCOMPARE(idle->itemData(0, ComboBoxItem::TextRole).toString(), QStringLiteral("30 min"));
    QCOMPARE(idle->itemData(1, ComboBoxItem::TextRole).toString(), QStringLiteral("1 hr"));
    // The list has two entries but none is chosen: index -1, not 0, and therefore no text either.
    QCOMPARE(idle->currentIndex(), -1);
    QVERIFY(idle->currentText().isEmpty());
    QVERIFY(idle->text().isEmpty());
    // The name is passed as the message, since the failing expression alone wouldn't tell which of
    // the three controls was enabled.
    for (const char* name : {"m_lblBackupStartTime", "m_teBackupStartTime", "m_edtEmail"})
        QVERIFY2(!editor.findChild<QWidget*>(QLatin1String(name))->isEnabled(), name);
    QCOMPARE(namedChild<QTimeEdit>(editor, "m_teBackupStartTime")->time(), QTime(0, 0));
    QCOMPARE(namedChild<QLabel>(editor, "m_lblNotRecommended")->text(), QStringLiteral("(Not recommended)"));

    // The one daily radio: checkable, outside the form's exclusivity.
    auto* daily = namedChild<QRadioButton>(editor, "m_rbDailySchedule");
    QVERIFY(daily->isCheckable());
    // Radio buttons with one parent are auto-exclusive by default. With that left on, the checked
    // daily radio and a checked mode radio beside it could switch each other off.
    QVERIFY(!daily->autoExclusive());
    QCOMPARE(namedChild<QButtonGroup>(editor, "m_bgDailySchedule")->buttons(), QList<QAbstractButton*>{daily});
    // An exclusive group would allow one checked day at a time, while a new editor has all seven
    // checked.
    QVERIFY(!namedChild<QButtonGroup>(editor, "m_bgWeekDays")->exclusive());

    // No account is signed in here: the e-mail stays empty when shown.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(namedChild<QLineEdit>(editor, "m_edtEmail")->text().isEmpty());
}

void TestScheduleEditor::signedInAccountFillsEmailWhenShown()
{
    auto* ipc = new SigningInIpc;
    // The explicit template argument makes install() work with the base type; deduction would have
    // picked SigningInIpc.
    m_look.install<IpcCommunicator>(ipc);
    auto* account = m_look.install(new UserAccount(ipc, nullptr, nullptr));
    OrvBackupScheduleWidget editor;
    // The sign-in comes after the editor is built and before it is shown. The field is still empty
    // afterwards and filled after show(), which ties the filling to showing and not to
    // construction or to the login signal.
    ipc->signIn("someone@example.test");
    // Checks first that the token was understood, so that a later failure points at the editor and
    // not at the fake sign-in.
    QCOMPARE(account->getUserEmail(), QStringLiteral("someone@example.test"));
    auto* email = namedChild<QLineEdit>(editor, "m_edtEmail");
    QVERIFY(email->text().isEmpty());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(email->text(), QStringLiteral("someone@example.test"));
}

void TestScheduleEditor::automaticRowMovesBackupScheduleAndBack()
{
    OrvBackupScheduleWidget editor;
    auto* content = namedChild<QVBoxLayout>(editor, "m_vlContent");
    auto* recurring = namedChild<QVBoxLayout>(editor, "m_vlRecurringBackup");
    auto* dailyRow = namedChild<QHBoxLayout>(editor, "m_hlDailySchedule");
    auto* automatic = namedChild<QWidget>(editor, "m_wAutomaticBackup");
    auto* daily = namedChild<QRadioButton>(editor, "m_rbDailySchedule");
    auto* backupSchedule = namedChild<QRadioButton>(editor, "m_rbRecurringBackup");
    // The order as the form lays it out, kept as the reference for the unchanged case and for the
    // way back.
    const QStringList formContent = itemNames(content);
    const QStringList formRecurring = itemNames(recurring);
    const QStringList formDailyRow = itemNames(dailyRow);
    QCOMPARE(formContent.first(), QStringLiteral("m_rbRecurringBackup"));

    // Asking for the state that a new editor already has must move nothing.
    editor.setAutomaticBackupVisible(true);
    QCOMPARE(itemNames(content), formContent);
    QCOMPARE(itemNames(dailyRow), formDailyRow);
    // isVisibleTo() tells whether the widget would show if the editor did; isVisible() would be
    // false for everything until show().
    QVERIFY(automatic->isVisibleTo(&editor));

    // Hiding the row moves two things. The "Backup Schedule" radio leaves the head of the content
    // for the head of the daily row, and the daily row leaves the recurring layout for the place
    // the radio had. So the content's first name changes from m_rbRecurringBackup to
    // m_hlDailySchedule.
    editor.setAutomaticBackupVisible(false);
    const QStringList hiddenContent = itemNames(content);
    QCOMPARE(hiddenContent.first(), QStringLiteral("m_hlDailySchedule"));
    QVERIFY(!hiddenContent.contains(QStringLiteral("m_rbRecurringBackup")));
    QCOMPARE(itemNames(dailyRow).first(), QStringLiteral("m_rbRecurringBackup"));
    QVERIFY(!itemNames(recurring).contains(QStringLiteral("m_hlDailySchedule")));
    QVERIFY(!automatic->isVisibleTo(&editor));
    QVERIFY(!daily->isVisibleTo(&editor));

    // A repeated call must find the items already moved and leave them alone, not move them a
    // second time.
    editor.setAutomaticBackupVisible(false);
    QCOMPARE(itemNames(content), hiddenContent);

    // Laid out, "Backup Schedule" stands on the start-time row.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // geometry() is relative to the parent widget and is only meaningful once the layout has run,
    // hence the wait for the window. The radio's vertical centre has to fall within the height of
    // the time field, and its right edge before the field's left one.
    const QRect startTime = namedChild<QTimeEdit>(editor, "m_teBackupStartTime")->geometry();
    QVERIFY(backupSchedule->geometry().center().y() > startTime.top());
    QVERIFY(backupSchedule->geometry().center().y() < startTime.bottom());
    QVERIFY(backupSchedule->geometry().right() < startTime.left());

    // The way back is compared in all three layouts, so an item returned to the right layout but
    // the wrong position fails too.
    editor.setAutomaticBackupVisible(true);
    QCOMPARE(itemNames(content), formContent);
    QCOMPARE(itemNames(recurring), formRecurring);
    QCOMPARE(itemNames(dailyRow), formDailyRow);
    QVERIFY(automatic->isVisible());
    QVERIFY(daily->isVisible());
}

void TestScheduleEditor::togglesDriveTheirRows()
{
    OrvBackupScheduleWidget editor;
    const QStringList scheduleControls{"m_rbDailySchedule", "m_lblBackupStartTime", "m_teBackupStartTime",
                                       "m_chbBackupNow", "m_chbMonday", "m_chbSunday"};
    // Returns the subset of the names whose widgets are enabled. Equal to the input means all are
    // on, empty means all are off, and in a failed comparison the first differing name points at
    // the control.
    auto enabled = [&](const QStringList& names) {
        QStringList on;
        for (const QString& name : names) {
            if (editor.findChild<QWidget*>(name)->isEnabled())
                on << name;
        }
        return on;
    };

    // setChecked() works on a disabled radio, which a user's click would not, so the test can open
    // the row from code.
    namedChild<QRadioButton>(editor, "m_rbRecurringBackup")->setChecked(true);
    QCOMPARE(enabled(scheduleControls), scheduleControls);
    QVERIFY(!namedChild<OrvComboBox>(editor, "m_cbIdleTime")->isEnabled());

    // Choosing another mode closes the schedule controls and opens the idle-time ones in the same
    // step.
    namedChild<QRadioButton>(editor, "m_rbAutomaticBackup")->setChecked(true);
    QVERIFY(enabled(scheduleControls).isEmpty());
    QVERIFY(namedChild<OrvComboBox>(editor, "m_cbIdleTime")->isEnabled());
    QVERIFY(namedChild<QLabel>(editor, "m_lblIdleTime")->isEnabled());

    namedChild<QRadioButton>(editor, "m_rbOneTimeBackup")->setChecked(true);
    QVERIFY(!namedChild<OrvComboBox>(editor, "m_cbIdleTime")->isEnabled());

    const QStringList notifyControls{"m_rbNotifyAlways", "m_rbNotifyOnFailure", "m_edtEmail"};
    // The box starts checked while its controls are disabled. Setting it to true again would
    // change nothing and send no toggled signal, so it is cleared first to get a real change.
    namedChild<QCheckBox>(editor, "m_chbEmailNotification")->setChecked(false);
    namedChild<QCheckBox>(editor, "m_chbEmailNotification")->setChecked(true);
    QCOMPARE(enabled(notifyControls), notifyControls);
}

// One row per control: the object to trigger, then the action and label expected in the event.
// Clicks carry an empty label; the combo box puts the chosen text in it.
void TestScheduleEditor::usageEvents_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("label");
    QTest::newRow("checked one-time radio") << "m_rbOneTimeBackup" << "One Time Backup radio button clicked" << "";
    QTest::newRow("week day") << "m_chbWednesday" << "Wed checkbox clicked" << "";
    QTest::newRow("notify radio") << "m_rbNotifyAlways" << "Notify always radio button clicked" << "";
    QTest::newRow("backup now press") << "m_chbBackupNow" << "Backup now checkbox clicked." << "";
    QTest::newRow("email press") << "m_chbEmailNotification" << "Email notification checkbox clicked." << "";
    QTest::newRow("idle time") << "m_cbIdleTime" << "Idle time combobox" << "Index changed: 1 hr";
}

void TestScheduleEditor::usageEvents()
{
    QFETCH(QString, trigger);
    QFETCH(QString, action);
    QFETCH(QString, label);
    OrvBackupScheduleWidget editor;
    // This name becomes the category of the events, by which the lookup at the end finds them.
    editor.setTrackingName(QStringLiteral("PageOwner"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Rows that start disabled are opened from code first, as an owner could.
    namedChild<QRadioButton>(editor, "m_rbRecurringBackup")->setChecked(true);
    // Ends on the one-time mode, so its radio is already checked when the first row clicks it. The
    // event is still expected, which means it reports the click and not a change of state.
    namedChild<QRadioButton>(editor, "m_rbOneTimeBackup")->setChecked(true);
    namedChild<QCheckBox>(editor, "m_chbEmailNotification")->setEnabled(true);
    // These two boxes are enabled only in the recurring mode, so they need it chosen again.
    if (trigger == QLatin1String("m_chbWednesday") || trigger == QLatin1String("m_chbBackupNow"))
        namedChild<QRadioButton>(editor, "m_rbRecurringBackup")->setChecked(true);
    // The notify radios open on a change of the e-mail box, so it is switched off and on as in
    // togglesDriveTheirRows().
    if (trigger == QLatin1String("m_rbNotifyAlways")) {
        auto* email = namedChild<QCheckBox>(editor, "m_chbEmailNotification");
        email->setChecked(false);
        email->setChecked(true);
    }
    // Drops whatever the preparation recorded; otherwise the count of exactly one below could
    // include events that the trigger didn't cause.
    m_recorder->clear();

    if (trigger == QLatin1String("m_cbIdleTime")) {
        auto* idle = namedChild<OrvComboBox>(editor, "m_cbIdleTime");
        QVERIFY(idle->setCurrentData(QStringLiteral("1 hr"), ComboBoxItem::TextRole, true));
    } else {
        auto* button = editor.findChild<QAbstractButton*>(trigger);
        QVERIFY(button->isEnabled());
        // Clicks 8 pixels from the left, on the indicator. The default is the widget's centre,
        // which on a stretched box or radio can lie beyond the part that reacts to the mouse.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }

    const QList<gui_test::TrackedEvent> events = m_recorder->find(QStringLiteral("PageOwner"), action);
    // Exactly one: a handler connected twice would give two events and fail here.
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().level, 5);
    QCOMPARE(events.first().label, label);
}

// No tracking name is set here, so the events must still be recorded, under an empty category, and
// not be dropped.
void TestScheduleEditor::eventsBeforeTrackingNameHaveEmptyCategory()
{
    OrvBackupScheduleWidget editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The filter sees the press even on the disabled box.
    auto* backupNow = namedChild<QCheckBox>(editor, "m_chbBackupNow");
    QVERIFY(!backupNow->isEnabled());
    QTest::mouseClick(backupNow, Qt::LeftButton, Qt::NoModifier, QPoint(8, backupNow->height() / 2));
    QCOMPARE(m_recorder->find(QString(), QStringLiteral("Backup now checkbox clicked.")).size(), 1);
    auto* oneTime = namedChild<QRadioButton>(editor, "m_rbOneTimeBackup");
    QTest::mouseClick(oneTime, Qt::LeftButton, Qt::NoModifier, QPoint(8, oneTime->height() / 2));
    QCOMPARE(m_recorder->find(QString(), QStringLiteral("One Time Backup radio button clicked")).size(), 1);
    QVERIFY(oneTime->isChecked());
}

void TestScheduleEditor::languageChangeTranslatesOnlyItsTexts()
{
    OrvBackupScheduleWidget editor;
    auto* idle = namedChild<OrvComboBox>(editor, "m_cbIdleTime");
    // The text starts out empty, so without this value the check for empty at the end would pass
    // even if the language change never touched the combo box.
    idle->setText(QStringLiteral("stale"));
    TestTranslator translator;
    translator.add("OrvBackupScheduleWidget", "Not recommended", QStringLiteral("Nicht empfohlen"));
    translator.add("OrvBackupScheduleWidget",
                   "Not backing up items regularly creates a risk of items being lost, which is why regularly "
                   "scheduled or automatic backups are recommended.",
                   QStringLiteral("Risiko"));
    // The same source text under another context, the one with "Class" at its end. The radio must
    // keep its English text although a translation is on offer, which shows that only the editor's
    // own context is retranslated.
    translator.add("OrvBackupScheduleWidgetClass", "One Time Backup", QStringLiteral("Einmal"));
    translator.install();

    // The parentheses are not part of the translated string; they are put round whatever the
    // translator returns.
    QCOMPARE(namedChild<QLabel>(editor, "m_lblNotRecommended")->text(), QStringLiteral("(Nicht empfohlen)"));
    auto* tooltip = qobject_cast<QLabel*>(namedChild<InfoIcon>(editor, "m_wInfoNotRecommendedIcon")->popup()->contentWidget());
    QVERIFY(tooltip);
    QVERIFY(tooltip->text().contains(QStringLiteral("Risiko")));
    // The translation is a single word without this number, so finding it shows that the text
    // around the translated part was rebuilt as well.
    QVERIFY(tooltip->text().contains(QStringLiteral("125")));
    QCOMPARE(namedChild<QRadioButton>(editor, "m_rbOneTimeBackup")->text(), QStringLiteral("One Time Backup"));
    QVERIFY(idle->text().isEmpty());
    translator.install(false);
}

void TestScheduleEditor::dialogEndsWithoutTouchingSettings_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // The cast matches the int column; a row value whose type differs from its column's is
    // rejected by Qt Test.
    QTest::newRow("Cancel") << "m_btnCancel" << int(QDialog::Rejected);
    QTest::newRow("Save Settings") << "m_btnSaveSettings" << int(QDialog::Accepted);
}

// Both ways out of the dialog go through the same steps and must leave every file in the home
// folder byte for byte as it was.
void TestScheduleEditor::dialogEndsWithoutTouchingSettings()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    const QString user = QStringLiteral("schedule@example.test");
    auto* settings = m_look.install(new SettingsManager);
    settings->loadUserSettings(user);
    settings->setValue(SettingsGroup::General, SettingsKey::StartMinimized, true);
    SettingsManager::setLanguage(QStringLiteral("en"));
    settings->loadUserSettings(user); // writes the per-user file out
    const QMap<QString, QByteArray> before = homeFiles();
    // Without files on disk the comparisons below would match two empty maps and prove nothing.
    QVERIFY(before.size() >= 2);

    DlgBackupSchedule dialog;
    QCOMPARE(dialog.trackingName(), QStringLiteral("DlgBackupSchedule"));
    DlgBackupScheduleContent* content = dialog.scheduleContent();
    QCOMPARE(content->objectName(), QStringLiteral("DlgBackupScheduleContentClass"));
    QCOMPARE(namedChild<OrvDlgTitle>(*content, "m_wTitle")->title(), QStringLiteral("Edit backup schedule"));
    QVERIFY(!namedChild<OrvDlgTitle>(*content, "m_wTitle")->icon().isNull());
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnCancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnSaveSettings")->text(), QStringLiteral("Save Settings"));
    auto* oneTime = namedChild<QRadioButton>(*content, "m_rbOneTimeBackup");
    // exec() blocks in an event loop of its own, so the clicks have to be arranged beforehand and
    // run once the dialog is modal. The captured locals outlive exec(), which makes capturing by
    // reference valid.
    gui_test::whenModal(&dialog, [&] {
        QTest::mouseClick(oneTime, Qt::LeftButton, Qt::NoModifier, QPoint(8, oneTime->height() / 2));
        QTest::mouseClick(content->findChild<OrvButton*>(button), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), result);
    // Shows that the click reached the editor, so the unchanged files aren't just the result of
    // nothing having happened. The category is the content's name, not the dialog's.
    QCOMPARE(m_recorder->find(QStringLiteral("DlgBackupScheduleContent"),
                              QStringLiteral("One Time Backup radio button clicked")).size(), 1);

    QCOMPARE(homeFiles(), before);
    // As above, a reload writes pending settings out. A value that the dialog had left in the
    // manager's memory would reach the disk here and show in the second comparison.
    settings->loadUserSettings(user);
    QCOMPARE(homeFiles(), before);
}

void TestScheduleEditor::drivePageDefaults()
{
    ViewDriveSettings view;
    view.initialize();
    // The cast gives null if the view has no such page or one of another type, and the next line
    // then ends the test.
    auto* page = qobject_cast<PageDriveSettings*>(view.page(PageId::DriveSettings));
    QVERIFY(page);
    QCOMPARE(view.currentPage(), page);
    QCOMPARE(page->trackingName(), QStringLiteral("PageDriveSettings"));
    QVERIFY(!page->isNavigable());
    QVERIFY(!view.navBar());

    auto* folder = namedChild<OrvBrowseFolder>(*page, "m_wBrowseFolder");
    // The page shows the path with the platform's separators, so the expected one is converted
    // too.
    const QString location = QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/Orvane/Orvane Drive"));
    QCOMPARE(folder->path(), location);
    QVERIFY(namedChild<QRadioButton>(*page, "m_rbPrompt")->isChecked());
    for (const char* other : {"m_rbImportPhotos", "m_rbImportPhotosVideos", "m_rbDoNothing"})
        QVERIFY2(!page->findChild<QRadioButton*>(QLatin1String(other))->isChecked(), other);

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* doNothing = namedChild<QRadioButton>(*page, "m_rbDoNothing");
    QTest::mouseClick(doNothing, Qt::LeftButton, Qt::NoModifier, QPoint(8, doNothing->height() / 2));
    QVERIFY(doNothing->isChecked());
    QVERIFY(!namedChild<QRadioButton>(*page, "m_rbPrompt")->isChecked());
    // Taken after the radio click, so that the comparison below covers the footer button alone.
    const QMap<QString, QByteArray> before = homeFiles();
    QTest::mouseClick(namedChild<SettingsFooter>(*page, "m_wSettingsFooter")->restoreDefaultsButton(), Qt::LeftButton);
    QVERIFY(doNothing->isChecked());
    QCOMPARE(folder->path(), location);
    QCOMPARE(homeFiles(), before);

    // A new page starts from the defaults again.
    PageDriveSettings second;
    // The first page still has m_rbDoNothing checked at this point, so this also shows that a
    // choice stays with its own page object.
    QVERIFY(namedChild<QRadioButton>(second, "m_rbPrompt")->isChecked());
    QCOMPARE(namedChild<OrvBrowseFolder>(second, "m_wBrowseFolder")->path(), location);
}

ORV_GUI_TEST_MAIN(TestScheduleEditor)
#include "tst_scheduleeditor.moc"
