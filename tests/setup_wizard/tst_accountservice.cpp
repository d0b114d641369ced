// The account pages on the desktop core in this process, against the real orvservice and the
// back-end double: a wrong password, a --user sign-in, sign-ups, the confirmation wait and a
// back-end failure, then the desktop's event log is searched for the passwords.

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "account/useraccount.h"
#include "accountpagesrig.h"
#include "eventlog/eventlogger.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/wizards/setup/pageconfirmaccount.h"
#include "gui/wizards/setup/pagecreateaccount.h"
#include "gui/wizards/setup/pagelogin.h"
#include "gui/wizards/wizardinitial.h"
#include "guitestapp.h"
#include "ipc/ipccommunicator.h"
#include "logsecretscanner.h"
#include "servicefixture.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/startupmanager.h"

using namespace account_test;

namespace {

// Drives the login, create-account and confirm pages in hosts of their own, while the core's
// start-up manager does the signing in and the core's wizard shows where that leads.
// accountRoads() is one sequence because its blocks build on each other: the first must be signed
// out before the sign-up, and the confirm page signs in the account which the sign-up made.
// Sign-ins are judged by the code nextOutcome() returns, sign-ups by the signals of the
// communicator and the page. The fixture must be running before the core is initialised and must
// outlast it.
const QString kUser = QStringLiteral("user@orvane.test");
const QString kUserPassword = QStringLiteral("User-pass-4711");
const QString kWrongPassword = QStringLiteral("Wrong-pass-0815");
// Not given to startDouble(), so the double first hears of this address in the sign-up.
const QString kNewUser = QStringLiteral("newcomer@orvane.test");
const QString kNewPassword = QStringLiteral("Newcomer-pass-42");
// In milliseconds, so two minutes: an upper limit, as the waits end as soon as their signal or
// condition comes.
constexpr int kWait = 120000;

} // namespace

class TestAccountService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void accountRoads();

private:
    // The double's test routes; the HTTP status, -1 without a reply.
    int get(const QString& pathAndQuery);
    void signIn(PageLogin& page, const QString& email, const QString& password);
    uint nextOutcome(QPushButton* button);

    // Created in initTestCase() and reset by hand in cleanupTestCase(), so that it ends after the
    // core has closed and not at some point of this object's destruction.
    std::unique_ptr<ServiceFixture> m_fixture;
    // The event log's folder, removed with this object, so the scan has to run inside a test
    // function.
    QTemporaryDir m_logs;
    // Registered by address as the handler for http, so it must live until cleanupTestCase()
    // unsets the handler.
    UrlSink m_urls;
};

void TestAccountService::initTestCase()
{
    // The desktop's names, as its main sets them: its key files are found under them.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    qputenv("ORV_SUPPORT_PHONE_IRELAND", "+000 1111");
    qputenv("ORV_SUPPORT_PHONE_USA", "+000 2222");
    qputenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE", "000 3333");
    // The log is opened before the core is initialised, so the core's start is in the folder that
    // is scanned at the end.
    EventLogger::initEventLogger(m_logs.path(), QByteArray("account pages"));
    m_fixture = std::make_unique<ServiceFixture>(
        qEnvironmentVariable("HOME"), qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH), QString()});
    // The service is started only if the double came up, and kUser is the one account the double
    // is started with.
    QVERIFY2(m_fixture->startDouble(kUser, kUserPassword) && m_fixture->startService(), qPrintable(m_fixture->error()));
    // Links opened through QDesktopServices call the sink's slot "open" by name instead of
    // starting a browser. Only the http scheme is taken over.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
}

void TestAccountService::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    OrvDeskCore* core = OrvDeskCore::instance();
    // Without a start-up manager there is nothing to close. Otherwise the main window must be gone
    // before the fixture is reset, or the core would lose its service while still closing.
    if (core->getStartUpManager()) {
        core->closeApp();
        QTRY_VERIFY_WITH_TIMEOUT(!core->getMainWindow(), kWait);
    }
    m_fixture.reset();
}

int TestAccountService::get(const QString& pathAndQuery)
{
    return m_fixture->getFromDouble(pathAndQuery, kWait);
}

uint TestAccountService::nextOutcome(QPushButton* button)
{
    // The spy is in place before the click. wait() counts only signals that come after it is
    // called, so the outcome has to arrive through the event loop and not inside the click itself.
    QSignalSpy finished(OrvDeskCore::instance()->getStartUpManager(), &StartUpManager::finished);
    QTest::mouseClick(button, Qt::LeftButton);
    // QVERIFY cannot be used in a function that returns a value. The marker equals none of the
    // codes the callers compare with, so after a timeout those comparisons fail.
    if (!finished.wait(kWait))
        return 0xDEADBEEF;
    return finished.first().at(0).toUInt();
}

void TestAccountService::signIn(PageLogin& page, const QString& email, const QString& password)
{
    // Fills in the form only. The click is left to nextOutcome(), which has to set up its spy
    // first.
    edit(&page, "m_txtEmail")->setText(email);
    edit(&page, "m_txtPassword")->setText(password);
}

void TestAccountService::accountRoads()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    QSignalSpy started(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(started.wait(kWait));
    QCOMPARE(started.first().at(0).toUInt(), 0u);
    WizardInitial* wizard = core->getWizardInitial();
    // Nobody signed in here before: the create-account page.
    QCOMPARE(wizard->currentPage(), 121);
    UserAccount* account = core->getUserAccount();

    {
        auto* page = new PageLogin;
        PageHost host(page);
        page->activate();
        auto* login = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnLogin");

        // The double's forgotten-password page, through the opener.
        QTest::mouseClick(gui_test::namedChild<QPushButton>(*page, "m_btnForgottenPass"), Qt::LeftButton);
        // Comparing the whole list also proves that exactly one link was opened. get() then takes
        // only the path, as it adds the double's address itself.
        QCOMPARE(m_urls.urls, QList<QUrl>{QUrl(m_fixture->backendUrl() + QStringLiteral("/pages/forgot-password"))});
        QCOMPARE(get(m_urls.urls.first().path()), 200);

        signIn(*page, kUser, kWrongPassword);
        QCOMPARE(nextOutcome(login), 0x2000002u);
        PopupState popup = popupState(page->errorPopup());
        // No arrow here, as the message is about the email and password together. The "Email
        // already exists" pop-up below has one, along with the error look on the email field.
        QVERIFY(popup.visible && !popup.arrow);
        QCOMPARE(popup.text, QStringLiteral("Wrong Email or password."));
        // A refused sign-in empties the password field, and no token may be left in the settings.
        QVERIFY(edit(page, "m_txtPassword")->text().isEmpty());
        QVERIFY(!account->isLoggedIn());
        QVERIFY(SettingsManager::getAuthToken().isEmpty());

        // The --user account is confirmed; this computer is new to it.
        signIn(*page, kUser, kUserPassword);
        QCOMPARE(nextOutcome(login), 0u);
        // The button was pressed on this separate page, yet the core's own wizard has moved on
        // from 121.
        QCOMPARE(wizard->currentPage(), 124);
        QVERIFY(account->isLoggedIn());
        page->deactivate();
    }
    // The sign-up has to start with nobody signed in, and the account must say so as soon as
    // signOut() returns.
    core->signOut();
    QVERIFY(!account->isLoggedIn());

    {
        auto* page = new PageCreateAccount;
        PageHost host(page);
        page->activate();
        auto* create = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnCreateAccount");
        gui_test::namedChild<QCheckBox>(*page, "m_chbMarketingConsent")->setChecked(true);
        auto fill = [&](const QString& email) {
            edit(page, "m_txtEmail")->setText(email);
            edit(page, "m_txtPassword")->setText(kNewPassword);
            edit(page, "m_txtConfirmPassword")->setText(kNewPassword);
        };
        fill(kUser);
        // A refused sign-up is reported by the communicator, not by the start-up manager, so
        // nextOutcome() would be the wrong wait here.
        QSignalSpy signUp(core->getIpcCommunicator(), &IpcCommunicator::signUpResult);
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(signUp.wait(kWait));
        const PopupState popup = popupState(page->errorPopup());
        QVERIFY(popup.visible && popup.arrow);
        QCOMPARE(popup.text, QStringLiteral("Email already exists"));
        QVERIFY(hasErrorLook(edit(page, "m_txtEmail")));
        page->errorPopup()->hide();

        fill(kNewUser);
        // The page asks for the next one when the sign-up succeeds, and by then must have emptied
        // its fields so that no password stays in them.
        QSignalSpy next(page, &IPage::navigateToNextPage);
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(next.wait(kWait));
        for (const char* name : {"m_txtEmail", "m_txtPassword", "m_txtConfirmPassword"})
            QVERIFY(edit(page, name)->text().isEmpty());
        page->deactivate();
    }

    {
        auto* page = new PageConfirmAccount;
        PageHost host(page);
        page->activate();
        auto* next = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext");
        auto* error = gui_test::namedChild<QLabel>(*page, "m_lblError");
        auto* phones = gui_test::namedChild<QWidget>(*page, "m_wPhones");

        // Nothing is typed on this page: it signs in with what the sign-up kept. An unconfirmed
        // account gets a message without the support numbers, and the button stays enabled for the
        // next try.
        QCOMPARE(nextOutcome(next), 0x5000003u);
        QVERIFY(error->text().contains(QStringLiteral("Please confirm your account")));
        QVERIFY(!phones->isVisible());
        QVERIFY(next->isEnabled());

        QCOMPARE(get(QStringLiteral("/_double/fail_next?path=/v1/user/login&status=500&code=999999")), 200);
        // The exact code is left open. What counts is that this failure, unlike the unconfirmed
        // account, brings up the support numbers.
        QVERIFY(nextOutcome(next) != 0u);
        QVERIFY(error->text().contains(QStringLiteral("There was a problem")));
        QVERIFY(phones->isVisible());
        QVERIFY(!account->isLoggedIn());

        // %40 is the encoded @, so the address is kNewUser and has to change along with it. The
        // same button then succeeds on its third press.
        QCOMPARE(get(QStringLiteral("/_double/confirm?email=newcomer%40orvane.test")), 200);
        QCOMPARE(nextOutcome(next), 0u);
        QCOMPARE(wizard->currentPage(), 124);
        QVERIFY(account->isLoggedIn());
        page->deactivate();
    }

    // Runs last so that the log covers all the attempts above. The two addresses are searched for
    // as well as the three passwords, and the hits become the failure message.
    const QStringList hits = LogSecretScanner::scan(m_logs.path(), {kUserPassword, kWrongPassword, kNewPassword, kUser, kNewUser});
    QVERIFY2(hits.isEmpty(), qPrintable(hits.join(QLatin1Char('\n'))));
}

ORV_GUI_TEST_MAIN(TestAccountService)
#include "tst_accountservice.moc"
