// A backup started through the real service by one desktop-side instance, which then goes away;
// a fresh instance finds the running job through the service's last job and follows it to the end.

#include <QtTest>

#include "../backup_job/backupjobrig.h"
#include "../database/dbtestsupport.h"
#include "backuproad.h"
#include "desktopipc.h"
#include "orvjobs/orvbackupjob.h"
#include "settings/settingsmanager.h"

using namespace backup_test;
using namespace backup_job_test;
namespace D = JobDataField;

namespace {

constexpr int kWait = 240000;
const QString USER = QStringLiteral("history-e2e@b.c");

// The desktop side of one run of the application.
struct Desktop
{
    std::unique_ptr<DatabaseManager> db;
    std::unique_ptr<IpcCommunicator> ipc;
    std::unique_ptr<JobsRig> rig;

    bool open(Road& road, SettingsManager* settings)
    {
        db = std::make_unique<DatabaseManager>();
        if (!dbtest::answer(db.get(), &DatabaseManager::connected, [&] { db->connect(USER); }).value(0).toBool())
            return false;
        ipc = takeOverIpc(road, kWait);
        if (!ipc)
            return false;
        rig = std::make_unique<JobsRig>(ipc.get(), db.get(), settings);
        QSignalSpy space(&rig->account, &UserAccount::userSpaceUpdated);
        rig->account.updateUserSpace();
        return space.wait(kWait) && space.first().first().toUInt() == 0;
    }
    void close()
    {
        rig.reset();
        ipc.reset();
        db.reset();
    }
    // Backs up the road's tree until its first progress, then goes away as the application would
    // when it quits; the job's id, or -1 when it did not get that far.
    qint64 backUpTreeAndLeave(Road& road, SettingsManager* settings)
    {
        if (!open(road, settings))
            return -1;
        const QString folder = road.m_home.filePath(QStringLiteral("tree"));
        auto* job = new OrvBackupJob(&rig->manager, {new OrvFsItem(folder, OrvFsItem::Folder)}, false, true);
        const qint64 id = job->m_jobId;
        QSignalSpy progress(&rig->manager, &OrvJobsManager::backupJobProgressChanged);
        if (!rig->manager.addJob(job) || !progress.wait(kWait) || job->m_state != JobState::InProgress)
            return -1;
        close();
        return id;
    }
};

// The desktop's own data (database, settings) in a folder of the test's.
struct LocalProfile
{
    QTemporaryDir local;
    std::unique_ptr<SettingsManager> settings;

    bool open()
    {
        if (!local.isValid())
            return false;
        dbtest::isolate(local);
        registerJobDataMetaTypes();
        settings = std::make_unique<SettingsManager>();
        settings->loadUserSettings(USER);
        return true;
    }
};

} // namespace

class TestJobHistoryCrossProcess : public QObject
{
    Q_OBJECT
private slots:
    void freshDesktopFollowsTheRunningBackup();
    void backupEndedWhileNoDesktopListened_data();
    void backupEndedWhileNoDesktopListened();
};

void TestJobHistoryCrossProcess::freshDesktopFollowsTheRunningBackup()
{
    LocalProfile profile;
    QVERIFY(profile.open());

    Road road;
    // The uploads' completion is held until the second desktop has seen the backup running.
    QVERIFY(road.start({QStringLiteral("--slow-ms=200000"), QStringLiteral("--slow-path=complete_upload")}));
    for (int i = 0; i < 5; ++i)
        road.addFile(QStringLiteral("f%1.txt").arg(i), QByteArray(1000 + i, char('a' + i)));

    Desktop first;
    const qint64 id = first.backUpTreeAndLeave(road, profile.settings.get());
    QVERIFY2(id != -1, qPrintable(road.warnings()));

    Desktop second;
    QVERIFY(second.open(road, profile.settings.get()));
    OrvJobsManager& manager = second.rig->manager;
    QSignalSpy retrieved(&manager, &OrvJobsManager::jobsRetrieved);
    QSignalSpy progress(&manager, &OrvJobsManager::backupJobProgressChanged);
    manager.getJobs();
    QVERIFY(retrieved.wait(kWait));
    QCOMPARE(manager.jobList().size(), 1);
    IOrvJob* running = manager.jobList().first();
    QCOMPARE(running->m_jobId, id);
    QCOMPARE(manager.currentJobId(), id);
    QCOMPARE(running->m_state, int(JobState::InProgress));
    manager.resumeJobs();
    QCOMPARE(manager.currentJobId(), id);
    QCOMPARE(road.m_double.get(QStringLiteral("/_double/release_slow")).status, 200);

    QVERIFY2(progress.wait(kWait), qPrintable(road.warnings()));
    QVERIFY(QTest::qWaitFor([&] { return manager.currentJobId() == -1; }, kWait));
    QCOMPARE(manager.jobList().size(), 1);
    QCOMPARE(running->m_state, int(JobState::Completed));
    QCOMPARE(progress.last().first().toInt(), 100);
    const JobData stored = dbtest::storedJob(second.db.get(), id);
    QCOMPARE(stored.value(D::State).toInt(), int(JobState::Completed));
    QCOMPARE(stored.value(D::NumErrors).toInt(), 0);
    second.close();
}

// The backup ends while no desktop listens; the next desktop learns from the service's last job
// how it ended and shows that in its history.
void TestJobHistoryCrossProcess::backupEndedWhileNoDesktopListened_data()
{
    QTest::addColumn<QString>("held");     // answers held until the first desktop has gone
    QTest::addColumn<QString>("fault");    // fail_next query
    QTest::addColumn<bool>("armedFirst");  // before the backup starts, else once it is held
    QTest::addColumn<int>("state");
    QTest::newRow("snapshot not closed") << QStringLiteral("complete_upload")
                                         << QStringLiteral("path=/v1/backup/snapshot/complete&status=500") << false
                                         << int(JobState::Failed);
    QTest::newRow("every file refused") << QStringLiteral("snapshot/complete")
                                        << QStringLiteral("path=/v1/backup/negotiate_upload&status=400&count=100") << true
                                        << int(JobState::Completed);
}

void TestJobHistoryCrossProcess::backupEndedWhileNoDesktopListened()
{
    QFETCH(QString, held);
    QFETCH(QString, fault);
    QFETCH(bool, armedFirst);
    QFETCH(int, state);
    constexpr int files = 5;
    LocalProfile profile;
    QVERIFY(profile.open());

    Road road;
    QVERIFY(road.start({QStringLiteral("--slow-ms=200000"), QStringLiteral("--slow-path=") + held}));
    for (int i = 0; i < files; ++i)
        road.addFile(QStringLiteral("f%1.txt").arg(i), QByteArray(1000 + i, char('a' + i)));
    const QString failNext = QStringLiteral("/_double/fail_next?") + fault;
    if (armedFirst)
        QCOMPARE(road.m_double.get(failNext).status, 200);

    Desktop first;
    const qint64 id = first.backUpTreeAndLeave(road, profile.settings.get());
    QVERIFY2(id != -1, qPrintable(road.warnings()));

    // A plain client in the desktop's place sees the end; the record stays for the next desktop.
    QVERIFY(road.connectClient());
    if (!armedFirst)
        QCOMPARE(road.m_double.get(failNext).status, 200);
    QCOMPARE(road.m_double.get(QStringLiteral("/_double/release_slow")).status, 200);
    IpcMessage completed;
    QVERIFY2(road.take(T::BackupCompleted, completed, kWait), qPrintable(road.warnings()));

    Desktop second;
    QVERIFY(second.open(road, profile.settings.get()));
    OrvJobsManager& manager = second.rig->manager;
    QSignalSpy retrieved(&manager, &OrvJobsManager::jobsRetrieved);
    manager.getJobs();
    QVERIFY(retrieved.wait(kWait));
    QCOMPARE(manager.jobList().size(), 1);
    const IOrvJob* row = manager.jobList().first();
    QCOMPARE(row->m_jobId, id);
    QCOMPARE(row->m_state, state);
    // A failed row shows its state and time; a completed one its errors.
    QCOMPARE(row->m_numErrors, state == JobState::Failed ? 0 : files);
    QCOMPARE(manager.currentJobId(), qint64(-1));
    const JobData stored = dbtest::storedJob(second.db.get(), id);
    QCOMPARE(stored.value(D::State).toInt(), state);
    QCOMPARE(stored.value(D::NumErrors).toInt(), files);
    second.close();
}

QTEST_GUILESS_MAIN(TestJobHistoryCrossProcess)
#include "tst_jobhistorycrossprocess.moc"
