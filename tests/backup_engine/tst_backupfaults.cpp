// Backups through the real orvservice against a back-end double that refuses, garbles or holds
// its answers: what the backup reports, what its last-job record says, and what it leaves in
// the service's temporary folder.

#include <QDir>
#include <QtTest>

#include "backuproad.h"

using namespace backup_test;

namespace {

void addFiles(Road& road, int count)
{
    for (int i = 0; road.m_order.size() < count; ++i)
        road.m_order << road.addFile(QStringLiteral("n%1").arg(i), patternBytes(2000 + 17 * i, 400 + i));
}

} // namespace

class TestBackupFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerIpcMetaTypes(); }
    void snapshotNotClosedIsFailed_data();
    void snapshotNotClosedIsFailed();
    void heldBackEndEndsWithinOneDeadline_data();
    void heldBackEndEndsWithinOneDeadline();
    void everyFileRefused_data();
    void everyFileRefused();
    void killedDuringIncrementalLeavesNoTemporaryFile();
};

// The back end did not close the snapshot: the backup failed, none of its files is backed up,
// and a desktop asking afterwards learns that with the code.
void TestBackupFaults::snapshotNotClosedIsFailed_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<quint32>("code");
    QTest::newRow("500") << QStringLiteral("status=500&code=100001") << 0x03000001u;
    QTest::newRow("garbled 200") << QStringLiteral("status=200&body=%00%FFnot%20json") << 0x01000020u;
}

void TestBackupFaults::snapshotNotClosedIsFailed()
{
    QFETCH(QString, fault);
    QFETCH(quint32, code);
    constexpr int files = 20;
    Road road;
    QVERIFY(road.start({}));
    addFiles(road, files);
    QCOMPARE(road.m_double.get(QStringLiteral("/_double/fail_next?path=/v1/backup/snapshot/complete&") + fault).status, 200);

    Completed done;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(31, done, notices), qPrintable(road.warnings()));
    QCOMPARE(done.error, code);
    QCOMPARE(done.files, 0u);
    const JobData job = road.lastJob();
    QCOMPARE(job.value(12).toLongLong(), 31);
    QCOMPARE(job.value(6).toInt(), 2); // failed
    QCOMPARE(job.value(18).toUInt(), code);
    QCOMPARE(job.value(7).toInt(), files);
    QVERIFY(job.value(9).toDateTime().isValid());
    // Read once it has ended, the record is forgotten: the next desktop is not told again.
    QVERIFY(road.lastJob().isEmpty());
}

// The back end holds one call of the backup for good: the backup ends, failed, once that call
// ran out of its deadline; no other call of it waits a deadline of its own, or is even sent.
void TestBackupFaults::heldBackEndEndsWithinOneDeadline_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("complete_upload") << QStringLiteral("^/v1/backup/complete_upload$");
    QTest::newRow("begin_upload") << QStringLiteral("^/v1/backup/begin_upload$");
    QTest::newRow("snapshot complete") << QStringLiteral("^/v1/backup/snapshot/complete$");
}

void TestBackupFaults::heldBackEndEndsWithinOneDeadline()
{
    QFETCH(QString, path);
    constexpr int files = 20;
    Road road;
    // Far shorter than the time a try waits for its reply: each call gets one try at most.
    road.m_serviceEnv.insert(QStringLiteral("ORV_BACKEND_REQUEST_DEADLINE_MS"), QStringLiteral("3000"));
    QVERIFY(road.start({QStringLiteral("--slow-ms=600000"), QStringLiteral("--slow-path=") + path}));
    addFiles(road, files);

    Completed done;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(32, done, notices), qPrintable(road.warnings()));
    QCOMPARE(done.error, 0x01000004u); // timed out
    QCOMPARE(done.files, 0u);
    const JobData job = road.lastJob();
    QCOMPARE(job.value(6).toInt(), 2);
    QCOMPARE(job.value(18).toUInt(), 0x01000004u);
    QCOMPARE(job.value(7).toInt(), files);
    const Reply released = road.m_double.get(QStringLiteral("/_double/release_slow"));
    QCOMPARE(released.status, 200);
    QCOMPARE(released.object().value(QStringLiteral("slowed")).toInt(), 1);

    // The next backup has a deadline of its own, and closes what the held one left open.
    QVERIFY(road.backup(33, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    QCOMPARE(done.files, quint32(files));
    QCOMPARE(road.m_double.state().value(QStringLiteral("open_snapshots")).toInt(), 0);
}

// Every file refused on its way up: no file is backed up, yet the backup as such did not fail
// (its code stays 0); the count of failed files says what happened.
void TestBackupFaults::everyFileRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("negotiate_upload") << QStringLiteral("/v1/backup/negotiate_upload");
    QTest::newRow("upload_urls") << QStringLiteral("/v1/backup/upload_urls");
    QTest::newRow("complete_upload") << QStringLiteral("/v1/backup/complete_upload");
}

void TestBackupFaults::everyFileRefused()
{
    QFETCH(QString, path);
    constexpr int files = 20;
    Road road;
    QVERIFY(road.start({}));
    addFiles(road, files);
    QCOMPARE(road.m_double.get(QStringLiteral("/_double/fail_next?count=1000&status=400&path=") + path).status, 200);

    Completed done;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(34, done, notices), qPrintable(road.warnings()));
    QCOMPARE(done.error, 0u);
    QCOMPARE(done.files, 0u);
    const JobData job = road.lastJob();
    QCOMPARE(job.value(6).toInt(), 0);
    QCOMPARE(job.value(18).toUInt(), 0u);
    QCOMPARE(job.value(7).toInt(), files);
    QCOMPARE(job.value(3).toInt(), files);
}

// Killed while the back end holds the completion of an incremental: the delta and signatures
// that run made stay in the temporary folder, and the next start removes them.
void TestBackupFaults::killedDuringIncrementalLeavesNoTemporaryFile()
{
    Road road;
    QVERIFY(road.start({}));
    const QString large = road.addFile(QStringLiteral("large.bin"), patternBytes(6 * kPartSize, 7));
    road.m_order << large;
    addFiles(road, 6);
    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(35, done, notices));
    QCOMPARE(done.error, 0u);

    // The same back end, now holding every upload completion.
    QCOMPARE(road.stopService(), 0);
    QCOMPARE(road.m_double.stop(), 0);
    QVERIFY(road.m_double.start({QStringLiteral("--part-size"), QString::number(kPartSize), QStringLiteral("--slow-ms=600000"),
                                 QStringLiteral("--slow-path=^/v1/backup/complete_upload$")},
                                road.m_double.dataDir()));
    QVERIFY(road.startService());
    const double partsBefore = road.m_double.state().value(QStringLiteral("parts")).toDouble();
    QByteArray changed = road.m_sources.value(large);
    changed.replace(1000, 5000, patternBytes(5000, 8));
    writeFile(large, changed);
    road.m_received.clear();
    road.send(T::BackupStartSnapshot, S::makeBackupStartSnapshot(road.records(), 36));
    const QDir temp(road.serviceTempDir());
    QTRY_VERIFY_WITH_TIMEOUT(!temp.entryList({QStringLiteral("*_delta*")}, QDir::Files).isEmpty()
                                 && road.m_double.state().value(QStringLiteral("parts")).toDouble() > partsBefore,
                             120000);
    road.killService();
    const QStringList left = temp.entryList(QDir::Files);
    QVERIFY(!left.isEmpty());

    QCOMPARE(road.m_double.get(QStringLiteral("/_double/release_slow")).status, 200);
    QVERIFY(road.startService());
    QCOMPARE(temp.entryList(QDir::Files), QStringList());
    QVERIFY(road.backup(37, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    QVERIFY(road.download(large) == changed);
    QCOMPARE(temp.entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestBackupFaults)
#include "tst_backupfaults.moc"
