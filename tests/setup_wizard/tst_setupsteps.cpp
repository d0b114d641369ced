// The setup wizard's step pages after the sign-in, offscreen: the device name with its checks and
// registration outcomes against a scripted service end (the desktop core's IPC client and account
// are real), the start choice, the scanning page, the schedule page and the not-enough-space and
// finish pages.

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "../desktop_core/deskcoretestenv.h"
#include "account/useraccount.h"
#include "accountpagesrig.h"
#include "scriptedpagesrig.h"
#include "device/deviceinfo.h"
#include "gui/dialogs/space/orvnotenoughspacebackup.h"
#include "gui/dialogs/started/orvfinishwidget.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedlabel.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/settings/orvbackupschedulewidget.h"
#include "gui/wizards/pagefinish.h"
#include "gui/wizards/setup/pagenameyourpc.h"
#include "gui/wizards/setup/pagenotenoughspacebackup.h"
#include "gui/wizards/setup/pagescanningfiles.h"
#include "gui/wizards/setup/pagesetupschedule.h"
#include "gui/wizards/setup/pagestartprotecting.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "trackingrecorder.h"
#include "tracking/trackingmanager.h"

using namespace account_test;
using deskcore_test::ScriptedReplies;

namespace {

// The tests put one wizard page at a time into a PageHost, find its inner widgets by object name,
// click or edit them and check what comes out: navigation signals, pop-ups, tracking events, the
// account's state and the messages the scripted service end received. The rig, the service end and
// the account are built once and shared by every test. init() puts the shared parts back before
// each test and each data row, so a test may leave an answer, a message or the backup flag behind.
// Registrations get no answer unless a test scripts one, which keeps the page in its waiting state
// for as long as a test wants to look at it.
constexpr int kWait = 30000;
const QString kPlain = QStringLiteral("orv_text orv_border orv_line_edit");
const QString kLengthMessage = QStringLiteral("Device name must be between 3 and 120 characters");
const QString kTakenMessage = QStringLiteral("Please enter a different name a device with this name already exists");
const QString kGeneralMessage = QStringLiteral("There was a problem, please try again.");
// Cast once here because both the scripted replies and the received messages are looked up by the
// plain number of the message type.
const quint16 kRegister = quint16(IpcMessageType::RegisterDevice);
// No answer at all: the page's own time-out ends the wait.
constexpr uint kNoAnswer = 0xFFFFFFFF;

} // namespace

class TestSetupSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void nameChecks_data();
    void nameChecks();
    void registrationResults_data();
    void registrationResults();
    void nameActivationAndLeaving();
    void settingsButtonStaysUntranslated();

    void startChoice();
    void restoreChoiceFollowsTheAccount();

    void scanningProgress();
    void scanningAnimationRunsWhileShown();

    void finishPages_data();
    void finishPages();
    void notEnoughSpacePage();
    void schedulePageButtons();

private:
    QStringList sentNames() const;
    void clickNext(PageNameYourPc* page);

    gui_test::GuiTestLook m_look;
    ScriptedPagesRig m_rig;
    // Borrowed pointers, set in initTestCase: the replies, the IPC client and the two recorders
    // come from m_rig, the account from m_look. They mean nothing before that slot has run.
    ScriptedReplies* m_replies = nullptr;
    IpcCommunicator* m_ipc = nullptr;
    UserAccount* m_account = nullptr;
    gui_test::TrackingRecorder* m_tracking = nullptr;
    QSignalSpy* m_trackedErrors = nullptr;
};

void TestSetupSteps::initTestCase()
{
    // Set before the rig starts and before a page exists, so that the support numbers are there
    // when the general error text is put together. registrationResults looks for the second one in
    // the pop-up.
    qputenv("ORV_SUPPORT_PHONE_IRELAND", "+000 1111");
    qputenv("ORV_SUPPORT_PHONE_USA", "+000 2222");
    qputenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE", "000 3333");
    QVERIFY(m_rig.start(m_look, kWait));
    m_tracking = m_rig.tracking.get();
    m_trackedErrors = m_rig.trackedErrors.get();
    m_replies = m_rig.replies.get();
    m_ipc = m_rig.ipc;
    // The settings come first because the account is constructed with a pointer to them, next to
    // the rig's IPC client.
    auto* settings = m_look.install(new SettingsManager);
    m_account = m_look.install(new UserAccount(m_ipc, settings, nullptr));
}

void TestSetupSteps::cleanupTestCase()
{
    // Goes before the clearing below, while the account that was built on this client is still
    // there.
    m_ipc->disconnect();
    m_look.clear();
}

// Qt Test runs this before every test function and every data row. The user-space request always
// gets an answer because clickNext() waits for it, while the registration reply is taken away
// again so that a row which scripted one can't answer for the next.
void TestSetupSteps::init()
{
    m_replies->setReply(quint16(IpcMessageType::UserSpace), 0, "{\"total\":5000,\"used\":1}");
    m_replies->removeReply(kRegister);
    // The message list feeds sentNames() and the counts feed the check that nothing was sent, so
    // both have to start empty.
    m_replies->service().clearReceived();
    m_replies->clearCounts();
    m_tracking->clear();
    m_trackedErrors->clear();
    // restoreChoiceFollowsTheAccount leaves the flag on; without this, a start page built later
    // would offer the restore from the beginning.
    m_account->setHasBackup(false);
}

// Reads the names back out of the payloads as the service end got them, in order of arrival.
// Messages of other types, such as the user-space request of clickNext(), are passed over, and so
// is a registration whose payload can't be parsed; a test that expects its name then fails on the
// shorter list.
QStringList TestSetupSteps::sentNames() const
{
    QStringList names;
    for (const IpcMessage& message : m_replies->service().received()) {
        QString name;
        if (message.getType() == kRegister && IpcDataSerializator::parseRegisterDevice(message.getPayload(), name))
            names << name;
    }
    return names;
}

// Clicks and then makes sure the service end has seen whatever the click sent. Without the second
// request a refused name's count of 0 would prove nothing, since a registration might still be on
// its way. A failed QVERIFY leaves only this helper; the calling test is marked as failed but runs
// on.
void TestSetupSteps::clickNext(PageNameYourPc* page)
{
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext"), Qt::LeftButton);
    // An always-answered request behind it: once its answer is in, the registration has arrived.
    QSignalSpy space(m_ipc, &IpcCommunicator::userSpaceResult);
    // Sent after the spy exists, so the answer can't slip past it.
    m_ipc->getUserSpace();
    QVERIFY(space.wait(kWait));
}

// The limits are 3 and 120, both included, and the length is that of the untrimmed text in UTF-16
// units. The rows sit on both sides of each limit: 2 and 121 are refused, 3 and 120 go out.
void TestSetupSteps::nameChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sent");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("2") << QStringLiteral("ab") << false;
    QTest::newRow("3") << QStringLiteral("abc") << true;
    // Four units with the blanks, but only two after trimming, so this row would be refused if the
    // page trimmed before counting.
    QTest::newRow("blanks count and stay") << QStringLiteral("  ab") << true;
    // 1 + 118 + 1 = 120 units, right at the upper limit. Trimmed it would be 118 and still pass
    // the length check, so it is the exact comparison of the sent name that shows the blanks were
    // kept.
    QTest::newRow("120 with blanks") << (QStringLiteral(" ") + QString(118, QLatin1Char('n')) + QStringLiteral(" ")) << true;
    QTest::newRow("121") << QString(121, QLatin1Char('n')) << false;
    // Two UTF-16 units each: 2 characters, 4 units.
    QTest::newRow("surrogate pairs count as units") << QStringLiteral("\U0001F600\U0001F600") << true;
}

// Types the name, presses Next and checks one of two states: a page that waits for its
// registration, or a page that sent nothing and shows the length error at the field.
void TestSetupSteps::nameChecks()
{
    QFETCH(QString, name);
    QFETCH(bool, sent);
    auto* page = new PageNameYourPc;
    PageHost host(page);
    page->activate();
    edit(page, "m_txtComputerName")->setText(name);
    clickNext(page);
    // The click is logged for refused names as well, so this stands before the two cases part.
    QCOMPARE(m_tracking->find(QStringLiteral("PageNameYourPc"), QStringLiteral("Next button clicked")).size(), 1);
    const PopupState popup = popupState(page->errorPopup());
    if (sent) {
        QCOMPARE(sentNames(), QStringList{name});
        QVERIFY(!popup.visible);
        // init() took the registration reply away, so the page is still waiting here. The field
        // and the button are locked meanwhile, which keeps a second registration from being
        // started by another click.
        QVERIFY(page->isRegistering());
        QVERIFY(!edit(page, "m_txtComputerName")->isEnabled());
        auto* next = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext");
        QVERIFY(!next->isEnabled());
        QVERIFY(next->isAnimated());
        QCOMPARE(m_trackedErrors->count(), 0);
    } else {
        QCOMPARE(m_replies->count(kRegister), 0);
        QVERIFY(popup.visible && popup.arrow);
        QCOMPARE(popup.title, QStringLiteral("Error"));
        QCOMPARE(popup.text, kLengthMessage);
        QVERIFY(hasErrorLook(edit(page, "m_txtComputerName")));
        // A refused name is reported exactly once as a tracked error; the third argument of the
        // recorded signal is its description.
        QCOMPARE(m_trackedErrors->count(), 1);
        QCOMPARE(m_trackedErrors->first().at(2).toString(), QStringLiteral("Device name verification failed"));
        // The red look of the field lasts as long as the pop-up: hiding it has to bring the plain
        // style classes back in full.
        page->errorPopup()->hide();
        QCOMPARE(edit(page, "m_txtComputerName")->property("class").toString(), kPlain);
    }
    // For a name that was sent the registration is still open, and leaving the page is what ends
    // the wait.
    page->deactivate();
}

// Each row maps a result code to the start of the pop-up text and to whether the pop-up points at
// the field. Only the two results about the name itself have the arrow; a transport error and a
// missing answer share the general text without it.
void TestSetupSteps::registrationResults_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("message"); // start of it; empty: accepted
    QTest::addColumn<bool>("arrow");
    QTest::newRow("accepted") << 0u << QString() << false;
    // The service can refuse a length too. The name typed for this row is well within the limits,
    // so the message can only come from the result code, and it must read the same as that of the
    // page's own check.
    QTest::newRow("length") << 0x3000006u << kLengthMessage << true;
    QTest::newRow("name taken") << 0x4000006u << kTakenMessage << true;
    QTest::newRow("transport") << 0x1000005u << kGeneralMessage << false;
    QTest::newRow("no answer") << kNoAnswer << kGeneralMessage << false;
}

// Runs a whole registration for each row, from the click to the end of the wait, and then checks
// the page, the pop-up and the account together.
void TestSetupSteps::registrationResults()
{
    QFETCH(uint, code);
    QFETCH(QString, message);
    QFETCH(bool, arrow);
    // The missing answer is played by scripting nothing and shortening the page's wait to 300 ms.
    // All other rows script a reply with the row's code before the page exists.
    if (code == kNoAnswer)
        qputenv("ORV_WIZARD_DEVICE_REGISTRATION_TIMEOUT_MS", "300");
    else
        m_replies->setReply(kRegister, code, "{}");
    auto* page = new PageNameYourPc;
    // Removed right after the constructor, so the page must have read the value there, and pages
    // of later rows are not cut short by it.
    qunsetenv("ORV_WIZARD_DEVICE_REGISTRATION_TIMEOUT_MS");
    PageHost host(page);
    page->activate();
    // The code makes the name different in every row. The account outlives the rows, so with one
    // fixed name the check that a refused name was not taken over would fail after the accepted
    // row, which leaves "Study PC 0" in the account.
    const QString name = QStringLiteral("Study PC %1").arg(code);
    edit(page, "m_txtComputerName")->setText(name);
    QSignalSpy next(page, &IPage::navigateToNextPage);
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext"), Qt::LeftButton);
    // Both ways out end here, the answer and the page's own time-out; kWait is only the upper
    // bound for the test.
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRegistering(), kWait);

    QCOMPARE(sentNames(), QStringList{name});
    QVERIFY(edit(page, "m_txtComputerName")->isEnabled());
    QVERIFY(!gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext")->isAnimated());
    const PopupState popup = popupState(page->errorPopup());
    if (message.isEmpty()) {
        // Accepted means one step forward, no pop-up, and the account already holding the new
        // name.
        QCOMPARE(next.count(), 1);
        QVERIFY(!popup.visible);
        QCOMPARE(m_account->getDeviceName(), name);
    } else {
        QCOMPARE(next.count(), 0);
        QVERIFY(popup.visible);
        QCOMPARE(popup.title, QStringLiteral("Error"));
        // Only the start is compared because the general text goes on with the support numbers,
        // which are checked further down.
        QVERIFY2(popup.text.startsWith(message), qPrintable(popup.text));
        QCOMPARE(popup.arrow, arrow);
        // Arrow and red field go together: a fault in the name marks the field, a fault elsewhere
        // leaves it plain.
        QCOMPARE(hasErrorLook(edit(page, "m_txtComputerName")), arrow);
        QVERIFY(m_account->getDeviceName() != name);
        if (!arrow)
            QVERIFY(popup.text.contains(QStringLiteral("International (USA)#: +000 2222")));
        page->errorPopup()->hide();
        QCOMPARE(edit(page, "m_txtComputerName")->property("class").toString(), kPlain);
    }
    // An answer the page no longer waits for changes nothing.
    emit m_account->userDeviceRegistered(0);
    // A success signal is used on purpose, as it would move a page that still listened: the count
    // must stay at 1 after an accepted name and at 0 after the others.
    QCOMPARE(next.count(), message.isEmpty() ? 1 : 0);
    QVERIFY(!page->errorPopup()->isVisible());
}

// Every activation proposes the host name again; leaving while registering stops waiting.
void TestSetupSteps::nameActivationAndLeaving()
{
    auto* page = new PageNameYourPc;
    PageHost host(page);
    QLineEdit* field = edit(page, "m_txtComputerName");
    page->activate();
    // Compared with the live value because the host name differs from machine to machine; the next
    // check rules out that both are merely empty.
    QCOMPARE(field->text(), DeviceInfo::getDeviceName());
    QVERIFY(!field->text().isEmpty());
    field->setText(QStringLiteral("Edited name"));
    // No registration reply is scripted, so the page is still waiting when it is left below.
    clickNext(page);
    QVERIFY(page->isRegistering());
    page->deactivate();
    QVERIFY(!page->isRegistering());
    QVERIFY(field->isEnabled());
    QVERIFY(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext")->isEnabled());
    QSignalSpy next(page, &IPage::navigateToNextPage);
    // A late success for the page that was left. It must not push the wizard on, since
    // deactivate() has given up the wait.
    emit m_account->userDeviceRegistered(0);
    QCOMPARE(next.count(), 0);
    page->activate();
    // "Edited name" is gone: the proposal replaces whatever was typed during the earlier visit.
    QCOMPARE(field->text(), DeviceInfo::getDeviceName());
}

// The title's Settings button keeps its English text even though a translation is offered in both
// contexts it could be looked up in. The translated Next button is the counter-check: it shows
// that the translator really reaches this page.
void TestSetupSteps::settingsButtonStaysUntranslated()
{
    TestTranslator translator;
    translator.add("PageNameYourPc", "Next", QStringLiteral("Weiter"));
    translator.add("PageNameYourPc", "Settings", QStringLiteral("Einstellungen"));
    translator.add("PageNameYourPcClass", "Settings", QStringLiteral("Einstellungen"));
    auto* page = new PageNameYourPc;
    PageHost host(page);
    // Installed after the page was built, so the texts have to change on a living page and not
    // just in its constructor.
    translator.install();
    QCOMPARE(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext")->text(), QStringLiteral("Weiter"));
    QCOMPARE(gui_test::namedChild<OrvButtonWidget>(*page, "m_btnTitleSettings")->textLabel()->text(),
             QStringLiteral("Settings"));
    translator.install(false);
}

// Covers the options by number: 0 is the automatic backup, which is also the preset, and 1 the
// custom one. Next is clicked before any choice to show that the preset is enough to go on.
void TestSetupSteps::startChoice()
{
    auto* page = new PageStartProtecting;
    PageHost host(page);
    QSignalSpy next(page, &IPage::navigateToNextPage);
    auto* nextButton = gui_test::namedChild<OrvButton>(*page, "m_btnNext");
    QTest::mouseClick(nextButton, Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    QCOMPARE(page->selectedOption(), 0);
    QCOMPARE(m_tracking->find(QStringLiteral("PageStartProtectingData"), QStringLiteral("Next button clicked")).size(), 1);

    auto* custom = gui_test::namedChild<QRadioButton>(*page, "m_rbCustomBackup");
    auto* automatic = gui_test::namedChild<QRadioButton>(*page, "m_rbAutomaticBackup");
    QTest::mouseClick(custom, Qt::LeftButton);
    QCOMPARE(page->selectedOption(), 1);
    // The checked one again: logged again, the option stays.
    QTest::mouseClick(custom, Qt::LeftButton);
    QCOMPARE(page->selectedOption(), 1);
    QCOMPARE(m_tracking->find(QStringLiteral("PageStartProtectingData"), QStringLiteral("Custom Backup button clicked")).size(), 2);
    QTest::mouseClick(automatic, Qt::LeftButton);
    QCOMPARE(page->selectedOption(), 0);
    QCOMPARE(m_tracking->count(QStringLiteral("Automatic Backup button clicked")), 1);
    // The choice survives leaving the page.
    QTest::mouseClick(custom, Qt::LeftButton);
    // Unlike the device-name page, which proposes its text afresh on each activation, this page
    // keeps what was chosen.
    page->deactivate();
    page->activate();
    QCOMPARE(page->selectedOption(), 1);
}

// The restore option, number 2, is there only while the account has a backup. The checks follow
// each setHasBackup() directly, without waiting, so the page must react within that call.
void TestSetupSteps::restoreChoiceFollowsTheAccount()
{
    auto* page = new PageStartProtecting;
    PageHost host(page);
    auto* restore = gui_test::namedChild<QRadioButton>(*page, "m_rbRestore");
    auto* explain = gui_test::namedChild<QLabel>(*page, "m_lblRestoreExplain");
    QVERIFY(!restore->isVisible() && !explain->isVisible());

    m_account->setHasBackup(true);
    QVERIFY(restore->isVisible() && explain->isVisible());
    QTest::mouseClick(restore, Qt::LeftButton);
    QCOMPARE(page->selectedOption(), 2);
    QCOMPARE(m_tracking->count(QStringLiteral("Restore button clicked")), 1);

    // Hidden while chosen: back to the automatic backup.
    m_account->setHasBackup(false);
    QVERIFY(!restore->isVisible());
    // The radio button and the reported option are checked separately, because a hidden restore
    // must not stay selected in either of them.
    QVERIFY(gui_test::namedChild<QRadioButton>(*page, "m_rbAutomaticBackup")->isChecked());
    QCOMPARE(page->selectedOption(), 0);

    // A page built while the account has a backup offers it at once.
    m_account->setHasBackup(true);
    auto* second = new PageStartProtecting;
    PageHost secondHost(second);
    QVERIFY(gui_test::namedChild<QRadioButton>(*second, "m_rbRestore")->isVisible());
}

void TestSetupSteps::scanningProgress()
{
    auto* page = new PageScanningFiles;
    // A fixed width makes the elision below certain: the long path has 9 + 40 + 8 + 40 + 12 = 109
    // characters, far too many for 500 pixels.
    page->setFixedWidth(500);
    PageHost host(page);
    auto* bar = gui_test::namedChild<OrvProgressBar>(*page, "m_progressBar");
    auto* path = gui_test::namedChild<OrvElidedLabel>(*page, "m_lblScannedPath");
    QVERIFY(bar->trackColor().isValid() && bar->progressColor().isValid());

    // A negative percentage leaves the bar where it stands: -1 at the start keeps 0, and -3 after
    // 42.5 keeps 42.5. The repeated 42.5 shows that the same value twice does no harm.
    const struct
    {
        double percent;
        double shown;
    } steps[] = {{-1, 0}, {42.5, 42.5}, {42.5, 42.5}, {-3, 42.5}, {100, 100}};
    for (const auto& step : steps) {
        page->setProgress(step.percent, QStringLiteral("/home/me"));
        // Never animated: the value is there at once.
        QCOMPARE(bar->value(), step.shown);
    }

    const QString longPath = QStringLiteral("/home/me/") + QString(40, QLatin1Char('d')) + QStringLiteral("/middle/") +
                             QString(40, QLatin1Char('e')) + QStringLiteral("/the-end.txt");
    page->setProgress(50, longPath);
    // The label holds the full path and shortens only what it draws, so text() and elidedText()
    // differ from here on.
    QCOMPARE(path->text(), longPath);
    const QString shown = path->elidedText();
    // The cut is made in the middle: an ellipsis appears, while the start of the path and the file
    // name both stay readable.
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(shown.startsWith(QStringLiteral("/home/me/")));
    QVERIFY(shown.endsWith(QStringLiteral("the-end.txt")));
    QVERIFY(path->fontMetrics().horizontalAdvance(shown) <= path->width());

    // Leaving clears the bar and the path, so a later visit doesn't begin with the figures of the
    // previous scan.
    page->deactivate();
    QCOMPARE(bar->value(), 0.0);
    QVERIFY(path->text().isEmpty());
}

// The animation is tied to the page's visibility: it starts with showing, stops with hiding and
// begins again at the first frame.
void TestSetupSteps::scanningAnimationRunsWhileShown()
{
    auto* page = new PageScanningFiles;
    auto* animation = gui_test::namedChild<OrvAnimation>(*page, "m_wScanningAnimation");
    QCOMPARE(animation->frameCount(), 42);
    QVERIFY(!animation->isRunning());
    PageHost host(page);
    QVERIFY(animation->isRunning());
    // Waits until the animation has left its first frames; otherwise the check for frame 0 after
    // showing the page again would also hold for an animation that was never rewound.
    QTRY_VERIFY_WITH_TIMEOUT(animation->currentFrame() > 1, kWait);
    page->hide();
    QVERIFY(!animation->isRunning());
    page->show();
    QVERIFY(animation->isRunning());
    // No events are processed between show() and this line, so the animation can't have moved on
    // yet.
    QCOMPARE(animation->currentFrame(), 0);
}

// The page id decides what the finish page contains: 130 and 144 get a panel in mode 0 or 1 with
// their own tracking name, any other id, here 129, gets an empty page.
void TestSetupSteps::finishPages_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("tracking");
    QTest::addColumn<int>("mode"); // -1: no panel
    QTest::newRow("backup") << 130 << "PageFinishBackup" << 0;
    QTest::newRow("restore") << 144 << "PageFinishRestore" << 1;
    QTest::newRow("other id") << 129 << "" << -1;
}

void TestSetupSteps::finishPages()
{
    QFETCH(int, id);
    QFETCH(QString, tracking);
    QFETCH(int, mode);
    auto* page = new PageFinish(id);
    PageHost host(page);
    QCOMPARE(page->pageId(), id);
    QCOMPARE(page->trackingName(), tracking);
    QVERIFY(!page->isNavigable());
    QSignalSpy next(page, &IPage::navigateToNextPage);
    QSignalSpy prev(page, &IPage::navigateToPrevPage);
    // Called for the page without a panel too, so both calls have to cope with its absence.
    page->setFilesInfo(1234, 5 * 1024 * 1024);
    page->retranslate();
    if (mode < 0) {
        QVERIFY(!page->panel());
        QVERIFY(page->findChildren<QWidget*>().isEmpty());
        QVERIFY(!page->layout());
        // Everything below works on the panel, which this row doesn't have.
        return;
    }
    OrvFinishWidget* panel = page->panel();
    QCOMPARE(panel->mode(), mode);
    QCOMPARE(panel->m_trackingCategory, tracking);
    // Either form will do: the panel has no such check box, or it has one and keeps it hidden.
    QVERIFY(!panel->dontShowAgainCheckBox() || !panel->dontShowAgainCheckBox()->isVisible());
    const QString summary = panel->titleBar()->title();
    // The count is expected with a thousands separator. The size goes through the same formatter
    // as the application's, so the test doesn't depend on how 5 MB is spelled.
    QVERIFY2(summary.contains(QStringLiteral("1,234 Files")) && summary.contains(GuiUtils::sizeToString(5 * 1024 * 1024)),
             qPrintable(summary));
    QTest::mouseClick(panel->finishButton(), Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    QCOMPARE(prev.count(), 0);
    // The panel logs under the page's tracking name, which is how backup and restore are told
    // apart in the events.
    QCOMPARE(m_tracking->events().last().category, tracking);
}

void TestSetupSteps::notEnoughSpacePage()
{
    auto* page = new PageNotEnoughSpaceBackup;
    PageHost host(page);
    QCOMPARE(page->pageId(), 127);
    QCOMPARE(page->trackingName(), QStringLiteral("PageNotEnoughSpaceBackup"));
    QCOMPARE(page->panel()->m_trackingCategory, QStringLiteral("PageNotEnoughSpaceBackup"));
    // Only the digit of the second figure, 3 MB, is looked for, which leaves the wording and the
    // unit of the subtitle free.
    page->setSpaceInfo(1024 * 1024, 3 * 1024 * 1024);
    QVERIFY2(page->panel()->subtitleLabel()->text().contains(QStringLiteral("3")),
             qPrintable(page->panel()->subtitleLabel()->text()));
    QSignalSpy prev(page, &IPage::navigateToPrevPage);
    QSignalSpy next(page, &IPage::navigateToNextPage);
    // The panel's own button has to come out as the page's signal to go back, and must not move
    // the wizard forward as well.
    QTest::mouseClick(page->panel()->backButton(), Qt::LeftButton);
    QCOMPARE(prev.count(), 1);
    QCOMPARE(next.count(), 0);
    QCOMPARE(m_tracking->events().last().category, QStringLiteral("PageNotEnoughSpaceBackup"));
}

void TestSetupSteps::schedulePageButtons()
{
    auto* page = new PageSetupSchedule;
    PageHost host(page);
    QCOMPARE(page->pageId(), 126);
    // The settings' editor, without its automatic-backup row.
    auto* editor = gui_test::namedChild<OrvBackupScheduleWidget>(*page, "m_wBackupSchedule");
    QVERIFY(editor->isVisible());
    // The editor itself is visible at this point, so the row is hidden for its own sake and not
    // because of its parent.
    QVERIFY(!gui_test::namedChild<QWidget>(*editor, "m_wAutomaticBackup")->isVisible());
    QSignalSpy prev(page, &IPage::navigateToPrevPage);
    QSignalSpy next(page, &IPage::navigateToNextPage);
    // Back and Start Backup each lead to one navigation signal and one event under the page's
    // tracking name.
    QTest::mouseClick(gui_test::namedChild<OrvButton>(*page, "m_btnBack"), Qt::LeftButton);
    QCOMPARE(prev.count(), 1);
    QTest::mouseClick(gui_test::namedChild<OrvButton>(*page, "m_btnStartBackup"), Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    QCOMPARE(m_tracking->find(QStringLiteral("PageSetupSchedule"), QStringLiteral("Back button clicked")).size(), 1);
    QCOMPARE(m_tracking->find(QStringLiteral("PageSetupSchedule"), QStringLiteral("Start Backup button clicked")).size(), 1);
}

ORV_GUI_TEST_MAIN(TestSetupSteps)
#include "tst_setupsteps.moc"
