/*
 * Stores, updates, finishes and deletes job records through DatabaseManager and checks what comes
 * back. The tests share one account and one connection, opened at the start and kept to the end,
 * so rows of one test are still there in the next; distinct job ids keep them apart. Results are
 * read in two ways: through the manager's own job list, and by counting rows with the sqlcipher
 * command line, which shows leftovers the list would not. The last test removes the earlier jobs
 * because it needs exact totals.
 */
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "databasemodule/databasemanager.h"
#include "databasemodule/sqlcipher/sqlcipherdriver.h"
#include "dbtestsupport.h"

using dbtest::answer;
namespace F = JobDataField;
namespace I = JobItemField;

namespace {

// Names the database file as well: the manager connects under it and count() derives the path and
// key from it.
const QString USER = QStringLiteral("jobs@b.c");

// The dates, checksum and action are fixed, and restoreJobRoundTrip expects these same values
// back, so change both together.
JobData item(const QString& name, quint64 size, bool dir)
{
    return JobData{{I::ItemName, name}, {I::Size, size},          {I::IsDir, dir},    {I::SnapshotDate, 1600000000u},
                   {I::ModDate, 1500000000u}, {I::Sha256, QString(64, 'a')}, {I::Action, 3}};
}

// The values are chosen to be awkward: the total of 5000000000 does not fit in 32 bits, and the
// quotes in the restore path would break a statement built by pasting text.
JobData restoreJob(qint64 id, int state, const QList<JobData>& items)
{
    return JobData{{F::DeviceName, QStringLiteral("Mac mini")},
                   {F::NumFiles, 3},
                   {F::TotalSize, quint64(5000000000ULL)},
                   {F::NumSkippedFiles, 1},
                   {F::State, state},
                   {F::NumErrors, 2},
                   {F::TimeFinished, 1700000000u},
                   {F::JobType, 1},
                   {F::JobId, id},
                   {F::RestoreLocation, QStringLiteral("/Users/me/Restored 'here'")},
                   {F::DeviceId, QStringLiteral("dev-1")},
                   {F::SnapshotDate, 1650000000u},
                   {F::Items, QVariant::fromValue(items)},
                   {F::PreserveFileStruct, true}};
}

// Has no restore fields, items or total size, so it also shows that a record may leave fields out.
JobData backupJob(qint64 id)
{
    return JobData{{F::DeviceName, QStringLiteral("laptop")}, {F::NumFiles, 7}, {F::State, 1}, {F::TimeFinished, 0u},
                   {F::JobType, 0}, {F::JobId, id}};
}

} // namespace

class TstDatabaseJobs : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    DatabaseManager* m_db = nullptr;

    bool add(const JobData& job) { return dbtest::addJob(m_db, job); }
    QList<JobData> jobs(bool* ok = nullptr) { return dbtest::storedJobs(m_db, ok); }
    // Searches the list the manager returns, which newestHundredOfMany shows to stop at 100 jobs.
    // A test that stores more could not find its older ones this way.
    JobData job(qint64 id) { return dbtest::storedJob(m_db, id); }
    // A time-out yields an invalid variant, which toBool turns into false, so it reads as a failed
    // operation. The same goes for remove().
    bool finish(qint64 id, int state, int errors, const QDateTime& time)
    {
        return answer(m_db, &DatabaseManager::updateFinishedJobDone,
                      [&] { m_db->updateFinishedJobData(id, state, errors, time); })
            .value(0)
            .toBool();
    }
    bool remove(qint64 id)
    {
        return answer(m_db, &DatabaseManager::deleteJobDataByIdDone, [&] { m_db->deleteJobDataById(id); })
            .value(0)
            .toBool();
    }
    // Reads the file from a separate process, so it sees committed rows and not the manager's view
    // of them. If the command fails the result is empty, which does not match an expected "0".
    QString count(const QString& sql)
    {
        return dbtest::cli(dbtest::dbPath(USER), dbtest::key(USER), sql).value(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        dbtest::isolate(m_dir);
        m_db = new DatabaseManager;
        QVERIFY(answer(m_db, &DatabaseManager::connected, [&] { m_db->connect(USER); }).value(0).toBool());
    }

    void cleanupTestCase()
    {
        delete m_db;
    }

    void restoreJobRoundTrip()
    {
        const QList<JobData> items = {item("/a/one.txt", 10, false), item("/a/sub", 0, true),
                                      item(QStringLiteral("/a/Grüße.pdf"), 5000000000ULL, false)};
        QVERIFY(add(restoreJob(1001, 2, items)));
        const JobData j = job(1001);
        // Comparing values alone would also accept a smaller integer or a string, so the type of
        // the id is checked separately.
        QCOMPARE(j.value(F::JobId).userType(), int(QMetaType::LongLong));
        QCOMPARE(j.value(F::JobId).toLongLong(), 1001);
        QCOMPARE(j.value(F::JobType), QVariant(1));
        QCOMPARE(j.value(F::State), QVariant(2));
        QCOMPARE(j.value(F::DeviceName), QVariant(QStringLiteral("Mac mini")));
        QCOMPARE(j.value(F::NumFiles), QVariant(3));
        QCOMPARE(j.value(F::NumSkippedFiles), QVariant(1));
        QCOMPARE(j.value(F::NumErrors), QVariant(2));
        QCOMPARE(j.value(F::TotalSize), QVariant(quint64(5000000000ULL)));
        // The time went in as plain seconds and comes back as a QDateTime, while the snapshot date
        // below stays a number of seconds.
        QCOMPARE(j.value(F::TimeFinished), QVariant(QDateTime::fromSecsSinceEpoch(1700000000)));
        QCOMPARE(j.value(F::RestoreLocation), QVariant(QStringLiteral("/Users/me/Restored 'here'")));
        QCOMPARE(j.value(F::DeviceId), QVariant(QStringLiteral("dev-1")));
        QCOMPARE(j.value(F::SnapshotDate), QVariant(1650000000u));
        QCOMPARE(j.value(F::PreserveFileStruct), QVariant(true));
        QVERIFY(!j.contains(3) && !j.contains(5) && !j.contains(8) && !j.contains(10));

        const QList<JobData> back = j.value(F::Items).value<QList<JobData>>();
        QCOMPARE(back.size(), 3);
        // Comparing by index also checks that the items come back in the order they were given.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(back[i].value(I::ItemName), items[i].value(I::ItemName));
            // The third item is larger than 32 bits can hold, so a narrower column or conversion
            // would show here.
            QCOMPARE(back[i].value(I::Size), QVariant(items[i].value(I::Size).toULongLong()));
            QCOMPARE(back[i].value(I::IsDir), items[i].value(I::IsDir));
            QCOMPARE(back[i].value(I::SnapshotDate), QVariant(1600000000u));
            QCOMPARE(back[i].value(I::ModDate), QVariant(1500000000u));
            QCOMPARE(back[i].value(I::Sha256), QVariant(QString(64, 'a')));
            QCOMPARE(back[i].value(I::Action), QVariant(3));
        }
    }

    void addTwiceUpdatesInPlace()
    {
        QVERIFY(add(restoreJob(2001, 1, {item("old1", 1, false), item("old2", 2, false)})));
        // Nearly every field differs from the first record, so the checks below can tell which
        // ones a second add overwrites and which keep their first value.
        JobData second = restoreJob(2001, 4, {item("new", 3, false)});
        second[F::DeviceName] = QStringLiteral("renamed");
        second[F::JobType] = 0;
        second[F::NumFiles] = 9;
        second[F::NumErrors] = 5;
        second[F::TotalSize] = quint64(77);
        second[F::TimeFinished] = QDateTime::fromSecsSinceEpoch(1700000100); // either form is stored as seconds
        second[F::RestoreLocation] = QStringLiteral("/elsewhere");
        QVERIFY(add(second));

        QCOMPARE(count("SELECT count(*) FROM jobs WHERE job_id=2001;"), QStringLiteral("1"));
        const JobData j = job(2001);
        QCOMPARE(j.value(F::State), QVariant(4));
        QCOMPARE(j.value(F::NumFiles), QVariant(9));
        QCOMPARE(j.value(F::NumErrors), QVariant(5));
        QCOMPARE(j.value(F::TotalSize), QVariant(quint64(77)));
        QCOMPARE(j.value(F::TimeFinished), QVariant(QDateTime::fromSecsSinceEpoch(1700000100)));
        // First values kept: group, device name and the restore target.
        QCOMPARE(j.value(F::JobType), QVariant(1));
        QCOMPARE(j.value(F::DeviceName), QVariant(QStringLiteral("Mac mini")));
        QCOMPARE(j.value(F::RestoreLocation), QVariant(QStringLiteral("/Users/me/Restored 'here'")));
        const QList<JobData> items = j.value(F::Items).value<QList<JobData>>();
        // The new list replaces the two old items; merging them would give three.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].value(I::ItemName), QVariant(QStringLiteral("new")));
    }

    void backupJobAndMissingItems()
    {
        JobData b = backupJob(3001);
        // Items are stored for a backup job too, but no restore row is, as the next checks show.
        b[F::Items] = QVariant::fromValue(QList<JobData>{item("x", 1, false)});
        QVERIFY(add(b));
        QCOMPARE(count("SELECT count(*) FROM restore_job_data WHERE job_id=3001;"), QStringLiteral("0"));
        QVERIFY(!job(3001).contains(F::RestoreLocation));
        QCOMPARE(job(3001).value(F::Items).value<QList<JobData>>().size(), 1);

        QVERIFY(add(backupJob(3001))); // no key 16: the old items go
        QCOMPARE(job(3001).value(F::Items).value<QList<JobData>>().size(), 0);
        // An absent list also reads back as size 0, so the rows are counted in the file to show
        // that the old item was deleted.
        QCOMPARE(count("SELECT count(*) FROM job_items WHERE job_id=3001;"), QStringLiteral("0"));
        // A finish time of 0 comes back as the epoch.
        QCOMPARE(job(3001).value(F::TimeFinished), QVariant(QDateTime::fromSecsSinceEpoch(0)));
    }

    void finishedJobKeepsOnlyTheSummary()
    {
        QVERIFY(add(restoreJob(4001, 1, {item("a", 1, false), item("b", 2, false)})));
        const QDateTime done = QDateTime::fromSecsSinceEpoch(1700000500);
        QVERIFY(finish(4001, 6, 3, done));
        const JobData j = job(4001);
        QCOMPARE(j.value(F::State), QVariant(6));
        QCOMPARE(j.value(F::NumErrors), QVariant(3));
        QCOMPARE(j.value(F::TimeFinished), QVariant(done));
        QCOMPARE(j.value(F::Items).value<QList<JobData>>().size(), 0);
        // These keys have to be missing from the record altogether; one present with an empty
        // value would still fail. The message names the key that was found.
        for (int key : {13, 14, 15, 17})
            QVERIFY2(!j.contains(key), qPrintable(QString::number(key)));
        QCOMPARE(count("SELECT count(*) FROM job_items WHERE job_id=4001;"), QStringLiteral("0"));
    }

    void deleteRemovesEverythingAndUnknownIdSucceeds()
    {
        QVERIFY(add(restoreJob(5001, 1, {item("a", 1, false)})));
        QVERIFY(remove(5001));
        // Counts cannot be negative, so a sum of 0 means that none of the three tables still has a
        // row for the job.
        QCOMPARE(count("SELECT (SELECT count(*) FROM jobs WHERE job_id=5001) + (SELECT count(*) FROM job_items "
                       "WHERE job_id=5001) + (SELECT count(*) FROM restore_job_data WHERE job_id=5001);"),
                 QStringLiteral("0"));
        // An id that was never stored is not an error. newestHundredOfMany relies on this when it
        // is run by itself.
        QVERIFY(remove(987654321));
    }

    void failedCommitLeavesRowsAsTheyWere()
    {
        QVERIFY(add(restoreJob(6001, 1, {item("keep", 1, false)})));
        {
            // A reader holding the file keeps every commit from getting its exclusive lock.
            QSqlDatabase reader = QSqlDatabase::addDatabase(new SqlCipherDriver, QStringLiteral("reader"));
            reader.setDatabaseName(dbtest::dbPath(USER));
            QVERIFY(reader.open());
            {
                QSqlQuery q(reader);
                QVERIFY(q.exec(QStringLiteral("PRAGMA key='%1';").arg(dbtest::key(USER))));
                // BEGIN alone takes no lock. The SELECT after it takes a shared one, which the
                // open transaction holds until the ROLLBACK.
                QVERIFY(q.exec(QStringLiteral("BEGIN;")));
                QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM jobs;")));
                QVERIFY(q.next());

                JobData changed = restoreJob(6001, 9, {item("lost", 1, false)});
                // Writing several tables and failing at the commit must undo them all: state 9 and
                // the item "lost" may not show up afterwards, nor may the finish or the removal.
                QVERIFY(!add(changed));
                QVERIFY(!finish(6001, 6, 0, QDateTime::currentDateTime()));
                QVERIFY(!remove(6001));
                q.exec(QStringLiteral("ROLLBACK;"));
            }
            reader.close();
        }
        // Possible only now that the query and the connection object of the block above are gone.
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));

        const JobData j = job(6001);
        QCOMPARE(j.value(F::State), QVariant(1));
        const QList<JobData> items = j.value(F::Items).value<QList<JobData>>();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].value(I::ItemName), QVariant(QStringLiteral("keep")));
        QCOMPARE(j.value(F::RestoreLocation), QVariant(QStringLiteral("/Users/me/Restored 'here'")));
    }

    void newestHundredOfMany()
    {
        // Clears what the earlier tests left, so that the counts below are exact; 5001 is not
        // listed because its own test deletes it.
        QVERIFY(remove(1001) && remove(2001) && remove(3001) && remove(4001) && remove(6001));
        for (qint64 id = 1; id <= 150; ++id)
            QVERIFY(add(backupJob(1000000 + id)));
        bool ok = false;
        const QList<JobData> list = jobs(&ok);
        QVERIFY(ok);
        QCOMPARE(list.size(), 100);
        // Newest first: entry 0 is job 1000150 and entry 99 is job 1000051. The finish times are
        // all 0, so they cannot be what sorts the list.
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(list[i].value(F::JobId).toLongLong(), 1000000 + 150 - i);
        // The limit applies to reading; the 50 older jobs stay in the file.
        QCOMPARE(count("SELECT count(*) FROM jobs;"), QStringLiteral("150"));
    }
};

QTEST_GUILESS_MAIN(TstDatabaseJobs)
#include "tst_databasejobs.moc"
