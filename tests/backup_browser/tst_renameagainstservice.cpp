// The device rename of the backup browser with header against the real orvservice and the
// back-end double: a valid name, a name too short to send, a name another device has.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

#include "account/useraccount.h"
#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/filebrowser/orvdevicename.h"
#include "gui/orvdeskcore.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "guitestapp.h"
#include "headerfixture.h"
#include "coreservicefixture.h"
#include "startup/startupmanager.h"

namespace {

const QString kEmail = QStringLiteral("rename@example.org");
const QString kPassword = QStringLiteral("rename-pass");
const QString kDeviceName = QStringLiteral("Test PC");
const QString kOtherDevice = QStringLiteral("other-device");
const QString kOtherName = QStringLiteral("Other PC");
// In milliseconds, as QSignalSpy::wait() and the QTRY macro take it. It is an upper limit: a wait
// ends as soon as its condition is met.
constexpr int kWait = 120000;

// A status of 0 means that no HTTP answer came, so a comparison with 200 also catches timeouts and
// refused connections.
struct Reply
{
    int status = 0;
    QByteArray body;
    QByteArray token;
};

// A call as another computer of the account would make it.
Reply post(const QString& url, const QList<QPair<QString, QString>>& fields, const QByteArray& token = QByteArray())
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The device id is what sets this caller apart: the login uses the same e-mail and password as
    // the fixture, but under another device.
    request.setRawHeader("Accessid", kOtherDevice.toUtf8());
    request.setRawHeader("User-Agent", "Orvane Backup test");
    if (!token.isEmpty())
        request.setRawHeader("Accesstoken", token);
    QUrlQuery form;
    // QUrlQuery passes a plus sign through unchanged, and a form decoder reads it as a space.
    // Encoding the value first avoids that and also keeps '&' and '=' inside a value from
    // splitting the field.
    for (const auto& field : fields)
        form.addQueryItem(field.first, QString::fromUtf8(QUrl::toPercentEncoding(field.second)));
    QNetworkReply* reply = network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    // The spy's wait() runs the event loop that the request needs to progress. The isFinished()
    // test below covers a reply that ended before the spy was attached, for which wait() would run
    // into the timeout.
    QSignalSpy done(reply, &QNetworkReply::finished);
    Reply r;
    if (!reply->isFinished() && !done.wait(kWait))
        return r;
    // Without an HTTP response the attribute is an invalid QVariant and toInt() gives 0.
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.token = reply->rawHeader("Accesstoken");
    reply->deleteLater();
    return r;
}

} // namespace

// One long scenario on shared state: the core, the service and the account are set up once, and
// the steps in renames() build on each other's device name and call count.
class TestRenameAgainstService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void renames();

private:
    std::unique_ptr<ServiceFixture> m_fixture;
    // Access token of the second computer, kept from its login so that later calls can act as that
    // computer.
    QByteArray m_otherToken;
};

void TestRenameAgainstService::initTestCase()
{
    m_fixture = gui_test::makeCoreServiceFixture();
    QVERIFY2(m_fixture->start(kEmail, kPassword, kDeviceName), qPrintable(m_fixture->error()));

    // A second computer of the account, with a name of its own.
    const QString url = m_fixture->backendUrl();
    const Reply login = post(url + QStringLiteral("/v1/user/login"),
                             {{QStringLiteral("email"), kEmail}, {QStringLiteral("password"), kPassword}});
    QCOMPARE(login.status, 200);
    m_otherToken = login.token;
    QVERIFY(!m_otherToken.isEmpty());
    // Registers the name that the last rename in renames() collides with.
    QCOMPARE(post(url + QStringLiteral("/v1/user/add_device"), {{QStringLiteral("device"), kOtherName}}, m_otherToken)
                 .status,
             200);

    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    // Attached after initialize(), so the test relies on finished being emitted from the event
    // loop, not from inside that call.
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QCOMPARE(core->getUserAccount()->getDeviceName(), kDeviceName);
}

void TestRenameAgainstService::cleanupTestCase()
{
    // The core is closed while the fixture's service is still there; only then is the fixture
    // released. If closing fails, QVERIFY returns early and the fixture goes with the test object.
    QVERIFY(gui_test::closeStartedCore(kWait));
    m_fixture.reset();
}

void TestRenameAgainstService::renames()
{
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    BackupSplitterWithHeader header;
    header.resize(900, 500);
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    OrvDeviceName* name = header.deviceNameWidget();
    QCOMPARE(name->name(), kDeviceName);
    const QString url = m_fixture->backendUrl();

    header_fixture::renameDevice(header, QStringLiteral("Studio PC"));
    // The change is pending as soon as the edit is committed, and the answer arrives later through
    // the event loop. Checking this first proves that the wait below really waits for a request.
    QVERIFY(name->isChangePending());
    QTRY_VERIFY_WITH_TIMEOUT(!name->isChangePending(), kWait);
    QCOMPARE(name->name(), QStringLiteral("Studio PC"));
    QCOMPARE(account->getDeviceName(), QStringLiteral("Studio PC"));
    QVERIFY(!header.deviceNameTooltip()->isVisible());
    // Asked with the other computer's token, so the result shows what the back end holds and not
    // what this client remembers.
    const Reply devices = post(url + QStringLiteral("/v1/user/devices"), {}, m_otherToken);
    QCOMPARE(devices.status, 200);
    QVERIFY(devices.body.contains("Studio PC"));
    // The old name must be gone as well: the device was renamed, not added a second time.
    QVERIFY(!devices.body.contains(kDeviceName.toUtf8()));

    // Too short: refused here, the double sees no request.
    const int calls = m_fixture->doubleState(kWait).value(QStringLiteral("add_device_calls")).toInt(-1);
    // A missing counter reads as -1 and fails here; otherwise -1 would equal -1 in the comparison
    // below and prove nothing.
    QVERIFY(calls > 0);
    header_fixture::renameDevice(header, QStringLiteral("ab"));
    // No wait is needed: two characters are below the minimum of three, so the refusal comes
    // before anything is sent.
    QVERIFY(!name->isChangePending());
    QVERIFY(header.deviceNameTooltip()->isVisible());
    QCOMPARE(header.deviceNameMessage()->getErrorDesc(),
             QStringLiteral("Device name must be between 3 and 120 characters"));
    QCOMPARE(m_fixture->doubleState(kWait).value(QStringLiteral("add_device_calls")).toInt(-1), calls);
    // Hidden so that the visibility check at the end can only be met by a tooltip shown for the
    // next refusal.
    header.deviceNameTooltip()->hide();

    // The other computer's name: the double refuses it and the old name comes back.
    header_fixture::renameDevice(header, kOtherName);
    QTRY_VERIFY_WITH_TIMEOUT(!name->isChangePending(), kWait);
    // Exactly one more call than before: this name has a valid length, so it is sent once and the
    // refusal comes from the back end.
    QCOMPARE(m_fixture->doubleState(kWait).value(QStringLiteral("add_device_calls")).toInt(-1), calls + 1);
    QCOMPARE(name->name(), QStringLiteral("Studio PC"));
    QCOMPARE(account->getDeviceName(), QStringLiteral("Studio PC"));
    QVERIFY(header.deviceNameTooltip()->isVisible());
    QCOMPARE(header.deviceNameMessage()->getErrorDesc(), QStringLiteral("A device with this name already exists"));
}

ORV_GUI_TEST_MAIN(TestRenameAgainstService)
#include "tst_renameagainstservice.moc"
