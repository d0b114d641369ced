// The setup wizard's account pages offscreen, with the desktop core's IPC client, account and
// start-up chain against a scripted service end: input checks, the outcome tables, the pages'
// lifecycle and the links they open.

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "../desktop_core/deskcoretestenv.h"
#include "account/useraccount.h"
#include "accountpagesrig.h"
#include "scriptedpagesrig.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/passwordstrength/passwordstrengthwidget.h"
#include "gui/settings/settingswindow.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "gui/wizards/setup/pageconfirmaccount.h"
#include "gui/wizards/setup/pagecreateaccount.h"
#include "gui/wizards/setup/pagelogin.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/istartupui.h"
#include "startup/startupmanager.h"
#include "trackingrecorder.h"
#include "tracking/trackingmanager.h"

using namespace account_test;
using deskcore_test::ScriptedReplies;

namespace {

// Drives the login, sign-up and confirmation pages through their widgets and checks pop-ups,
// fields, tracking and the messages that reach a scripted service end. One set of service objects,
// built in initTestCase(), serves all tests, and init() resets the state they share before each
// one. Sign-in and sign-up requests get no scripted answer, so a test emits the result itself on
// the start-up manager or the IPC client while the page waits. Before counting messages a test
// calls roundTrip(), since requests travel asynchronously; effects of an emitted signal are
// checked directly after it.
constexpr int kWait = 30000;
// The whole class property of a field without the error look. loginInputChecks() compares it as
// one string, so the order and spacing of the names count.
const QString kPlain = QStringLiteral("orv_text orv_border orv_line_edit");
// Expected both from the pages' own length check and from the sign-up result 0x4000002, so the two
// sources have to keep the same wording.
const QString kLengthMessage = QStringLiteral("Password must be between 6 and 50 characters");
// 13 characters, well inside the 6 to 50 range, with a blank inside, so comparing it with the sent
// password also shows that the blank survives.
const QString kGoodPassword = QStringLiteral("Secret-pass 1");

// The scripted end and the received messages identify a type by its 16-bit number, while the tests
// name the enumerator.
quint16 t(IpcMessageType type)
{
    return quint16(type);
}

// Includes schemes the pages must refuse: with a handler on each, a link opened by mistake lands
// in m_urls and fails the comparison instead of starting a program on the desktop. Set-up and
// clean-up walk the same list, so a scheme added here is also unregistered.
const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                              QStringLiteral("ftp"), QStringLiteral("javascript")};

} // namespace

// Qt Test runs the private slots in their declared order, with init() before each test function
// and before each row of a data-driven one. The service objects live through the whole run, so
// state that a test leaves in them, in the static settings or in the sink has to be reset in
// init().
class TestAccountPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void loginInputChecks_data();
    void loginInputChecks();
    void loginOutcomes_data();
    void loginOutcomes();
    void notConfirmedLinkLeadsToConfirmation();
    void loginLifecycle();
    void forgotPasswordOpensWebPagesOnly_data();
    void forgotPasswordOpensWebPagesOnly();
    void settingsRunsTheWizardVariant();

    void createInputChecks_data();
    void createInputChecks();
    void signUpResults_data();
    void signUpResults();
    void consentGatesCreation();
    void createLifecycle();
    void legalLinksEscapedAndChecked();

    void confirmOutcomes();
    void confirmWithoutCredentials();
    void confirmLifecycle();
    void supportNumbersOfALaterSettingsReply();

private:
    // An always-answered request: once its answer is in, every earlier request has arrived.
    void roundTrip();
    // Messages of one type, in the order in which the service lists them. Use it when the payload
    // matters; the replies' own count() is enough for a number.
    QList<IpcMessage> received(IpcMessageType type) const;
    // E-mail and password of the index-th sign-in the service received.
    QPair<QString, QString> sentLogin(int index = 0) const;
    void fillLogin(PageLogin& page, const QString& email, const QString& password);
    void fillCreate(PageCreateAccount& page, const QString& email, const QString& password, const QString& confirm);
    // Fails the test if a secret occurs in a tracked event or error. The secrets must not be
    // empty, because every string contains the empty one, nor be part of a fixed label.
    void checkNoSecretsTracked(const QStringList& secrets);

    gui_test::GuiTestLook m_look;
    ScriptedPagesRig m_rig;
    // Borrowed from m_rig, as are m_tracking and m_trackedErrors: the rig's unique_ptrs own them,
    // so the rig must not be started again or reset while tests use these pointers.
    ScriptedReplies* m_replies = nullptr;
    IpcCommunicator* m_ipc = nullptr;
    SettingsManager* m_settings = nullptr;
    UserAccount* m_account = nullptr;
    StartUpManager* m_startUp = nullptr;
    gui_test::TrackingRecorder* m_tracking = nullptr;
    QSignalSpy* m_trackedErrors = nullptr;
    // Handed to the start-up manager by address, which is why it is a member and not a local of
    // initTestCase().
    NoStartUpUi m_ui;
    // Registered by address as the handler of every scheme in kSchemes, so it has to stay alive
    // until cleanupTestCase() unregisters it.
    UrlSink m_urls;
};

// Builds the objects in the order of their dependencies: the IPC client from the rig, then
// settings, then the account that takes both, then the start-up manager that takes all three. A
// failed check here keeps Qt Test from running any of the tests.
void TestAccountPages::initTestCase()
{
    // Set ahead of the objects and pages that show them. These are the numbers expected whenever
    // the back end supplies none, and the angle brackets in the third prove escaping: it must
    // appear as 000 &lt;3333&gt; in rich text.
    qputenv("ORV_SUPPORT_PHONE_IRELAND", "+000 1111");
    qputenv("ORV_SUPPORT_PHONE_USA", "+000 2222");
    qputenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE", "000 <3333>");
    // The pointers copied below are filled by start(), so a failure has to leave the function
    // here, before they are read.
    QVERIFY(m_rig.start(m_look, kWait));
    m_tracking = m_rig.tracking.get();
    m_trackedErrors = m_rig.trackedErrors.get();
    m_replies = m_rig.replies.get();
    m_ipc = m_rig.ipc;
    m_settings = m_look.install(new SettingsManager);
    m_account = m_look.install(new UserAccount(m_ipc, m_settings, nullptr));
    StartUpManager::Context context;
    context.ipc = m_ipc;
    context.settings = m_settings;
    context.account = m_account;
    context.ui = &m_ui;
    m_startUp = m_look.install(new StartUpManager(context));
    for (const QString& scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, &m_urls, "open");
}

// Handlers go first, while the sink still exists. The IPC client was installed through m_look, so
// it is used before m_look.clear() and not after.
void TestAccountPages::cleanupTestCase()
{
    for (const QString& scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
    m_ipc->disconnect();
    m_look.clear();
}

// Gives every test and row the same start, whatever the one before it left behind, including one
// that stopped halfway at a failed check.
void TestAccountPages::init()
{
    // roundTrip() depends on this answer; without it each call would wait the full kWait and fail.
    m_replies->setReply(t(IpcMessageType::UserSpace), 0, "{\"total\":5000,\"used\":1}");
    // Failed sign-ins make the client sign out, so that request gets an answer as well.
    m_replies->setReply(t(IpcMessageType::Logout), 0, "{}");
    // Sign-ins and sign-ups stay unanswered: each test gives the outcome itself.
    m_replies->removeReply(t(IpcMessageType::Login));
    m_replies->removeReply(t(IpcMessageType::SignUp));
    // The message list and the per-type counts are separate records. Clearing just one would let
    // an earlier row's sign-in show up in received() or in count().
    m_replies->service().clearReceived();
    m_replies->clearCounts();
    m_tracking->clear();
    m_trackedErrors->clear();
    m_urls.urls.clear();
    // Credentials, user name and links all influence a new page: the name is filled into the login
    // page, kept credentials are what the confirmation page sends, and links replace the support
    // numbers from the environment.
    m_account->clearCredentials();
    SettingsManager::setUsername(QString());
    m_settings->setBackendLinks({});
}

// Call it before checking that something was sent, and also before checking that nothing was:
// without the wait, a count of 0 could just mean that the message is still on its way. A timeout
// marks the test as failed but returns from this helper only, so the caller goes on with its next
// line.
void TestAccountPages::roundTrip()
{
    // Set up before the request goes out, so that the answer cannot slip past the spy.
    QSignalSpy space(m_ipc, &IpcCommunicator::userSpaceResult);
    m_ipc->getUserSpace();
    QVERIFY(space.wait(kWait));
}

QList<IpcMessage> TestAccountPages::received(IpcMessageType type) const
{
    QList<IpcMessage> found;
    for (const IpcMessage& message : m_replies->service().received()) {
        if (message.getType() == t(type))
            found << message;
    }
    return found;
}

// With fewer sign-ins than asked for, the result is a pair of empty strings, so a comparison with
// the expected credentials fails with a readable difference instead of reading past the list.
QPair<QString, QString> TestAccountPages::sentLogin(int index) const
{
    QPair<QString, QString> sent;
    const QList<IpcMessage> logins = received(IpcMessageType::Login);
    if (index < logins.size())
        IpcDataSerializator::parseLogin(logins.at(index).getPayload(), sent.first, sent.second);
    return sent;
}

// setText() replaces the content, so an address that activate() filled in does not mix with the
// test's own.
void TestAccountPages::fillLogin(PageLogin& page, const QString& email, const QString& password)
{
    edit(&page, "m_txtEmail")->setText(email);
    edit(&page, "m_txtPassword")->setText(password);
}

void TestAccountPages::fillCreate(PageCreateAccount& page, const QString& email, const QString& password,
                                  const QString& confirm)
{
    edit(&page, "m_txtEmail")->setText(email);
    edit(&page, "m_txtPassword")->setText(password);
    edit(&page, "m_txtConfirmPassword")->setText(confirm);
}

// Checks category, action and label of an event as one joined string, and the third argument of
// each queued error. A QVERIFY that fails here leaves this helper only; the test is still marked
// as failed.
void TestAccountPages::checkNoSecretsTracked(const QStringList& secrets)
{
    for (const gui_test::TrackedEvent& event : m_tracking->events()) {
        for (const QString& secret : secrets)
            QVERIFY2(!(event.category + event.action + event.label).contains(secret), qPrintable(event.action));
    }
    for (const QList<QVariant>& error : qAsConst(*m_trackedErrors)) {
        for (const QString& secret : secrets)
            QVERIFY(!error.at(2).toString().contains(secret));
    }
}

// Rows sit on both sides of each limit: 5 and 6 characters, 50 and 51. passwordAfter records a
// difference between the errors: a bad e-mail empties the password field, a bad length leaves it
// as typed.
void TestAccountPages::loginInputChecks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("field");   // empty: the check passes and the sign-in is sent
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("passwordAfter");
    const QString five(5, QLatin1Char('p'));
    const QString fiftyOne(51, QLatin1Char('p'));
    // The e-mail rule is loose: an at sign with a full stop somewhere after it. "a@b" has no full
    // stop, the one in "a.b@c" comes too early, and "@." passes. The second row also has a
    // 5-character password, so its e-mail message shows which check runs first.
    QTest::newRow("no full stop after the at sign") << "a@b" << kGoodPassword << "m_txtEmail" << "Invalid email" << "";
    QTest::newRow("bad e-mail before bad password") << "a.b@c" << five << "m_txtEmail" << "Invalid email" << "";
    QTest::newRow("5 characters") << "me@orvane.test" << five << "m_txtPassword" << kLengthMessage << five;
    QTest::newRow("51 characters") << "me@orvane.test" << fiftyOne << "m_txtPassword" << kLengthMessage << fiftyOne;
    QTest::newRow("at sign then full stop") << "@." << kGoodPassword << "" << "" << kGoodPassword;
    // Four letters and two blanks make exactly 6 characters. Trimming before the length check
    // would leave 4 and refuse the password; trimming before sending would break the comparison
    // with the received pair.
    QTest::newRow("6 characters, blanks kept") << " me@orvane.test " << " pass " << "" << "" << " pass ";
    QTest::newRow("50 characters") << "me@orvane.test" << QString(50, QLatin1Char('p')) << "" << "" << QString(50, QLatin1Char('p'));
}

// One body for both kinds of row: an empty field name means the sign-in must go out and leave the
// page busy, any other name is the edit that must carry the error.
void TestAccountPages::loginInputChecks()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(QString, passwordAfter);
    auto* page = new PageLogin;
    PageHost host(page);
    page->activate();
    fillLogin(*page, email, password);
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnLogin"), Qt::LeftButton);
    // Needed in both branches: it lets a sign-in arrive before it is counted, and gives a wrongly
    // sent one time to show up.
    roundTrip();
    QCOMPARE(edit(page, "m_txtEmail")->text(), email);
    QCOMPARE(edit(page, "m_txtPassword")->text(), passwordAfter);
    const PopupState popup = popupState(page->errorPopup());
    if (field.isEmpty()) {
        QVERIFY(!popup.visible);
        QCOMPARE(received(IpcMessageType::Login).size(), 1);
        QCOMPARE(sentLogin(), qMakePair(email, password));
        // No outcome has been given yet, so the page must still be in its waiting state: fields
        // locked and the button animated.
        QVERIFY(!edit(page, "m_txtEmail")->isEnabled());
        QVERIFY(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnLogin")->isAnimated());
        // The title bar's settings stay usable meanwhile.
        QVERIFY(gui_test::namedChild<OrvButtonWidget>(*page, "m_btnTitleSettings")->isEnabled());
        QCOMPARE(m_trackedErrors->count(), 0);
    } else {
        QCOMPARE(m_replies->count(t(IpcMessageType::Login)), 0);
        QVERIFY(popup.visible);
        QVERIFY(popup.arrow);
        QCOMPARE(popup.title, QStringLiteral("Error"));
        QCOMPARE(popup.text, message);
        QVERIFY(hasErrorLook(edit(page, qPrintable(field))));
        QVERIFY(edit(page, "m_txtEmail")->isEnabled());
        // The tracked label is the same for e-mail and password errors and is less exact than the
        // text shown to the user.
        QCOMPARE(m_trackedErrors->count(), 1);
        QCOMPARE(m_trackedErrors->first().at(2).toString(), QStringLiteral("Invalid email or password"));
        // The look lasts as long as the pop-up.
        page->errorPopup()->hide();
        QCOMPARE(edit(page, qPrintable(field))->property("class").toString(), kPlain);
    }
    QCOMPARE(m_tracking->count(QStringLiteral("Login to Orvane button clicked")), 1);
    // Trimmed, so that a value tracked without its outer blanks is found as well. The row with "
    // pass " therefore searches for "pass", which the error label "Invalid email or password"
    // contains; that works because this row tracks no error.
    checkNoSecretsTracked({password.trimmed(), email.trimmed()});
}

// Only the not-confirmed outcome keeps the password and points an arrow at the e-mail field. The
// other failures empty the password and show a pop-up without an arrow.
void TestAccountPages::loginOutcomes_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("message"); // start of the message
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<bool>("passwordKept");
    QTest::newRow("wrong credentials") << 0x2000002u << "Wrong Email or password." << false << false;
    QTest::newRow("wrong credentials, last of its range") << 0x2000005u << "Wrong Email or password." << false << false;
    QTest::newRow("not confirmed") << 0x5000003u << "The email that you have entered has not yet been confirmed." << true << true;
    // 0x2000002 and 0x2000005 mean wrong credentials, yet 0x2000003 between them must give the
    // general message. A comparison by range in the page would fail this row.
    QTest::newRow("between the wrong-credential codes") << 0x2000003u << "There was a problem" << false << false;
    QTest::newRow("transport") << 0x1000005u << "There was a problem" << false << false;
}

// Runs a sign-in up to the waiting state, then feeds the page a success followed by a failure, and
// checks the pop-up, the fields and the sign-out.
void TestAccountPages::loginOutcomes()
{
    QFETCH(uint, code);
    QFETCH(QString, message);
    QFETCH(bool, arrow);
    QFETCH(bool, passwordKept);
    auto* page = new PageLogin;
    PageHost host(page);
    page->activate();
    fillLogin(*page, QStringLiteral("me@orvane.test"), kGoodPassword);
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnLogin"), Qt::LeftButton);
    roundTrip();
    // Puts the client into a signed-in state first. Without a token and the flag, the checks at
    // the end that both are gone would hold even if the page did nothing.
    SettingsManager::setAuthToken(deskcore_test::makeToken(QStringLiteral("me@orvane.test")));
    m_account->setLoggedIn(true);

    // Success is the chain's business: the page only waits.
    emit m_startUp->finished(0);
    QVERIFY(!edit(page, "m_txtEmail")->isEnabled());

    // Direct emission on the manager stands in for the end of the sign-in chain. The pop-up is
    // read on the next line without a wait, so the page has to react within the signal call.
    emit m_startUp->finished(code);
    const PopupState popup = popupState(page->errorPopup());
    QVERIFY(popup.visible);
    QVERIFY(popup.text.startsWith(message));
    QCOMPARE(popup.arrow, arrow);
    QCOMPARE(hasErrorLook(edit(page, "m_txtEmail")), arrow);
    QCOMPARE(edit(page, "m_txtPassword")->text(), passwordKept ? kGoodPassword : QString());
    QVERIFY(edit(page, "m_txtEmail")->isEnabled());
    QVERIFY(!gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnLogin")->isAnimated());
    // Only the general message carries support numbers, here those from the environment, with the
    // brackets of the third one escaped.
    if (message.startsWith(QLatin1String("There was")))
        QVERIFY(popup.text.contains(QStringLiteral("+000 1111 <br> <br> International (USA)#: +000 2222 <br> <br> "
                                                   "USA Toll Free#: 000 &lt;3333&gt;")));
    if (arrow) {
        QVERIFY(popup.text.contains(QStringLiteral(">Click Here</a>")));
        // The link colour comes from the skin, so it is looked up and not written out. The check
        // for empty matters, since contains() is true for an empty string and a missing colour
        // would go unnoticed.
        const QString blue = WizardPageKit::skinColor(QStringLiteral("[action_blue]"));
        QVERIFY(!blue.isEmpty() && popup.text.contains(blue));
    }
    // Signed out on both sides.
    QVERIFY(!m_account->isLoggedIn());
    QVERIFY(SettingsManager::getAuthToken().isEmpty());
    // The sign-out request needs its own round trip before it is counted. Exactly one is expected:
    // the success emitted first must not cause another.
    roundTrip();
    QCOMPARE(m_replies->count(t(IpcMessageType::Logout)), 1);
}

// Covers the way out of the not-confirmed error: Return in the password field signs in, the
// pop-up's link closes it and asks for the next page, and the account keeps what was typed for
// that page to use.
void TestAccountPages::notConfirmedLinkLeadsToConfirmation()
{
    auto* page = new PageLogin;
    PageHost host(page);
    page->activate();
    fillLogin(*page, QStringLiteral("new@orvane.test"), kGoodPassword);
    QTest::keyClick(edit(page, "m_txtPassword"), Qt::Key_Return);
    roundTrip();
    QCOMPARE(m_replies->count(t(IpcMessageType::Login)), 1);
    emit m_startUp->finished(0x5000003u);
    QSignalSpy next(page, &IPage::navigateToNextPage);
    // Emitting the label's signal stands for a click on the link, with no need to find its place
    // inside the rich text.
    emit page->errorPopup()->message()->linkActivated(QStringLiteral("#"));
    QCOMPARE(next.count(), 1);
    QVERIFY(!page->errorPopup()->isVisible());
    // value(0) yields a default event when nothing was found, so a missing entry fails the
    // comparison and does not read outside the list.
    QCOMPARE(m_tracking->find(QStringLiteral("PageLogin"), QStringLiteral("Email not confirmed error link clicked"))
                 .value(0).label,
             QStringLiteral("Navigating to Confirm account page"));

    // The kept credentials are the typed ones.
    m_replies->service().clearReceived();
    m_account->login();
    roundTrip();
    QCOMPARE(sentLogin(), qMakePair(QStringLiteral("new@orvane.test"), kGoodPassword));
}

// Follows one page through activate, a running sign-in, deactivate and a second activate. The
// stored user name is what fills the e-mail field each time, so it is set before the first
// activation.
void TestAccountPages::loginLifecycle()
{
    SettingsManager::setUsername(QStringLiteral("last@orvane.test"));
    auto* page = new PageLogin;
    PageHost host(page);
    page->activate();
    QCOMPARE(edit(page, "m_txtEmail")->text(), QStringLiteral("last@orvane.test"));
    edit(page, "m_txtPassword")->setText(kGoodPassword);
    QTest::keyClick(edit(page, "m_txtEmail"), Qt::Key_Return);
    QVERIFY(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnLogin")->isAnimated());

    // Leaving in the middle of a sign-in has to undo the waiting state as well as empty the
    // fields, or the page would come back locked.
    page->deactivate();
    QVERIFY(edit(page, "m_txtEmail")->text().isEmpty());
    QVERIFY(edit(page, "m_txtPassword")->text().isEmpty());
    QVERIFY(edit(page, "m_txtEmail")->isEnabled());
    QVERIFY(gui_test::namedChild<OrvButton>(*page, "m_btnRegister")->isEnabled());
    QVERIFY(!gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnLogin")->isAnimated());
    // No longer listening: a late outcome changes nothing.
    emit m_startUp->finished(0x2000002u);
    QVERIFY(!page->errorPopup()->isVisible());

    QSignalSpy prev(page, &IPage::navigateToPrevPage);
    QTest::mouseClick(gui_test::namedChild<OrvButton>(*page, "m_btnRegister"), Qt::LeftButton);
    QCOMPARE(prev.count(), 1);
    page->activate();
    QCOMPARE(edit(page, "m_txtEmail")->text(), QStringLiteral("last@orvane.test"));
}

// The refused schemes all have a handler in kSchemes, so an empty sink proves that the page held
// the link back. The empty link covers a back end that supplied no address.
void TestAccountPages::forgotPasswordOpensWebPagesOnly_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://help.orvane.test/forgot?x=1" << true;
    QTest::newRow("http") << "http://127.0.0.1:8080/pages/forgot-password" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://files.orvane.test/reset" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("empty") << "" << false;
}

void TestAccountPages::forgotPasswordOpensWebPagesOnly()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    // Stored before the page is created and clicked, as the page takes the address from the
    // settings.
    m_settings->setBackendLinks({{int(BackendLink::ForgotPasswordPage), link}});
    auto* page = new PageLogin;
    PageHost host(page);
    // Announced before the click because the warning is written during it. Qt Test also fails the
    // test when an announced message does not appear, so this line proves the refusal too. The
    // click itself is tracked in either case.
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, "Not valid url");
    QTest::mouseClick(gui_test::namedChild<QPushButton>(*page, "m_btnForgottenPass"), Qt::LeftButton);
    QCOMPARE(m_urls.urls, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
    QCOMPARE(m_tracking->count(QStringLiteral("Forgot Password button clicked")), 1);
}

// Opens the settings from the title bar of both pages and checks which view the window shows. The
// window is modal, so the click does not return until it closes; a timer firing inside that nested
// event loop has to inspect and close it.
void TestAccountPages::settingsRunsTheWizardVariant()
{
    auto* login = new PageLogin;
    PageHost loginHost(login);
    auto* create = new PageCreateAccount;
    PageHost createHost(create);
    for (IPage* page : {static_cast<IPage*>(login), static_cast<IPage*>(create)}) {
        // The timer's lambda captures these by reference. The timer is declared last and so
        // destroyed first, which ends the connection before the variables go.
        QPointer<SettingsWindow> shown;
        int viewId = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* window = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget());
            // Ticks before the window is up find no modal widget, and ticks after it was handled
            // find shown set; both do nothing.
            if (!window || shown)
                return;
            shown = window;
            IOrvView* current = window->viewsStack() ? window->viewsStack()->currentView() : nullptr;
            // -1 marks a window without a current view, while the initial 0 remains if no window
            // was ever seen. Either one fails the comparison with 190.
            viewId = current ? current->viewId() : -1;
            window->close();
        });
        poll.start(10);
        QTest::mouseClick(gui_test::namedChild<OrvButtonWidget>(*page, "m_btnTitleSettings"), Qt::LeftButton);
        // Must come before the check of the QPointer: that pointer is null after the window's
        // destruction but also if no window ever opened, and this comparison rules out the second
        // case.
        QCOMPARE(viewId, 190);
        // Destroyed once it closed.
        QVERIFY(!shown);
    }
    QCOMPARE(m_tracking->count(QStringLiteral("Title login button clicked")), 1);
    QCOMPARE(m_tracking->count(QStringLiteral("Title Settings button clicked")), 1);
}

// The rows fix the order of the checks: e-mail, then matching passwords, then length. "abc"
// against "xyz" breaks both password rules and must report the mismatch; "abc" twice gets as far
// as the length. The tracked label is worded separately from the message on screen.
void TestAccountPages::createInputChecks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("field"); // empty: sent
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("label");
    const QString invalid = QStringLiteral("Invalid email. Please enter a valid email.");
    QTest::newRow("bad e-mail before everything") << "a@b" << "abc" << "xyz" << "m_txtEmail" << invalid << "Invalid email";
    QTest::newRow("mismatch before length") << "me@orvane.test" << "abc" << "xyz" << "m_txtConfirmPassword" << "Passwords mismatch" << "Passwords mismatch";
    QTest::newRow("same 3 characters") << "me@orvane.test" << "abc" << "abc" << "m_txtPassword" << kLengthMessage << "Invalid password length";
    QTest::newRow("5 characters") << "me@orvane.test" << "abcde" << "abcde" << "m_txtPassword" << kLengthMessage << "Invalid password length";
    QTest::newRow("51 characters") << "me@orvane.test" << QString(51, QLatin1Char('a')) << QString(51, QLatin1Char('a'))
                                   << "m_txtPassword" << kLengthMessage << "Invalid password length";
    QTest::newRow("at sign then full stop, 6 characters") << "@." << "abcdef" << "abcdef" << "" << "" << "";
    // 49 letters and one blank make 50, the longest length allowed. The blank at the end must
    // count and must be sent, as must the one before the e-mail.
    QTest::newRow("50 characters, blanks kept") << " me@orvane.test" << QString(49, QLatin1Char('a')) + QLatin1Char(' ')
                                                << QString(49, QLatin1Char('a')) + QLatin1Char(' ') << "" << "" << "";
}

// Same pattern as the login checks, but a refused input leaves all three fields as typed, where
// the login page empties the password after a bad e-mail.
void TestAccountPages::createInputChecks()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(QString, label);
    auto* page = new PageCreateAccount;
    PageHost host(page);
    page->activate();
    fillCreate(*page, email, password, confirm);
    // The create button is disabled without consent, so the click below would do nothing and the
    // error rows would see no pop-up.
    gui_test::namedChild<QCheckBox>(*page, "m_chbMarketingConsent")->setChecked(true);
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnCreateAccount"), Qt::LeftButton);
    roundTrip();
    // Nothing is cleared either way.
    QCOMPARE(edit(page, "m_txtEmail")->text(), email);
    QCOMPARE(edit(page, "m_txtPassword")->text(), password);
    QCOMPARE(edit(page, "m_txtConfirmPassword")->text(), confirm);
    const PopupState popup = popupState(page->errorPopup());
    if (field.isEmpty()) {
        QVERIFY(!popup.visible);
        const QList<IpcMessage> signUps = received(IpcMessageType::SignUp);
        QCOMPARE(signUps.size(), 1);
        QString sentEmail, sentPassword, locale;
        QVERIFY(IpcDataSerializator::parseSignUp(signUps.first().getPayload(), sentEmail, sentPassword, locale));
        QCOMPARE(sentEmail, email);
        QCOMPARE(sentPassword, password);
        QCOMPARE(locale, QStringLiteral("en_US"));
        // With no scripted answer the sign-up stays open, which makes the locked state observable
        // here.
        QVERIFY(page->isSignUpRunning());
        QVERIFY(!edit(page, "m_txtConfirmPassword")->isEnabled());
        QVERIFY(!gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnCreateAccount")->isEnabled());
    } else {
        QCOMPARE(m_replies->count(t(IpcMessageType::SignUp)), 0);
        QVERIFY(popup.visible && popup.arrow);
        QCOMPARE(popup.title, QStringLiteral("Error"));
        QCOMPARE(popup.text, message);
        QVERIFY(hasErrorLook(edit(page, qPrintable(field))));
        QCOMPARE(m_trackedErrors->count(), 1);
        QCOMPARE(m_trackedErrors->first().at(2).toString(), label);
    }
    checkNoSecretsTracked({password, email});
}

// Codes that concern one field name it and get an arrow; refused, device name and unknown fall
// back to the general text with the support numbers.
void TestAccountPages::signUpResults_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("field"); // empty: no arrow
    QTest::addColumn<QString>("message");
    // Compared in full, so its spacing matters: "<br><br>" stands before the toll-free number
    // here, while the login page's text has "<br> <br>" there. The two are not interchangeable.
    const QString general = QStringLiteral("There was a problem, please try again. If the problem persists, please contact "
                                           "Support at <br> <br> International (Ireland)#: +000 1111 <br> <br> International "
                                           "(USA)#: +000 2222 <br><br> USA Toll Free#: 000 &lt;3333&gt;");
    QTest::newRow("invalid e-mail") << 0x4000001u << "m_txtEmail" << "Invalid email. Please enter a valid email.";
    QTest::newRow("password length") << 0x4000002u << "m_txtPassword" << kLengthMessage;
    QTest::newRow("refused") << 0x4000003u << "" << general;
    QTest::newRow("existing e-mail") << 0x4000004u << "m_txtEmail" << "Email already exists";
    QTest::newRow("other product") << 0x4000005u << "m_txtEmail" << "Email already used in another product. Enter new email.";
    QTest::newRow("device name") << 0x4000006u << "" << general;
    QTest::newRow("unknown") << 0xFFFFFFFFu << "" << general;
}

// Whatever the failure, the page must become usable again: the typed values stay, the fields
// unlock and the button stops its animation, so that the user can correct one value and retry.
void TestAccountPages::signUpResults()
{
    QFETCH(uint, code);
    QFETCH(QString, field);
    QFETCH(QString, message);
    auto* page = new PageCreateAccount;
    PageHost host(page);
    page->activate();
    fillCreate(*page, QStringLiteral("new@orvane.test"), kGoodPassword, kGoodPassword);
    gui_test::namedChild<QCheckBox>(*page, "m_chbMarketingConsent")->setChecked(true);
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnCreateAccount"), Qt::LeftButton);
    QVERIFY(page->isSignUpRunning());
    // Stands for the service's reply, which init() has removed; the page handles it within the
    // call, so no wait follows.
    emit m_ipc->signUpResult(code, QStringLiteral("{}"));
    const PopupState popup = popupState(page->errorPopup());
    QVERIFY(popup.visible);
    QCOMPARE(popup.text, message);
    QCOMPARE(popup.arrow, !field.isEmpty());
    if (!field.isEmpty())
        QVERIFY(hasErrorLook(edit(page, qPrintable(field))));
    QCOMPARE(edit(page, "m_txtEmail")->text(), QStringLiteral("new@orvane.test"));
    QCOMPARE(edit(page, "m_txtConfirmPassword")->text(), kGoodPassword);
    QVERIFY(edit(page, "m_txtPassword")->isEnabled());
    auto* create = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnCreateAccount");
    QVERIFY(create->isEnabled() && !create->isAnimated());
}

// Consent can be given through the box or by a click on the statement beside it, and the create
// button has to follow either one.
void TestAccountPages::consentGatesCreation()
{
    auto* page = new PageCreateAccount;
    PageHost host(page);
    page->activate();
    auto* create = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnCreateAccount");
    auto* box = gui_test::namedChild<QCheckBox>(*page, "m_chbMarketingConsent");
    auto* statement = gui_test::namedChild<QLabel>(*page, "m_lblConsent");
    QVERIFY(!create->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked() && create->isEnabled());
    QTest::mouseClick(statement, Qt::LeftButton);
    QVERIFY(!box->isChecked() && !create->isEnabled());
    QTest::mouseClick(statement, Qt::LeftButton);
    QVERIFY(box->isChecked() && create->isEnabled());
    // The action text is matched letter for letter, so its spelling must equal the page's. Three
    // clicks give checked, unchecked, checked; the entries at 1 and 2 are the ones made through
    // the statement.
    const auto toggles = m_tracking->find(QStringLiteral("PageCreateAccount"), QStringLiteral("Marketing concent checkbox toggled"));
    QCOMPARE(toggles.size(), 3);
    QCOMPARE(toggles.at(1).label, QStringLiteral("unchecked"));
    QCOMPARE(toggles.at(2).label, QStringLiteral("checked"));

    // While a sign-up runs the box stays usable but the button does not come back; a failed
    // reply after the consent was withdrawn leaves it off.
    fillCreate(*page, QStringLiteral("new@orvane.test"), kGoodPassword, kGoodPassword);
    QTest::mouseClick(create, Qt::LeftButton);
    // The box is checked when the sign-up starts. These two clicks turn it off and on again, so
    // consent is present and only the running sign-up can be what keeps the button disabled. The
    // third click withdraws consent before the failed reply arrives.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!create->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    emit m_ipc->signUpResult(0x4000004u, QString());
    QVERIFY(!box->isChecked());
    QVERIFY(!create->isEnabled());
}

// Walks one page through hiding, leaving during a sign-up, returning and a successful sign-up.
// Consent stays given from its first setting on, and later steps rely on that to press the button.
void TestAccountPages::createLifecycle()
{
    auto* page = new PageCreateAccount;
    PageHost host(page);
    page->activate();
    auto* strength = gui_test::namedChild<PasswordStrengthWidget>(*page, "m_wPasswordStrength");
    QCOMPARE(strength->level(), 0);
    QTest::keyClicks(edit(page, "m_txtPassword"), QStringLiteral("a"));
    QVERIFY(strength->level() >= 1);
    fillCreate(*page, QStringLiteral("new@orvane.test"), kGoodPassword, kGoodPassword);
    auto* box = gui_test::namedChild<QCheckBox>(*page, "m_chbMarketingConsent");
    box->setChecked(true);

    // Hiding (another page shown) empties the passwords only.
    page->hide();
    page->show();
    QCOMPARE(edit(page, "m_txtEmail")->text(), QStringLiteral("new@orvane.test"));
    QVERIFY(edit(page, "m_txtPassword")->text().isEmpty());
    QVERIFY(edit(page, "m_txtConfirmPassword")->text().isEmpty());
    QVERIFY(box->isChecked());
    QCOMPARE(strength->level(), 0);

    // Left during a sign-up: usable again at once, and the late reply is ignored.
    fillCreate(*page, QStringLiteral("new@orvane.test"), kGoodPassword, kGoodPassword);
    auto* create = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnCreateAccount");
    QTest::mouseClick(create, Qt::LeftButton);
    QVERIFY(create->isAnimated());
    // The button is expected to be enabled again because the box is still checked; ending the
    // sign-up alone would not be enough.
    page->deactivate();
    QVERIFY(!create->isAnimated() && create->isEnabled());
    QVERIFY(edit(page, "m_txtEmail")->isEnabled());
    QSignalSpy next(page, &IPage::navigateToNextPage);
    // The page is active again when the old reply comes in, so it has to ignore the reply because
    // no sign-up is running, not because it is hidden.
    page->activate();
    emit m_ipc->signUpResult(0, QStringLiteral("{}"));
    QCOMPARE(next.count(), 0);
    QVERIFY(!page->errorPopup()->isVisible());

    // A success keeps the credentials for the confirm page and moves on with empty fields.
    fillCreate(*page, QStringLiteral("new@orvane.test"), kGoodPassword, kGoodPassword);
    QTest::keyClick(edit(page, "m_txtConfirmPassword"), Qt::Key_Return);
    QVERIFY(page->isSignUpRunning());
    emit m_ipc->signUpResult(0, QStringLiteral("{}"));
    QCOMPARE(next.count(), 1);
    for (const char* name : {"m_txtEmail", "m_txtPassword", "m_txtConfirmPassword"})
        QVERIFY(edit(page, name)->text().isEmpty());
    // Empties the record so that the sign-in made from the kept credentials is the first one
    // sentLogin() finds.
    m_replies->service().clearReceived();
    m_account->login();
    roundTrip();
    QCOMPARE(sentLogin(), qMakePair(QStringLiteral("new@orvane.test"), kGoodPassword));

    QSignalSpy prev(page, &IPage::navigateToPrevPage);
    QTest::mouseClick(gui_test::namedChild<OrvButtonWidget>(*page, "m_btnTitleLogin"), Qt::LeftButton);
    QCOMPARE(prev.count(), 1);
    QCOMPARE(m_tracking->find(QStringLiteral("PageCreateAccount"), QStringLiteral("Title Login button clicked")).value(0).label,
             QStringLiteral("Show Login page"));
}

// Checks both halves of showing a link from the back end: the address must be escaped in the
// label's HTML, and its scheme must be checked when the link is clicked.
void TestAccountPages::legalLinksEscapedAndChecked()
{
    // Holds an ampersand, a quote and a tag. Unescaped, the quote would end the href attribute and
    // the rest would put an image into the label.
    const QString hostile = QStringLiteral("https://orvane.test/terms?a=1&b=\"><img src=x>");
    m_settings->setBackendLinks({{int(BackendLink::EulaLink), hostile},
                                 {int(BackendLink::PrivacyPolicyLink), QStringLiteral("file:///etc/passwd")}});
    auto* page = new PageCreateAccount;
    PageHost host(page);
    page->activate();
    auto* legal = gui_test::namedChild<QLabel>(*page, "m_lblLegalDocs");
    const QString html = legal->text();
    QVERIFY2(html.contains(QStringLiteral("href=\"https://orvane.test/terms?a=1&amp;b=&quot;&gt;&lt;img src=x&gt;\"")),
             qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("<img")));
    QVERIFY(html.contains(QStringLiteral(">Terms of Service</a>")) && html.contains(QStringLiteral(">Privacy Policy</a>")));
    // The label hands back the unescaped address; only the web one opens.
    const QRegularExpression hrefs(QStringLiteral("href=\"([^\"]*)\""));
    QStringList targets;
    for (auto it = hrefs.globalMatch(html); it.hasNext();)
        targets << it.next().captured(1).replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QCOMPARE(targets, (QStringList{hostile, QStringLiteral("file:///etc/passwd")}));
    for (const QString& target : targets) {
        if (!target.startsWith(QLatin1String("https")))
            QTest::ignoreMessage(QtWarningMsg, "Not valid url");
        emit legal->linkActivated(target);
    }
    // One entry: the https address arrived unchanged, and the file address was refused at the
    // click although the label does show it.
    QCOMPARE(m_urls.urls, QList<QUrl>{QUrl(hostile)});
}

// Gives the confirmation page two failures in a row. Not confirmed shows a request without phone
// numbers, a transport error shows the numbers, and each one signs out yet keeps the credentials
// for the next try.
void TestAccountPages::confirmOutcomes()
{
    m_account->setCredentials(QStringLiteral("new@orvane.test"), kGoodPassword);
    auto* page = new PageConfirmAccount;
    PageHost host(page);
    page->activate();
    auto* next = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext");
    auto* error = gui_test::namedChild<QLabel>(*page, "m_lblError");
    auto* phones = gui_test::namedChild<QWidget>(*page, "m_wPhones");
    QVERIFY(!phones->isVisible());
    // Sent to the page itself and not to the button, so Return has to work as Next.
    QTest::keyClick(page, Qt::Key_Return);
    QVERIFY(next->isAnimated() && !next->isEnabled());
    roundTrip();
    QCOMPARE(sentLogin(), qMakePair(QStringLiteral("new@orvane.test"), kGoodPassword));

    m_account->setLoggedIn(true);
    emit m_startUp->finished(0x5000003u);
    QVERIFY(!next->isAnimated() && next->isEnabled());
    QVERIFY(error->text().contains(QStringLiteral("Please confirm your account in the email sent to you by Orvane Backup to proceed.")));
    QVERIFY(error->text().contains(QStringLiteral("115%")));
    QVERIFY(!phones->isVisible());
    QVERIFY(!m_account->isLoggedIn());

    // The credentials survive the sign-out: the next try sends them again.
    QTest::mouseClick(next, Qt::LeftButton);
    emit m_startUp->finished(0x1000005u);
    QVERIFY(error->text().contains(QStringLiteral("There was a problem, please try again. If the problem persists, please contact support at")));
    QVERIFY(phones->isVisible());
    // Wrapped left of the envelope that the page's picture (500 x 467, right-centred) draws from
    // x 325 of the picture on, and tall enough for its lines.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The picture's left edge is at the page width minus 500, and the envelope starts 325 further
    // right. On a page 800 wide, for instance, that is 300 + 325 = 625, and the text must end left
    // of it.
    QVERIFY2(error->geometry().right() < page->width() - 500 + 325, qPrintable(QString::number(error->geometry().right())));
    QVERIFY(error->height() >= error->heightForWidth(error->width()));
    QStringList shown;
    for (const char* name : {"m_lblIreland", "m_lblUSA", "m_lblTollFree"})
        shown << gui_test::namedChild<QLabel>(*page, name)->text();
    QCOMPARE(shown, (QStringList{QStringLiteral("International (Ireland)#: <br> <b style=\"font-size:11px\"> +000 1111 </b>"),
                                 QStringLiteral(" International (USA)#:<br> <b style=\"font-size:11px\"> +000 2222 </b>"),
                                 QStringLiteral(" USA Toll Free#: <br><b style=\"font-size:11px\"> 000 &lt;3333&gt; </b>")}));
    roundTrip();
    // Two tries, two sign-ins and two sign-outs. The flag was set only before the first failure,
    // so the second sign-out does not depend on the client being marked as signed in.
    QCOMPARE(m_replies->count(t(IpcMessageType::Login)), 2);
    QCOMPARE(m_replies->count(t(IpcMessageType::Logout)), 2);
}

// The pages exist before the back end's settings reply: its support numbers still reach their
// general errors, each missing one taken from this installation's settings.
void TestAccountPages::supportNumbersOfALaterSettingsReply()
{
    auto* login = new PageLogin;
    PageHost loginHost(login);
    login->activate();
    m_account->setCredentials(QStringLiteral("new@orvane.test"), kGoodPassword);
    auto* confirm = new PageConfirmAccount;
    PageHost confirmHost(confirm);
    confirm->activate();
    // Arrives after both pages were activated, so numbers copied at their creation would be out of
    // date. The USA number is left out on purpose: +000 2222 from the environment must fill that
    // place.
    m_settings->setBackendLinks({{int(BackendLink::SupportPhoneIreland), QStringLiteral("+353 1")},
                                 {int(BackendLink::SupportPhoneUsaTollFree), QStringLiteral("1 800")}});

    fillLogin(*login, QStringLiteral("me@orvane.test"), kGoodPassword);
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*login, "m_btnLogin"), Qt::LeftButton);
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*confirm, "m_btnNext"), Qt::LeftButton);
    roundTrip();
    m_account->setLoggedIn(true);
    // Both pages wait for a sign-in at this point, so this one outcome has to produce the general
    // error on each of them.
    emit m_startUp->finished(0x1000005u);
    QVERIFY(popupState(login->errorPopup()).text.contains(
        QStringLiteral("International (Ireland)#: +353 1 <br> <br> International (USA)#: +000 2222 <br> <br> "
                       "USA Toll Free#: 1 800")));
    QStringList shown;
    for (const char* name : {"m_lblIreland", "m_lblUSA", "m_lblTollFree"})
        shown << gui_test::namedChild<QLabel>(*confirm, name)->text();
    QVERIFY(shown.at(0).contains(QStringLiteral("> +353 1 <")));
    QVERIFY(shown.at(1).contains(QStringLiteral("> +000 2222 <")));
    QVERIFY(shown.at(2).contains(QStringLiteral("> 1 800 <")));
}

// The opposite of confirmOutcomes(): init() cleared the credentials and none are set, and no
// outcome is emitted by hand.
void TestAccountPages::confirmWithoutCredentials()
{
    // Nothing kept (the page was left meanwhile): the account's own result comes back through
    // the real chain, and nothing is sent.
    auto* page = new PageConfirmAccount;
    PageHost host(page);
    page->activate();
    QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext"), Qt::LeftButton);
    // Checked straight after the click, so the account's refusal has to travel through the
    // start-up manager to the page within that call.
    QVERIFY(gui_test::namedChild<QWidget>(*page, "m_wPhones")->isVisible());
    QVERIFY(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext")->isEnabled());
    roundTrip();
    QCOMPARE(m_replies->count(t(IpcMessageType::Login)), 0);
}

// Leaving the confirmation page must reset what it shows and also make the account forget the
// credentials, so a later sign-in cannot use them.
void TestAccountPages::confirmLifecycle()
{
    m_account->setCredentials(QStringLiteral("new@orvane.test"), kGoodPassword);
    auto* page = new PageConfirmAccount;
    PageHost host(page);
    page->activate();
    auto* next = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext");
    QTest::mouseClick(next, Qt::LeftButton);
    emit m_startUp->finished(0x1000005u);
    QVERIFY(!gui_test::namedChild<QLabel>(*page, "m_lblError")->text().isEmpty());

    QSignalSpy prev(page, &IPage::navigateToPrevPage);
    QTest::mouseClick(gui_test::namedChild<OrvButtonWidget>(*page, "m_btnTitleLogin"), Qt::LeftButton);
    QCOMPARE(prev.count(), 1);
    // Starts another sign-in so that deactivate() has a waiting state to end; the button checks
    // below would otherwise hold without it.
    QTest::mouseClick(next, Qt::LeftButton);
    page->deactivate();
    QVERIFY(gui_test::namedChild<QLabel>(*page, "m_lblError")->text().isEmpty());
    QVERIFY(!gui_test::namedChild<QWidget>(*page, "m_wPhones")->isVisible());
    QVERIFY(next->isEnabled() && !next->isAnimated());
    // Dropped with the page: a sign-in now has nothing to send.
    QSignalSpy completed(m_account, &UserAccount::loginCompleted);
    m_account->login();
    // Read without a wait, because a sign-in with nothing to send is answered inside login(). Had
    // no signal come, the chained value(0) calls would give 0 and not read outside the list.
    QCOMPARE(completed.value(0).value(0).toUInt(), UserAccount::NO_CREDENTIALS_ERROR);
}

ORV_GUI_TEST_MAIN(TestAccountPages)
#include "tst_accountpages.moc"
