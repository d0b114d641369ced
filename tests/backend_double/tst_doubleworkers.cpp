#include "orvdoubleworkers.h"

#include <QtTest>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// The double answers a part before its workers have written it, so their queue is what bounds its memory.
class TestDoubleWorkers : public QObject
{
    Q_OBJECT

private slots:
    void postWaitsWhileTheQueueIsFull()
    {
        OrvDoubleWorkers workers(1, 2);
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        std::atomic<int> ran{0};
        std::atomic<bool> started{false};
        workers.post([&] {
            started = true;
            opened.wait();
            ++ran;
        });
        QTRY_VERIFY(started.load());

        std::atomic<int> posted{0};
        std::thread poster([&] {
            for (int i = 0; i < 9; ++i) {
                workers.post([&] { ++ran; });
                ++posted;
            }
        });
        // The worker is held: two tasks fill the queue and the third post waits for room.
        QTRY_COMPARE(workers.queued(), 2);
        QCOMPARE(posted.load(), 2);
        QCOMPARE(workers.queued(), 2);

        gate.set_value();
        poster.join();
        QTRY_COMPARE(ran.load(), 10);
        QCOMPARE(workers.queued(), 0);
    }

    // A part upload's tasks wait on its thread until its answer went out, then run in order;
    // other threads post as before meanwhile.
    void heldPostsGoOutTogether()
    {
        OrvDoubleWorkers workers(1);
        std::mutex mutex;
        std::vector<int> order;
        auto task = [&](int n) {
            return [&, n] {
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back(n);
            };
        };
        OrvDoubleWorkers::holdPosts();
        workers.post(task(1));
        workers.post(task(2));
        std::thread other([&] { workers.post(task(3)); });
        other.join();
        auto ran = [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return order;
        };
        QTRY_COMPARE(ran(), std::vector<int>{3});
        QCOMPARE(workers.queued(), 0);
        OrvDoubleWorkers::postHeld();
        QTRY_COMPARE(ran(), (std::vector<int>{3, 1, 2}));
        // Holding ended with it.
        workers.post(task(4));
        QTRY_COMPARE(ran(), (std::vector<int>{3, 1, 2, 4}));
    }
};

QTEST_GUILESS_MAIN(TestDoubleWorkers)
#include "tst_doubleworkers.moc"
