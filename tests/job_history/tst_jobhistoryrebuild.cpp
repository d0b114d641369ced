/*
 * Checks how the job list is rebuilt at start-up from two sources: the jobs stored in the database
 * and the service's answer about its last job. A test seeds records, calls rebuild() with the
 * answer the scripted service is to give, then looks at the rows, the current job, the stored
 * records and the messages the service got. The database and settings live for the whole run and
 * are emptied of jobs before each test, while the service, the communicator and the rig are made
 * anew. The answer must be in place before getJobs() runs, because the scripted service reads it
 * when the question arrives.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "../backup_job/backupjobrig.h"
#include "../database/dbtestsupport.h"
#include "../support_tickets/scriptedanswers.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvrestorejob.h"
#include "settings/settingsmanager.h"

using namespace backup_job_test;
using dbtest::answer;
using S = IpcDataSerializator;
using T = IpcMessageType;
namespace D = JobDataField;
namespace I = JobItemField;

namespace {

const QString USER = QStringLiteral("history@b.c");
// Milliseconds, the limit of each single wait and not of a whole test.
constexpr int kWait = 30000;

quint16 code(T type)
{
    return toCode(type);
}

// Sets only the fields that backups and restores share; tests that need a snapshot date, a hash or
// an action insert them afterwards, so elsewhere those keys are absent.
JobData item(const QString& name, quint64 size, bool isDir = false)
{
    return {{I::ItemName, name}, {I::Size, qulonglong(size)}, {I::IsDir, isDir}};
}

// A stored job whose numbers differ on purpose from those of serviceRecord(): 3 files against 10,
// 300 bytes against 1000, and a finish time 500 seconds earlier. A check on a row's value
// therefore also tells which of the two sources it came from.
JobData record(qint64 id, int type, int state, const QList<JobData>& items = {})
{
    return {{D::JobId, id},         {D::JobType, type},         {D::State, state},
            {D::DeviceName, "pc"},  {D::NumFiles, 3},           {D::TotalSize, qulonglong(300)},
            {D::NumErrors, 1},      {D::NumSkippedFiles, 2},    {D::TimeFinished, uint(1700000000)},
            {D::Items, QVariant::fromValue(items)}};
}

// The service's record of a job it runs or ran.
JobData serviceRecord(qint64 id, int type, int state, int errors = 0)
{
    // There is no NumSkippedFiles here, so a skipped count seen after an update can only be the
    // one already stored. The finish time is a QDateTime, whereas record() gives plain seconds.
    return {{D::JobId, id},          {D::JobType, type},          {D::State, state},
            {D::NumErrors, errors},  {D::NumFiles, 10},           {D::TotalSize, qulonglong(1000)},
            {D::Progress, 40},       {D::EstimatedTime, qint64(7)}, {D::CompletedFiles, 4},
            {D::TimeFinished, QDateTime::fromSecsSinceEpoch(1700000500)}};
}

// Keeps the order of the list, so comparing the result checks the position of the rows as well as
// which jobs are there.
QList<qint64> ids(const QList<IOrvJob*>& jobs)
{
    QList<qint64> out;
    for (const IOrvJob* job : jobs)
        out.append(job->m_jobId);
    return out;
}

} // namespace

// Holds one desktop side and one scripted service per test. The tests share a database, so none
// may count on records that another one left.
class TestJobHistoryRebuild : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void serviceEndedJobIsStoredBeforeTheHistory_data();
    void serviceEndedJobIsStoredBeforeTheHistory();
    void serviceRunningJobIsListedOnceOnTopAndCurrent();
    void jobEndedWhileDisconnectedUpdatesItsRow();
    void waitingJobsAreAppendedAndResumeOldestFirst();
    void waitingJobsGoAboveTheRunningJob();
    void preparedBackupResumesBySendingItsList();
    void rebuiltJobsCarryTheirRecords();
    void recordsNotRebuiltAreSkipped();
    void failedOrEmptyHistoryStillEnds();

private:
    // Adds the records in the order given; the tests list them newest first, with falling ids. A
    // failing QVERIFY leaves only this helper, so the test is marked as failed while its own later
    // lines still run.
    void seed(const QList<JobData>& records);
    // getJobs() with the service answering `service`; false unless jobsRetrieved() came.
    bool rebuild(const JobData& service);
    // Searches all that the service has received since the last clearReceived(), so a message that
    // came before the call counts too. Copies the first match to `out` when that is given.
    bool waitFor(T type, IpcMessage* out = nullptr);
    // The types the service got up to a marker request sent now, so anything sent before is in.
    QList<quint16> sentUntilMarker();
    // The list of the backup the service was asked to start, with its job id.
    BackupFileDataList startedList(qint64* jobId);
    // Makes one file per entry of `sizes`, each that many bytes long: {3, 7} gives f0.bin with 3
    // bytes and f1.bin with 7. Returns the folder's path.
    QString makeFolder(const QString& name, const QList<int>& sizes);

    QTemporaryDir m_dir;
    // Raw pointers, made in initTestCase() and deleted in cleanupTestCase(), since they outlast
    // the rigs that borrow them.
    DatabaseManager* m_db = nullptr;
    SettingsManager* m_settings = nullptr;
    // Declared in order of dependence: the rig uses the communicator, which talks to the service.
    // Destruction runs the other way round, as cleanup() also does by hand.
    std::unique_ptr<ScriptedIpcService> m_service;
    std::unique_ptr<IpcCommunicator> m_ipc;
    std::unique_ptr<JobsRig> m_rig;
    // What the service reports as its last job. An empty record stands for a service that has none
    // to report.
    JobData m_serviceRecord;
    // Goes up once per test and becomes part of the endpoint's name and of the folders' names, so
    // tests do not meet each other's sockets or files.
    int m_counter = 0;
};

void TestJobHistoryRebuild::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Comes before the database and the settings are opened, so that both are created in the
    // test's own folder.
    dbtest::isolate(m_dir);
    registerIpcMetaTypes();
    registerJobDataMetaTypes();
    m_db = new DatabaseManager;
    QVERIFY(answer(m_db, &DatabaseManager::connected, [&] { m_db->connect(USER); }).value(0).toBool());
    m_settings = new SettingsManager;
    m_settings->loadUserSettings(USER);
}

// Runs after the last cleanup(), when no rig is left that still points to these two.
void TestJobHistoryRebuild::cleanupTestCase()
{
    delete m_settings;
    delete m_db;
}

void TestJobHistoryRebuild::init()
{
    // The database outlives the tests, so the jobs of the one before are deleted here, each
    // deletion being confirmed before the next is asked for.
    for (const JobData& job : dbtest::storedJobs(m_db))
        answer(m_db, &DatabaseManager::deleteJobDataByIdDone,
               [&] { m_db->deleteJobDataById(job.value(D::JobId).toLongLong()); });
    QVERIFY(dbtest::storedJobs(m_db).isEmpty());

    const QString name = m_dir.filePath(QStringLiteral("ipc%1").arg(++m_counter));
    QVERIFY(support_test::startScripted(name, m_service, m_ipc));
    // The service answers the last-job question and the account's space on its own.
    connect(m_service.get(), &ScriptedIpcService::messageArrived, this, [this](IpcMessage m) {
        // The reply is built when the question comes in, not when this handler is connected, which
        // lets a test change m_serviceRecord between two rebuilds.
        if (m.getType() == code(T::GetLastJobData)) {
            m_service->send(IpcMessage(code(T::GetLastJobData), S::makeLastJobData(m_serviceRecord), 0));
        } else if (m.getType() == code(T::UserSpace)) {
            // One TiB in total and nothing used, far more than the few bytes of the jobs here. The
            // shift needs the 64-bit operand, as 40 places would overflow an int.
            const QJsonObject space{{QStringLiteral("total"), qint64(1) << 40}, {QStringLiteral("used"), 0}};
            m_service->send(IpcMessage(code(T::UserSpace), QJsonDocument(space).toJson(QJsonDocument::Compact), 0));
        }
    });
    m_rig = std::make_unique<JobsRig>(m_ipc.get(), m_db, m_settings);
    // The spy exists before the request goes out, and the test starts only once the account knows
    // its space.
    QSignalSpy space(&m_rig->account, &UserAccount::userSpaceUpdated);
    m_rig->account.updateUserSpace();
    QVERIFY(space.wait(kWait));
    // Drops the space request made just above, so that what a test finds in the received messages
    // was sent after this set-up.
    m_service->clearReceived();
}

void TestJobHistoryRebuild::cleanup()
{
    // The rig goes first because it holds a plain pointer to the communicator.
    m_rig.reset();
    m_ipc.reset();
    m_service.reset();
}

void TestJobHistoryRebuild::seed(const QList<JobData>& records)
{
    for (const JobData& r : records)
        QVERIFY(dbtest::addJob(m_db, r));
}

bool TestJobHistoryRebuild::rebuild(const JobData& service)
{
    // Set before getJobs(), since the handler in init() reads it as soon as the question arrives.
    m_serviceRecord = service;
    QSignalSpy retrieved(&m_rig->manager, &OrvJobsManager::jobsRetrieved);
    m_rig->manager.getJobs();
    // QSignalSpy::wait() is satisfied only by a signal that comes while it waits, so the answer
    // has to arrive through the event loop. The count then rules out that the end was announced
    // twice.
    return retrieved.wait(kWait) && retrieved.count() == 1;
}

bool TestJobHistoryRebuild::waitFor(T type, IpcMessage* out)
{
    // qWaitFor() keeps the event loop running between the looks, which is what lets the service in
    // this same thread receive anything.
    return QTest::qWaitFor([&] {
        for (const IpcMessage& m : m_service->received()) {
            if (m.getType() == code(type)) {
                if (out)
                    *out = m;
                return true;
            }
        }
        return false;
    }, kWait);
}

QList<quint16> TestJobHistoryRebuild::sentUntilMarker()
{
    // Messages keep their order on the link, so once this harmless request has arrived, whatever
    // was sent earlier has arrived too. That makes it possible to check that something was not
    // sent without waiting a fixed time.
    m_ipc->getUserDevices();
    if (!waitFor(T::UserDevices))
        return {0xffff};
    QList<quint16> types = m_service->receivedTypes();
    // The marker itself is no part of the answer.
    types.removeAll(code(T::UserDevices));
    return types;
}

BackupFileDataList TestJobHistoryRebuild::startedList(qint64* jobId)
{
    IpcMessage m;
    BackupFileDataList files;
    // The message is parsed only if it came; both a missing and an unreadable one end as job id
    // -1, which no seeded job has.
    if (!waitFor(T::BackupStartSnapshot, &m) || !S::parseBackupStartSnapshot(m.getPayload(), files, *jobId))
        *jobId = -1;
    // Without this the next call would find the same start message again instead of waiting for
    // the following job's.
    m_service->clearReceived();
    return files;
}

QString TestJobHistoryRebuild::makeFolder(const QString& name, const QList<int>& sizes)
{
    const QString folder = m_dir.filePath(QStringLiteral("trees/%1-%2").arg(m_counter).arg(name));
    QDir().mkpath(folder);
    for (int i = 0; i < sizes.size(); ++i) {
        QFile file(QStringLiteral("%1/f%2.bin").arg(folder).arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(sizes.at(i), 'x'));
    }
    return folder;
}

void TestJobHistoryRebuild::serviceEndedJobIsStoredBeforeTheHistory_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("shownErrors");
    QTest::addColumn<int>("shownSkipped");
    // The 5 errors are those the service reports, the 2 skipped files those of the seeded record,
    // which the update leaves alone.
    QTest::newRow("completed") << int(JobState::Completed) << 5 << 2;
    // A failed row shows neither errors nor skipped files; the record keeps them.
    QTest::newRow("failed") << int(JobState::Failed) << 0 << 0;
}

void TestJobHistoryRebuild::serviceEndedJobIsStoredBeforeTheHistory()
{
    QFETCH(int, state);
    QFETCH(int, shownErrors);
    QFETCH(int, shownSkipped);
    const qint64 x = 1000;
    // The desktop last knew the job as prepared; only the service knows that it has ended since.
    seed({record(x, JobType::Backup, JobState::Prepared, {item("/a", 1)})});
    QSignalSpy ready(&m_rig->manager, &OrvJobsManager::readyToUpdate);
    QVERIFY(rebuild(serviceRecord(x, JobType::Backup, state, 5)));

    const JobData stored = dbtest::storedJob(m_db, x);
    QCOMPARE(stored.value(D::State).toInt(), state);
    QCOMPARE(stored.value(D::NumErrors).toInt(), 5);
    // The service's time, not the 1700000000 that was seeded, so the record was really updated.
    QCOMPARE(recordTimeFromValue(stored.value(D::TimeFinished)).toSecsSinceEpoch(), qint64(1700000500));
    // The row comes from the history, which was read after the update.
    QCOMPARE(ids(m_rig->manager.jobList()), QList<qint64>{x});
    const IOrvJob* row = m_rig->manager.jobList().first();
    QCOMPARE(row->m_state, state);
    QCOMPARE(row->m_numErrors, shownErrors);
    QCOMPARE(row->m_numSkippedFiles, shownSkipped);
    QCOMPARE(row->m_timeFinished.toSecsSinceEpoch(), qint64(1700000500));
    QCOMPARE(m_rig->manager.currentJobId(), qint64(-1));
    // An ended job is history, so nothing is announced as running and the signal stays out.
    QVERIFY(ready.isEmpty());
}

void TestJobHistoryRebuild::serviceRunningJobIsListedOnceOnTopAndCurrent()
{
    const qint64 x = 2000;
    const qint64 older = 1000;
    // The same job is known to both the database and the service, yet must give a single row.
    seed({record(x, JobType::Backup, JobState::InProgress), record(older, JobType::Backup, JobState::Completed)});
    QSignalSpy ready(&m_rig->manager, &OrvJobsManager::readyToUpdate);
    QVERIFY(rebuild(serviceRecord(x, JobType::Backup, JobState::InProgress)));

    OrvJobsManager& manager = m_rig->manager;
    QCOMPARE(ids(manager.jobList()), (QList<qint64>{x, older}));
    IOrvJob* running = manager.jobList().first();
    QCOMPARE(manager.currentJobId(), x);
    QCOMPARE(running->m_state, int(JobState::InProgress));
    // 10 is the service's number; the stored record says 3. For a running job the service's record
    // wins.
    QCOMPARE(running->m_numFiles, 10);
    QCOMPARE(running->m_progress, 40);
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.first().first().toBool(), false);

    // It follows the service's progress.
    m_service->send(IpcMessage(code(T::BackupUploadProgress), S::makeBackupUploadProgress(55, 3, 6), 0));
    QTRY_COMPARE_WITH_TIMEOUT(running->m_progress, 55, kWait);

    // Nothing else starts, and a second start-up after a lost connection keeps the one row.
    manager.resumeJobs();
    QCOMPARE(manager.currentJobId(), x);
    JobData again = serviceRecord(x, JobType::Backup, JobState::InProgress);
    again.insert(D::Progress, 70);
    QVERIFY(rebuild(again));
    QCOMPARE(ids(manager.jobList()), (QList<qint64>{x, older}));
    // Compares pointers: the row is updated in place, not replaced, so whoever holds the job from
    // before can go on using it.
    QCOMPARE(manager.jobList().first(), running);
    QCOMPARE(running->m_progress, 70);
    QCOMPARE(manager.currentJobId(), x);
    // The service is already running this job, so neither the rebuilds nor resumeJobs() may ask it
    // to start one.
    QVERIFY(!sentUntilMarker().contains(code(T::BackupStartSnapshot)));
}

void TestJobHistoryRebuild::jobEndedWhileDisconnectedUpdatesItsRow()
{
    const qint64 x = 2000;
    seed({record(x, JobType::Backup, JobState::Prepared)});
    QVERIFY(rebuild(serviceRecord(x, JobType::Backup, JobState::InProgress)));
    // Kept across the second rebuild to show that the very same object takes on the end state.
    IOrvJob* row = m_rig->manager.jobList().first();
    // The link drops; the service ends the job meanwhile.
    m_rig->manager.stopCurrentJob();
    QVERIFY(rebuild(serviceRecord(x, JobType::Backup, JobState::Completed, 3)));
    QCOMPARE(m_rig->manager.jobList(), QList<IOrvJob*>{row});
    QCOMPARE(row->m_state, int(JobState::Completed));
    QCOMPARE(row->m_numErrors, 3);
    QCOMPARE(row->m_timeFinished.toSecsSinceEpoch(), qint64(1700000500));
    QCOMPARE(dbtest::storedJob(m_db, x).value(D::State).toInt(), int(JobState::Completed));
    QCOMPARE(m_rig->manager.currentJobId(), qint64(-1));
}

void TestJobHistoryRebuild::waitingJobsAreAppendedAndResumeOldestFirst()
{
    const QString newerDir = makeFolder(QStringLiteral("newer"), {4});
    const QString olderDir = makeFolder(QStringLiteral("older"), {3, 7});
    // The folders are stored with size 0, so correct sizes in the sent lists can only come from
    // the files on disk.
    seed({record(3000, JobType::Backup, JobState::Queued, {item(newerDir, 0, true)}),
          record(2000, JobType::Backup, JobState::Queued, {item(olderDir, 0, true)}),
          record(1000, JobType::Backup, JobState::Completed)});
    QVERIFY(rebuild(JobData()));
    OrvJobsManager& manager = m_rig->manager;
    QCOMPARE(ids(manager.jobList()), (QList<qint64>{3000, 2000, 1000}));
    QCOMPARE(manager.currentJobId(), qint64(-1));

    // The older waits longest: it goes first, walking its folder on disk for the sizes.
    manager.resumeJobs();
    qint64 id = 0;
    BackupFileDataList list = startedList(&id);
    QCOMPARE(id, qint64(2000));
    QCOMPARE(list.size(), 2);
    quint64 total = 0;
    for (const BackupFileData& file : list)
        total += file.value(BackupFileDataField::Size).toULongLong();
    // 3 and 7 bytes, the two files of the older folder.
    QCOMPARE(total, quint64(10));

    // The end of one job is enough to start the next; resumeJobs() is not called a second time.
    m_service->send(IpcMessage(code(T::BackupCompleted), S::makeBackupCompleted(2, QDateTime::currentDateTime(), 0), 0));
    list = startedList(&id);
    QCOMPARE(id, qint64(3000));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().value(BackupFileDataField::Size).toULongLong(), quint64(4));
    // Row 1 is job 2000. Rows keep their places when a job starts or ends, so the newer job is
    // still above it.
    QCOMPARE(manager.jobList().at(1)->m_state, int(JobState::Completed));
    QCOMPARE(manager.currentJobId(), qint64(3000));
}

void TestJobHistoryRebuild::waitingJobsGoAboveTheRunningJob()
{
    // Not among the seeded records: its row is built from the service's record alone.
    const qint64 x = 4000;
    seed({record(3000, JobType::Backup, JobState::Queued, {item("/n", 0, true)}),
          record(2000, JobType::Restore, JobState::Prepared, {item("/o", 1)}),
          record(1000, JobType::Backup, JobState::Completed)});
    QVERIFY(rebuild(serviceRecord(x, JobType::Backup, JobState::InProgress)));
    OrvJobsManager& manager = m_rig->manager;
    // Waiting jobs stand on top although the running one has the highest id; below it comes what
    // has ended. Sorting by id would give 4000 first.
    QCOMPARE(ids(manager.jobList()), (QList<qint64>{3000, 2000, x, 1000}));
    QCOMPARE(manager.currentJobId(), x);
    manager.resumeJobs();
    QCOMPARE(manager.currentJobId(), x);
    const QList<quint16> sent = sentUntilMarker();
    QVERIFY(!sent.contains(code(T::BackupStartSnapshot)));
    QVERIFY(!sent.contains(code(T::RestoreStart)));
}

void TestJobHistoryRebuild::preparedBackupResumesBySendingItsList()
{
    // Unlike a queued job, a prepared one has its files already worked out. These paths are not
    // created by the test, so a walk over the disk could not yield the sizes 5 and 6.
    seed({record(2000, JobType::Backup, JobState::Prepared, {item("/stored/a", 5), item("/stored/b", 6)}),
          record(1000, JobType::Backup, JobState::Completed)});
    QVERIFY(rebuild(JobData()));
    m_rig->manager.resumeJobs();
    qint64 id = 0;
    const BackupFileDataList list = startedList(&id);
    QCOMPARE(id, qint64(2000));
    const BackupFileDataList expected{
        {{BackupFileDataField::AbsFileName, QStringLiteral("/stored/a")}, {BackupFileDataField::Size, qulonglong(5)}},
        {{BackupFileDataField::AbsFileName, QStringLiteral("/stored/b")}, {BackupFileDataField::Size, qulonglong(6)}}};
    QCOMPARE(list, expected);
    QCOMPARE(m_rig->manager.jobList().first()->m_state, int(JobState::InProgress));
}

void TestJobHistoryRebuild::rebuiltJobsCarryTheirRecords()
{
    JobData file1 = item("tag/a.txt", 11);
    file1.insert(I::SnapshotDate, uint(100));
    file1.insert(I::Sha256, QStringLiteral("aa"));
    file1.insert(I::Action, 1);
    JobData file2 = item("tag/b.txt", 22);
    file2.insert(I::SnapshotDate, uint(200));
    file2.insert(I::Sha256, QStringLiteral("bb"));
    file2.insert(I::Action, 0);
    JobData folder = item("tag/docs", 0, true);
    folder.insert(I::SnapshotDate, uint(300));
    folder.insert(I::ModDate, uint(301));
    folder.insert(I::Sha256, QStringLiteral("cc"));
    // Every restore gets the same device, place and date, whatever its state, so the differences
    // checked below come from the state alone.
    auto restore = [](qint64 id, int state, const QList<JobData>& items) {
        JobData r = record(id, JobType::Restore, state, items);
        r.insert(D::DeviceId, QStringLiteral("dev-1"));
        r.insert(D::RestoreLocation, QStringLiteral("/restore/here"));
        r.insert(D::SnapshotDate, uint(1600000000));
        // The opposite of what a job has when the record's value is not taken over, as the
        // completed restore below shows.
        r.insert(D::PreserveFileStruct, false);
        return r;
    };
    // One job for each way of rebuilding: a queued and a prepared restore, a queued backup, and a
    // completed one of each type.
    seed({restore(5000, JobState::Queued, {folder, file1}), restore(4000, JobState::Prepared, {file1, file2}),
          record(3000, JobType::Backup, JobState::Queued, {item("/home/u/docs", 0, true), item("/home/u/x", 0)}),
          restore(2000, JobState::Completed, {file1}), record(1000, JobType::Backup, JobState::Completed)});
    QVERIFY(rebuild(JobData()));
    const QList<IOrvJob*>& jobs = m_rig->manager.jobList();
    QCOMPARE(ids(jobs), (QList<qint64>{5000, 4000, 3000, 2000, 1000}));

    // A queued restore still has to be worked out, so its items come back as a tree and its file
    // list is empty.
    auto* waiting = qobject_cast<OrvRestoreJob*>(jobs.at(0));
    QVERIFY(waiting);
    QCOMPARE(waiting->deviceId(), QStringLiteral("dev-1"));
    QCOMPARE(waiting->restoreLocation(), QStringLiteral("/restore/here"));
    QCOMPARE(waiting->snapshotDate(), quint64(1600000000));
    QVERIFY(!waiting->preserveFileStructure());
    QVERIFY(waiting->files().isEmpty());
    const RestoreItemDataSPtr tree = waiting->itemsTree();
    QVERIFY(tree);
    QCOMPARE(tree->childCount(), 2);
    // In front each: the last item first.
    const RestoreItemData* first = tree->child(0);
    // The folder was stored first and so ends up second.
    const RestoreItemData* second = tree->child(1);
    QCOMPARE(first->getName(), QStringLiteral("tag/a.txt"));
    QVERIFY(!first->isFolder());
    QCOMPARE(first->getSize(), quint64(11));
    QCOMPARE(first->getDate(), quint32(100));
    QCOMPARE(first->getSha256(), QStringLiteral("aa"));
    QCOMPARE(second->getName(), QStringLiteral("tag/docs"));
    QVERIFY(second->isFolder());
    QCOMPARE(second->getModificationTime(), quint32(301));
    // The record holds a modification date only, and the creation time stays 0.
    QCOMPARE(second->getCreationTime(), quint32(0));
    for (const RestoreItemData* child : {first, second}) {
        QCOMPARE(child->getCheckState(), quint32(2));
        QCOMPARE(child->getParent(), tree.data());
        QVERIFY(!child->hasSeveralVersions());
    }

    auto* prepared = qobject_cast<OrvRestoreJob*>(jobs.at(1));
    QVERIFY(prepared);
    QVERIFY(!prepared->itemsTree());
    // The record's date of 1600000000 is not taken over here; each file of the list carries its
    // own, 100 and 200.
    QCOMPARE(prepared->snapshotDate(), quint64(0));
    QCOMPARE(prepared->deviceId(), QStringLiteral("dev-1"));
    namespace R = RestoreFileDataField;
    const RestoreFileDataList files{
        {{R::FilePath, "tag/a.txt"}, {R::Size, qulonglong(11)}, {R::SnapshotDate, uint(100)}, {R::Action, 1}, {R::Sha256, "aa"}},
        {{R::FilePath, "tag/b.txt"}, {R::Size, qulonglong(22)}, {R::SnapshotDate, uint(200)}, {R::Action, 0}, {R::Sha256, "bb"}}};
    // Whole maps are compared, so a leftover key such as IsDir would fail as surely as a wrong
    // value.
    QCOMPARE(prepared->files(), files);

    auto* backup = qobject_cast<OrvBackupJob*>(jobs.at(2));
    QVERIFY(backup);
    // Both flags are off for a queued backup: its items are the chosen files and folders, not a
    // finished list, and their stored sizes are not to be used.
    QVERIFY(!backup->itemsAreFileList());
    QVERIFY(!backup->useItemSizes());
    QCOMPARE(backup->items().size(), 2);
    QCOMPARE(backup->items().at(0)->getPath(), QStringLiteral("/home/u/docs"));
    QVERIFY(backup->items().at(0)->isFolder());
    QVERIFY(!backup->items().at(1)->isFolder());

    auto* done = qobject_cast<OrvRestoreJob*>(jobs.at(3));
    QVERIFY(done);
    // A completed restore is only shown, never run again, so its device, files and options are
    // left out although the record has them, while the counts are kept.
    QVERIFY(done->deviceId().isEmpty());
    QVERIFY(done->files().isEmpty());
    QVERIFY(done->preserveFileStructure());
    QCOMPARE(done->m_numFiles, 3);
    QCOMPARE(done->m_totalSize, quint64(300));
    QCOMPARE(done->m_numErrors, 1);
}

void TestJobHistoryRebuild::recordsNotRebuiltAreSkipped()
{
    // Two records whose type is neither a backup nor a restore.
    QList<JobData> records{record(9000, 2, JobState::Completed), record(8000, 256, JobState::Completed)};
    qint64 id = 7000;
    // Five states that give no row, each tried for both types: ids 7000 to 7009. With the two
    // above and the completed backup below, 13 records are stored and one is listed.
    for (int state : {1, 4, 6, 7, 8}) {
        records << record(id, JobType::Backup, state) << record(id + 1, JobType::Restore, state);
        id += 2;
    }
    records << record(1000, JobType::Backup, JobState::Completed);
    seed(records);
    // A service record of another type leads straight to the history.
    QSignalSpy ready(&m_rig->manager, &OrvJobsManager::readyToUpdate);
    QVERIFY(rebuild(serviceRecord(9500, 2, JobState::InProgress)));
    QCOMPARE(ids(m_rig->manager.jobList()), QList<qint64>{1000});
    QVERIFY(ready.isEmpty());
    // Their records stay.
    QCOMPARE(dbtest::storedJobs(m_db).size(), records.size());
    // A second rebuild adds nothing for listed ids.
    QVERIFY(rebuild(JobData()));
    // The second rebuild reads the same 13 records, finds job 1000 already listed and leaves it at
    // one row.
    QCOMPARE(ids(m_rig->manager.jobList()), QList<qint64>{1000});
}

void TestJobHistoryRebuild::failedOrEmptyHistoryStillEnds()
{
    // Empty history.
    QVERIFY(rebuild(JobData()));
    QVERIFY(m_rig->manager.jobList().isEmpty());
    // A failed answer, with records or not, adds nothing; the real answer that follows is not
    // awaited any more.
    seed({record(1000, JobType::Backup, JobState::Completed)});
    // Puts a failed answer in while the rebuild is under way, as soon as the service's last job is
    // known. It carries a record that would make a valid row, so an empty list shows that the
    // failure flag is what decides.
    QMetaObject::Connection fail = connect(m_ipc.get(), &IpcCommunicator::lastJobData, this, [this] {
        emit m_db->getJobsDone(false, {record(1000, JobType::Backup, JobState::Completed)});
    });
    QVERIFY(rebuild(JobData()));
    // From here on no made-up answer can mix with the database's own.
    disconnect(fail);
    QVERIFY(m_rig->manager.jobList().isEmpty());
    // Round trip through the database: its own answer to the rebuild has arrived by then.
    QCOMPARE(dbtest::storedJobs(m_db).size(), 1);
    QVERIFY(m_rig->manager.jobList().isEmpty());
}

QTEST_GUILESS_MAIN(TestJobHistoryRebuild)
#include "tst_jobhistoryrebuild.moc"
