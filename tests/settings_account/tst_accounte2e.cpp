// The account page's password change reaches the back-end double through the real service: a
// wrong current password is refused there, the right one changes it, the desktop keeps the new
// token and a desktop started again signs in with it.

#include <QLineEdit>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "account/useraccount.h"
#include "eventlog/eventlogger.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/settings/pageaccount.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessagetypes.h"
#include "logsecretscanner.h"
#include "orvconstants.h"
#include "servicefixture.h"
#include "settings/settingsmanager.h"

namespace {
// Runs a back-end double and the real service, and changes the password by typing into the account
// page and clicking its button. Requests go from the page through UserAccount and IpcCommunicator
// to the service and on to the double. The results are read from the error popup, the stored token
// and further sign-ins. connectClient builds the desktop side and has to come before any login;
// calling it again plays a restart, because settings outlive the objects. The log folders are
// searched last, when every password has been used.
const QString kEmail = QStringLiteral("account@example.org");
const QString kOld = QStringLiteral("old-e2e-pass");
const QString kNew = QStringLiteral("New-e2e-pass-42");
const QString kWrong = QStringLiteral("wrong-e2e-pass");
// Upper limit in milliseconds for each wait; a signal that comes sooner ends the wait at once.
constexpr int kWait = 120000;
} // namespace

class TestAccountE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void passwordChangeReachesTheBackEnd();

private:
    void connectClient();
    uint login(const QString& email, const QString& password);
    uint loginWithToken(const QString& token);
    void change(PageAccount& page, const QString& current, const QString& fresh);

    gui_test::GuiTestLook m_look;
    QTemporaryDir m_logs;
    std::unique_ptr<ServiceFixture> m_fixture;
    // Both pointers refer to objects handed to m_look. They are stale after m_look.clear() until
    // connectClient sets them again.
    IpcCommunicator* m_ipc = nullptr;
    UserAccount* m_account = nullptr;
};

void TestAccountE2e::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    EventLogger::initEventLogger(m_logs.path(), QByteArray("account e2e"));
    registerIpcMetaTypes();
    // Name and home folder come from the environment, so that the service and this process use the
    // same channel and settings.
    m_fixture = std::make_unique<ServiceFixture>(
        qEnvironmentVariable("HOME"), qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH), QString()});
    // The double is started first; if that fails, the service is not started and the fixture's
    // error text is shown.
    QVERIFY2(m_fixture->startDouble(kEmail, kOld) && m_fixture->startService(), qPrintable(m_fixture->error()));
}

void TestAccountE2e::cleanupTestCase()
{
    // The client objects go first, while the service they are connected to is still running.
    m_look.clear();
    m_fixture.reset();
}

void TestAccountE2e::connectClient()
{
    // Drops the previous client, if there is one, which makes a second call act like a desktop
    // started again.
    m_look.clear();
    m_look.installStandardLookWithSkin();
    m_ipc = m_look.install(new IpcCommunicator(nullptr, 250));
    m_account = m_look.install(new UserAccount(m_ipc, nullptr, nullptr));
    // Set up before connect(), so that a quick connection cannot slip past the wait. The login and
    // change helpers below keep the same order.
    QSignalSpy connected(m_ipc, &IpcCommunicator::connected);
    m_ipc->connect();
    QVERIFY(connected.wait(kWait));
    m_ipc->sendClientInfo(SettingsManager::getDeviceId());
}

uint TestAccountE2e::login(const QString& email, const QString& password)
{
    QSignalSpy result(m_ipc, &IpcCommunicator::loginResult);
    m_ipc->login(email, password);
    // The service's result code, 0 for success. A timeout gives 0xDEADBEEF, which a comparison
    // with 0 cannot take for a sign-in.
    return result.wait(kWait) ? result.first().at(0).toUInt() : 0xDEADBEEF;
}

uint TestAccountE2e::loginWithToken(const QString& token)
{
    QSignalSpy result(m_ipc, &IpcCommunicator::loginResult);
    m_ipc->login(token);
    return result.wait(kWait) ? result.first().at(0).toUInt() : 0xDEADBEEF;
}

// Returns once the change has been answered, whether accepted or refused; the caller tells the two
// apart by the popup and the token. The fields are found by object name, so renaming a widget
// breaks this lookup.
void TestAccountE2e::change(PageAccount& page, const QString& current, const QString& fresh)
{
    page.findChild<QLineEdit*>(QStringLiteral("m_leOldPassword"))->setText(current);
    page.findChild<QLineEdit*>(QStringLiteral("m_leNewPassword"))->setText(fresh);
    page.findChild<QLineEdit*>(QStringLiteral("m_leReEnterPassword"))->setText(fresh);
    auto* button = page.findChild<OrvAnimatedButton*>(QStringLiteral("m_btnChangePassword"));
    QSignalSpy completed(m_account, &UserAccount::changePasswordCompleted);
    QTest::mouseClick(button, Qt::LeftButton);
    // The click disables the button before it returns, so a second change cannot be sent while
    // this one is out; the answer enables it again.
    QVERIFY(!button->isEnabled());
    QVERIFY(completed.wait(kWait));
    QVERIFY(button->isEnabled());
}

void TestAccountE2e::passwordChangeReachesTheBackEnd()
{
    connectClient();
    QCOMPARE(login(kEmail, kOld), 0u);
    // Kept for two comparisons: a refused change must leave this token in place, and a successful
    // one must replace it.
    const QString firstToken = SettingsManager::getAuthToken();
    QVERIFY(!firstToken.isEmpty());

    PageAccount page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.activate();
    FieldErrorPopup* popup = page.findChild<FieldErrorPopup*>();

    // Refused by the back end: the current password is marked.
    change(page, kWrong, kNew);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->message()->getErrorDesc(), QStringLiteral("Invalid Password"));
    QVERIFY(popup->container()->isArrowVisible());
    // The mark is added at the end of the field's class property, so only the ending is compared.
    QVERIFY(page.findChild<QLineEdit*>(QStringLiteral("m_leOldPassword"))->property("class").toString().endsWith(QStringLiteral(" error_box")));
    QCOMPARE(SettingsManager::getAuthToken(), firstToken);

    // Works with the old password only because the refused attempt changed nothing at the back
    // end.
    change(page, kOld, kNew);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->message()->getErrorText(), QStringLiteral("Success!"));
    for (const char* name : {"m_leOldPassword", "m_leNewPassword", "m_leReEnterPassword"})
        QVERIFY2(page.findChild<QLineEdit*>(QString::fromLatin1(name))->text().isEmpty(), name);
    const QString newToken = SettingsManager::getAuthToken();
    QVERIFY(!newToken.isEmpty() && newToken != firstToken);
    QCOMPARE(m_account->getUserEmail(), kEmail);

    // A desktop started again signs in with the stored token; the old password is gone.
    connectClient();
    // The token is read back from the settings, the only thing carried over from the earlier
    // client.
    QCOMPARE(loginWithToken(SettingsManager::getAuthToken()), 0u);
    QVERIFY(login(kEmail, kOld) != 0u);
    QCOMPARE(login(kEmail, kNew), 0u);

    const QString serviceLogs = qEnvironmentVariable("HOME") + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH;
    // Checked first, so that an empty list of hits cannot come from a folder that is not there.
    QVERIFY(QDir(serviceLogs).exists());
    for (const QString& dir : {m_logs.path(), serviceLogs}) {
        // The rejected password is searched for too, since it passed through the same calls as the
        // others.
        const QStringList hits = LogSecretScanner::scan(dir, {kOld, kNew, kWrong});
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join('\n')));
    }
}

ORV_GUI_TEST_MAIN(TestAccountE2e)
#include "tst_accounte2e.moc"
