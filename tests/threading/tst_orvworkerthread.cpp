/*
 * Checks that an attached worker's start slot, queued work and finish slot run away from the
 * test's thread, and that a thread never started can still be stopped.
 */
#include <QAtomicInt>
#include <QtTest>

#include "threading/orvworkerthread.h"

namespace {

class Worker : public QObject
{
    Q_OBJECT
public:
    QThread* startedOn = nullptr;
    QThread* finishedOn = nullptr;
    QThread* calledOn = nullptr;
    QAtomicInt finishCount;

public slots:
    void onThreadStarted() { startedOn = QThread::currentThread(); }
    void onThreadFinished()
    {
        finishedOn = QThread::currentThread();
        finishCount.ref();
    }
    void work(int value)
    {
        calledOn = QThread::currentThread();
        emit done(value * 2);
    }

signals:
    void done(int value);
};

} // namespace

class TstOrvWorkerThread : public QObject
{
    Q_OBJECT
private slots:
    void runsWorkerOnItsThreadAndStopsInOrder()
    {
        // Declared outside the block so that it outlives the thread, whose destructor still
        // triggers the finish slot.
        Worker worker;
        {
            OrvWorkerThread thread;
            thread.attach(&worker, SLOT(onThreadStarted()), SLOT(onThreadFinished()));
            QSignalSpy done(&worker, &Worker::done);
            thread.start();
            // Called by name and queued, so work runs in the event loop of the worker's thread; 21
            // comes back doubled as 42.
            QVERIFY(QMetaObject::invokeMethod(&worker, "work", Qt::QueuedConnection, Q_ARG(int, 21)));
            QVERIFY(done.wait(5000));
            QCOMPARE(done.first().first().toInt(), 42);
            QCOMPARE(worker.calledOn, &thread);
            QCOMPARE(worker.startedOn, &thread);
            // destructor stops the thread; the finish slot runs on it before we go on
        }
        QCOMPARE(worker.finishCount.loadRelaxed(), 1);
        // The thread object is gone by now, so the slot's thread is only compared with the current
        // one.
        QVERIFY(worker.finishedOn != QThread::currentThread());
    }

    void stopWithoutStartIsHarmless()
    {
        OrvWorkerThread thread;
        QVERIFY(thread.stopAndWait(10));
    }
};

QTEST_GUILESS_MAIN(TstOrvWorkerThread)
#include "tst_orvworkerthread.moc"
