/*
 * Writes job records to a database in a temporary directory and reads them back, to pin down what
 * survives the trip and in which type. One database connection is opened for the whole run, and
 * add() and stored() go through it. FakeJob supplies the job fields and JobRecord::withFiles()
 * turns them into the record that is stored.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "../database/dbtestsupport.h"
#include "databasemodule/databasemanager.h"
#include "fakejob.h"

using dbtest::answer;
namespace F = JobDataField;
namespace I = JobItemField;

namespace {
const QString USER = QStringLiteral("records@b.c");
}

class TstJobRecords : public QObject
{
    Q_OBJECT
private:
    // Removes its directory when the test object is destroyed, which is after cleanupTestCase()
    // has deleted the database manager that works in it.
    QTemporaryDir m_dir;
    DatabaseManager* m_db = nullptr;

    bool add(const JobData& job) { return dbtest::addJob(m_db, job); }
    JobData stored(qint64 id) { return dbtest::storedJob(m_db, id); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before the manager is created, so that it starts out with the isolated
        // set-up.
        dbtest::isolate(m_dir);
        m_db = new DatabaseManager;
        // The connect call runs inside answer(), which hands back the arguments of connected().
        // With no argument there, value(0) yields an empty value that reads as false and fails the
        // test.
        QVERIFY(answer(m_db, &DatabaseManager::connected, [&] { m_db->connect(USER); }).value(0).toBool());
    }
    void cleanupTestCase() { delete m_db; }

    void finishTimeBothWays_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDateTime>("read");
        const QDateTime t = QDateTime::fromSecsSinceEpoch(1700000123);
        QTest::newRow("seconds") << QVariant(1700000123u) << t;
        QTest::newRow("date as it stands") << QVariant(t) << t;
        QTest::newRow("zero") << QVariant(0u) << QDateTime::fromSecsSinceEpoch(0);
        // A missing time and a stored 0 both read as the epoch, so the result can't tell them
        // apart.
        QTest::newRow("absent") << QVariant() << QDateTime::fromSecsSinceEpoch(0);
    }
    void finishTimeBothWays()
    {
        QFETCH(QVariant, stored);
        QFETCH(QDateTime, read);
        QCOMPARE(recordTimeFromValue(stored), read);
    }

    void fileListRecordsRoundTrip()
    {
        FakeJob job(QStringLiteral("B"), nullptr, JobType::Backup, JobState::Prepared);
        job.m_numFiles = 99; // the record counts its items, not this
        job.m_numErrors = 1;
        // Too large for 32 bits: cut to that width, 5000000000 would come back as 705032704.
        job.m_totalSize = 5000000000ULL;
        job.m_timeFinished = QDateTime::fromSecsSinceEpoch(1700000200);
        const QList<JobData> items = {JobRecord::item(QStringLiteral("/home/u/a.txt"), 10, false),
                                      JobRecord::item(QStringLiteral("/home/u/Grüße.pdf"), 5000000000ULL, false),
                                      JobRecord::item(QStringLiteral("/home/u/it's.doc"), 0, false)};
        const JobData record = JobRecord::withFiles(job, items);
        QCOMPARE(record.value(F::TimeFinished), QVariant(1700000200u));
        QCOMPARE(record.value(F::NumFiles).toInt(), 3);
        // The skipped count is left out altogether, not written as 0.
        QVERIFY(!record.contains(F::NumSkippedFiles));
        QVERIFY(add(record));

        const JobData back = stored(job.m_jobId);
        QCOMPARE(back.value(F::State).toInt(), 3);
        QCOMPARE(back.value(F::JobType).toInt(), 0);
        QCOMPARE(back.value(F::DeviceName).toString(), QStringLiteral("laptop"));
        QCOMPARE(back.value(F::NumFiles).toInt(), 3);
        QCOMPARE(back.value(F::NumErrors).toInt(), 1);
        QCOMPARE(back.value(F::TotalSize).toULongLong(), 5000000000ULL);
        // The time went in as unsigned seconds and comes out as a date, so the type is checked as
        // well as the value.
        QCOMPARE(back.value(F::TimeFinished).userType(), int(QMetaType::QDateTime));
        QCOMPARE(back.value(F::TimeFinished).toDateTime(), job.m_timeFinished);
        const QList<JobData> backItems = back.value(F::Items).value<QList<JobData>>();
        QCOMPARE(backItems.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(backItems[i].value(I::ItemName), items[i].value(I::ItemName));
            // Sizes are compared as numbers, since the integer type inside the variant may differ
            // after the database.
            QCOMPARE(backItems[i].value(I::Size).toULongLong(), items[i].value(I::Size).toULongLong());
            QCOMPARE(backItems[i].value(I::IsDir).toBool(), false);
        }

        FakeJob empty(QStringLiteral("E"), nullptr, JobType::Restore, JobState::Prepared);
        const JobData none = JobRecord::withFiles(empty, {});
        QCOMPARE(none.value(F::TimeFinished), QVariant(0u)); // no valid finish time
        QVERIFY(add(none));
        const JobData emptyBack = stored(empty.m_jobId);
        QCOMPARE(emptyBack.value(F::NumFiles).toInt(), 0);
        QCOMPARE(emptyBack.value(F::JobType).toInt(), 1);
        // value() on a missing key would also give an empty list, so the key's presence needs its
        // own check.
        QVERIFY(emptyBack.contains(F::Items));
        QVERIFY(emptyBack.value(F::Items).value<QList<JobData>>().isEmpty());
        QCOMPARE(emptyBack.value(F::TimeFinished).userType(), int(QMetaType::QDateTime));
    }
};

// Runs with a QCoreApplication and needs no display, so no widgets may be created in these tests.
QTEST_GUILESS_MAIN(TstJobRecords)
#include "tst_jobrecords.moc"
