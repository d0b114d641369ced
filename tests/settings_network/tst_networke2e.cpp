// The proxy applied on the network page reaches the real service: its back-end requests then go
// through a test proxy with a login (HTTP, then SOCKS5) until the box is unchecked, and a desktop
// started again with the proxy on sends it to a freshly started service.

#include <QCheckBox>
#include <QFile>
#include <QSettings>
#include <QLineEdit>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "../setup_wizard/accountpagesrig.h"
#include "account/useraccount.h"
#include "eventlog/eventlogger.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/pagenetwork.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcrecordkeys.h"
#include "logsecretscanner.h"
#include "orvconstants.h"
#include "loopbackhttpproxy.h"
#include "servicefixture.h"
#include "settings/settingsmanager.h"
#include "socks5relay.h"
#include "startup/startupmanager.h"

namespace {
// The backend double is started with this pair and login() later sends the same one, so the two
// uses must stay in step.
const QString kEmail = QStringLiteral("network@example.org");
const QString kPassword = QStringLiteral("network-e2e-pass");
// One login serves both proxies and is typed into the page. The password has to be distinctive,
// because the end of the test searches the logs and the settings file for it, and an ordinary word
// could match unrelated text.
const QByteArray kProxyUser = "proxy-user";
const QByteArray kProxyPassword = "proxy-pa55";
// Milliseconds, so two minutes. It is an upper limit and not a pause: each wait ends as soon as
// its signal or condition arrives.
constexpr int kWait = 120000;

} // namespace

// One long scenario in a single slot, because each stage starts from what the previous one left:
// the login, the page, the stored proxy and the growing target lists of the two proxies.
class TestNetworkE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void appliedProxyCarriesTheServiceTraffic();

private:
    // The type is the user data of a combo box entry: 0 selects HTTP and 1 selects SOCKS5.
    void apply(PageNetwork& page, int type, quint16 port);
    // One back-end request of the service; its reply code.
    uint userSpace();

    // Outlives the start-up manager the look holds.
    account_test::NoStartUpUi m_ui;
    gui_test::GuiTestLook m_look;
    QTemporaryDir m_logs;
    std::unique_ptr<ServiceFixture> m_fixture;
    // Borrowed from m_look, which holds the installed object. After m_look.clear() it has to be
    // assigned again before userSpace() is called.
    IpcCommunicator* m_ipc = nullptr;
};

void TestNetworkE2e::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    EventLogger::initEventLogger(m_logs.path(), QByteArray("network e2e"));
    registerIpcMetaTypes();
    m_fixture = std::make_unique<ServiceFixture>(
        qEnvironmentVariable("HOME"), qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH), QString()});
    // The && keeps the service from being started when the double failed, so error() describes the
    // first failure.
    QVERIFY2(m_fixture->startDouble(kEmail, kPassword) && m_fixture->startService(), qPrintable(m_fixture->error()));
}

void TestNetworkE2e::cleanupTestCase()
{
    // The client objects go while the service is still running; the fixture that started it goes
    // after them.
    m_look.clear();
    m_fixture.reset();
}

void TestNetworkE2e::apply(PageNetwork& page, int type, quint16 port)
{
    auto* box = page.findChild<QCheckBox*>(QStringLiteral("m_chbProxy"));
    // A click toggles the box, so it is sent only when the box is off. On the switch to SOCKS5 the
    // box is still checked from the HTTP stage, and a second click would turn the proxy off.
    if (!box->isChecked())
        QTest::mouseClick(box, Qt::LeftButton);
    page.findChild<OrvComboBox*>(QStringLiteral("m_cbProxyType"))->setCurrentData(type, Qt::UserRole, true);
    const auto set = [&](const char* name, const QString& text) {
        auto* edit = page.findChild<QLineEdit*>(QString::fromLatin1(name));
        // keyClicks() adds to the text already there. Without clear(), the second call would leave
        // "127.0.0.1127.0.0.1" in the server field.
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    set("m_leServer", QStringLiteral("127.0.0.1"));
    set("m_lePort", QString::number(port));
    set("m_leProxyUserName", QString::fromLatin1(kProxyUser));
    set("m_leProxyPassword", QString::fromLatin1(kProxyPassword));
    // Nothing is waited for here. Whether the service took the new proxy shows only in the
    // userSpace() call that follows each apply().
    QTest::mouseClick(page.findChild<OrvButton*>(QStringLiteral("m_btnApply")), Qt::LeftButton);
}

uint TestNetworkE2e::userSpace()
{
    // The spy exists before the request is sent, so a quick reply cannot be missed.
    QSignalSpy space(m_ipc, &IpcCommunicator::userSpaceResult);
    m_ipc->getUserSpace();
    // A timeout yields a non-zero code. The callers compare with 0, so a missing reply fails the
    // test like an error reply does.
    if (!space.wait(kWait))
        return 0xDEADBEEF;
    return space.first().at(0).toUInt();
}

void TestNetworkE2e::appliedProxyCarriesTheServiceTraffic()
{
    // The double's storage host listens on a port of its own.
    const auto isStorage = [](const QByteArray& target) {
        const QUrl url(QString::fromUtf8(target));
        return url.host() == QLatin1String("127.0.0.1") && url.path().startsWith(QLatin1String("/storage/"));
    };
    // Both proxies run from the start, so each stage can also check that the one not selected
    // received nothing.
    LoopbackHttpProxy http(kProxyUser, kProxyPassword);
    QVERIFY(http.start());
    Socks5Relay socks(kProxyUser, kProxyPassword);
    QVERIFY(socks.start());
    m_look.installStandardLookWithSkin();
    m_ipc = m_look.install(new IpcCommunicator(nullptr, 250));
    QSignalSpy connected(m_ipc, &IpcCommunicator::connected);
    m_ipc->connect();
    QVERIFY(connected.wait(kWait));
    m_ipc->sendClientInfo(SettingsManager::getDeviceId());
    QSignalSpy login(m_ipc, &IpcCommunicator::loginResult);
    m_ipc->login(kEmail, kPassword);
    QVERIFY(login.wait(kWait));
    QVERIFY2(login.first().at(0).toUInt() == 0u, qPrintable(login.first().at(1).toString()));

    auto page = std::make_unique<PageNetwork>();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));

    // HTTP with a login: the proxy asks for it and then forwards.
    apply(*page, 0, http.port());
    QCOMPARE(userSpace(), 0u);
    QVERIFY2(!http.forwardedTargets().isEmpty(), "nothing went through the HTTP proxy");
    // This strict prefix check is possible only before the backup, which adds targets on the
    // storage host's port. The check near the end therefore accepts those as well.
    for (const QByteArray& target : http.forwardedTargets())
        QVERIFY2(target.startsWith(m_fixture->backendUrl().toUtf8()), target.constData());
    QVERIFY(socks.targets().isEmpty());

    // A backup's storage transfers take the same way.
    const QString proxied = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("proxied.txt"));
    {
        QFile out(proxied);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(QByteArray(20000, 'p')) == 20000);
    }
    QSignalSpy completed(m_ipc, &IpcCommunicator::backupCompleted);
    m_ipc->backupStartSnapshot(
        {BackupFileData{{BackupFileDataField::AbsFileName, proxied}, {BackupFileDataField::Size, qulonglong(20000)}}}, 1);
    QVERIFY(completed.wait(kWait));
    QCOMPARE(completed.first().at(2).toUInt(), 0u);
    QCOMPARE(completed.first().at(0).toUInt(), 1u);
    int viaStorage = 0;
    for (const QByteArray& target : http.forwardedTargets())
        viaStorage += isStorage(target) ? 1 : 0;
    QVERIFY2(viaStorage > 0, "no storage transfer went through the HTTP proxy");

    // SOCKS5 with a login.
    const int viaHttp = http.forwardedTargets().size();
    apply(*page, 1, socks.port());
    QCOMPARE(userSpace(), 0u);
    QVERIFY2(!socks.targets().isEmpty(), "nothing went through the SOCKS5 relay");
    QCOMPARE(socks.refusedLogins(), 0);
    QCOMPARE(http.forwardedTargets().size(), viaHttp);

    // Unchecked: direct again.
    QTest::mouseClick(page->findChild<QCheckBox*>(QStringLiteral("m_chbProxy")), Qt::LeftButton);
    // Reply code 0 together with two unchanged counts shows that the request got through and used
    // neither proxy.
    const int viaSocks = socks.targets().size();
    QCOMPARE(userSpace(), 0u);
    QCOMPARE(socks.targets().size(), viaSocks);
    QCOMPARE(http.forwardedTargets().size(), viaHttp);

    // On again, then both sides start anew: the start-up sequence hands the stored proxy over.
    apply(*page, 0, http.port());
    QCOMPARE(userSpace(), 0u);
    // The page is destroyed before m_look.clear() takes away the objects installed for it.
    page.reset();
    m_fixture->stopService();
    m_look.clear();
    QVERIFY2(m_fixture->startService(), qPrintable(m_fixture->error()));
    m_look.installStandardLookWithSkin();
    m_ipc = m_look.install(new IpcCommunicator(nullptr, 250));
    auto* settings = m_look.install(new SettingsManager);
    auto* account = m_look.install(new UserAccount(m_ipc, settings, nullptr));
    StartUpManager::Context context;
    context.ipc = m_ipc;
    context.settings = settings;
    context.account = account;
    context.ui = &m_ui;
    auto* startUp = m_look.install(new StartUpManager(context));
    // Counted before start(), so only traffic caused by the start-up can satisfy the wait below.
    // No page is open any more, which leaves the stored settings as the source of the proxy.
    const int beforeStart = http.forwardedTargets().size();
    startUp->start();
    QTRY_VERIFY_WITH_TIMEOUT(http.forwardedTargets().size() > beforeStart, kWait);
    // The double's REST service, or its storage host (the earlier backup's transfers).
    for (const QByteArray& target : http.forwardedTargets())
        QVERIFY2(target.startsWith(m_fixture->backendUrl().toUtf8()) || isStorage(target), target.constData());

    // The proxy's password stays out of the logs and the settings file.
    const QString serviceLogs = qEnvironmentVariable("HOME") + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH;
    // A scan of a missing directory could find nothing and pass for the wrong reason.
    QVERIFY(QDir(serviceLogs).exists());
    for (const QString& dir : {m_logs.path(), serviceLogs}) {
        const QStringList hits = LogSecretScanner::scan(dir, {QString::fromLatin1(kProxyPassword)});
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join('\n')));
    }
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, SettingsManager::ORGANIZATION_NAME,
                  SettingsManager::APPLICATION_NAME);
    raw.sync();
    // The raw bytes are searched instead of single values, so the plain password would be found
    // under any key.
    QFile file(raw.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(kProxyPassword));
}

ORV_GUI_TEST_MAIN(TestNetworkE2e)
#include "tst_networke2e.moc"
