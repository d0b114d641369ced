/*
 * Tests TrackingManager from two sides: a recording driver shows which calls reach a driver and
 * with what values, and a scripted local HTTP server shows the requests that are really sent. init
 * runs before each function and clears the collect address, so a function that wants requests sets
 * ORV_TRACKING_URL before it creates its manager. Hits may arrive after the logging call has
 * returned, so the tests wait for them. The last functions cover shutdown, where finalize,
 * checkShouldWait and readyToClose tell the application when it may close.
 */
#include <QtTest>

#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

#include <memory>

#include "scriptedhttpserver.h"
#include "tracking/trackingdriver.h"
#include "tracking/trackingmanager.h"
#include "trackingdrivers/googleanalytdriver.h"

namespace {

// One driver call: its kind and its arguments in call order, numbers turned into text so that one
// list holds them all.
struct Hit
{
    QString kind;
    QStringList values;
};

// Records what the manager hands to a driver.
class RecordingDriver : public TrackingDriver
{
public:
    QList<Hit> hits;
    QStringList clientIds;
    void setClientId(const QString& clientId) override { clientIds << clientId; }
    void logScreen(const QString& name) override { hits.append({QStringLiteral("screen"), {name}}); }
    void logEvent(const QString& c, const QString& a, const QString& l) override
    {
        hits.append({QStringLiteral("event"), {c, a, l}});
    }
    void logTime(const QString& c, const QString& v, int t, const QString& l) override
    {
        hits.append({QStringLiteral("timing"), {c, v, QString::number(t), l}});
    }
};

// Makes appendDriver public so that a test can put its recorder into the manager.
class TestableTrackingManager : public TrackingManager
{
public:
    using TrackingManager::appendDriver;
};

// Decodes the query for lookups by key, without regard to order. If a key came twice, the last
// value would win.
QMap<QString, QString> queryItems(const QByteArray& query)
{
    QMap<QString, QString> items;
    const auto pairs = QUrlQuery(QString::fromLatin1(query)).queryItems(QUrl::FullyDecoded);
    for (const auto& pair : pairs)
        items.insert(pair.first, pair.second);
    return items;
}

} // namespace

class TestTrackingManager : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_config.isValid());
        // Names a file that is not created here, inside the temporary directory.
        qputenv("ORV_CORE_CONFIG", m_config.filePath(QStringLiteral("none.ini")).toLocal8Bit());
        // The environment lasts as long as the process, so an address set by an earlier function
        // would otherwise still apply.
        qunsetenv("ORV_TRACKING_URL");
        qputenv("ORV_TRACKING_PROPERTY_ID", "UA-123-4");
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->start());
    }

    // With a new server for each function, the request counts start at 0 again.
    void cleanup() { m_server.reset(); }

    void levelsDecideWhatDriversReceive()
    {
        TestableTrackingManager manager;
        auto* recorder = new RecordingDriver;
        manager.appendDriver(recorder);
        manager.initialize(QStringLiteral("1.0"), QString());

        // Level 7 is the one to be dropped, while 5 and 6 pass. It is logged first, so if it got
        // through it would take index 0, where c5 is expected.
        manager.logEvent(7, QStringLiteral("c7"), QStringLiteral("a"), QString());
        manager.logEvent(5, QStringLiteral("c5"), QStringLiteral("a"), QString());
        manager.logEvent(6, QStringLiteral("c6"), QStringLiteral("a"), QString());
        manager.logScreen(QStringLiteral("Main"));
        manager.logTime(QStringLiteral("tc"), QStringLiteral("tv"), 1500, QStringLiteral("tl"));
        manager.logError(QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("L"));
        // Six calls less the dropped one.
        QTRY_COMPARE(recorder->hits.size(), 5);

        QCOMPARE(recorder->hits.at(0).values.at(0), QStringLiteral("c5"));
        QCOMPARE(recorder->hits.at(1).values.at(0), QStringLiteral("c6"));
        QCOMPARE(recorder->hits.at(2).kind, QStringLiteral("screen"));
        QCOMPARE(recorder->hits.at(3).values, QStringList({"tc", "tv", "1500", "tl"}));
        // An error reaches the driver as an event whose action is prefixed with the system: type,
        // version and kernel, each followed by an underscore, then "A". Category and label stay as
        // given.
        const QString osText = QSysInfo::productType() + QLatin1Char('_') + QSysInfo::productVersion()
            + QLatin1Char('_') + QSysInfo::kernelVersion() + QLatin1Char('_');
        QCOMPARE(recorder->hits.at(4).kind, QStringLiteral("event"));
        QCOMPARE(recorder->hits.at(4).values, QStringList({"C", osText + "A", "L"}));
    }

    void hitsFromAnotherThreadArrive()
    {
        TestableTrackingManager manager;
        auto* recorder = new RecordingDriver;
        manager.appendDriver(recorder);
        manager.initialize(QStringLiteral("1.0"), QString());
        std::unique_ptr<QThread> thread(QThread::create([&manager] { manager.logScreen(QStringLiteral("Far")); }));
        thread->start();
        // wait() does not turn the event loop, so the hit may be delivered only after the thread
        // that logged it has ended, and must not depend on it.
        QVERIFY(thread->wait(30000));
        QTRY_COMPARE(recorder->hits.size(), 1);
        QCOMPARE(recorder->hits.at(0).values.at(0), QStringLiteral("Far"));
    }

    void equalClientIdIsNotPassedAgain()
    {
        TestableTrackingManager manager;
        auto* recorder = new RecordingDriver;
        manager.appendDriver(recorder);
        manager.initialize(QStringLiteral("1.0"), QStringLiteral("id-1"));
        // The id given to initialize already counts as the current one, so setting it again is no
        // change. Of the three calls here only the first with id-2 gets to the driver.
        manager.setClientId(QStringLiteral("id-1"));
        QVERIFY(recorder->clientIds.isEmpty());
        manager.setClientId(QStringLiteral("id-2"));
        manager.setClientId(QStringLiteral("id-2"));
        // Compared without waiting, so the new id has to reach the driver within setClientId
        // itself.
        QCOMPARE(recorder->clientIds, QStringList({"id-2"}));
    }

    void screenHitQuery()
    {
        qputenv("ORV_TRACKING_URL", (m_server->baseUrl() + QStringLiteral("/collect")).toLatin1());
        TrackingManager manager;
        manager.initialize(QStringLiteral("1.2.3"), QStringLiteral("client"));
        manager.logScreen(QStringLiteral("S"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 1, 30000);

        const RecordedRequest hit = m_server->requests().at(0);
        QCOMPARE(hit.method, QByteArray("GET"));
        QCOMPARE(hit.path, QByteArray("/collect"));
        // The query is compared undecoded, so order and escaping count: the hit's own fields come
        // first, then the common ones, and the space in the name must be %20, not a plus sign.
        const QByteArray expected = "t=screenview&cd=S&v=1&tid=UA-123-4&cid="
            + GoogleAnalytDriver::clientIdToUuid(QStringLiteral("client")).toLatin1()
            + "&an=Orvane%20Backup&av=1.2.3&ul=" + QLocale::system().name().toLower().toLatin1();
        QCOMPARE(hit.query, expected);
        QVERIFY(!hit.headers.value("user-agent").isEmpty());
        QCOMPARE(hit.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    }

    void hitParameters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // present holds key=value pairs, absent bare keys. An empty action is still sent, as
        // "ea=", while an empty label leaves "el" out altogether.
        QTest::newRow("event without label") << 0 << QString() << QStringList({"t=event", "ec=cat", "ea="})
                                             << QStringList({"el"});
        QTest::newRow("event with label") << 0 << QStringLiteral("lab") << QStringList({"el=lab"}) << QStringList();
        QTest::newRow("timing") << 1 << QString() << QStringList({"t=timing", "utc=cat", "utv=var", "utt=1500"})
                                << QStringList({"utl"});
        // This hit comes from finalize, not from a logging call.
        QTest::newRow("end of session") << 2 << QString() << QStringList({"t=event", "ni=1", "sc=end"})
                                        << QStringList({"ec", "ea"});
    }

    void hitParameters()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        qputenv("ORV_TRACKING_URL", (m_server->baseUrl() + QStringLiteral("/collect")).toLatin1());
        TrackingManager manager;
        manager.initialize(QStringLiteral("1.0"), QString());
        if (kind == 0)
            manager.logEvent(5, QStringLiteral("cat"), QString(), label);
        else if (kind == 1)
            manager.logTime(QStringLiteral("cat"), QStringLiteral("var"), 1500, label);
        else
            manager.finalize();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 1, 30000);

        const QMap<QString, QString> items = queryItems(m_server->requests().at(0).query);
        for (const QString& pair : present) {
            // Splits at the first equals sign only: "ea=" gives the key ea with an empty value,
            // and a value may itself contain the sign.
            const QString key = pair.section(QLatin1Char('='), 0, 0);
            QVERIFY2(items.contains(key), qPrintable(key));
            QCOMPARE(items.value(key), pair.section(QLatin1Char('='), 1));
        }
        for (const QString& key : absent)
            QVERIFY2(!items.contains(key), qPrintable(key));
    }

    void clientIdIsAnonymisedUuid()
    {
        const QString a = GoogleAnalytDriver::clientIdToUuid(QStringLiteral("device-a"));
        const QString b = GoogleAnalytDriver::clientIdToUuid(QStringLiteral("device-b"));
        QVERIFY(a != b);
        QCOMPARE(GoogleAnalytDriver::clientIdToUuid(QStringLiteral("device-a")), a);
        for (const QString& uuid : {a, b}) {
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                        .match(uuid).hasMatch());
            // Without the dashes, index 12 is the first digit of the third group, the UUID
            // version, and index 16 the first digit of the fourth, which carries the variant.
            const QString digits = QString(uuid).remove(QLatin1Char('-'));
            QCOMPARE(digits.at(12), QLatin1Char('4'));
            // The variant keeps the low two bits of the digit and sets the upper two to 10. In the
            // abc case below, d (1101) becomes 9 (1001).
            QVERIFY(QStringLiteral("89ab").contains(digits.at(16)));
        }
        // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72, with the version and variant bits set.
        QCOMPARE(GoogleAnalytDriver::clientIdToUuid(QStringLiteral("abc")),
                 QStringLiteral("90015098-3cd2-4fb0-9696-3f7d28e17f72"));
    }

    void hitsBeforeInitializeAreDropped()
    {
        qputenv("ORV_TRACKING_URL", (m_server->baseUrl() + QStringLiteral("/collect")).toLatin1());
        TrackingManager manager;
        manager.logScreen(QStringLiteral("early"));
        // Delivers anything the early call has queued while the manager is still uninitialized;
        // otherwise it could be handled after initialize and no longer count as early.
        QCoreApplication::sendPostedEvents();
        manager.initialize(QStringLiteral("1.0"), QString());
        manager.logScreen(QStringLiteral("late"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 1, 30000);
        // The count of 1 is reached with the first request, so another half second is allowed for
        // a second one to show up.
        QVERIFY(!QTest::qWaitFor([this] { return m_server->requestCount() > 1; }, 500));
        QCOMPARE(queryItems(m_server->requests().at(0).query).value(QStringLiteral("cd")), QStringLiteral("late"));
    }

    void finalizeWithNothingInFlight()
    {
        // No collect address: nothing is sent, so nothing is awaited.
        TrackingManager manager;
        manager.initialize(QStringLiteral("1.0"), QString());
        QVERIFY(manager.checkShouldWait());
        // The spy is set up before finalize because the signal is expected during that call, with
        // no turn of the event loop in between.
        QSignalSpy ready(&manager, &TrackingManager::readyToClose);
        manager.finalize();
        QCOMPARE(ready.size(), 1);
        QVERIFY(!manager.checkShouldWait());
        QCOMPARE(m_server->requestCount(), 0);
    }

    void finalizeWaitsForHitInFlight_data()
    {
        QTest::addColumn<int>("status");
        // A hit answered with an error must end the wait just like one that succeeded, or closing
        // would be held up.
        QTest::newRow("answered 200") << 200;
        QTest::newRow("answered 500") << 500;
    }

    void finalizeWaitsForHitInFlight()
    {
        QFETCH(int, status);
        ScriptedReply reply;
        reply.status = status;
        m_server->setDefaultReply(reply);
        qputenv("ORV_TRACKING_URL", (m_server->baseUrl() + QStringLiteral("/collect")).toLatin1());
        TrackingManager manager;
        manager.initialize(QStringLiteral("1.0"), QString());
        QSignalSpy ready(&manager, &TrackingManager::readyToClose);
        // ignoreMessage also fails the test if the warning never comes, so the 500 row checks that
        // the error is logged.
        if (status != 200)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^WARNING: Error Code: ")));
        manager.finalize();
        // finalize has sent the end-of-session hit, and its answer cannot have been handled yet as
        // the event loop has not turned.
        QCOMPARE(ready.size(), 0);
        QVERIFY(manager.checkShouldWait());
        // Waits 2000 ms less than EXIT_WAIT_MS, so a signal that came only when that time had run
        // out would be too late to pass.
        QVERIFY(ready.wait(TrackingManager::EXIT_WAIT_MS - 2000));
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY(!manager.checkShouldWait());
    }

private:
    // Shared by all functions, unlike the server, which init replaces.
    QTemporaryDir m_config;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

QTEST_GUILESS_MAIN(TestTrackingManager)
#include "tst_trackingmanager.moc"
