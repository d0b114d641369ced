/*
 * Checks that requests posted to a CoalescedCall within one event collapse into one later run
 * bound to a context object, and that parallelFor visits each index once.
 */
#include <QtTest>

#include <atomic>
#include <vector>

#include "threading/coalescedcall.h"
#include "utils/parallelfor.h"

class TstCoalescedCall : public QObject
{
    Q_OBJECT
private slots:
    void manyRequestsRunOnceAfterTheCurrentEvent()
    {
        QObject context;
        CoalescedCall call;
        int runs = 0;
        for (int i = 0; i < 3; ++i)
            call.post(&context, [&] { ++runs; });
        QCOMPARE(runs, 0); // not inside the caller's event
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
        call.post(&context, [&] { ++runs; }); // asked again once it ran: runs again
        QCoreApplication::processEvents();
        QCOMPARE(runs, 2);
    }

    void pendingCallGoesWithItsContext()
    {
        int runs = 0;
        {
            // Both objects die before the event loop turns. runs lives outside the block, so a
            // call that ran anyway would be counted instead of touching a dead variable.
            QObject context;
            CoalescedCall call;
            call.post(&context, [&] { ++runs; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }

    void parallelForVisitsEachIndexOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("threads");
        QTest::newRow("none") << 0 << 4;
        QTest::newRow("fewer than threads") << 3 << 8;
        QTest::newRow("many") << 1000 << 4;
        QTest::newRow("one thread") << 50 << 1;
    }

    void parallelForVisitsEachIndexOnce()
    {
        QFETCH(int, count);
        QFETCH(int, threads);
        // Atomic because several threads count at once. A skipped index shows as 0 and a repeated
        // one as 2; with count 0 the test only shows that parallelFor returns.
        std::vector<std::atomic<int>> visits(static_cast<size_t>(count));
        parallelFor(count, threads, [&](int i) { visits[static_cast<size_t>(i)]++; });
        for (const std::atomic<int>& v : visits)
            QCOMPARE(v.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TstCoalescedCall)
#include "tst_coalescedcall.moc"
