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
};

} // namespace

class TestJobHistoryCrossProcess : public QObject
{
    Q_OBJECT
private slots:
    void freshDesktopFollowsTheRunningBackup();
};

void TestJobHistoryCrossProcess::freshDesktopFollowsTheRunningBackup()
{
    QTemporaryDir local;
    QVERIFY(local.isValid());
    dbtest::isolate(local);
    registerJobDataMetaTypes();
    SettingsManager settings;
    settings.loadUserSettings(USER);

    Road road;
    // The uploads' completion is held until the second desktop has seen the backup running.
    QVERIFY(road.start({QStringLiteral("--slow-ms=200000"), QStringLiteral("--slow-path=complete_upload")}));
    for (int i = 0; i < 5; ++i)
        road.addFile(QStringLiteral("f%1.txt").arg(i), QByteArray(1000 + i, char('a' + i)));
    const QString folder = road.m_home.filePath(QStringLiteral("tree"));

    Desktop first;
    QVERIFY(first.open(road, &settings));
    auto* job = new OrvBackupJob(&first.rig->manager, {new OrvFsItem(folder, OrvFsItem::Folder)}, false, true);
    const qint64 id = job->m_jobId;
    QSignalSpy firstProgress(&first.rig->manager, &OrvJobsManager::backupJobProgressChanged);
    QVERIFY(first.rig->manager.addJob(job));
    QVERIFY2(firstProgress.wait(kWait), qPrintable(road.warnings()));
    QCOMPARE(job->m_state, int(JobState::InProgress));
    first.close();

    Desktop second;
    QVERIFY(second.open(road, &settings));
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

QTEST_GUILESS_MAIN(TestJobHistoryCrossProcess)
#include "tst_jobhistorycrossprocess.moc"
