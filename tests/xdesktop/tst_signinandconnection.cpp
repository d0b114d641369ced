// A user who restarts, whose sign-in went stale or whose back end went away, on the real
// programs under X: a window always stays in sight and leads back to a signed-in desktop.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include "desktopstack.h"
#include "orvhttpconstants.h"
#include "xdesktoptest.h"

namespace {

const QString kWizardTitle = QStringLiteral("^Orvane Backup Setup Wizard$");
const QString kTypedName = QStringLiteral("Typed Name PC");

// The windows the desktop has mapped, for a failure's message.
QString mappedWindows(DesktopStack& stack)
{
    QStringList names;
    for (const XWidget& w : stack.widgets(QStringLiteral("*")))
        if (w.path.size() == 1)
            names << w.pathText() + QLatin1Char('=') + w.text;
    return names.join(QStringLiteral(", "));
}

} // namespace

class TestSignInAndConnection : public QObject
{
    Q_OBJECT

private slots:
    void restartedDoubleKeepsTheSignIn();
    void expiredSignInOpensTheLoginPage();
    void wizardStaysWhenTheBackEndGoes();
    void mainWindowStaysWhenTheBackEndGoes();

private:
    // A login with the account's password straight at the double: its sign-in token.
    QString signInToken(DesktopStack& stack);
    // The status of a login with that token.
    int tokenLoginStatus(DesktopStack& stack, const QString& jwt);
    QNetworkReply* post(DesktopStack& stack, const QByteArray& body, const QByteArray& authorization);

    QNetworkAccessManager m_network;
};

QNetworkReply* TestSignInAndConnection::post(DesktopStack& stack, const QByteArray& body,
                                            const QByteArray& authorization)
{
    QNetworkRequest request(QUrl(stack.services().backendUrl() + orv_http::API_USER_LOGIN_URL));
    request.setRawHeader(orv_http::HEAD_ACCESS_ID.toLatin1(), "xdesktop-test-client");
    request.setRawHeader(orv_http::HEAD_USER_AGENT.toLatin1(), "xdesktop test");
    request.setHeader(QNetworkRequest::ContentTypeHeader, orv_http::POST_MEDIA_TYPE);
    if (!authorization.isEmpty())
        request.setRawHeader(orv_http::HEAD_AUTHORIZATION.toLatin1(), authorization);
    QNetworkReply* reply = m_network.post(request, body);
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(60000);
    reply->deleteLater();
    return reply;
}

QString TestSignInAndConnection::signInToken(DesktopStack& stack)
{
    const QByteArray body = "email=" + QUrl::toPercentEncoding(stack.options().email) + "&password="
                            + QUrl::toPercentEncoding(stack.options().password);
    QNetworkReply* reply = post(stack, body, QByteArray());
    return QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("jwt")).toString();
}

int TestSignInAndConnection::tokenLoginStatus(DesktopStack& stack, const QString& jwt)
{
    QNetworkReply* reply = post(stack, QByteArray(), "Bearer " + jwt.toLatin1());
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Two starts of the desktop with a restart of the double between them: the second one signs in
// by the stored token and lands on the main window, no error box.
void TestSignInAndConnection::restartedDoubleKeepsTheSignIn()
{
    DesktopStack stack(QStringLiteral("restarted_double"));
    QVERIFY2(stack.start(), qPrintable(stack.error()));
    QVERIFY2(stack.quitDesktop(), qPrintable(stack.error()));
    QVERIFY2(stack.waitForDesktopExit(DesktopStack::kWaitMs), qPrintable(stack.error()));
    stack.stopDouble();
    QVERIFY2(stack.restartDouble(), qPrintable(stack.services().error()));

    QVERIFY2(stack.startDesktop(), qPrintable(stack.error()));
    QVERIFY2(stack.waitForMainWindow(), qPrintable(stack.error() + QLatin1Char(' ') + mappedWindows(stack)));
    QVERIFY2(stack.widgets(QStringLiteral("DlgGeneralError")).isEmpty(), qPrintable(mappedWindows(stack)));
    QVERIFY(stack.screen().visibleWindows(kWizardTitle).isEmpty());
    QVERIFY(!stack.screenshot(QStringLiteral("second_start_main_window")).isEmpty());
}

// The stored sign-in token has expired by the next start: the wizard's login page opens with the
// e-mail filled in, and no error box.
void TestSignInAndConnection::expiredSignInOpensTheLoginPage()
{
    DesktopStack::Options options = DesktopStack::Options::fromEnvironment();
    options.doubleArguments = QStringList{QStringLiteral("--jwt-ttl=90")};
    DesktopStack stack(QStringLiteral("expired_sign_in"));
    QVERIFY2(stack.start(options), qPrintable(stack.error()));
    // Made after the desktop's own: once it is refused, the desktop's is too.
    const QString later = signInToken(stack);
    QVERIFY(!later.isEmpty());
    QVERIFY2(stack.quitDesktop(), qPrintable(stack.error()));
    QVERIFY2(stack.waitForDesktopExit(DesktopStack::kWaitMs), qPrintable(stack.error()));
    QTRY_COMPARE_WITH_TIMEOUT(tokenLoginStatus(stack, later), 401, DesktopStack::kWaitMs);

    QVERIFY2(stack.startDesktop(), qPrintable(stack.error()));
    const QString email = stack.options().email;
    const XWidget field = stack.waitForWidget(QStringLiteral("PageLogin/m_txtEmail"), DesktopStack::kWaitMs,
                                              [&](const XWidget& w) { return w.text == email; });
    QVERIFY2(field.isValid(), qPrintable(stack.error() + QLatin1Char(' ') + mappedWindows(stack)));
    QVERIFY(stack.screen().waitForWindow(kWizardTitle, DesktopStack::kWaitMs));
    QVERIFY2(stack.widgets(QStringLiteral("DlgGeneralError")).isEmpty(), qPrintable(mappedWindows(stack)));
    QVERIFY(!stack.screenshot(QStringLiteral("login_page")).isEmpty());
}

// Signing in on the wizard, then the back end goes while the device gets its name: the wizard
// stays on screen with its page's error, and once the back end is back the desktop signs in
// again with the typed name still there.
void TestSignInAndConnection::wizardStaysWhenTheBackEndGoes()
{
    DesktopStack::Options options = DesktopStack::Options::fromEnvironment();
    options.signedIn = false;
    DesktopStack stack(QStringLiteral("wizard_without_back_end"));
    QVERIFY2(stack.start(options), qPrintable(stack.error()));

    // An e-mail remembered from an earlier sign-in in this home opens the login page; else the
    // create-account page leads there.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !stack.widgets(QStringLiteral("PageLogin/m_btnLogin")).isEmpty()
                   || !stack.widgets(QStringLiteral("PageCreateAccount/m_btnTitleLogin")).isEmpty();
        },
        DesktopStack::kWaitMs));
    if (stack.widgets(QStringLiteral("PageLogin/m_btnLogin")).isEmpty())
        QVERIFY2(stack.clickWidget(QStringLiteral("PageCreateAccount/m_btnTitleLogin")), qPrintable(stack.error()));
    // An empty e-mail: the error pop-up at the field. One click into the field closes it and
    // gives the field the focus, so the typing goes in.
    QVERIFY(stack.clickWidget(QStringLiteral("PageLogin/m_txtEmail")));
    QVERIFY(stack.screen().key(QStringLiteral("ctrl+a")));
    QVERIFY(stack.screen().key(QStringLiteral("BackSpace")));
    QVERIFY2(stack.clickWidget(QStringLiteral("PageLogin/m_btnLogin")), qPrintable(stack.error()));
    QVERIFY2(stack.waitForWidget(QStringLiteral("PageLoginTooltipError")).isValid(),
             qPrintable(stack.error() + QLatin1Char(' ') + mappedWindows(stack)));
    QVERIFY(!stack.screenshot(QStringLiteral("01_login_error")).isEmpty());
    QVERIFY(stack.clickWidget(QStringLiteral("PageLogin/m_txtEmail")));
    QVERIFY2(stack.waitForNoWidget(QStringLiteral("PageLoginTooltipError")), qPrintable(mappedWindows(stack)));
    QVERIFY(stack.screen().type(stack.options().email));
    const QString email = stack.options().email;
    QVERIFY2(stack.waitForWidget(QStringLiteral("PageLogin/m_txtEmail"), 30000,
                                 [&](const XWidget& w) { return w.text == email; })
                 .isValid(),
             qPrintable(stack.error()));
    QVERIFY(stack.clickWidget(QStringLiteral("PageLogin/m_txtPassword")));
    QVERIFY(stack.screen().type(stack.options().password));
    QVERIFY(stack.clickWidget(QStringLiteral("PageLogin/m_btnLogin")));
    const XWidget name = stack.waitForWidget(QStringLiteral("PageNameYourPc/m_txtComputerName"));
    QVERIFY2(name.isValid(), qPrintable(stack.error() + QLatin1Char(' ') + mappedWindows(stack)));
    QVERIFY(stack.clickWidget(QStringLiteral("PageNameYourPc/m_txtComputerName")));
    QVERIFY(stack.screen().key(QStringLiteral("ctrl+a")));
    QVERIFY(stack.screen().type(kTypedName));

    stack.stopDouble();
    QVERIFY(stack.clickWidget(QStringLiteral("PageNameYourPc/m_btnNext")));
    QVERIFY2(stack.waitForDesktopLog("The back end cannot be reached"), qPrintable(stack.error()));
    // Asked after the desktop dealt with the loss: the wizard is still there, says what went
    // wrong, and X shows it.
    const XWidget wizard = stack.waitForWidget(QStringLiteral("WizardInitial"), DesktopStack::kWaitMs,
                                               [](const XWidget& w) { return w.path.size() == 1; });
    QVERIFY2(wizard.isValid(), qPrintable(stack.error() + QLatin1Char(' ') + mappedWindows(stack)));
    QVERIFY(stack.screen().isViewable(wizard.window));
    QVERIFY2(stack.waitForWidget(QStringLiteral("PageNameYourPcTooltipError")).isValid(),
             qPrintable(stack.error() + QLatin1Char(' ') + mappedWindows(stack)));
    QVERIFY(!stack.screenshot(QStringLiteral("02_back_end_gone")).isEmpty());

    QVERIFY2(stack.restartDouble(), qPrintable(stack.services().error()));
    QVERIFY2(stack.waitForDesktopLog("Signed in again"), qPrintable(stack.error()));
    QVERIFY(stack.waitForWidget(QStringLiteral("PageNameYourPc/m_txtComputerName"), DesktopStack::kWaitMs,
                                [](const XWidget& w) { return w.text == kTypedName; })
                .isValid());
    QVERIFY(!stack.screenshot(QStringLiteral("03_back_again")).isEmpty());
    // The page takes the user on: Next names the device and opens the next page.
    QVERIFY2(stack.clickWidget(QStringLiteral("PageNameYourPc/m_btnNext")), qPrintable(stack.error()));
    QVERIFY2(stack.waitForWidget(QStringLiteral("PageStartProtecting")).isValid(),
             qPrintable(stack.error() + QLatin1Char(' ') + stack.describeWidgets().join(QStringLiteral("; "))));
    QVERIFY(!stack.screenshot(QStringLiteral("04_next_page")).isEmpty());
}

namespace {

// The info bar cross-fades from one state to the next (about a second): a capture for review
// waits until the given state shows alone, none of the others half faded over it.
bool infoBarShowsOnly(DesktopStack& stack, const QString& stateClass)
{
    return QTest::qWaitFor(
        [&] {
            bool shown = false;
            for (const XWidget& w : stack.widgets(QStringLiteral("MainWindow/*"))) {
                const QString& cls = w.path.last().second;
                if (!cls.startsWith(QLatin1String("InfoState")))
                    continue;
                if (cls == stateClass)
                    shown = w.opacity >= 1.0;
                else if (w.opacity > 0.0)
                    return false;
            }
            return shown;
        },
        DesktopStack::kWaitMs);
}

} // namespace

// The back end goes while the main window is open: it stays, its dashboard says so, and it
// signs in again once the back end is back.
void TestSignInAndConnection::mainWindowStaysWhenTheBackEndGoes()
{
    DesktopStack stack(QStringLiteral("main_window_without_back_end"));
    QVERIFY2(stack.start(), qPrintable(stack.error()));
    const quint64 window = stack.waitForMainWindow();
    stack.stopDouble();
    // My Backups asks the back end for the backed-up folders.
    QVERIFY2(stack.clickWidget(QStringLiteral("MainWindow/OrvNavBtn=My Backups")), qPrintable(stack.error()));
    QVERIFY2(stack.waitForDesktopLog("The back end cannot be reached"), qPrintable(stack.error()));
    QVERIFY2(stack.clickWidget(QStringLiteral("MainWindow/OrvNavBtn=Dashboard")), qPrintable(stack.error()));
    QVERIFY2(stack.waitForWidget(QStringLiteral("MainWindow/DashboardStateConnectionLost")).isValid(),
             qPrintable(stack.error() + QLatin1Char(' ') + mappedWindows(stack)));
    QVERIFY(stack.screen().isViewable(window));
    QVERIFY(infoBarShowsOnly(stack, QStringLiteral("InfoStateConnectionLost")));
    QVERIFY(!stack.screenshot(QStringLiteral("01_connection_lost")).isEmpty());

    QVERIFY2(stack.restartDouble(), qPrintable(stack.services().error()));
    QVERIFY2(stack.waitForDesktopLog("Signed in again"), qPrintable(stack.error()));
    QVERIFY(stack.waitForNoWidget(QStringLiteral("MainWindow/DashboardStateConnectionLost")));
    QVERIFY(stack.screen().isViewable(window));
    QVERIFY(infoBarShowsOnly(stack, QStringLiteral("InfoStateNoBackup")));
    QVERIFY(!stack.screenshot(QStringLiteral("02_back_again")).isEmpty());
}

ORV_XDESKTOP_TEST_MAIN(TestSignInAndConnection)
#include "tst_signinandconnection.moc"
