/*
 * Checks the plain records behind a backup: how an upload address is read from the backend's JSON
 * value, and how a snapshot record adds up sizes, works out progress and time left, and returns to
 * its initial state. The progress tests hand in their own clock values, so elapsed seconds are
 * simulated and nothing sleeps. Records and jobs are created with new and given to the snapshot
 * data, whose reset() frees them.
 */
#include <QtTest>

#include "backup/backupsnapshotdata.h"
#include "backup/backuputils.h"

using Headers = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(Headers)

class TestBackupRecords : public QObject
{
    Q_OBJECT
private slots:
    void processBackupJobUrls_data();
    void processBackupJobUrls();
    void snapshotFilesSumSizes();
    void progressFollowsBytesAndEstimate();
    void progressFollowsFileCountsWithoutBytes_data();
    void progressFollowsFileCountsWithoutBytes();
    void overCountingCapsAtHundredAndZeroEstimate();
    void resetMakesARecordNew();
};

void TestBackupRecords::processBackupJobUrls_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("url");
    QTest::addColumn<Headers>("headers");
    // The headers already present before each call. Most rows expect them back untouched; the
    // object row shows one being replaced and one left alone.
    const Headers before{{"keep", "old"}, {"x-two", "replaced"}};
    QTest::newRow("text") << QVariant("https://s/p?sig=1") << true << "https://s/p?sig=1" << before;
    // An empty list and a value that is no list are skipped, a list of one gives its value, and
    // "a", "b" are joined to "a,b", replacing the earlier x-two.
    const QVariantMap object{
        {"uri", "https://s/o"},
        {"headers", QVariantMap{{"x-none", QVariantList{}},
                                {"x-one", QVariantList{"v"}},
                                {"x-two", QVariantList{"a", "b"}},
                                {"x-text", "not a list"}}}};
    QTest::newRow("object with headers") << QVariant(object) << true << "https://s/o"
                                         << Headers{{"keep", "old"}, {"x-one", "v"}, {"x-two", "a,b"}};
    // Still a success: the address is emptied, not left as it was.
    QTest::newRow("object without uri") << QVariant(QVariantMap{{"headers", QVariantMap{}}}) << true << QString()
                                        << before;
    // A value that is neither text nor object returns false and touches neither output.
    QTest::newRow("number") << QVariant(42) << false << "unchanged" << before;
    QTest::newRow("list") << QVariant(QVariantList{"https://s/p"}) << false << "unchanged" << before;
}

void TestBackupRecords::processBackupJobUrls()
{
    QFETCH(QVariant, value);
    QFETCH(bool, result);
    QFETCH(QString, url);
    QFETCH(Headers, headers);
    // A non-empty start value, so an address left alone can be told from one that was cleared.
    QString gotUrl = "unchanged";
    Headers gotHeaders{{"keep", "old"}, {"x-two", "replaced"}};
    QCOMPARE(BackupUtils::processBackupJobUrls(value, gotUrl, gotHeaders), result);
    QCOMPARE(gotUrl, url);
    QCOMPARE(gotHeaders, headers);
}

void TestBackupRecords::snapshotFilesSumSizes()
{
    BackupSnapshotData data;
    auto* a = new BackupFileData{{BackupFileDataField::Size, qulonglong(10)}};
    auto* b = new BackupFileData{{BackupFileDataField::Size, qulonglong(20)}};
    // Has no size and adds 0: 10 + 20 + 0 = 30, though it still counts as a file.
    auto* c = new BackupFileData{{BackupFileDataField::AbsFileName, "/x"}};
    data.jobId = 9;
    data.setSnapshotFiles({a, b, c});
    QCOMPARE(data.filesCount, 3);
    QCOMPARE(data.totalSize, quint64(30));
    QCOMPARE(data.jobId, qint64(9));
    data.reset(); // deletes the records (LSan)
    QVERIFY(data.snapshotFiles.isEmpty());
}

void TestBackupRecords::progressFollowsBytesAndEstimate()
{
    BackupSnapshotData data;
    data.totalSize = 1000;
    const QDateTime t0 = QDateTime::currentDateTime();
    // The first argument is the number of bytes added since the last call, not a running total:
    // 100, then 150, then 250 of 1000.
    data.updateProgress(100, t0);
    QCOMPARE(data.processedSize, quint64(100));
    QCOMPARE(data.progress, 10.0);
    QCOMPARE(data.progressStart, t0);
    QCOMPARE(data.estimatedTime, qint64(-1)); // the first call only starts the clock
    data.updateProgress(50, t0.addMSecs(900));
    QCOMPARE(data.progress, 15.0);
    QCOMPARE(data.estimatedTime, qint64(-1)); // within the first second: unchanged
    // 250 bytes in 5 seconds is 50 bytes per second, measured from the first call and not from the
    // previous one.
    data.updateProgress(100, t0.addSecs(5));
    QCOMPARE(data.progress, 25.0);
    QCOMPARE(data.estimatedTime, qint64(15)); // 750 left at 50 bytes/s
}

void TestBackupRecords::progressFollowsFileCountsWithoutBytes_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("completed");
    QTest::addColumn<double>("progress");
    // With a total size of 0 the progress comes from the files instead: 3 / 4 is 75 percent. With
    // no files either it must be 0, not the result of a division by zero.
    QTest::newRow("3 of 4") << 4 << 3 << 75.0;
    QTest::newRow("nothing at all") << 0 << 0 << 0.0;
}

void TestBackupRecords::progressFollowsFileCountsWithoutBytes()
{
    QFETCH(int, files);
    QFETCH(int, completed);
    QFETCH(double, progress);
    BackupSnapshotData data;
    data.filesCount = files;
    data.completedFiles = completed;
    data.updateProgress(0);
    QCOMPARE(data.progress, progress);
}

void TestBackupRecords::overCountingCapsAtHundredAndZeroEstimate()
{
    BackupSnapshotData data;
    data.totalSize = 100;
    const QDateTime t0 = QDateTime::currentDateTime();
    data.updateProgress(80, t0);
    // 80 + 70 = 150 of 100 bytes. Uncapped this would be 150 percent, with 50 bytes less than
    // nothing left to estimate from.
    data.updateProgress(70, t0.addSecs(3));
    QCOMPARE(data.progress, 100.0);
    QCOMPARE(data.estimatedTime, qint64(0));
}

void TestBackupRecords::resetMakesARecordNew()
{
    BackupSnapshotData data;
    data.snapshotDate = "2026-01-01";
    // The record frees this job in reset(), so the test does not.
    data.snapshotJobs.append(new SnapshotJob());
    data.totalSize = 5;
    data.errorCode = 3;
    data.completedFiles = 2;
    data.failedFiles = 1;
    data.estimatedTime = 12;
    data.progressStart = QDateTime::currentDateTime();
    // Fills processedSize and progress too, 5 of 5 bytes, so that reset() has something to clear
    // in them.
    data.updateProgress(5);
    data.reset();
    QVERIFY(data.snapshotDate.isEmpty());
    QVERIFY(data.snapshotJobs.isEmpty());
    QCOMPARE(data.totalSize + data.processedSize, quint64(0));
    QCOMPARE(data.errorCode, 0u);
    QCOMPARE(data.completedFiles + data.failedFiles + data.filesCount, 0);
    QCOMPARE(data.progress, 0.0);
    // The initial value is -1, for "not known", and not 0, which would mean finished.
    QCOMPARE(data.estimatedTime, qint64(-1));
    QVERIFY(!data.progressStart.isValid());
    QCOMPARE(data.jobId, qint64(0));
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestBackupRecords)
#include "tst_backuprecords.moc"
