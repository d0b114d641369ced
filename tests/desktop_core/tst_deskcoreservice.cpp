#include <QtTest>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "account/useraccount.h"
#include "deskcoretestenv.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/splash/orvsplashscreen.h"
#include "gui/wizards/wizardinitial.h"
#include "ipc/ipccommunicator.h"
#include "orvconstants.h"
#include "servicefixture.h"
#include "settings/settingsmanager.h"
#include "startup/startupmanager.h"
#include "utils/utils.h"

using namespace deskcore_test;

namespace {

const QString kEmail = QStringLiteral("desk@example.org");
const QString kPassword = QStringLiteral("desk-core-pass");
const QString kDeviceName = QStringLiteral("Test PC");
// In milliseconds; it has to cover real processes starting up and the reconnection attempts.
constexpr int kWait = 90000;

bool splashVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<OrvSplashScreen*>(w) && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

// The desktop core in this process against the real orvservice and the back-end double.
class TestDeskCoreService : public QObject
{
    Q_OBJECT
public:
    explicit TestDeskCoreService(TestHome* home)
        : m_home(home),
          m_fixture(home->path(), home->ipcName(),
                    {QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH), QString()})
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storedTokenSignsIn();
    void lostServiceOffersRetryOnce();
    void closeTearsDown();

private:
    TestHome* m_home;
    ServiceFixture m_fixture;
    QStringList m_titles;
    QTimer m_presser;
    // The box pressed last. As a QPointer it turns null when that box is destroyed, so a later box
    // at the same address is not taken for it.
    QPointer<DlgGeneralError> m_lastBox;
};

void TestDeskCoreService::initTestCase()
{
    QVERIFY2(m_fixture.startDouble(kEmail, kPassword) && m_fixture.startService(), qPrintable(m_fixture.error()));

    // Presses the accept button of every box that comes up; before Retry the service is back.
    connect(&m_presser, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<DlgGeneralError*>(QApplication::activeModalWidget());
        // The timer fires every 50 ms, and a box may still be up at the next tick. Skipping the
        // one already handled keeps its title from being recorded twice and its button from being
        // pressed again.
        if (!box || !box->isVisible() || box == m_lastBox)
            return;
        m_lastBox = box;
        m_titles.append(box->errorContent()->titleText());
        if (m_fixture.service().state() == QProcess::NotRunning)
            QVERIFY2(m_fixture.startService(), qPrintable(m_fixture.error()));
        emit box->errorContent()->acceptButton()->clicked();
    });
    m_presser.start(50);

    // An earlier session of this computer: signed in, device registered, token kept.
    IpcCommunicator ipc(nullptr, 500);
    // The spy is set up before connecting so that the signal cannot be missed; the later steps do
    // the same.
    QSignalSpy connected(&ipc, &IpcCommunicator::connected);
    ipc.connect();
    QVERIFY(connected.wait(kWait));
    ipc.sendClientInfo(SettingsManager::getDeviceId());
    QSignalSpy login(&ipc, &IpcCommunicator::loginResult);
    ipc.login(kEmail, kPassword);
    QVERIFY(login.wait(kWait));
    QCOMPARE(login.first().at(0).toUInt(), 0u);
    const QJsonObject reply = QJsonDocument::fromJson(login.first().at(1).toString().toUtf8()).object();
    const QString token = Utils::formatAuthToken(reply.value(login::VALUE_JWT_TOKEN).toString(),
                                                 reply.value(login::VALUE_TOKEN_TYPE).toString());
    QSignalSpy registered(&ipc, &IpcCommunicator::registerDeviceResult);
    ipc.registerDevice(kDeviceName);
    QVERIFY(registered.wait(kWait));
    QCOMPARE(registered.first().at(0).toUInt(), 0u);
    // Stored for the core, which finds this token at start-up and signs in with it.
    SettingsManager::setAuthToken(token);
    ipc.disconnect();
}

void TestDeskCoreService::cleanupTestCase()
{
    m_presser.stop();
    m_fixture.stop();
}

void TestDeskCoreService::storedTokenSignsIn()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(core->getMainWindow()->isVisible(), kWait);
    QVERIFY(!core->getWizardInitial()->isVisible());
    QVERIFY(!splashVisible());
    QVERIFY(core->getUserAccount()->isLoggedIn());
    // The device was registered but nothing was ever backed up.
    QVERIFY(!core->getUserAccount()->hasBackup());
    QCOMPARE(core->getUserAccount()->getDeviceName(), kDeviceName);
    QCOMPARE(SettingsManager::getUsername(), kEmail);
    QVERIFY(m_titles.isEmpty());
}

void TestDeskCoreService::lostServiceOffersRetryOnce()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // Both spies are in place before the service stops. The first must stay empty, as recovering
    // the link must not run the start-up a second time.
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QSignalSpy connected(core->getIpcCommunicator(), &IpcCommunicator::connected);
    m_fixture.stopService();
    // Three reconnection attempts, then the box; the presser restarts the service and retries.
    QVERIFY(connected.wait(kWait));
    QCOMPARE(m_titles, QStringList{QStringLiteral("Service Problem")});
    // Leaves time for an unwanted second box to appear; the title count then has to be still 1.
    QTest::qWait(1000);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_titles.size(), 1);
    QVERIFY(!core->isClosing());
}

void TestDeskCoreService::closeTearsDown()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->closeApp();
    // Closing completes through the event loop, so the core is deleted only after its main window
    // is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!core->getMainWindow(), kWait);
    delete core;
}

int main(int argc, char** argv)
{
    // Created before the application, so its environment is in place when Qt and the settings
    // first look up paths, and destroyed after everything that uses it.
    TestHome home;
    QApplication app(argc, argv);
    // Windows and boxes close during the run; without this, the last one to close would make the
    // application quit in the middle of the tests.
    QApplication::setQuitOnLastWindowClosed(false);
    TestDeskCoreService test(&home);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deskcoreservice.moc"
