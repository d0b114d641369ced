/*
 * Drives the size unit against the rig's service and checks what it reports once the pages of a
 * listing have come in. Each test starts a unit in the rig's pool through run(), waits for its
 * structure request, answers with replyStruct(), and reads the sums from the SizeResult that the
 * queued signal fills. Order matters: a reply goes out only after waitRequests() has seen the
 * request it answers. The rig is shared by the tests, so init() clears the recorded requests and
 * each test counts from zero.
 */
#include <QtTest>

#include <QDir>

#include "browserrig.h"
#include "processingunits/resdevicelastsnapshotsizeunit.h"

using namespace browser_test;

namespace {

struct SizeResult
{
    int count = 0;
    uint error = 0;
    QMap<QString, quint64> sizes;
    // Starts at -1 so that a report of 0 files, as after a refused first page, differs from no
    // report.
    int files = -1;
};

QJsonArray sizedRow(const QString& path, qint64 files, qint64 bytes)
{
    return QJsonArray{path, files, bytes};
}

} // namespace

class TestSizeUnit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_rig.start()); }
    void init() { m_rig.service->clearReceived(); }

    void sumsPerRoot_data();
    void sumsPerRoot();
    void errorOnSecondPageKeepsFirstPage();
    void refusedPageEndsWithoutCountingTwice_data();
    void refusedPageEndsWithoutCountingTwice();
    void refusedFirstPageAsksNoMore();
    void stopBetweenPagesReportsNothing();
    void stopWhileQueuedAsksNothing();

private:
    // The receiver writes into result by reference, so result must live until the report is
    // delivered. The returned pointer turns null when the pool deletes the unit.
    QPointer<IProcessingUnit> run(SizeResult& result)
    {
        auto* unit = new ResDeviceLastSnapshotSizeUnit(QStringLiteral("dev"), m_rig.ipc.get(), &m_tags);
        // Connected before addUnit(), which may start the unit at once. The queued call runs on
        // the test's thread when its event loop turns, so waitDone() sees no half-written result.
        connect(unit, &ResDeviceLastSnapshotSizeUnit::done, this,
                [&result](uint error, QMap<QString, quint64> sizes, int files) {
                    ++result.count;
                    result.error = error;
                    result.sizes = sizes;
                    result.files = files;
                }, Qt::QueuedConnection);
        return m_rig.pool.addUnit(unit);
    }
    bool waitDone(const SizeResult& result)
    {
        return QTest::qWaitFor([&] { return result.count > 0; }, kWait);
    }

    Rig m_rig;
    TagManager m_tags = homeTags(QDir::homePath());
};

void TestSizeUnit::sumsPerRoot_data()
{
    using Sizes = QMap<QString, quint64>;
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<int>("files");
    const QString home = QDir::homePath();
    // Both tags expand to the home folder, so the rows fall under one key: 300 + 200 bytes and 3 +
    // 2 files.
    QTest::newRow("two home folders") << QJsonArray{sizedRow(QStringLiteral(":home:/Docs"), 3, 300),
                                                    sizedRow(QStringLiteral(":home:/Docs/Sub"), 2, 200)}
                                      << Sizes{{home, 500}} << 5;
    QTest::newRow("a path without a slash is its own root")
        << QJsonArray{sizedRow(QStringLiteral("plain"), 1, 7), sizedRow(QStringLiteral(":home:"), 1, 1)}
        << Sizes{{home, 1}, {QStringLiteral("plain"), 7}} << 2;
    // Only the last row counts, 4 files and 40 bytes. The others have two fields, a count given as
    // text, a number for a path, no array at all, and a negative count.
    QTest::newRow("rows of the wrong form are skipped")
        << QJsonArray{QJsonArray{QStringLiteral(":home:/a"), 1}, QJsonArray{QStringLiteral(":home:/b"), QStringLiteral("1"), 5},
                      QJsonArray{5, 1, 5}, QStringLiteral("row"), sizedRow(QStringLiteral(":home:/c"), -1, 5),
                      sizedRow(QStringLiteral(":x:/d"), 4, 40)}
        << Sizes{{QStringLiteral(":x:"), 40}} << 4;
    // Adding 5 to INT_MAX would overflow an int, so the count stays at INT_MAX while the bytes
    // still add up to 1 + 1.
    QTest::newRow("the file count stops at the top")
        << QJsonArray{sizedRow(QStringLiteral(":x:/a"), INT_MAX, 1), sizedRow(QStringLiteral(":x:/b"), 5, 1)}
        << Sizes{{QStringLiteral(":x:"), 2}} << int(INT_MAX);
    QTest::newRow("an empty snapshot") << QJsonArray{} << Sizes{} << 0;
}

void TestSizeUnit::sumsPerRoot()
{
    using Sizes = QMap<QString, quint64>;
    QFETCH(QJsonArray, rows);
    QFETCH(Sizes, sizes);
    QFETCH(int, files);
    SizeResult result;
    run(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    const StructRequest first = structRequest(m_rig, 0);
    QCOMPARE(first.device, QStringLiteral("dev"));
    QCOMPARE(first.date, 0u); // the latest snapshot
    QCOMPARE(first.pageSize, 1000u);
    QCOMPARE(first.token, QString());
    replyStruct(m_rig, 0, page(rows, true));
    QVERIFY(waitDone(result));
    QCOMPARE(result.count, 1);
    QCOMPARE(result.error, 0u);
    QCOMPARE(result.sizes, sizes);
    QCOMPARE(result.files, files);
}

void TestSizeUnit::errorOnSecondPageKeepsFirstPage()
{
    SizeResult result;
    run(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    replyStruct(m_rig, 0, page(QJsonArray{sizedRow(QStringLiteral(":home:/A"), 3, 300)}, false, QStringLiteral("t1")));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 2));
    QCOMPARE(structRequest(m_rig, 1).token, QStringLiteral("t1"));
    // The second page fails with a service error: the report carries that code together with the
    // 300 bytes and 3 files already summed.
    replyStruct(m_rig, 0x7000006, QByteArray());
    QVERIFY(waitDone(result));
    QCOMPARE(result.error, 0x7000006u);
    QCOMPARE(result.sizes, (QMap<QString, quint64>{{QDir::homePath(), 300}}));
    QCOMPARE(result.files, 3);
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 2);
}

void TestSizeUnit::refusedPageEndsWithoutCountingTwice_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("not an object") << QByteArray("[1,2]");
    // Its 9 files and 9 bytes must not be added: without a new token there is no way to ask for
    // the next page, so the whole page is refused.
    QTest::newRow("not the last, no token") << page(QJsonArray{sizedRow(QStringLiteral(":home:/B"), 9, 9)}, false);
    // Asking again with t1 would fetch the same page once more, so a token that does not move on
    // also ends the listing.
    QTest::newRow("not the last, the same token") << page(QJsonArray{sizedRow(QStringLiteral(":home:/B"), 9, 9)}, false,
                                                          QStringLiteral("t1"));
}

void TestSizeUnit::refusedPageEndsWithoutCountingTwice()
{
    QFETCH(QByteArray, reply);
    SizeResult result;
    run(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    replyStruct(m_rig, 0, page(QJsonArray{sizedRow(QStringLiteral(":home:/A"), 2, 20)}, false, QStringLiteral("t1")));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 2));
    replyStruct(m_rig, 0, reply);
    QVERIFY(waitDone(result));
    QCOMPARE(result.error, ListingPager::BAD_PAGE_ERROR);
    QCOMPARE(result.sizes, (QMap<QString, quint64>{{QDir::homePath(), 20}}));
    QCOMPARE(result.files, 2);
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 2);
}

void TestSizeUnit::refusedFirstPageAsksNoMore()
{
    SizeResult result;
    run(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    replyStruct(m_rig, 0, QByteArray("\"text\""));
    QVERIFY(waitDone(result));
    QCOMPARE(result.error, ListingPager::BAD_PAGE_ERROR);
    QVERIFY(result.sizes.isEmpty());
    QCOMPARE(result.files, 0);
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 1);
}

void TestSizeUnit::stopBetweenPagesReportsNothing()
{
    SizeResult result;
    QPointer<IProcessingUnit> unit = run(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    QVERIFY(unit);
    unit->stop();
    replyStruct(m_rig, 0, page(QJsonArray{sizedRow(QStringLiteral(":home:/A"), 1, 1)}, false, QStringLiteral("t1")));
    // The unit ends (the pool deletes it) without a report and without a further request.
    QVERIFY(QTest::qWaitFor([&] { return unit.isNull(); }, kWait));
    // Delivers a report that might still be queued, so the count of 0 below proves that none was
    // sent.
    QCoreApplication::processEvents();
    QCOMPARE(result.count, 0);
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 1);
}

void TestSizeUnit::stopWhileQueuedAsksNothing()
{
    // Three units hold the pool's threads; a fourth waits in its queue and is stopped there.
    SizeResult busy[3];
    for (SizeResult& r : busy)
        run(r);
    // Three requests show that these units are running and waiting for a reply, which keeps the
    // fourth from starting before stop() reaches it.
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 3));
    SizeResult queued;
    QPointer<IProcessingUnit> unit = run(queued);
    QVERIFY(unit);
    unit->stop();
    // Every unit takes every structure reply: one last page ends all three.
    replyStruct(m_rig, 0, page(QJsonArray{}, true));
    QVERIFY(QTest::qWaitFor([&] { return unit.isNull() && busy[0].count && busy[1].count && busy[2].count; }, kWait));
    QCoreApplication::processEvents();
    QCOMPARE(queued.count, 0);
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 3);
}

QTEST_MAIN(TestSizeUnit)
#include "tst_sizeunit.moc"
