// The proxy saved on the setup wizard's settings page reaches the real service, whose back-end
// requests then go through the proxy until the page switches it off.

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/pagewizardsettings.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcmessagetypes.h"
#include "loopbackhttpproxy.h"
#include "servicefixture.h"
#include "settings/settingsmanager.h"

namespace {
const QString kEmail = QStringLiteral("proxy@example.org");
const QString kPassword = QStringLiteral("proxy-e2e-pass");
constexpr int kWait = 120000;

} // namespace

class TestProxyE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void savedProxyCarriesTheServiceTrafficUntilUnchecked();

private:
    gui_test::GuiTestLook m_look;
    std::unique_ptr<ServiceFixture> m_fixture;
};

void TestProxyE2e::initTestCase()
{
    // The desktop's names, as its main sets them: the service's link keys are found under them.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    registerIpcMetaTypes();
    m_fixture = std::make_unique<ServiceFixture>(
        qEnvironmentVariable("HOME"), qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH), QString()});
    QVERIFY2(m_fixture->startDouble(kEmail, kPassword) && m_fixture->startService(), qPrintable(m_fixture->error()));
}

void TestProxyE2e::cleanupTestCase()
{
    m_look.clear();
    m_fixture.reset();
}

void TestProxyE2e::savedProxyCarriesTheServiceTrafficUntilUnchecked()
{
    LoopbackHttpProxy proxy;
    QVERIFY(proxy.start());
    m_look.installStandardLookWithSkin();
    IpcCommunicator* ipc = m_look.install(new IpcCommunicator(nullptr, 250));
    QSignalSpy connected(ipc, &IpcCommunicator::connected);
    ipc->connect();
    QVERIFY(connected.wait(kWait));

    // Signed in directly, before any proxy, as the desktop does: its device first.
    ipc->sendClientInfo(SettingsManager::getDeviceId());
    QSignalSpy login(ipc, &IpcCommunicator::loginResult);
    ipc->login(kEmail, kPassword);
    QVERIFY(login.wait(kWait));
    QVERIFY2(login.first().at(0).toUInt() == 0u, qPrintable(login.first().at(1).toString()));
    QVERIFY(proxy.forwardedTargets().isEmpty());

    PageWizardSettings page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* box = page.findChild<QCheckBox*>(QStringLiteral("m_chbProxy"));
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("m_leServer")), QStringLiteral("127.0.0.1"));
    QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("m_lePort")), QString::number(proxy.port()));
    QTest::mouseClick(page.findChild<OrvButton*>(QStringLiteral("m_btnSave")), Qt::LeftButton);
    QVERIFY(SettingsManager::isProxyEnabled());

    // The service's next back-end request goes through the proxy.
    QSignalSpy space(ipc, &IpcCommunicator::userSpaceResult);
    ipc->getUserSpace();
    QVERIFY(space.wait(kWait));
    QVERIFY2(space.first().at(0).toUInt() == 0u, qPrintable(space.first().at(1).toString()));
    QVERIFY2(!proxy.forwardedTargets().isEmpty(), "nothing went through the proxy");
    for (const QByteArray& target : proxy.forwardedTargets())
        QVERIFY2(target.startsWith(m_fixture->backendUrl().toUtf8()), target.constData());

    // Unchecked: the service goes direct again.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    const int forwarded = proxy.forwardedTargets().size();
    space.clear();
    ipc->getUserSpace();
    QVERIFY(space.wait(kWait));
    QCOMPARE(space.first().at(0).toUInt(), 0u);
    QCOMPARE(proxy.forwardedTargets().size(), forwarded);
}

ORV_GUI_TEST_MAIN(TestProxyE2e)
#include "tst_proxye2e.moc"
