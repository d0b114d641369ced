/*
 * Tests the change-password form from a click on its button, over an IPC link to a scripted
 * service, and back to the pop-up that reports the result. init() builds the application state,
 * the link and the account; the tests then create a page, fill the three fields, click, and either
 * inspect the refusal or play the service's answer themselves. The page, the recorder of user
 * actions and the spy on logged errors are shared through members that cleanup() tears down after
 * each run. A test that sends an answer to a request first waits until the request has reached the
 * service.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "account/useraccount.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/settings/pageaccount.h"
#include "gui/settings/viewaccount.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "scriptedclientlink.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {
// Milliseconds, and only an upper limit: the waits return as soon as their condition holds, so a
// passing run does not take this long.
const int kWait = 20000;
const QString kPage = QStringLiteral("PageAccount");
const QString kLength = QStringLiteral("Please Enter a Password Between 6 and 50 Characters");
// Only the beginning of the message. What the page shows goes on with a support link, so this text
// is compared with startsWith().
const QString kGeneralStart = QStringLiteral("There was a problem, please try again.");

// Builds a token of three parts joined by dots, of which only the middle one varies. It carries
// the email under "authentication", the value that emailShownAsText() later reads back through
// getUserEmail().
QString jwtFor(const QString& email)
{
    // A quote inside the email is escaped, or it would end the JSON string early.
    const QByteArray payload = QByteArray("{\"authentication\":\"")
        + email.toUtf8().replace('"', "\\\"") + QByteArray("\"}");
    // Token parts use the URL-safe Base64 alphabet without "=" padding. Plain Base64 could put
    // "+", "/" or "=" into the token.
    return QStringLiteral("aGVhZA.") + QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
        + QStringLiteral(".c2ln");
}
} // namespace

// The helpers work on m_page, so a test has to call makePage() before it uses field(), button(),
// popup() or fill().
class TestPageAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void viewHoldsThePage();
    void inputChecks_data();
    void inputChecks();
    void answers_data();
    void answers();
    void lostAnswer_data();
    void lostAnswer();
    void emailShownAsText();
    void fieldsTakeNoPasteAndMeterFollows();
    void supportLink();

private:
    PageAccount* makePage();
    // Looks the field up by object name and gives null for an unknown one. The tests dereference
    // the result directly, so a renamed widget has to be renamed here too.
    QLineEdit* field(const char* name) const { return m_page->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    OrvAnimatedButton* button() const { return m_page->findChild<OrvAnimatedButton*>(QStringLiteral("m_btnChangePassword")); }
    FieldErrorPopup* popup() const { return m_page->findChild<FieldErrorPopup*>(); }
    void fill(const QString& current, const QString& fresh, const QString& confirmation);
    QList<IpcMessage> requestsSoFar(IpcMessageType type) { return m_link.requestsSoFar(type); }
    IpcMessage waitForChange();
    void answer(uint code, const QByteArray& reply = QByteArray());

    GuiTestLook m_look;
    QTemporaryDir m_dir;
    ScriptedClientLink m_link;
    std::unique_ptr<TrackingRecorder> m_recorder;
    std::unique_ptr<QSignalSpy> m_errors;
    // Set anew by init() for each run and not owned here; it must not be used once m_look has been
    // cleared.
    UserAccount* m_account = nullptr;
    std::unique_ptr<PageAccount> m_page;
};

void TestPageAccount::initTestCase()
{
    // A failure here keeps the other tests from running, since the link's paths are all made
    // inside this directory.
    QVERIFY(m_dir.isValid());
    registerIpcMetaTypes();
}

void TestPageAccount::init()
{
    // The order matters: the recorder and the error spy attach to the tracking manager, and the
    // account is given m_link.ipc, so each is made after what it depends on.
    m_look.installStandardLookWithSkin();
    auto* tracking = m_look.install(new TrackingManager);
    m_recorder = std::make_unique<TrackingRecorder>(tracking);
    m_errors = std::make_unique<QSignalSpy>(tracking, &TrackingManager::logErrorQueued);
    // init() runs once for each data row as well, so the counter gives every run a path of its
    // own, ipc-1, ipc-2 and so on, and no link meets a leftover of the one before.
    static int round = 0;
    QVERIFY(m_link.start(m_look, m_dir.filePath(QStringLiteral("ipc-%1").arg(++round))));
    m_account = m_look.install(new UserAccount(m_link.ipc, nullptr, nullptr));
}

void TestPageAccount::cleanup()
{
    // The page goes first, while the managers and the account it works with still exist. The error
    // spy goes before its sender, and the link stops last because the account was built on its ipc
    // object.
    m_page.reset();
    m_errors.reset();
    m_look.clear();
    m_recorder.reset();
    m_link.stop();
}

PageAccount* TestPageAccount::makePage()
{
    // Replaces a page left from an earlier call. The result is null if the window does not get
    // exposed in time, so callers wrap the call in QVERIFY.
    m_page = std::make_unique<PageAccount>();
    m_page->show();
    m_page->activateWindow();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    return m_page.get();
}

void TestPageAccount::fill(const QString& current, const QString& fresh, const QString& confirmation)
{
    // setText() bypasses key and paste handling, so the fields can be filled here even though they
    // refuse a paste from the user.
    field("m_leOldPassword")->setText(current);
    field("m_leNewPassword")->setText(fresh);
    field("m_leReEnterPassword")->setText(confirmation);
}

IpcMessage TestPageAccount::waitForChange()
{
    // Looks through everything received so far, so a request that arrived before the call counts
    // too. The first match is returned, which means a second request in the same test would not be
    // noticed here.
    const auto arrived = [&] {
        for (const IpcMessage& m : m_link.service->received())
            if (m.getType() == toCode(IpcMessageType::ChangePassword))
                return true;
        return false;
    };
    // The wait keeps the event loop running, without which the message could not travel. After a
    // time-out the result is a default message, so tests that go on to answer check its type
    // first.
    if (!QTest::qWaitFor(arrived, kWait))
        return IpcMessage();
    for (const IpcMessage& m : m_link.service->received())
        if (m.getType() == toCode(IpcMessageType::ChangePassword))
            return m;
    return IpcMessage();
}

void TestPageAccount::answer(uint code, const QByteArray& reply)
{
    // The message carries a type, a payload and a status code, and can be sent without any request
    // before it. Code 0 stands for success.
    m_link.service->send(IpcMessage(toCode(IpcMessageType::ChangePassword), reply, code));
}

void TestPageAccount::viewHoldsThePage()
{
    // Uses the view's own page instead of makePage(): initialize() has to create it and make it
    // the current one.
    ViewAccount view;
    view.initialize();
    QCOMPARE(view.pageIds(), QList<int>{71});
    QVERIFY(view.currentPage());
    QCOMPARE(view.currentPage()->trackingName(), kPage);
    QVERIFY(!view.currentPage()->isNavigable());
    QCOMPARE(view.currentPage()->objectName(), QStringLiteral("PageAccountClass"));
}

void TestPageAccount::inputChecks_data()
{
    // An empty "field" column marks input that must pass and be sent; otherwise it names the one
    // field that has to be marked.
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    // Lengths on both sides of the limits 6 and 50: 5 and 51 are refused, 6 and 50 are accepted.
    const QString five(5, QLatin1Char('c')), six(6, QLatin1Char('c')), fifty(50, QLatin1Char('c')), fiftyOne(51, QLatin1Char('c'));
    const QString fine = QStringLiteral("new-pass-1");
    QTest::newRow("current 5") << five << fine << fine << "m_leOldPassword" << "Invalid Password" << "Invalid old password length";
    QTest::newRow("current 51") << fiftyOne << fine << fine << "m_leOldPassword" << "Invalid Password" << "Invalid old password length";
    // Three things are wrong here: the current password is short, the new one is short, and the
    // confirmation differs. The current password is reported, so it is checked first.
    QTest::newRow("current 5 before a mismatch") << five << "abc" << "abd" << "m_leOldPassword" << "Invalid Password" << "Invalid old password length";
    QTest::newRow("one character off") << six << "new-pass-1" << "new-pass-2" << "m_leReEnterPassword" << "Passwords mismatch." << "Passwords mismatch";
    // The mismatch wins over the length: "abc" is too short as well, but that is reported only
    // when both entries agree, as in the next row.
    QTest::newRow("short and off") << six << "abc" << "abd" << "m_leReEnterPassword" << "Passwords mismatch." << "Passwords mismatch";
    QTest::newRow("short equal pair") << six << "abc" << "abc" << "m_leNewPassword" << kLength << "Invalid new password length";
    QTest::newRow("new 51") << six << fiftyOne << fiftyOne << "m_leNewPassword" << kLength << "Invalid new password length";
    QTest::newRow("current 6, new 50") << six << fifty << fifty << "" << "" << "";
    QTest::newRow("current 50, new 6") << fifty << six << six << "" << "" << "";
}

void TestPageAccount::inputChecks()
{
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, confirmation);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, label);
    QVERIFY(makePage());
    fill(current, fresh, confirmation);
    QTest::mouseClick(button(), Qt::LeftButton);
    // The click is tracked exactly once, whether or not the input passes the checks.
    QCOMPARE(m_recorder->find(kPage, QStringLiteral("Change password button clicked")).size(), 1);

    if (field.isEmpty()) {
        const IpcMessage sent = waitForChange();
        // The two passwords differ in the accepted rows, so swapping them on the way would show:
        // with "current 6, new 50" the old one must come back with 6 characters and the new one
        // with 50.
        QString old, next;
        QVERIFY(IpcDataSerializator::parseChangePassword(sent.getPayload(), old, next));
        QCOMPARE(old, current);
        QCOMPARE(next, fresh);
        QVERIFY(!popup()->isVisible());
        QVERIFY(m_errors->isEmpty());
        return;
    }
    // Read straight after the click without a wait, so the page has to refuse the input while it
    // handles the click.
    QVERIFY(popup()->isVisible());
    QVERIFY(popup()->container()->isArrowVisible());
    // Type 1 goes with the title "Error"; the success row in answers_data() expects type 2.
    QCOMPARE(popup()->message()->type(), 1);
    QCOMPARE(popup()->message()->getErrorText(), QStringLiteral("Error"));
    QCOMPARE(popup()->message()->getErrorDesc(), text);
    // All three fields are emptied, but only the faulty one gets the mark. The leading space in "
    // error_box" means it is added as a further class name. The local variable hides the method,
    // hence this->field().
    for (const char* name : {"m_leOldPassword", "m_leNewPassword", "m_leReEnterPassword"}) {
        QVERIFY2(this->field(name)->text().isEmpty(), name);
        const bool marked = this->field(name)->property("class").toString().endsWith(QStringLiteral(" error_box"));
        QVERIFY2(marked == (field == QLatin1String(name)), name);
    }
    // One logged error for one refusal, even in the rows with several faults. Its arguments are
    // page, action and label.
    QCOMPARE(m_errors->size(), 1);
    QCOMPARE(m_errors->first().at(0).toString(), kPage);
    // The manager puts its version before the action.
    QVERIFY(m_errors->first().at(1).toString().endsWith(QStringLiteral("_verifyInput()")));
    QCOMPARE(m_errors->first().at(2).toString(), label);
    // Nothing was sent, so the form must stay usable instead of waiting for an answer that will
    // not come.
    QVERIFY(button()->isEnabled());
    QVERIFY(requestsSoFar(IpcMessageType::ChangePassword).isEmpty());
}

void TestPageAccount::answers_data()
{
    // "look" is the message type of the pop-up, and an empty "field" means that no field is
    // marked.
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("success") << 0u << 2 << false << "" << "Success!" << "Your password has been successfully changed.";
    // The same text as the page's own length check, but coming from the service it marks no field
    // and shows no arrow.
    QTest::newRow("length") << 0x3000006u << 1 << false << "" << "Error" << kLength;
    // The only answer here that can be tied to one field, and so the only one with an arrow and a
    // mark.
    QTest::newRow("wrong current") << 0x4000003u << 1 << true << "m_leOldPassword" << "Error" << "Invalid Password";
    QTest::newRow("other") << 0x4000001u << 1 << false << "" << "Error" << kGeneralStart;
    QTest::newRow("transport") << 0x1000003u << 1 << false << "" << "Error" << kGeneralStart;
}

void TestPageAccount::answers()
{
    QFETCH(uint, code);
    QFETCH(int, look);
    QFETCH(bool, arrow);
    QFETCH(QString, field);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QVERIFY(makePage());
    // Taken before the request, to tell later whether the answer replaced the token.
    const QString before = SettingsManager::getAuthToken();
    fill(QStringLiteral("old-pass-1"), QStringLiteral("new-pass-1"), QStringLiteral("new-pass-1"));
    QTest::mouseClick(button(), Qt::LeftButton);
    QVERIFY(waitForChange().getType() == toCode(IpcMessageType::ChangePassword));

    // Changing: the form is locked and Enter sends nothing more.
    QVERIFY(!button()->isEnabled());
    QVERIFY(button()->isAnimated());
    QCOMPARE(button()->text(), QStringLiteral("Changing..."));
    for (const char* name : {"m_leOldPassword", "m_leNewPassword", "m_leReEnterPassword"})
        QVERIFY2(!this->field(name)->isEnabled(), name);
    // Enter on the page and a click on the disabled button are both tried; the count must stay at
    // the one request already sent.
    QTest::keyClick(m_page.get(), Qt::Key_Return);
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(requestsSoFar(IpcMessageType::ChangePassword).size(), 1);
    // A language change while waiting must not put the idle caption back.
    m_page->retranslate();
    QCOMPARE(button()->text(), QStringLiteral("Changing..."));

    const QString token = jwtFor(QStringLiteral("me@example.com"));
    // Only a success carries a body with the new token; the failure rows send an empty payload and
    // are told apart by their code.
    answer(code, code == 0 ? QByteArray("{\"jwt\":\"") + token.toLatin1() + "\",\"token_type\":\"Bearer\"}" : QByteArray());
    // The button becoming enabled again shows that the page has handled the answer. The checks
    // below rely on that and do not wait again.
    QTRY_VERIFY_WITH_TIMEOUT(button()->isEnabled(), kWait);
    QVERIFY(!button()->isAnimated());
    QCOMPARE(button()->text(), QStringLiteral("Change Password"));
    QVERIFY(popup()->isVisible());
    QCOMPARE(popup()->message()->type(), look);
    QCOMPARE(popup()->container()->isArrowVisible(), arrow);
    QCOMPARE(popup()->message()->getErrorText(), title);
    QVERIFY2(popup()->message()->getErrorDesc().startsWith(text), qPrintable(popup()->message()->getErrorDesc()));
    // The message is 140 wide with an arrow and 120 without.
    QCOMPARE(popup()->message()->width(), arrow ? 140 : 120);
    for (const char* name : {"m_leOldPassword", "m_leNewPassword", "m_leReEnterPassword"}) {
        QVERIFY2(this->field(name)->isEnabled() && this->field(name)->text().isEmpty(), name);
        const bool marked = this->field(name)->property("class").toString().endsWith(QStringLiteral(" error_box"));
        QVERIFY2(marked == (field == QLatin1String(name)), name);
    }
    // The support link belongs to the general message alone, so only the "other" and "transport"
    // rows expect it.
    QCOMPARE(popup()->message()->getErrorDesc().contains(QStringLiteral(">Support</a>")), text == kGeneralStart);
    // The new token only with a success; the mark goes with the pop-up.
    QCOMPARE(SettingsManager::getAuthToken() != before, code == 0);
    // Only the end is compared, so text stored in front of the token does not matter.
    if (code == 0)
        QVERIFY(SettingsManager::getAuthToken().endsWith(token));
    // Compared with the exact normal class rather than just looking for the mark, so that nothing
    // else is left behind in the property.
    popup()->hide();
    for (const char* name : {"m_leOldPassword", "m_leNewPassword", "m_leReEnterPassword"})
        QCOMPARE(this->field(name)->property("class").toString(), WizardPageKit::LINE_EDIT_CLASS);
}

void TestPageAccount::lostAnswer_data()
{
    QTest::addColumn<QString>("how");
    // Three ways for the wait to end without an answer; all of them must leave the page in the
    // same state.
    QTest::newRow("disconnected") << "disconnected";
    QTest::newRow("no connection") << "noConnection";
    QTest::newRow("time-out") << "timeout";
}

void TestPageAccount::lostAnswer()
{
    QFETCH(QString, how);
    QVERIFY(makePage());
    fill(QStringLiteral("old-pass-1"), QStringLiteral("new-pass-1"), QStringLiteral("new-pass-1"));
    QTest::mouseClick(button(), Qt::LeftButton);
    QVERIFY(waitForChange().getType() == toCode(IpcMessageType::ChangePassword));
    auto* timer = m_page->findChild<QTimer*>(QStringLiteral("m_answerTimer"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    // The signals are emitted by hand while the link itself stays up, because an answer is still
    // to be sent through it below. For the time-out, setInterval() on a running timer restarts it,
    // so the 60000 ms shrink to 1.
    if (how == QLatin1String("disconnected"))
        emit m_link.ipc->disconnected();
    else if (how == QLatin1String("noConnection"))
        emit m_link.ipc->noConnection();
    else
        timer->setInterval(1);
    QTRY_VERIFY_WITH_TIMEOUT(button()->isEnabled(), kWait);
    // In the first two cases the timer has not fired, so the page must stop it, or it would report
    // a second failure a minute later.
    QVERIFY(!timer->isActive());
    QVERIFY(popup()->isVisible());
    QVERIFY(popup()->message()->getErrorDesc().startsWith(kGeneralStart));

    // The late answer is the account's, no more the page's.
    popup()->hide();
    // The spy is set before sending so that the signal cannot be missed. It proves that the answer
    // arrived; without it, a hidden pop-up could just mean that nothing had come yet. The code is
    // the one that would otherwise mark the old password field.
    QSignalSpy completed(m_account, &UserAccount::changePasswordCompleted);
    answer(0x4000003u);
    QVERIFY(completed.wait(kWait));
    QVERIFY(!popup()->isVisible());
    QVERIFY(!field("m_leOldPassword")->property("class").toString().contains(QStringLiteral("error_box")));
}

void TestPageAccount::emailShownAsText()
{
    QVERIFY(makePage());
    QSignalSpy completed(m_account, &UserAccount::changePasswordCompleted);
    // Sent without a request: the account takes its email from the token in any successful answer,
    // which is the way to give it one with markup inside.
    m_link.service->send(IpcMessage(toCode(IpcMessageType::ChangePassword),
                               QByteArray("{\"jwt\":\"") + jwtFor(QStringLiteral("<b>x</b>@example.com")).toLatin1()
                                   + "\",\"token_type\":\"Bearer\"}",
                               0));
    QVERIFY(completed.wait(kWait));
    QCOMPARE(m_account->getUserEmail(), QStringLiteral("<b>x</b>@example.com"));
    // The email arrived after the page was shown, so the page is activated again before its label
    // is read.
    m_page->activate();
    auto* label = m_page->findChild<QLabel*>(QStringLiteral("m_lblUserEmail"));
    // The label holds rich text, as its own span shows, so the email has to be escaped: "<b>"
    // becomes "&lt;b&gt;" and is displayed as typed instead of turning the text bold.
    QVERIFY(label->text().contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;@example.com")));
    QVERIFY(!label->text().contains(QStringLiteral("<b>")));
    QVERIFY(label->text().startsWith(QStringLiteral("<span style=\"color:#cc")));
}

void TestPageAccount::fieldsTakeNoPasteAndMeterFollows()
{
    QVERIFY(makePage());
    // Puts text on the clipboard first; with an empty one a working paste would leave the field
    // empty too and go unnoticed.
    QApplication::clipboard()->setText(QStringLiteral("pasted-secret"));
    for (const char* name : {"m_leOldPassword", "m_leNewPassword", "m_leReEnterPassword"}) {
        QLineEdit* edit = field(name);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(edit->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!edit->acceptDrops());
        edit->setFocus();
        QTest::keySequence(edit, QKeySequence::Paste);
        QTest::mouseClick(edit, Qt::MiddleButton);
        QVERIFY2(edit->text().isEmpty(), name);
    }
    auto* meter = m_page->findChild<QWidget*>(QStringLiteral("m_wPassStrength"));
    QVERIFY(meter);
    QLineEdit* fresh = field("m_leNewPassword");
    QSignalSpy typed(fresh, &QLineEdit::textChanged);
    // Typing must still work where pasting does not: three keys give three change signals.
    QTest::keyClicks(fresh, QStringLiteral("aB3"));
    QCOMPARE(typed.size(), 3);
    // Passwords must not survive hiding the page; showing it again starts with an empty field.
    m_page->hide();
    m_page->show();
    QVERIFY(fresh->text().isEmpty());
}

void TestPageAccount::supportLink()
{
    QVERIFY(makePage());
    fill(QStringLiteral("old-pass-1"), QStringLiteral("new-pass-1"), QStringLiteral("new-pass-1"));
    QTest::mouseClick(button(), Qt::LeftButton);
    QVERIFY(waitForChange().getType() == toCode(IpcMessageType::ChangePassword));
    // A failure code that is not among the rows of answers_data().
    answer(0x7000001u);
    QTRY_VERIFY_WITH_TIMEOUT(popup()->isVisible(), kWait);
    // Emitting the signal stands in for a click on the link, whose position in the text the test
    // does not need to know. The page must close the pop-up and track the click once.
    emit popup()->message()->linkActivated(QStringLiteral("#"));
    QVERIFY(!popup()->isVisible());
    QCOMPARE(m_recorder->find(kPage, QStringLiteral("Support link clicked")).size(), 1);
}

// The test class is declared in a source file, so the include after this line is needed for its
// Q_OBJECT parts.
ORV_GUI_TEST_MAIN(TestPageAccount)
#include "tst_pageaccount.moc"
