// Last-job store, sleep guard, the launcher thread and the service wrapper's start-app argument.

#include <QtTest>

#include <atomic>

#include "lastjob/lastjobmanager.h"
#include "platform/applauncherthread.h"
#include "platform/ipowerinhibitor.h"
#include "platform/orvaneservice.h"
#include "platform/powerinhibitor.h"
#include "sleep/appsleepmanager.h"

namespace {

// Counts calls through pointers to the test's own variables, so a test can compare the totals with
// what its row expects. The counts ignore the held flag on purpose: a second acquire while held
// still adds one.
class FakeInhibitor : public IPowerInhibitor
{
public:
    explicit FakeInhibitor(int* acquires, int* releases) : m_acquires(acquires), m_releases(releases) {}
    bool acquire(const QString& reason) override
    {
        ++*m_acquires;
        lastReason = reason;
        m_held = true;
        return true;
    }
    void release() override
    {
        // Counted even when nothing is held, so a stray release shows up in a row that expects 0.
        ++*m_releases;
        m_held = false;
    }
    bool isHeld() const override { return m_held; }

    QString lastReason;

private:
    int* m_acquires;
    int* m_releases;
    bool m_held = false;
};

} // namespace

// Each test builds its own store, guard or launcher, so no state passes between them and they may
// run alone.
class TestJobStoreAndSleep : public QObject
{
    Q_OBJECT

private slots:
    void clearLastJobData_data();
    void clearLastJobData();
    void storeIsSharedAcrossThreads();
    void finalRecordSurvivesConcurrentReads();

    void sleepGuard_data();
    void sleepGuard();

    void inhibitorWithoutSystemBus();
    void launcherReportsFailureOnce();
    void startAppPath_data();
    void startAppPath();
};

void TestJobStoreAndSleep::clearLastJobData_data()
{
    QTest::addColumn<JobData>("before");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("empty") << JobData() << true;
    // Key 6 holds the job's state, and 4 is the only state in these rows whose record must survive
    // the clear.
    QTest::newRow("running") << JobData{{6, 4}, {1, 10}, {12, qint64(77)}} << false;
    QTest::newRow("completed") << JobData{{6, 0}, {1, 10}, {9, QDateTime::currentDateTime()}} << true;
    // Its error count and code must not stay with the next job.
    QTest::newRow("failed") << JobData{{6, 2}, {7, 20}, {18, 0x01000004u}} << true;
    // A record without key 6 is expected to go, just like one whose key 6 is 0.
    QTest::newRow("no state key") << JobData{{1, 3}} << true;
}

void TestJobStoreAndSleep::clearLastJobData()
{
    QFETCH(JobData, before);
    QFETCH(bool, emptied);
    LastJobManager store;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        store.setLastJobData(it.key(), it.value());
    store.clearLastJobData();
    // The kept record must match in full, so a clear that dropped only some keys would fail here
    // too.
    QCOMPARE(store.getLastJobData(), emptied ? JobData() : before);
}

void TestJobStoreAndSleep::storeIsSharedAcrossThreads()
{
    LastJobManager store;
    // i % 17 gives the keys 0 to 16, so the 2000 writes keep overwriting the same 17 entries.
    QThread* writer = QThread::create([&store] {
        for (int i = 0; i < 2000; ++i)
            store.setLastJobData(i % 17, i);
    });
    writer->start();
    while (!writer->isFinished()) {
        // Copies the map while the writer changes it. At most 17 distinct keys exist, so the bound
        // holds whenever the copy is taken.
        const JobData copy = store.getLastJobData();
        QVERIFY(copy.size() <= 17);
    }
    writer->wait();
    delete writer;
    QCOMPARE(store.getLastJobData().size(), 17);
}

// Jobs start, progress and end one after another on a writer thread while the reader takes the
// record (at least 10,000 times), as the last-job request does. Every job's final record must
// reach a reader exactly once, whole, and no record handed out may lack its job id.
void TestJobStoreAndSleep::finalRecordSurvivesConcurrentReads()
{
    constexpr qint64 kJobs = 200;
    LastJobManager store;
    // The reader's acknowledgement: the id of the last job whose final record it has taken. The
    // writer holds back the next job until this reaches the current one.
    std::atomic<qint64> finalsSeen{0};
    std::atomic<bool> writerDone{false};
    std::atomic<int> lost{0};
    QThread* writer = QThread::create([&] {
        for (qint64 job = 1; job <= kJobs; ++job) {
            // The first record goes in with one call, so no reader can meet the new state without
            // its id under key 12.
            store.beginLastJob({{12, job}, {11, 0}, {6, 4}, {1, 10}, {2, quint64(100)}});
            for (int p = 0; p < 20; ++p)
                store.setLastJobData({{5, p * 5}, {8, qint64(20 - p)}, {3, p / 2}});
            // State 0 arrives together with keys 9 and 7. Set one by one, a reader could take the
            // record as final before the other two were in.
            store.setLastJobData({{9, QDateTime::currentDateTime()}, {7, 2}, {6, 0}});
            // The next start would rightly drop an unread final record: wait for the reader.
            QElapsedTimer waited;
            waited.start();
            // The 500 ms limit turns a final record that never reaches the reader into a count in
            // lost instead of an endless wait.
            while (finalsSeen < job && waited.elapsed() < 500)
                QThread::yieldCurrentThread();
            if (finalsSeen < job) {
                ++lost;
                finalsSeen = job;
            }
        }
        writerDone = true;
    });
    writer->start();
    QList<JobData> finals;
    int withoutId = 0;
    int reads = 0;
    // Both conditions matter: the reader makes its 10,000 reads, and it also keeps going until the
    // writer is done, so the last job's record is still picked up.
    while (reads < 10000 || !writerDone) {
        ++reads;
        // The take must empty the store only for ended jobs. If it emptied a running one, the next
        // progress update would start a record without key 12, which withoutId counts.
        const JobData got = store.takeLastJobData();
        if (got.isEmpty())
            continue;
        if (!got.contains(12))
            ++withoutId;
        // A missing key 6 also reads as 0, so a record without a state would be counted as final
        // and upset the total below.
        if (got.value(6).toInt() == 0) {
            finals.append(got);
            finalsSeen = got.value(12).toLongLong();
        }
    }
    writer->wait();
    delete writer;

    QCOMPARE(lost.load(), 0);
    QCOMPARE(withoutId, 0);
    QCOMPARE(qint64(finals.size()), kJobs);
    for (int i = 0; i < finals.size(); ++i) {
        // Index 0 must hold job 1, index 1 job 2 and so on: a record taken twice or out of order
        // breaks the match.
        QCOMPARE(finals.at(i).value(12).toLongLong(), qint64(i + 1));
        QCOMPARE(finals.at(i).value(7).toInt(), 2);
        QVERIFY(finals.at(i).value(9).toDateTime().isValid());
        // The last progress step has p = 19, and 19 * 5 = 95. Finding it here shows that the final
        // update was merged into the record and did not replace it.
        QCOMPARE(finals.at(i).value(5).toInt(), 95);
    }
    QCOMPARE(store.getLastJobData(), JobData());
}

void TestJobStoreAndSleep::sleepGuard_data()
{
    // d = disable, e = enable; acquires/releases of the one inhibitor and whether it ends held.
    QTest::addColumn<QString>("calls");
    QTest::addColumn<int>("acquires");
    QTest::addColumn<int>("releases");
    QTest::addColumn<bool>("held");
    QTest::newRow("one job") << "de" << 1 << 1 << false;
    // Two disables and one enable leave one job running, so the single lock stays held.
    QTest::newRow("backup and restore overlap") << "dde" << 1 << 0 << true;
    QTest::newRow("both ended") << "ddee" << 1 << 1 << false;
    QTest::newRow("extra enables") << "deee" << 1 << 1 << false;
    QTest::newRow("enable without disable") << "e" << 0 << 0 << false;
    // The leading enable must not count below zero, or the next disable would only bring the count
    // back to 0 and take no lock. The calls then acquire, release and acquire again.
    QTest::newRow("again after the end") << "eded" << 2 << 1 << true;
}

void TestJobStoreAndSleep::sleepGuard()
{
    QFETCH(QString, calls);
    QFETCH(int, acquires);
    QFETCH(int, releases);
    QFETCH(bool, held);
    int acquired = 0;
    int released = 0;
    auto* inhibitor = new FakeInhibitor(&acquired, &released);
    AppSleepManager guard(inhibitor, nullptr);
    // The engines call from their own threads; the guard's slots run on its thread.
    QThread* caller = QThread::create([&] {
        for (QChar c : calls) {
            if (c == QLatin1Char('d'))
                guard.setAutoSleepDisabled();
            else
                guard.setAutoSleepEnabled();
        }
    });
    caller->start();
    // Every call has been posted by the time this returns, so one pass of the event loop below
    // handles them all, in order.
    caller->wait();
    delete caller;
    QCOMPARE(acquired, 0); // queued: nothing happens on the caller's thread
    QCoreApplication::processEvents();
    QCOMPARE(acquired, acquires);
    QCOMPARE(released, releases);
    QCOMPARE(inhibitor->isHeld(), held);
    // The row "e" never acquires, so it has no reason to compare.
    if (acquires > 0)
        QCOMPARE(inhibitor->lastReason, QStringLiteral("Orvane Backup is backing up/restoring files!!!"));
}

void TestJobStoreAndSleep::inhibitorWithoutSystemBus()
{
    // Containers and CI have no system bus: the guard must neither fail nor flood the log.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/orv-no-bus");
    PowerInhibitor inhibitor;
    // Registered before the first acquire; QtTest fails the test if this warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "No system bus: the machine may sleep during backups and restores");
    QVERIFY(!inhibitor.acquire(QStringLiteral("one")));
    QVERIFY(!inhibitor.acquire(QStringLiteral("two")));
    QVERIFY(!inhibitor.isHeld());
    inhibitor.release();
}

void TestJobStoreAndSleep::launcherReportsFailureOnce()
{
    AppLauncherThread launcher(QStringLiteral("/usr/bin/true"), {QStringLiteral("-x")}, true);
    // Both spies are attached before the start, so even a thread that ends at once is recorded.
    QSignalSpy done(&launcher, &AppLauncherThread::done);
    QSignalSpy finished(&launcher, &QThread::finished);
    launcher.start();
    QVERIFY(finished.wait(10000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), false);
}

void TestJobStoreAndSleep::startAppPath_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    QTest::newRow("none") << QStringList{"orvservice", "-x"} << QString();
    QTest::newRow("one") << QStringList{"orvservice", "-start_app=/opt/orv/orvdesktop"} << "/opt/orv/orvdesktop";
    QTest::newRow("first counts") << QStringList{"s", "-start_app=/a", "-start_app=/b"} << "/a";
    QTest::newRow("case-sensitive") << QStringList{"s", "-START_APP=/a"} << QString();
    // The prefix is taken out wherever it occurs, not just at the front: "/x" and "y" are joined
    // to "/xy".
    QTest::newRow("repeated prefix removed") << QStringList{"s", "-start_app=/x-start_app=y"} << "/xy";
}

void TestJobStoreAndSleep::startAppPath()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    QCOMPARE(OrvaneService::startAppPath(arguments), path);
}

QTEST_GUILESS_MAIN(TestJobStoreAndSleep)
#include "tst_jobstoreandsleep.moc"
