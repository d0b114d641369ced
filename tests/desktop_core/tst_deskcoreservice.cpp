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
#include "settings/settingsmanager.h"
#include "startup/startupmanager.h"
#include "utils/utils.h"

using namespace deskcore_test;

namespace {

const QString kEmail = QStringLiteral("desk@example.org");
const QString kPassword = QStringLiteral("desk-core-pass");
const QString kDeviceName = QStringLiteral("Test PC");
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
    explicit TestDeskCoreService(TestHome* home) : m_home(home) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storedTokenSignsIn();
    void lostServiceOffersRetryOnce();
    void closeTearsDown();

private:
    bool startDouble();
    bool startService();
    QString m_skip;
    TestHome* m_home;
    QProcess m_double;
    QProcess m_service;
    int m_port = 0;
    QStringList m_titles;
    QTimer m_presser;
    QPointer<DlgGeneralError> m_lastBox;
};

bool TestDeskCoreService::startDouble()
{
    QDir(m_home->path()).mkpath(QStringLiteral("double"));
    m_double.setProgram(QStringLiteral(ORV_BACKEND_DOUBLE_PATH));
    m_double.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                           m_home->path() + QStringLiteral("/double"), QStringLiteral("--user"),
                           kEmail + QLatin1Char(':') + kPassword});
    m_double.start();
    if (!m_double.waitForStarted(30000))
        return false;
    QByteArray out;
    while (!out.contains('\n')) {
        if (!m_double.waitForReadyRead(60000))
            return false;
        out += m_double.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n'));
    m_port = line.mid(line.lastIndexOf(':') + 1).toInt();
    return m_port > 0;
}

bool TestDeskCoreService::startService()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORV_BACKEND_URL"), QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    m_service.setProcessEnvironment(env);
    m_service.setProcessChannelMode(QProcess::ForwardedChannels);
    m_service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
    if (!m_service.waitForStarted(30000))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(m_home->ipcName()) && clock.elapsed() < 30000 && m_service.state() == QProcess::Running)
        QTest::qWait(50);
    return QFileInfo::exists(m_home->ipcName());
}

void TestDeskCoreService::initTestCase()
{
    QVERIFY2(startDouble(), "the back-end double did not start");
    QVERIFY2(startService(), "orvservice did not open its socket");

    // Presses the accept button of every box that comes up; before Retry the service is back.
    connect(&m_presser, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<DlgGeneralError*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_lastBox)
            return;
        m_lastBox = box;
        m_titles.append(box->errorContent()->titleText());
        if (m_service.state() == QProcess::NotRunning)
            QVERIFY(startService());
        emit box->errorContent()->acceptButton()->clicked();
    });
    m_presser.start(50);

    // An earlier session of this computer: signed in, device registered, token kept.
    IpcCommunicator ipc(nullptr, 500);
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
    SettingsManager::setAuthToken(token);
    ipc.disconnect();
}

void TestDeskCoreService::cleanupTestCase()
{
    m_presser.stop();
    for (QProcess* p : {&m_service, &m_double}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(60000)) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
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
    QVERIFY(!core->getUserAccount()->hasBackup());
    QCOMPARE(core->getUserAccount()->getDeviceName(), kDeviceName);
    QCOMPARE(SettingsManager::getUsername(), kEmail);
    QVERIFY(m_titles.isEmpty());
}

void TestDeskCoreService::lostServiceOffersRetryOnce()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QSignalSpy connected(core->getIpcCommunicator(), &IpcCommunicator::connected);
    m_service.terminate();
    QVERIFY(m_service.waitForFinished(60000));
    // Three reconnection attempts, then the box; the presser restarts the service and retries.
    QVERIFY(connected.wait(kWait));
    QCOMPARE(m_titles, QStringList{QStringLiteral("Service Problem")});
    QTest::qWait(1000);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_titles.size(), 1);
    QVERIFY(!core->isClosing());
}

void TestDeskCoreService::closeTearsDown()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->closeApp();
    QTRY_VERIFY_WITH_TIMEOUT(!core->getMainWindow(), kWait);
    delete core;
}

int main(int argc, char** argv)
{
    TestHome home;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestDeskCoreService test(&home);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deskcoreservice.moc"
