#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "threading/piecepipeline.h"

class TstPiecePipeline : public QObject
{
    Q_OBJECT
private slots:
    void piecesRunOnlyOnceAvailable_data();
    void piecesRunOnlyOnceAvailable();
    void doneInOrderWaitsForEarlierPieces();
    void destroyedMidwaySkipsTheRest();
};

void TstPiecePipeline::piecesRunOnlyOnceAvailable_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::newRow("none") << 0 << 4;
    QTest::newRow("more pieces than threads") << 40 << 4;
    QTest::newRow("one thread") << 9 << 1;
    QTest::newRow("fewer pieces than threads") << 4 << 8;
}

// Each piece runs once, none before it is made available, and the progress seen last is all.
void TstPiecePipeline::piecesRunOnlyOnceAvailable()
{
    QFETCH(int, count);
    QFETCH(int, threads);
    std::vector<std::atomic<int>> visits(static_cast<size_t>(count));
    PiecePipeline pipeline(count, threads, [&](int i) { visits[size_t(i)]++; });
    std::atomic<bool> sawAll{false};
    pipeline.setOnProgress([&] {
        if (pipeline.doneInOrder() == count)
            sawAll = true;
    });
    const int first = count / 3;
    pipeline.makeAvailable(first);
    QTRY_COMPARE_WITH_TIMEOUT(pipeline.doneInOrder(), first, 10000);
    for (int i = first; i < count; ++i)
        QCOMPARE(visits[size_t(i)].load(), 0);
    pipeline.finish();
    QCOMPARE(pipeline.doneInOrder(), count);
    for (const std::atomic<int>& v : visits)
        QCOMPARE(v.load(), 1);
    if (count > first)
        QTRY_VERIFY_WITH_TIMEOUT(sawAll.load(), 10000);
}

// Pieces done after a slow one do not count until it is done: what is counted is ready to use.
void TstPiecePipeline::doneInOrderWaitsForEarlierPieces()
{
    std::atomic<bool> release{false};
    std::atomic<int> laterDone{0};
    PiecePipeline pipeline(4, 4, [&](int i) {
        if (i == 0) {
            while (!release)
                std::this_thread::yield();
        } else {
            ++laterDone;
        }
    });
    pipeline.makeAvailable(4);
    QTRY_COMPARE_WITH_TIMEOUT(laterDone.load(), 3, 10000);
    QCOMPARE(pipeline.doneInOrder(), 0);
    release = true;
    pipeline.finish();
    QCOMPARE(pipeline.doneInOrder(), 4);
}

// Dropped before the rest is available (a connection closed mid-frame): the rest never runs.
void TstPiecePipeline::destroyedMidwaySkipsTheRest()
{
    std::vector<std::atomic<int>> visits(10);
    auto pipeline = std::make_unique<PiecePipeline>(10, 4, [&](int i) { visits[size_t(i)]++; });
    pipeline->makeAvailable(2);
    QTRY_COMPARE_WITH_TIMEOUT(pipeline->doneInOrder(), 2, 10000);
    pipeline.reset();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(visits[size_t(i)].load(), i < 2 ? 1 : 0);
}

QTEST_GUILESS_MAIN(TstPiecePipeline)
#include "tst_piecepipeline.moc"
