/*
 * Checks how a file's versions are listed page by page: which rows are kept, when paging goes on
 * or ends, and on which thread the results and the model index are let go. A test connects a
 * VersionsRun to a unit, hands the unit to the rig's pool or to a runner, waits until the expected
 * number of requests is recorded, and only then answers by hand. The result comes back as a queued
 * signal, so it is seen only while the test thread runs its event loop. Request numbers count from
 * 0 within one test, because init() builds a new rig each time.
 */
#include <QtTest>

#include <QPointer>
#include <QSemaphore>
#include <QStringListModel>

#include "preprig.h"
#include "processingunits/resfileversionsrunner.h"
#include "processingunits/resgetfileversionsunit.h"

using namespace prep_test;

namespace {

const QString kFile = QStringLiteral(":home:/Docs/a.txt");

struct VersionsResult
{
    // Tells a listing that ended with no versions from one that never reported; the lists are
    // empty in both cases.
    bool arrived = false;
    uint error = 0;
    QPersistentModelIndex index;
    // The five lists run in parallel: position i in each describes the same version, in the order
    // received.
    QList<uint> dates;
    QList<qint64> sizes;
    QStringList digests;
    QList<int> mtimes;
    QList<bool> marked;
    qulonglong total = 0;
};

class VersionsRun : public QObject
{
public:
    ResGetFileVersionsUnit* connectUnit(ResGetFileVersionsUnit* unit)
    {
        // Queued with this object as context, so the lambda runs on the test thread. The result is
        // therefore written and read on one thread and needs no lock.
        connect(unit, &ResGetFileVersionsUnit::done, this,
                [this](uint error, QPersistentModelIndex index, FileVersionsBatch batch, qulonglong total) {
                    // The pointers taken from the batch belong to this slot from here on, so their
                    // values are copied out before they are deleted below.
                    const FileVersionsDataList versions = takeHanded(batch);
                    result.arrived = true;
                    result.error = error;
                    result.index = index;
                    result.total = total;
                    for (const FileVersionsData* v : versions) {
                        result.dates << uint(v->getDate().toSecsSinceEpoch());
                        result.sizes << v->getSize();
                        result.digests << v->getText();
                        result.mtimes << v->getNumber();
                        result.marked << v->isMarked();
                    }
                    qDeleteAll(versions);
                }, Qt::QueuedConnection);
        return unit;
    }
    // Spins the event loop, without which the queued result could not be delivered. Returns false
    // if nothing came within kWait.
    bool wait() { return QTest::qWaitFor([this] { return result.arrived; }, kWait); }
    VersionsResult result;
};

// One row as the unit expects it: date, size, digest and mtime at positions 1 to 4. version(100,
// 10) gives [0, 100, 10, "d100", 101]; the mtime differs from the date so that mixing up the two
// columns shows.
QJsonArray version(qint64 date, qint64 size)
{
    return QJsonArray{0, date, size, QStringLiteral("d%1").arg(date), date + 1};
}

// The rows sit under the path as key, which lets a test answer with a path other than the one
// requested.
QByteArray versionsPage(const QString& path, const QJsonArray& versions, bool last, const QString& token = QString())
{
    QJsonObject data;
    data.insert(path, versions);
    return page(data, last, token);
}

// A model whose registered persistent indexes can be counted.
class CountingModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    // persistentIndexList() is protected in the Qt model base, hence the subclass.
    int persistentCount() const { return persistentIndexList().size(); }
};

} // namespace

class TestRestorePrepVersions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void limit_data();
    void limit();
    void secondPage_data();
    void secondPage();
    void badPages_data();
    void badPages();
    void stopWhilePaging();
    void stoppedBeforeStart();
    void runnerTakesTurns();
    void indexLetGoOnTheCallersThread();

private:
    std::unique_ptr<Rig> m_rig;
};

void TestRestorePrepVersions::init()
{
    m_rig = std::make_unique<Rig>();
    QVERIFY(m_rig->start());
}

void TestRestorePrepVersions::cleanup()
{
    // Units hold a bare pointer to the rig's ipc, so they are stopped before the rig is destroyed.
    m_rig->pool.stopAll();
    m_rig.reset();
}

void TestRestorePrepVersions::limit_data()
{
    QTest::addColumn<uint>("limit");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<uint>>("dates");
    QTest::addColumn<qulonglong>("total");
    // The limit is inclusive: 100 and 200 stay, 300 goes, and the total covers only the kept
    // sizes, 10 + 20 = 30. Without a limit it is 60.
    QTest::newRow("limit 200: the version at the limit included") << 200u << kFile << QList<uint>{100, 200} << 30ull;
    QTest::newRow("no limit") << ResGetFileVersionsUnit::NO_LIMIT << kFile << QList<uint>{100, 200, 300} << 60ull;
    QTest::newRow("another file's versions only") << ResGetFileVersionsUnit::NO_LIMIT << QStringLiteral(":home:/other")
                                                  << QList<uint>{} << 0ull;
}

void TestRestorePrepVersions::limit()
{
    QFETCH(uint, limit);
    QFETCH(QString, path);
    QFETCH(QList<uint>, dates);
    QFETCH(qulonglong, total);
    VersionsRun run;
    // The constructor without a limit argument must behave as NO_LIMIT. The true passed here comes
    // back as the marked flag of the versions; other tests pass false.
    auto* unit = limit == ResGetFileVersionsUnit::NO_LIMIT
                     ? new ResGetFileVersionsUnit(kFile, QStringLiteral("dev"), true, QPersistentModelIndex(), m_rig->ipc.get())
                     : new ResGetFileVersionsUnit(kFile, QStringLiteral("dev"), true, limit, QPersistentModelIndex(),
                                                  m_rig->ipc.get());
    m_rig->pool.addUnit(run.connectUnit(unit));
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
    const VersionsRequest r = m_rig->versionsRequest(0);
    QCOMPARE(r.path, kFile);
    QCOMPARE(r.device, QStringLiteral("dev"));
    QCOMPARE(r.pageSize, 100u);
    QCOMPARE(r.token, QString());
    // Rows too short or of other types are skipped.
    QJsonArray versions{version(100, 10), version(200, 20), version(300, 30), QJsonArray{0, 150, 5},
                        QJsonArray{0, QStringLiteral("150"), 5, QStringLiteral("x"), 1}};
    m_rig->replyVersions(0, versionsPage(path, versions, true));
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, 0u);
    QCOMPARE(run.result.dates, dates);
    QCOMPARE(run.result.total, total);
    // first() must not be called on an empty list, which the row with the other path yields.
    if (!dates.isEmpty()) {
        QCOMPARE(run.result.sizes.first(), 10);
        QCOMPARE(run.result.digests.first(), QStringLiteral("d100"));
        QCOMPARE(run.result.mtimes.first(), 101);
        QCOMPARE(run.result.marked.first(), true);
    }
}

void TestRestorePrepVersions::secondPage_data()
{
    QTest::addColumn<quint32>("error");
    QTest::newRow("two pages: both pages' versions in order") << 0u;
    // The first page has already been accepted by then, yet its version must not be reported
    // either.
    QTest::newRow("an error on the second page: no versions") << 0x7000006u;
}

void TestRestorePrepVersions::secondPage()
{
    QFETCH(quint32, error);
    VersionsRun run;
    m_rig->pool.addUnit(run.connectUnit(
        new ResGetFileVersionsUnit(kFile, QStringLiteral("dev"), false, QPersistentModelIndex(), m_rig->ipc.get())));
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
    m_rig->replyVersions(0, versionsPage(kFile, QJsonArray{version(300, 3)}, false, QStringLiteral("p2")));
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 2));
    QCOMPARE(m_rig->versionsRequest(1).token, QStringLiteral("p2"));
    // The page is well formed even in the error case, so an empty result can only be due to the
    // error code.
    m_rig->replyVersions(error, versionsPage(kFile, QJsonArray{version(200, 2), version(100, 1)}, true));
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, error);
    // Pages are joined in arrival order without sorting; the sizes add up to 3 + 2 + 1 = 6.
    QCOMPARE(run.result.dates, error ? QList<uint>{} : (QList<uint>{300, 200, 100}));
    QCOMPARE(run.result.total, error ? 0ull : 6ull);
    QCOMPARE(run.result.marked, error ? QList<bool>{} : (QList<bool>{false, false, false}));
    QCOMPARE(m_rig->requests(T::BackupFileVersions).size(), 2);
}

void TestRestorePrepVersions::badPages_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("non-last page without a token") << versionsPage(kFile, QJsonArray{version(1, 1)}, false);
    QTest::newRow("reply not an object") << QByteArray("[]");
}

void TestRestorePrepVersions::badPages()
{
    QFETCH(QByteArray, reply);
    VersionsRun run;
    m_rig->pool.addUnit(run.connectUnit(
        new ResGetFileVersionsUnit(kFile, QStringLiteral("dev"), false, QPersistentModelIndex(), m_rig->ipc.get())));
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
    // The reply itself reports 0, so the error expected below has to come from the unit's check of
    // the page.
    m_rig->replyVersions(0, reply);
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, ListingPager::BAD_PAGE_ERROR);
    QVERIFY(run.result.dates.isEmpty());
    QCOMPARE(m_rig->requests(T::BackupFileVersions).size(), 1);
}

void TestRestorePrepVersions::stopWhilePaging()
{
    VersionsRun run;
    QPointer<IProcessingUnit> unit = m_rig->pool.addUnit(run.connectUnit(
        new ResGetFileVersionsUnit(kFile, QStringLiteral("dev"), false, QPersistentModelIndex(), m_rig->ipc.get())));
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
    m_rig->replyVersions(0, versionsPage(kFile, QJsonArray{version(300, 3)}, false, QStringLiteral("p2")));
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 2));
    QVERIFY(unit);
    // Stopped while the second request is still unanswered. The late page is dropped and its token
    // p3 not followed, but the version from the first page is still delivered, with error 0.
    unit->stop();
    m_rig->replyVersions(0, versionsPage(kFile, QJsonArray{version(200, 2)}, false, QStringLiteral("p3")));
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, 0u);
    QCOMPARE(run.result.dates, QList<uint>{300});
    QCOMPARE(m_rig->requests(T::BackupFileVersions).size(), 2);
}

void TestRestorePrepVersions::stoppedBeforeStart()
{
    VersionsRun run;
    auto* unit = run.connectUnit(
        new ResGetFileVersionsUnit(kFile, QStringLiteral("dev"), false, QPersistentModelIndex(), m_rig->ipc.get()));
    // Unlike a stop between pages, a stop before the start ends the unit with no request and no
    // result signal.
    unit->stop();
    QPointer<IProcessingUnit> guard = m_rig->pool.addUnit(unit);
    QVERIFY(QTest::qWaitFor([&] { return guard.isNull(); }, kWait));
    // Delivers a result that may already be queued; without this the check that none arrived would
    // prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(!run.result.arrived);
    QVERIFY(m_rig->requests(T::BackupFileVersions).isEmpty());
}

void TestRestorePrepVersions::runnerTakesTurns()
{
    // The versions reply carries no id; the runner keeps the second listing back until the first ends.
    const QString other = QStringLiteral(":home:/b.txt");
    ResFileVersionsRunner runner(&m_rig->pool);
    VersionsRun first;
    VersionsRun second;
    runner.add(first.connectUnit(
        new ResGetFileVersionsUnit(kFile, QStringLiteral("dev"), false, QPersistentModelIndex(), m_rig->ipc.get())));
    runner.add(second.connectUnit(
        new ResGetFileVersionsUnit(other, QStringLiteral("dev"), false, QPersistentModelIndex(), m_rig->ipc.get())));
    // Only the second listing counts as waiting; the first went straight on.
    QCOMPARE(runner.waitingCount(), 1);
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
    QCOMPARE(m_rig->versionsRequest(0).path, kFile);
    m_rig->replyVersions(0, versionsPage(kFile, QJsonArray{version(100, 1)}, false, QStringLiteral("n")));
    // The next request is the first file's second page, not the other file: a turn lasts for a
    // whole listing, not for one page.
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 2));
    QCOMPARE(m_rig->versionsRequest(1).path, kFile);
    QCOMPARE(m_rig->versionsRequest(1).token, QStringLiteral("n"));
    m_rig->replyVersions(0, versionsPage(kFile, QJsonArray{version(50, 2)}, true));
    QVERIFY(first.wait());
    QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 3));
    const VersionsRequest third = m_rig->versionsRequest(2);
    QCOMPARE(third.path, other);
    // The new listing starts from its own first page and takes over no token from the previous
    // one.
    QCOMPARE(third.token, QString());
    m_rig->replyVersions(0, versionsPage(other, QJsonArray{version(400, 4)}, true));
    QVERIFY(second.wait());
    QCOMPARE(first.result.dates, (QList<uint>{100, 50}));
    QCOMPARE(second.result.dates, QList<uint>{400});
    QCOMPARE(runner.waitingCount(), 0);
    QCOMPARE(m_rig->requests(T::BackupFileVersions).size(), 3);
}

void TestRestorePrepVersions::indexLetGoOnTheCallersThread()
{
    // A persistent index let go on the pool thread unregisters from its model there, while the
    // model's thread may be using it.
    CountingModel model(QStringList{QStringLiteral("a.txt")});
    auto* unit = new ResGetFileVersionsUnit(kFile, QStringLiteral("dev"), false, QPersistentModelIndex(model.index(0)),
                                            m_rig->ipc.get());
    // The temporary index is gone by now, so the one registration left is held through the unit.
    QCOMPARE(model.persistentCount(), 1);
    QSemaphore gone;
    int countWhenGone = -1;
    // Direct, on the pool thread: this thread waits on the semaphore meanwhile and touches nothing.
    connect(unit, &QObject::destroyed, [&] {
        countWhenGone = model.persistentCount();
        gone.release();
    });
    unit->stop(); // ends at once, without a request
    m_rig->pool.addUnit(unit);
    // Blocks without running the event loop, so work posted to this thread cannot release the
    // index before the count is taken.
    QVERIFY(gone.tryAcquire(1, kWait));
    // Still 1: the index outlived the unit. The -1 set at the start would mean the handler never
    // ran.
    QCOMPARE(countWhenGone, 1);
    // This wait does run events, which lets the release take place on the model's thread.
    QTRY_COMPARE_WITH_TIMEOUT(model.persistentCount(), 0, kWait);
}

// Supplies the QCoreApplication that the event loop waits and queued signals need, without a GUI.
QTEST_GUILESS_MAIN(TestRestorePrepVersions)
#include "tst_restoreprepversions.moc"
