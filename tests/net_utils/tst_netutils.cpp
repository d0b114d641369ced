/*
 * Runs NetSpeedTester and TotalTrackerHitter against servers that the tests start themselves, and
 * checks what they report and what they send. The target address travels through environment
 * variables, which have to be set before startTest() or hit() is called. Speed results come back
 * through the downloadSpeedCalced signal, caught by a QSignalSpy whose wait() also runs the event
 * loop. Tracker hits are judged from the request that the server recorded.
 */
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include "netutils/netspeedtester.h"
#include "netutils/totaltrackerhitter.h"
#include "scriptedhttpserver.h"
#include "selfsignedtlsserver.h"

class TstNetUtils : public QObject
{
    Q_OBJECT

private slots:
    void speedIsBytesOverWholeSeconds_data();
    void speedIsBytesOverWholeSeconds();
    void secondStartWhileRunningIsIgnored();
    void tlsErrorGivesZeroAndWarning();
    void stalledDownloadFails_data();
    void stalledDownloadFails();
    void pageHitQuery_data();
    void pageHitQuery();

private:
    // The variable belongs to the whole process and outlasts the test, so a test that starts a
    // download sets its own address first.
    static void pointTestFileAt(const QString& url) { qputenv("ORV_SPEEDTEST_URL", url.toUtf8()); }
};

void TstNetUtils::speedIsBytesOverWholeSeconds_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<qulonglong>("expected");
    // Expected is the body of 5242880 bytes divided by whole elapsed seconds, with one second as
    // the least: 400 ms gives 0, raised to 1, so 5242880; 2600 ms gives 2, so 2621440. An HTTP
    // error reports 0 although the reply has a full-size body.
    QTest::newRow("0.4 s counts as one second") << 200 << 400 << qulonglong(5242880);
    QTest::newRow("2.6 s counts as two") << 200 << 2600 << qulonglong(2621440);
    QTest::newRow("http error") << 404 << 400 << qulonglong(0);
}

void TstNetUtils::speedIsBytesOverWholeSeconds()
{
    QFETCH(int, status);
    QFETCH(int, elapsedMs);
    QFETCH(qulonglong, expected);

    ScriptedHttpServer server;
    QVERIFY(server.start());
    ScriptedReply reply;
    reply.status = status;
    reply.body = QByteArray(5242880, 'x');
    server.script("/test/5MB.bin", reply);
    pointTestFileAt(server.baseUrl() + "/test/5MB.bin");

    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000LL, Qt::UTC);
    int calls = 0;
    NetSpeedTester tester;
    // The first reading returns start and later ones start plus elapsedMs, so the measured time is
    // exact however long the transfer really takes. The lambda holds references to locals, which
    // are declared before tester and so outlive it.
    tester.setClock([&] { return calls++ == 0 ? start : start.addMSecs(elapsedMs); });
    QSignalSpy spy(&tester, &NetSpeedTester::downloadSpeedCalced);
    tester.startTest();
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.at(0).at(0).toULongLong(), expected);
    QVERIFY(!tester.isRunning());
}

void TstNetUtils::secondStartWhileRunningIsIgnored()
{
    ScriptedHttpServer server;
    QVERIFY(server.start());
    ScriptedReply reply;
    reply.body = QByteArray(1000, 'x');
    server.script("/t.bin", reply);
    pointTestFileAt(server.baseUrl() + "/t.bin");

    NetSpeedTester tester;
    QSignalSpy spy(&tester, &NetSpeedTester::downloadSpeedCalced);
    tester.startTest();
    tester.startTest();
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(server.requestCount(), 1);
    // No clock is set here: 1000 bytes give 1000 as long as the real transfer takes less than two
    // seconds.
    QCOMPARE(spy.at(0).at(0).toULongLong(), qulonglong(1000));

    // Once finished a new test may run.
    tester.startTest();
    QVERIFY(spy.wait(60000));
    QCOMPARE(server.requestCount(), 2);
}

void TstNetUtils::tlsErrorGivesZeroAndWarning()
{
    SelfSignedTlsServer tls;
    QVERIFY(tls.start());
    pointTestFileAt(tls.baseUrl() + "/t.bin");

    // Has to be registered before the download starts; Qt Test also fails the test if the expected
    // warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Speed test TLS errors:"));
    NetSpeedTester tester;
    QSignalSpy spy(&tester, &NetSpeedTester::downloadSpeedCalced);
    tester.startTest();
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.at(0).at(0).toULongLong(), qulonglong(0));
    // Shows that the 0 comes from a connection that got as far as the TLS handshake.
    QVERIFY(tls.handshakesStarted() >= 1);
}

void TstNetUtils::stalledDownloadFails_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("accepted, never answered") << QByteArray();
    // The header announces 5242880 bytes but 1000 follow, so the reply stays unfinished while the
    // connection remains open.
    QTest::newRow("silent after part of the body")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5242880\r\n\r\n") + QByteArray(1000, 'x');
}

void TstNetUtils::stalledDownloadFails()
{
    QFETCH(QByteArray, sent);
    QTcpServer host;
    QVERIFY(host.listen(QHostAddress::LocalHost));
    connect(&host, &QTcpServer::newConnection, &host, [&host, sent] {
        while (QTcpSocket* socket = host.nextPendingConnection()) {
            // Read and forgotten: the request is never answered beyond what the row sends.
            connect(socket, &QTcpSocket::readyRead, socket, [socket, sent] {
                if (socket->readAll().contains("\r\n\r\n") && !sent.isEmpty())
                    socket->write(sent);
            });
        }
    });
    pointTestFileAt(QStringLiteral("http://127.0.0.1:%1/t.bin").arg(host.serverPort()));
    qputenv("ORV_SPEEDTEST_STALL_MS", "300");

    NetSpeedTester tester;
    QSignalSpy spy(&tester, &NetSpeedTester::downloadSpeedCalced);
    tester.startTest();
    // The result is kept in a variable so that the stall limit is removed before a failing QVERIFY
    // can leave the function; otherwise 300 ms would apply to later tests too.
    const bool ended = spy.wait(20000);
    qunsetenv("ORV_SPEEDTEST_STALL_MS");
    QVERIFY(ended);
    QCOMPARE(spy.at(0).at(0).toULongLong(), qulonglong(0));
    QVERIFY(!tester.isRunning());
}

void TstNetUtils::pageHitQuery_data()
{
    QTest::addColumn<QString>("pageType");
    QTest::addColumn<QString>("hwx");
    QTest::newRow("empty page type") << QString() << QStringLiteral("abc123");
    // Sent unescaped, & would start a new parameter and # would start a fragment.
    QTest::newRow("delimiters in values") << QStringLiteral("fresh&install") << QStringLiteral("a+b=c#d");
}

void TstNetUtils::pageHitQuery()
{
    QFETCH(QString, pageType);
    QFETCH(QString, hwx);

    ScriptedHttpServer server;
    QVERIFY(server.start());
    qputenv("ORV_TRACKER_BASE_URL", (server.baseUrl() + "/").toUtf8());

    TotalTrackerHitter hitter(QStringLiteral("sid1"), QStringLiteral("pid 2"), hwx);
    hitter.hit(pageType);
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(), 1, 60000);

    const RecordedRequest request = server.requests().at(0);
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/analytics_all/callback_functions/tt_callback.php"));
    // The raw query keeps the tracker's parameter order.
    const QList<QByteArray> names = [&] {
        QList<QByteArray> out;
        // An unescaped & inside a value would yield a sixth entry here and break the comparison
        // below.
        for (const QByteArray& pair : request.query.split('&'))
            out << pair.left(pair.indexOf('='));
        return out;
    }();
    QCOMPARE(names, (QList<QByteArray>{"sid", "pid", "page_type", "hwx", "lng"}));
    if (pageType.isEmpty())
        QVERIFY(request.query.contains("&page_type=&"));

    // QUrlQuery does not read a plus as a space, so pid passes if its space was sent as %20 but
    // not as +.
    const QUrlQuery query(QString::fromLatin1(request.query));
    QCOMPARE(query.queryItemValue("sid", QUrl::FullyDecoded), QStringLiteral("sid1"));
    QCOMPARE(query.queryItemValue("pid", QUrl::FullyDecoded), QStringLiteral("pid 2"));
    QCOMPARE(query.queryItemValue("page_type", QUrl::FullyDecoded), pageType);
    QCOMPARE(query.queryItemValue("hwx", QUrl::FullyDecoded), hwx);
    QCOMPARE(query.queryItemValue("lng"), QStringLiteral("en"));
}

QTEST_GUILESS_MAIN(TstNetUtils)
#include "tst_netutils.moc"
