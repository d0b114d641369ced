// The device-name page on the desktop core in this process, against the real orvservice and the
// back-end double: the length check, names of 3 and 120 units with blanks registered exactly as
// typed, and a name another computer of the account already holds.

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "account/useraccount.h"
#include "accountpagesrig.h"
#include "device/deviceinfo.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/wizards/setup/pagenameyourpc.h"
#include "guitestapp.h"
#include "servicefixture.h"
#include "settings/settingsmanager.h"
#include "startup/startupmanager.h"

using namespace account_test;

namespace {

// One long test takes the device-name page through refused, accepted and already taken names with
// a real service behind it. A fixture starts the back-end double and the service and signs this
// computer in; the desktop core then starts up in the test process and the page works on its
// account. A second computer of the same account is played by plain REST calls, which both occupy
// a name and read back what the back end has stored. The order matters: the second computer must
// log in before its other calls, and this computer's device id must be found before its first name
// is replaced.
const QString kEmail = QStringLiteral("steps@orvane.test");
const QString kPassword = QStringLiteral("Steps-pass-4711");
const QByteArray kOtherDevice = QByteArrayLiteral("other-computer-0002");
// The upper bound for each single wait, generous because real processes have to start and answer.
constexpr int kWait = 120000;

} // namespace

class TestSetupStepsService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void deviceNameRoad();

private:
    // A REST call of the other computer; the reply's status (-1 without one), body and session.
    int otherComputer(const QString& path, const QList<QPair<QString, QString>>& form, QByteArray* body = nullptr);
    // The names the account's devices hold, by device id.
    QMap<QString, QString> deviceNames();

    std::unique_ptr<ServiceFixture> m_fixture;
    // Handed out by the back end with a reply and sent along with every later call of the other
    // computer.
    QByteArray m_otherSession;
};

void TestSetupStepsService::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    // The home directory and the IPC name come from the environment the test was started in; an
    // unset variable gives an empty string.
    m_fixture = std::make_unique<ServiceFixture>(
        qEnvironmentVariable("HOME"), qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH),
                                 QStringLiteral(ORV_DEMO_SIGNIN_PATH)});
    // "First name" is the name this computer is registered under; deviceNameRoad() finds its
    // device id by it.
    QVERIFY2(m_fixture->start(kEmail, kPassword, QStringLiteral("First name")), qPrintable(m_fixture->error()));
}

void TestSetupStepsService::cleanupTestCase()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // The core is closed only if it got as far as having a start-up manager. Its main window has
    // to be gone before the fixture is released below, so that the core isn't still running when
    // its service end goes away.
    if (core->getStartUpManager()) {
        core->closeApp();
        QTRY_VERIFY_WITH_TIMEOUT(!core->getMainWindow(), kWait);
    }
    m_fixture.reset();
}

int TestSetupStepsService::otherComputer(const QString& path, const QList<QPair<QString, QString>>& form, QByteArray* body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_fixture->backendUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accessid", kOtherDevice);
    request.setRawHeader("User-Agent", "Orvane Backup App 1.0.1.31 linux");
    // The first call, the login, has no session yet and goes out without the header.
    if (!m_otherSession.isEmpty())
        request.setRawHeader("Accesstoken", m_otherSession);
    // Names and values are percent-encoded one by one and joined with &, so the add_device call
    // sends device=Taken%20name. An empty form gives an empty body.
    QByteArray encoded;
    for (const auto& field : form)
        encoded += (encoded.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    QNetworkReply* reply = network.post(request, encoded);
    QSignalSpy done(reply, &QNetworkReply::finished);
    // After a time-out, neither the caller's body nor the stored session has been touched. The
    // reply belongs to the local network manager and goes with it.
    if (!reply->isFinished() && !done.wait(kWait))
        return -1;
    if (reply->hasRawHeader("Accesstoken"))
        m_otherSession = reply->rawHeader("Accesstoken");
    const QByteArray content = reply->readAll();
    if (body)
        *body = content;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only logged here; the caller gets the status and decides whether the test fails.
    if (status != 200)
        qWarning("%s: %d %s", qPrintable(path), status, content.constData());
    reply->deleteLater();
    return status;
}

// Each device arrives as an array with the name at index 0 and the id at index 1; the map turns
// this round so that a name can be followed by its device. A failed call gives an empty map, on
// which the callers' comparisons fail.
QMap<QString, QString> TestSetupStepsService::deviceNames()
{
    QByteArray body;
    QMap<QString, QString> names;
    if (otherComputer(QStringLiteral("/v1/user/devices"), {}, &body) != 200)
        return names;
    for (const QJsonValue& device : QJsonDocument::fromJson(body).array())
        names.insert(device.toArray().at(1).toString(), device.toArray().at(0).toString());
    return names;
}

void TestSetupStepsService::deviceNameRoad()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    // The core creates its start-up manager in initialize(), so the spy can't be set up earlier;
    // the finish must therefore come later, from the event loop.
    QSignalSpy started(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(started.wait(kWait));
    QCOMPARE(started.first().at(0).toUInt(), 0u);
    UserAccount* account = core->getUserAccount();
    QVERIFY(account->isLoggedIn());

    // Another computer of the account holds a name.
    QCOMPARE(otherComputer(QStringLiteral("/v1/user/login"), {{QStringLiteral("email"), kEmail}, {QStringLiteral("password"), kPassword}}), 200);
    QCOMPARE(otherComputer(QStringLiteral("/v1/user/add_device"), {{QStringLiteral("device"), QStringLiteral("Taken name")}}), 200);
    // The id stays the same while the name changes, so it is looked up now, as long as "First
    // name" is still in place.
    const QString thisComputer = deviceNames().key(QStringLiteral("First name"));
    QVERIFY(!thisComputer.isEmpty());

    auto* page = new PageNameYourPc;
    PageHost host(page);
    page->activate();
    QLineEdit* field = edit(page, "m_txtComputerName");
    QCOMPARE(field->text(), DeviceInfo::getDeviceName());
    auto* next = gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext");
    QSignalSpy registered(account, &UserAccount::userDeviceRegistered);
    QSignalSpy moved(page, &IPage::navigateToNextPage);

    field->setText(QStringLiteral("ab"));
    QTest::mouseClick(next, Qt::LeftButton);
    // Checked straight after the click without waiting: a name of two units is turned down on the
    // spot, and no registration is started.
    QVERIFY(!page->isRegistering());
    QCOMPARE(popupState(page->errorPopup()).text, QStringLiteral("Device name must be between 3 and 120 characters"));
    page->errorPopup()->hide();

    const QString padded = QStringLiteral(" ") + QString(118, QLatin1Char('n')) + QStringLiteral(" ");
    // Exactly 3 and 1 + 118 + 1 = 120 units, the two ends of the allowed range. Both have blanks
    // at the edge, and " ab" would be too short without its blank.
    for (const QString& name : {QStringLiteral(" ab"), padded}) {
        field->setText(name);
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(moved.wait(kWait));
        // Taking the answer out empties the spy, so the next name is judged by its own answer.
        QCOMPARE(registered.takeLast().at(0).toUInt(), 0u);
        // The back end and the account must both hold the name with its blanks, unchanged.
        QCOMPARE(deviceNames().value(thisComputer), name);
        QCOMPARE(account->getDeviceName(), name);
    }

    field->setText(QStringLiteral("Taken name"));
    QTest::mouseClick(next, Qt::LeftButton);
    // Waits for the answer itself this time, because a refused name gives no page change to wait
    // for.
    QVERIFY(registered.wait(kWait));
    QCOMPARE(registered.takeLast().at(0).toUInt(), 0x4000006u);
    const PopupState popup = popupState(page->errorPopup());
    QVERIFY(popup.visible && popup.arrow);
    QCOMPARE(popup.text, QStringLiteral("Please enter a different name a device with this name already exists"));
    QVERIFY(hasErrorLook(field));
    page->errorPopup()->hide();
    QVERIFY(!hasErrorLook(field));
    // Still the two moves of the accepted names; the refusal added none.
    QCOMPARE(moved.count(), 2);
    // The refused name has replaced nothing: the back end, the account and the stored setting all
    // keep the last accepted one.
    QCOMPARE(deviceNames().value(thisComputer), padded);
    QCOMPARE(account->getDeviceName(), padded);
    QCOMPARE(core->getSettingsManager()->encryptedValue(SettingsGroup::Account, SettingsKey::DeviceName).toString(), padded);
    page->deactivate();
}

ORV_GUI_TEST_MAIN(TestSetupStepsService)
#include "tst_setupstepsservice.moc"
