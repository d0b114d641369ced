/*
 * Runs ResGetSnapshotDatesUnit and UniHasBackupCheck in a ProcessingManager against a scripted IPC
 * service, and checks both what the units send and what they report. A test queues replies with
 * script(), adds a unit to the pool and waits for its done signal; the handler set up in init()
 * records each snapshot-dates request and answers it with the next queued reply. With no reply
 * queued the request stays open, which is how the stop tests catch a unit in mid-wait. Service,
 * connection and pool are built anew for each test and data row, so no reply or request carries
 * over.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "../support_tickets/scriptedanswers.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "processingunits/listingpager.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resgetsnapshotdatesunit.h"
#include "processingunits/unihasbackupcheck.h"

using S = IpcDataSerializator;
using T = IpcMessageType;

namespace {

// Upper limit in milliseconds for each wait; a wait returns as soon as its signal or condition
// comes, so a passing run does not take this long.
constexpr int kWait = 30000;

struct Request
{
    QString device;
    quint32 pageSize = 0;
    QString token;
};

// A reply: the status and the body.
using Reply = QPair<quint32, QByteArray>;

// Puts data into the array unquoted and unchecked, so a test can pass any JSON values: page("1,2",
// false, "t1") gives {"data":[1,2],"is_last_page":false,"next_token":"t1"}. Without a token,
// next_token is an empty string and not a missing key.
QByteArray page(const QString& data, bool last, const QString& token = QString())
{
    return QStringLiteral("{\"data\":[%1],\"is_last_page\":%2,\"next_token\":\"%3\"}")
        .arg(data, last ? QStringLiteral("true") : QStringLiteral("false"), token)
        .toUtf8();
}

// Consecutive values, so a lost, doubled or swapped page shows up in the result: dates(100, 100)
// runs from 1600000100 to 1600000199.
QString dates(int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(1600000000 + from + i);
    return out.join(QLatin1Char(','));
}

} // namespace

class TestJobHistoryUnits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void snapshotDatesOverThreePages();
    void snapshotDatesEnds_data();
    void snapshotDatesEnds();
    void stoppedSnapshotDatesSendsNothingMore();
    void hasBackup_data();
    void hasBackup();
    void stoppedHasBackupEndsWithoutAnswer();

private:
    // Answers each snapshot-dates request with the next scripted reply; the requests seen.
    void script(const QList<Reply>& replies);

    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so even without cleanup() the pool goes before the
    // connection and the connection before the service.
    std::unique_ptr<ScriptedIpcService> m_service;
    std::unique_ptr<IpcCommunicator> m_ipc;
    std::unique_ptr<ProcessingManager> m_pool;
    QList<Reply> m_replies;
    QList<Request> m_requests;
    // Grows over all tests and data rows (ipc1, ipc2 and so on), so a service never starts under a
    // name used before.
    int m_counter = 0;
};

void TestJobHistoryUnits::initTestCase()
{
    QVERIFY(m_dir.isValid());
    registerIpcMetaTypes();
}

void TestJobHistoryUnits::init()
{
    const QString name = m_dir.filePath(QStringLiteral("ipc%1").arg(++m_counter));
    QVERIFY(support_test::startScripted(name, m_service, m_ipc));
    m_replies.clear();
    m_requests.clear();
    // With this as context the handler runs in the test object's thread, so the two lists need no
    // lock. The connection ends when cleanup() destroys the service.
    connect(m_service.get(), &ScriptedIpcService::messageArrived, this, [this](IpcMessage m) {
        if (m.getType() != toCode(T::BackupGetSnapshotDates))
            return;
        Request r;
        QVERIFY(S::parseBackupGetSnapshotDates(m.getPayload(), r.device, r.pageSize, r.token));
        // Recorded even when no reply is queued; the stop tests wait for this count to reach 1.
        m_requests.append(r);
        if (!m_replies.isEmpty()) {
            const Reply reply = m_replies.takeFirst();
            m_service->send(IpcMessage(toCode(T::BackupGetSnapshotDates), reply.second, reply.first));
        }
    });
    m_pool = std::make_unique<ProcessingManager>();
}

void TestJobHistoryUnits::cleanup()
{
    // The units were given the raw m_ipc pointer, so the pool must go before the connection.
    m_pool.reset();
    m_ipc.reset();
    m_service.reset();
}

void TestJobHistoryUnits::script(const QList<Reply>& replies)
{
    m_replies = replies;
}

void TestJobHistoryUnits::snapshotDatesOverThreePages()
{
    // 100 + 100 + 50 dates make 250. Replies are served in order whatever token is asked for, so
    // the tokens need their own check below.
    script({{0, page(dates(0, 100), false, "t1")}, {0, page(dates(100, 100), false, "t2")},
            {0, page(dates(200, 50), true)}});
    auto* unit = new ResGetSnapshotDatesUnit(QStringLiteral("dev-1"), m_ipc.get());
    // Attached before addUnit(), so that an early done signal cannot be missed.
    QSignalSpy done(unit, &ResGetSnapshotDatesUnit::done);
    m_pool->addUnit(unit);
    QVERIFY(done.wait(kWait));
    QCOMPARE(done.first().at(0).toUInt(), 0u);
    const QList<quint64> got = done.first().at(1).value<QList<quint64>>();
    QCOMPARE(got.size(), 250);
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got.at(i), quint64(1600000000 + i));
    QCOMPARE(m_requests.size(), 3);
    const QStringList tokens{QString(), "t1", "t2"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_requests.at(i).device, QStringLiteral("dev-1"));
        QCOMPARE(m_requests.at(i).pageSize, 100u);
        QCOMPARE(m_requests.at(i).token, tokens.at(i));
    }
}

void TestJobHistoryUnits::snapshotDatesEnds_data()
{
    QTest::addColumn<QList<Reply>>("replies");
    QTest::addColumn<uint>("error");
    QTest::addColumn<QList<quint64>>("expected");
    QTest::addColumn<int>("requests");
    QTest::newRow("no snapshot") << QList<Reply>{{0, page("", true)}} << 0u << QList<quint64>() << 1;
    // Kept are 5, the string "7" and 9; the other string, the bool, null, the object and the
    // negative -3 are dropped without an error.
    QTest::newRow("non-numeric left out")
        << QList<Reply>{{0, page("5,\"x\",true,null,{},-3,\"7\",9", true)}} << 0u << QList<quint64>{5, 7, 9} << 1;
    // The 1 and 2 of the first page are thrown away: a listing that fails later reports its error
    // with an empty list.
    QTest::newRow("error on page 2")
        << QList<Reply>{{0, page("1,2", false, "t1")}, {0x7000006, QByteArray()}} << 0x7000006u << QList<quint64>() << 2;
    // A page that cannot lead on ends the listing, where asking again would loop for ever.
    QTest::newRow("tokenless page") << QList<Reply>{{0, page("1", false)}} << uint(ListingPager::BAD_PAGE_ERROR)
                                    << QList<quint64>() << 1;
    QTest::newRow("not an object") << QList<Reply>{{0, QByteArray("[1,2]")}} << uint(ListingPager::BAD_PAGE_ERROR)
                                   << QList<quint64>() << 1;
}

void TestJobHistoryUnits::snapshotDatesEnds()
{
    // The Reply alias is needed here, as the macro would split a written-out QPair<quint32,
    // QByteArray> at its comma.
    QFETCH(QList<Reply>, replies);
    QFETCH(uint, error);
    QFETCH(QList<quint64>, expected);
    QFETCH(int, requests);
    script(replies);
    auto* unit = new ResGetSnapshotDatesUnit(QStringLiteral("dev"), m_ipc.get());
    QSignalSpy done(unit, &ResGetSnapshotDatesUnit::done);
    QPointer<IProcessingUnit> guard = m_pool->addUnit(unit);
    QVERIFY(done.wait(kWait));
    // Once the unit is deleted it can emit and send nothing more, so the counts below are final.
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kWait);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().at(0).toUInt(), error);
    QCOMPARE(done.first().at(1).value<QList<quint64>>(), expected);
    QCOMPARE(m_requests.size(), requests);
}

void TestJobHistoryUnits::stoppedSnapshotDatesSendsNothingMore()
{
    // The first page is held back until the unit was stopped.
    auto* unit = new ResGetSnapshotDatesUnit(QStringLiteral("dev"), m_ipc.get());
    QSignalSpy done(unit, &ResGetSnapshotDatesUnit::done);
    // Read before addUnit(), since the unit can be deleted once the pool has it.
    const quint64 ticket = unit->ticket();
    QPointer<IProcessingUnit> guard = m_pool->addUnit(unit);
    QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 1, kWait);
    QVERIFY(m_pool->stopUnit(ticket));
    // The page is not the last and names a token, so a unit still listing would now ask for t1.
    // The count staying at 1 shows that the stop holds.
    m_service->send(IpcMessage(toCode(T::BackupGetSnapshotDates), page("1", false, "t1"), 0));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kWait);
    QCOMPARE(m_requests.size(), 1);
    QVERIFY(done.isEmpty());
}

// With status 0, only a last page with empty data means no backup; a body that is no object or
// lacks the last-page key counts as having one. A non-zero status gives false even though its body
// holds a date.
void TestJobHistoryUnits::hasBackup_data()
{
    QTest::addColumn<quint32>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("expected");
    QTest::newRow("last and empty") << 0u << page("", true) << false;
    QTest::newRow("not the last") << 0u << page("", false, "t") << true;
    QTest::newRow("last with a date") << 0u << page("1700000000", true) << true;
    QTest::newRow("not an object") << 0u << QByteArray("[]") << true;
    QTest::newRow("no last-page key") << 0u << QByteArray("{\"data\":[]}") << true;
    QTest::newRow("error") << 0x7000006u << page("1", true) << false;
}

void TestJobHistoryUnits::hasBackup()
{
    QFETCH(quint32, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, expected);
    script({{status, body}});
    auto* unit = new UniHasBackupCheck(QStringLiteral("dev-2"), m_ipc.get());
    QSignalSpy done(unit, &UniHasBackupCheck::done);
    QPointer<IProcessingUnit> guard = m_pool->addUnit(unit);
    QVERIFY(done.wait(kWait));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kWait);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().at(0).toUInt(), status);
    QCOMPARE(done.first().at(1).toBool(), expected);
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests.first().device, QStringLiteral("dev-2"));
    // One date is enough for a yes or no, against 100 per page for the listing.
    QCOMPARE(m_requests.first().pageSize, 1u);
    QVERIFY(m_requests.first().token.isEmpty());
}

void TestJobHistoryUnits::stoppedHasBackupEndsWithoutAnswer()
{
    auto* unit = new UniHasBackupCheck(QStringLiteral("dev"), m_ipc.get());
    QSignalSpy done(unit, &UniHasBackupCheck::done);
    const quint64 ticket = unit->ticket();
    QPointer<IProcessingUnit> guard = m_pool->addUnit(unit);
    QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 1, kWait);
    // No reply comes: the stop alone ends the wait.
    QVERIFY(m_pool->stopUnit(ticket));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kWait);
    QVERIFY(done.isEmpty());
}

QTEST_GUILESS_MAIN(TestJobHistoryUnits)
#include "tst_jobhistoryunits.moc"
