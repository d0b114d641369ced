#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include "processingunits/iprocessingunit.h"
#include "processingunits/processingmanager.h"

namespace {

// What the units saw, written from the worker threads.
struct Journal
{
    QMutex mutex;
    QList<int> handedOff;        // unit ids in the order they were given to a thread
    QList<int> started;          // unit ids in the order process() began
    QMap<int, QString> threadOf; // unit id -> name of the thread it ran on
    QMap<int, QThread*> qthreadOf;
    QList<int> deleted;
    QList<int> deletedOnGuiThread;
    QList<int> deletedWhileRunning; // running flag still set at deletion

    void start(int id)
    {
        QMutexLocker l(&mutex);
        started.append(id);
        threadOf.insert(id, QThread::currentThread()->objectName());
        qthreadOf.insert(id, QThread::currentThread());
    }
    int deletedCount()
    {
        QMutexLocker l(&mutex);
        return deleted.size();
    }
    bool wasDeleted(int id)
    {
        QMutexLocker l(&mutex);
        return deleted.contains(id);
    }
    int startedCount()
    {
        QMutexLocker l(&mutex);
        return started.size();
    }
};

class TestUnit : public IProcessingUnit
{
    Q_OBJECT
public:
    TestUnit(Journal* journal, int id)
        : m_journal(journal)
        , m_id(id)
    {
    }
    ~TestUnit() override
    {
        QMutexLocker l(&m_journal->mutex);
        m_journal->deleted.append(m_id);
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            m_journal->deletedOnGuiThread.append(m_id);
        if (isRunning())
            m_journal->deletedWhileRunning.append(m_id);
    }

    // Sent synchronously by moveToThread(), i.e. when the pool hands the unit to a thread.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ThreadChange) {
            QMutexLocker l(&m_journal->mutex);
            m_journal->handedOff.append(m_id);
        }
        return IProcessingUnit::event(e);
    }

signals:
    void done(int id);

protected:
    Journal* m_journal;
    int m_id;
};

// Sleeps for a while (or until released) and finishes inside process().
class SleepUnit : public TestUnit
{
    Q_OBJECT
public:
    SleepUnit(Journal* journal, int id, int sleepMs, QSemaphore* gate = nullptr)
        : TestUnit(journal, id)
        , m_sleepMs(sleepMs)
        , m_gate(gate)
    {
    }
    void process() override
    {
        m_journal->start(m_id);
        if (m_gate)
            m_gate->acquire();
        QThread::msleep(m_sleepMs);
        emit done(m_id);
    }
    bool needsEventLoop() const override { return false; }

private:
    int m_sleepMs;
    QSemaphore* m_gate;
};

// Waits in its event loop for a queued reply, answers and quits the loop.
class ReplyUnit : public TestUnit
{
    Q_OBJECT
public:
    using TestUnit::TestUnit;
    void process() override { m_journal->start(m_id); }

public slots:
    void onReply(int value)
    {
        emit done(m_id * 100 + value);
        QThread::currentThread()->quit();
    }
};

// Ignores its running flag until the gate opens.
class StubbornUnit : public TestUnit
{
    Q_OBJECT
public:
    StubbornUnit(Journal* journal, int id, QSemaphore* gate)
        : TestUnit(journal, id)
        , m_gate(gate)
    {
    }
    void process() override
    {
        m_journal->start(m_id);
        m_gate->acquire();
    }
    bool needsEventLoop() const override { return false; }

private:
    QSemaphore* m_gate;
};

// Works until it is stopped, as long work that polls its running flag does.
class PollingUnit : public TestUnit
{
    Q_OBJECT
public:
    using TestUnit::TestUnit;
    void process() override
    {
        m_journal->start(m_id);
        while (isRunning())
            QThread::msleep(1);
        emit done(m_id);
    }
    bool needsEventLoop() const override { return false; }
};

// Ends at once: its thread frees it while the caller may be stopping it.
class InstantUnit : public TestUnit
{
    Q_OBJECT
public:
    using TestUnit::TestUnit;
    void process() override {}
    bool needsEventLoop() const override { return false; }
};

// Opens the gates when a test function returns, after a failed check too: a unit still held would
// make the pool's stop wait out its time-out for every thread.
class GateOpener
{
public:
    GateOpener(QSemaphore* gates, int count)
    {
        for (int i = 0; i < count; ++i)
            m_gates.append(gates + i);
    }
    ~GateOpener()
    {
        for (QSemaphore* gate : qAsConst(m_gates))
            gate->release();
    }

private:
    QList<QSemaphore*> m_gates;
};

class ReplySource : public QObject
{
    Q_OBJECT
signals:
    void reply(int value);
};

const QString kThread1 = QStringLiteral("ProcessingUnitThread 1");
const QString kThread2 = QStringLiteral("ProcessingUnitThread 2");
const QString kThread3 = QStringLiteral("ProcessingUnitThread 3");

} // namespace

class TstProcessingManager : public QObject
{
    Q_OBJECT
private slots:
    void threeStartAtOnceFourthWaitsForFirstEnd()
    {
        Journal journal;
        QSemaphore gates[5];
        ProcessingManager manager;
        const GateOpener opener(gates, 5);
        for (int id = 0; id < 4; ++id)
            manager.addUnit(new SleepUnit(&journal, id, 0, &gates[id]));

        QTRY_COMPARE_WITH_TIMEOUT(journal.startedCount(), 3, 30000);
        QCOMPARE(journal.threadOf.value(0), kThread1);
        QCOMPARE(journal.threadOf.value(1), kThread2);
        QCOMPARE(journal.threadOf.value(2), kThread3);

        // Unit 3 waits while every thread is busy (it is handed to no thread); unit 1's thread
        // is the first to end.
        QCOMPARE(journal.handedOff, (QList<int>{0, 1, 2}));
        QCOMPARE(journal.startedCount(), 3);
        gates[1].release();
        QTRY_COMPARE_WITH_TIMEOUT(journal.startedCount(), 4, 30000);
        QCOMPARE(journal.started.last(), 3);
        QCOMPARE(journal.threadOf.value(3), kThread2);

        // No idle thread meanwhile: a fifth unit has to wait too.
        manager.addUnit(new SleepUnit(&journal, 4, 0, &gates[4]));
        QCOMPARE(journal.handedOff, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(journal.startedCount(), 4);

        gates[0].release();
        gates[2].release();
        gates[3].release();
        gates[4].release();
        QTRY_COMPARE_WITH_TIMEOUT(journal.deletedCount(), 5, 30000);
        QVERIFY(journal.deletedOnGuiThread.isEmpty());
        manager.stopAll();
    }

    void pendingUnitsStartInArrivalOrder()
    {
        Journal journal;
        ProcessingManager manager;
        const int count = 10;
        for (int id = 0; id < count; ++id)
            manager.addUnit(new SleepUnit(&journal, id, QRandomGenerator::global()->bounded(30)));

        QTRY_COMPARE_WITH_TIMEOUT(journal.deletedCount(), count, 60000);
        QList<int> expected;
        for (int id = 0; id < count; ++id)
            expected.append(id);
        QCOMPARE(journal.handedOff, expected);
        QCOMPARE(journal.startedCount(), count);
        QVERIFY(journal.deletedOnGuiThread.isEmpty());
        manager.stopAll();
    }

    void idleThreadsAreReusedInOrderTheyBecameFree()
    {
        Journal journal;
        QSemaphore gates[3];
        QSemaphore next[3];
        ProcessingManager manager;
        const GateOpener opener(gates, 3);
        const GateOpener nextOpener(next, 3);
        for (int id = 0; id < 3; ++id)
            manager.addUnit(new SleepUnit(&journal, id, 0, &gates[id]));
        QTRY_COMPARE_WITH_TIMEOUT(journal.startedCount(), 3, 30000);

        // Emitted on each ending thread after the manager's queued end notice was posted (Qt
        // calls the slots in the order they were connected). isFinished() would not do: it holds
        // from the start of the thread's finishing steps, before finished() is emitted.
        QAtomicInt ended;
        for (int id = 0; id < 3; ++id)
            connect(journal.qthreadOf.value(id), &QThread::finished, this, [&ended] { ended.ref(); },
                    Qt::DirectConnection);

        // Free the threads in the order 2, 3, 1, letting the manager see each end in turn.
        int count = 0;
        for (int id : {1, 2, 0}) {
            gates[id].release();
            ++count;
            QTRY_COMPARE_WITH_TIMEOUT(ended.loadAcquire(), count, 30000);
            QCoreApplication::processEvents();
        }

        for (int id = 3; id < 6; ++id)
            manager.addUnit(new SleepUnit(&journal, id, 0, &next[id - 3]));
        QTRY_COMPARE_WITH_TIMEOUT(journal.startedCount(), 6, 30000);
        QCOMPARE(journal.threadOf.value(3), kThread2);
        QCOMPARE(journal.threadOf.value(4), kThread3);
        QCOMPARE(journal.threadOf.value(5), kThread1);
        for (QSemaphore& gate : next)
            gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(journal.deletedCount(), 6, 30000);
        manager.stopAll();
    }

    void eventLoopUnitGetsQueuedReplyAndFreesItsThread()
    {
        Journal journal;
        ProcessingManager manager;
        ReplySource source;
        auto* unit = new ReplyUnit(&journal, 7);
        connect(&source, &ReplySource::reply, unit, &ReplyUnit::onReply, Qt::QueuedConnection);
        QSignalSpy doneSpy(unit, &ReplyUnit::done);
        QPointer<IProcessingUnit> guard = manager.addUnit(unit);

        QTRY_COMPARE_WITH_TIMEOUT(journal.startedCount(), 1, 30000);
        QVERIFY(guard);
        emit source.reply(5);
        QTRY_COMPARE_WITH_TIMEOUT(doneSpy.count(), 1, 30000);
        QCOMPARE(doneSpy.at(0).at(0).toInt(), 705);

        // The guard is the caller's safe handle: null once the thread has freed the unit.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 30000);
        if (guard)
            guard->stop();
        QCOMPARE(journal.deleted, QList<int>{7});
        QVERIFY(journal.deletedOnGuiThread.isEmpty());
        manager.stopAll();
    }

    void stopAllEndsWaitingUnitAndDropsPendingOnes()
    {
        Journal journal;
        ProcessingManager manager;
        // Three units wait in their event loops for a reply that never comes.
        for (int id = 0; id < 3; ++id)
            manager.addUnit(new ReplyUnit(&journal, id));
        QList<QSharedPointer<QSignalSpy>> pendingSpies;
        for (int id = 3; id < 5; ++id) {
            auto* unit = new ReplyUnit(&journal, id);
            pendingSpies.append(QSharedPointer<QSignalSpy>::create(unit, &ReplyUnit::done));
            manager.addUnit(unit);
        }
        QTRY_COMPARE_WITH_TIMEOUT(journal.startedCount(), 3, 30000);

        manager.stopAll();
        // Every unit is gone when stopAll() returns: the waiting ones stopped within the wait.
        QCOMPARE(journal.deletedCount(), 5);
        QCOMPARE(journal.startedCount(), 3);
        QVERIFY(!journal.started.contains(3) && !journal.started.contains(4));
        QVERIFY(journal.deletedWhileRunning.contains(3));
        QVERIFY(journal.deletedWhileRunning.contains(4));
        // A started unit is freed on its own thread, where the objects it made live.
        for (int id = 0; id < 3; ++id) {
            QVERIFY(!journal.deletedWhileRunning.contains(id));
            QVERIFY(!journal.deletedOnGuiThread.contains(id));
        }
        QCoreApplication::processEvents();
        for (const auto& spy : qAsConst(pendingSpies))
            QCOMPARE(spy->count(), 0);

        manager.stopAll(); // twice is harmless
        QCOMPARE(journal.deletedCount(), 5);
    }

    void threadOutlivingStopTimeoutIsLeftAlive()
    {
        Journal journal;
        QSemaphore gate;
        QThread* worker = nullptr;
        {
            ProcessingManager manager;
            const GateOpener opener(&gate, 1);
            manager.setStopTimeout(100);
            manager.addUnit(new StubbornUnit(&journal, 1, &gate));
            QTRY_COMPARE_WITH_TIMEOUT(journal.startedCount(), 1, 30000);
            worker = journal.qthreadOf.value(1);

            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not end within"));
            manager.stopAll();
            QVERIFY(worker->isRunning());
            QCOMPARE(journal.deletedCount(), 0);

            gate.release();
            QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 30000);
        }
        // The finished thread and its unit went with the manager.
        QCOMPARE(journal.deleted, QList<int>{1});
    }

    void stopUnitReachesRunningAndPendingUnitsOnly()
    {
        Journal journal;
        ProcessingManager manager;
        QList<quint64> tickets;
        for (int id = 0; id < 4; ++id) {
            auto* unit = new PollingUnit(&journal, id);
            tickets.append(unit->ticket());
            manager.addUnit(unit);
        }
        QCOMPARE(QSet<quint64>(tickets.begin(), tickets.end()).size(), 4);
        QTRY_COMPARE_WITH_TIMEOUT(journal.startedCount(), 3, 30000);

        // The pending one is stopped before it runs: it starts and ends at once.
        QVERIFY(manager.stopUnit(tickets[3]));
        QVERIFY(manager.stopUnit(tickets[1]));
        QTRY_VERIFY_WITH_TIMEOUT(journal.wasDeleted(1), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(journal.wasDeleted(3), 30000);
        QVERIFY(!journal.deletedWhileRunning.contains(3));
        QCOMPARE(journal.deletedCount(), 2);

        // A unit that is gone, and no ticket, are refused.
        QTRY_VERIFY_WITH_TIMEOUT(!manager.stopUnit(tickets[1]), 30000);
        QVERIFY(!manager.stopUnit(0));

        QVERIFY(manager.stopUnit(tickets[0]));
        QVERIFY(manager.stopUnit(tickets[2]));
        QTRY_COMPARE_WITH_TIMEOUT(journal.deletedCount(), 4, 30000);
    }

    void stopUnitRacingTheUnitsEndIsSafe()
    {
        // Each unit ends at once and its thread deletes it while this thread keeps stopping it:
        // the stop must never reach a freed unit (the sanitizer build reports one that does).
        Journal journal;
        ProcessingManager manager;
        constexpr int kUnits = 300;
        for (int id = 0; id < kUnits; ++id) {
            auto* unit = new InstantUnit(&journal, id);
            const quint64 ticket = unit->ticket();
            manager.addUnit(unit);
            // Events are handled meanwhile: a unit that had to wait starts only once the end of
            // a thread reaches the manager, and that notice may come after the previous unit went.
            while (manager.stopUnit(ticket))
                QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(journal.deletedCount(), kUnits, 30000);
    }

    void nullUnitIsIgnored()
    {
        ProcessingManager manager;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("null work unit"));
        QVERIFY(manager.addUnit(nullptr).isNull());

        Journal journal;
        manager.addUnit(new SleepUnit(&journal, 1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(journal.deletedCount(), 1, 30000);
        QCOMPARE(journal.threadOf.value(1), kThread1);
    }
};

QTEST_GUILESS_MAIN(TstProcessingManager)
#include "tst_processingmanager.moc"
