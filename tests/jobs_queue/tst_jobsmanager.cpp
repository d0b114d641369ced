/*
 * Runs the jobs manager against fake jobs, recording rows and a real database, and checks which
 * job starts, in what order, and what is signalled and stored. A test usually builds its own Rig,
 * whose text log takes entries from both the rows and the jobs, so one list shows the order of
 * calls across them. It adds jobs through the manager, or appends rows directly to get a list in
 * which nothing has started, then ends jobs with finish() and compares log, signals and stored
 * data. The database connection is opened once and shared, so rows stored by one test can still be
 * there in the next.
 */
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "../database/dbtestsupport.h"
#include "databasemodule/databasemanager.h"
#include "decisionstates/decisionstatemachine.h"
#include "fakejob.h"
#include "orvjobs/ijobsmodelfactory.h"
#include "orvjobs/isyncjobrows.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/jobrows.h"
#include "states/statesmanagersholder.h"

using dbtest::answer;
namespace F = JobDataField;

namespace {

const QString USER = QStringLiteral("queue@b.c");

// The list work of the real rows, each call written to the log.
class RecordingRows : public JobRows
{
public:
    // Both pointers are borrowed: the list is the one the manager hands to the factory, and the
    // log belongs to the Rig, which has to outlive these rows.
    RecordingRows(QList<IOrvJob*>* jobs, QStringList* log) : JobRows(jobs), m_log(log) {}
    void prependJob(IOrvJob* job) override
    {
        // The cast is unchecked, so each job prepended in these tests must be a FakeJob. The entry
        // is written before the real work, which puts "prepend A" ahead of whatever that work logs
        // itself.
        m_log->append(QStringLiteral("prepend %1").arg(static_cast<FakeJob*>(job)->m_name));
        JobRows::prependJob(job);
    }
    void removeJob(int row) override
    {
        m_log->append(QStringLiteral("remove row %1").arg(row));
        JobRows::removeJob(row);
    }
    // The call is logged before the base class decides on it, so a refused or unchanged write
    // shows up too. Role and value are written as plain text, which is why tests compare strings
    // such as "row 0 role 277 = 7".
    bool setRowData(int row, const QVariant& value, int role) override
    {
        m_log->append(QStringLiteral("row %1 role %2 = %3").arg(row).arg(role).arg(value.toString()));
        return JobRows::setRowData(row, value, role);
    }

private:
    QStringList* m_log;
};

// Gives the manager its rows and hands the same object back to the test through m_made, since the
// manager asks for them itself during init() and the test would otherwise have no RecordingRows
// pointer to append to.
class RecordingFactory : public IJobsModelFactory
{
public:
    RecordingFactory(QStringList* log, RecordingRows** made) : m_log(log), m_made(made) {}
    IBackupJobRows* createBackupJobsModel(QList<IOrvJob*>* jobs) override
    {
        *m_made = new RecordingRows(jobs, m_log);
        return *m_made;
    }
    // With no sync rows behind it, a Rig is of no use for setSyncJobs(); the tests here stay with
    // the backup list.
    ISyncJobRows* createSyncJobsModel() override { return nullptr; }

private:
    QStringList* m_log;
    // Points at the Rig's rows member, which stays null until the manager has asked for its rows.
    RecordingRows** m_made;
};

// The manager over recording rows, the real states managers and the test's database.
struct Rig
{
    // The spy can take the manager's address here because members are built in declaration order
    // and manager stands before ready. The factory has to be set before init(), where the rows are
    // made, and the job tests need the states in the context before a job is added.
    explicit Rig(DatabaseManager* db) : ready(&manager, &OrvJobsManager::readyToUpdate)
    {
        manager.setModelFactory(std::make_unique<RecordingFactory>(&log, &rows));
        manager.init(nullptr, db);
        OrvJobsManager::Context context;
        context.states = &states;
        manager.setContext(context);
        states.reset(); // conditions 0 to 7 held, all false
    }

    // Makes a job that is not yet in any list; the caller passes it to addJob() or to
    // rows->appendJob(). The job writes to the same log as the rows.
    FakeJob* job(const QString& name, int type = JobType::Backup, int state = JobState::NotSet)
    {
        auto* j = new FakeJob(name, &log, type, state);
        j->m_manager = &manager;
        return j;
    }
    // A running job and one waiting above it.
    std::pair<FakeJob*, FakeJob*> runningAndWaiting()
    {
        FakeJob* a = job(QStringLiteral("A"));
        FakeJob* b = job(QStringLiteral("B"));
        manager.addJob(a);
        manager.addJob(b);
        return {a, b};
    }
    // A job ends as the job classes end it.
    void finish(IOrvJob* j, int state)
    {
        // State and finish time are written before completeBackupJob(), so the completed job is
        // stored with both. startNextJob() comes last: it either starts the next waiting job or
        // leaves the manager idle, and needs the ended job to be marked as finished by then.
        const qint64 id = j->m_jobId;
        manager.setJobData(id, state, JobModelRole::StateRole);
        manager.setJobData(id, QDateTime::fromSecsSinceEpoch(1700000000), JobModelRole::TimeFinishedRole);
        manager.completeBackupJob(id);
        manager.startNextJob();
    }
    // States from row 0 down, so the newest added job comes first: A running below three waiting
    // jobs reads 5, 5, 5, 7.
    QList<int> stateList() const
    {
        QList<int> out;
        for (const IOrvJob* j : manager.jobList())
            out << j->m_state;
        return out;
    }
    // Picks the start entries in log order. The blank after "start" belongs to the pattern, and
    // the entries for prepend, remove, row and stop do not contain it.
    QStringList starts() const { return log.filter(QStringLiteral("start ")); }
    bool condition(StateCondition c) const
    {
        // A condition that is not held reads as false, the default of value(), so a false result
        // alone does not tell a cleared condition from one that was never there.
        return states.manager(StatesManagersHolder::Info)->getConditions().value(quint8(c));
    }

    // The order of these members matters. They are destroyed from the bottom up, so the spy goes
    // first, then the manager, while the states, the rows pointer and the log that the manager's
    // parts point to are still alive.
    QStringList log;
    RecordingRows* rows = nullptr;
    StatesManagersHolder states;
    OrvJobsManager manager;
    QSignalSpy ready;
};

// Turns the recorded signals into a list of their values, so that one comparison covers number,
// order and content: {false, true} means busy once, then idle once.
QList<bool> readyValues(const QSignalSpy& spy)
{
    QList<bool> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toBool();
    return out;
}

} // namespace

class TstJobsManager : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    DatabaseManager* m_db = nullptr;
    dbtest::LogCapture m_logs;

    // Reads the whole job table keyed by job id. As the table is shared between tests, a test
    // looks up its own ids or compares sizes before and after, and does not expect a fixed total.
    QMap<qint64, JobData> stored()
    {
        QMap<qint64, JobData> out;
        const QList<JobData> jobs = dbtest::storedJobs(m_db);
        for (const JobData& j : jobs)
            out.insert(j.value(F::JobId).toLongLong(), j);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The isolation has to come before the DatabaseManager is made and connected, so that it
        // works inside the temporary folder. The connection answers by signal, hence the wait
        // through answer().
        dbtest::isolate(m_dir);
        m_logs.install();
        m_db = new DatabaseManager;
        QVERIFY(answer(m_db, &DatabaseManager::connected, [&] { m_db->connect(USER); }).value(0).toBool());
    }
    void cleanupTestCase() { delete m_db; }

    void waitingJobsRunOldestFirst()
    {
        Rig rig(m_db);
        FakeJob* a = rig.job(QStringLiteral("A"));
        QVERIFY(rig.manager.addJob(a));
        // The state is written before start() is called, so the job already finds itself in state
        // 7 when it starts. An entry order with "start" first would mean that a job starts while
        // still marked as waiting.
        QCOMPARE(rig.log, QStringList({QStringLiteral("prepend A"), QStringLiteral("row 0 role 277 = 7"),
                                       QStringLiteral("start A in 7")}));
        QCOMPARE(readyValues(rig.ready), QList<bool>({false}));
        QVERIFY(a->m_startTime.isValid());

        FakeJob* b = rig.job(QStringLiteral("B"));
        FakeJob* c = rig.job(QStringLiteral("C"));
        FakeJob* d = rig.job(QStringLiteral("D"));
        // addJob() returns true for a job it starts and false for one it leaves waiting behind the
        // current one.
        QVERIFY(!rig.manager.addJob(b));
        QVERIFY(!rig.manager.addJob(c));
        QVERIFY(!rig.manager.addJob(d));
        // New jobs go in at row 0, so the oldest waiting job is the lowest one above the running
        // job. Running oldest first therefore means walking up the list: A in row 3, then B in row
        // 2, C in row 1, D in row 0.
        QCOMPARE(rig.manager.jobList(), QList<IOrvJob*>({d, c, b, a}));
        QCOMPARE(rig.stateList(), QList<int>({5, 5, 5, 7}));
        QCOMPARE(rig.starts().size(), 1);
        QVERIFY(!b->m_startTime.isValid());
        QVERIFY(rig.manager.hasPendingJobs());

        QMap<qint64, JobData> db = stored();
        // A waiting job is stored as soon as it is added, together with its item list, which is
        // what it would need to be started later.
        for (FakeJob* queued : {b, c, d}) {
            QVERIFY(db.contains(queued->m_jobId));
            QCOMPARE(db[queued->m_jobId].value(F::State).toInt(), 5);
            const QList<JobData> items = db[queued->m_jobId].value(F::Items).value<QList<JobData>>();
            QCOMPARE(items.size(), 1);
            QCOMPARE(items[0].value(JobItemField::ItemName).toString(), QStringLiteral("/home/u/") + queued->m_name);
        }
        QVERIFY(!db.contains(a->m_jobId)); // started at once: stored once its list is ready

        rig.finish(a, JobState::Completed);
        // A failed job must not hold up the queue: C starts after B fails just as B started after
        // A completed.
        rig.finish(b, JobState::Failed);
        rig.finish(c, JobState::Completed);
        QCOMPARE(rig.starts(), QStringList({QStringLiteral("start A in 7"), QStringLiteral("start B in 7"),
                                            QStringLiteral("start C in 7"), QStringLiteral("start D in 7")}));
        QCOMPARE(rig.manager.currentJobId(), d->m_jobId);
        QVERIFY(!rig.manager.hasPendingJobs());
        rig.ready.clear();
        rig.finish(d, JobState::Completed);
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        // The spy was cleared while D was running, so the single true is the switch to idle after
        // the last job. The handovers between jobs are not part of this check.
        QCOMPARE(readyValues(rig.ready), QList<bool>({true}));
        QCOMPARE(rig.starts().size(), 4);

        db = stored();
        QCOMPARE(db[b->m_jobId].value(F::State).toInt(), 2);
        QCOMPARE(db[b->m_jobId].value(F::TimeFinished).toDateTime(), QDateTime::fromSecsSinceEpoch(1700000000));
        // Once a job has ended, its stored entry keeps state and finish time, but the item list is
        // emptied.
        QVERIFY(db[b->m_jobId].value(F::Items).value<QList<JobData>>().isEmpty());
        QVERIFY(rig.condition(StateCondition::BackupCompleted));
        QVERIFY(!rig.condition(StateCondition::BackupInProgress));
    }

    void updateWaitsForTheCurrentJob()
    {
        Rig rig(m_db);
        auto [a, b] = rig.runningAndWaiting();
        rig.ready.clear();
        // With A still running the request gets no answer yet; it is kept until the current job
        // ends.
        rig.manager.requestReadyToUpdate();
        QCOMPARE(rig.ready.count(), 0);

        rig.finish(a, JobState::Completed);
        // B is waiting, yet finish() does not start it: the pending request takes precedence over
        // the queue, so the manager answers true and has no current job.
        QCOMPARE(readyValues(rig.ready), QList<bool>({true}));
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        QCOMPARE(rig.starts(), QStringList({QStringLiteral("start A in 7")}));

        // resumeJobs() finds B in row 0, right above the finished A, and signals false because the
        // manager is busy again.
        rig.manager.resumeJobs();
        QCOMPARE(rig.starts().last(), QStringLiteral("start B in 7"));
        QCOMPARE(rig.manager.currentJobId(), b->m_jobId);
        QCOMPARE(readyValues(rig.ready), QList<bool>({true, false}));

        // Ending B now starts nothing and answers nobody's request: none is pending.
        rig.ready.clear();
        rig.finish(b, JobState::Completed);
        QCOMPARE(readyValues(rig.ready), QList<bool>({true}));

        Rig idle(m_db);
        // An idle manager answers the request at once.
        idle.manager.requestReadyToUpdate();
        QCOMPARE(readyValues(idle.ready), QList<bool>({true}));
        // Nothing was left requested: a job added and ended goes idle once, no second answer.
        idle.ready.clear();
        FakeJob* c = idle.job(QStringLiteral("C"));
        idle.manager.addJob(c);
        idle.finish(c, JobState::Completed);
        QCOMPARE(readyValues(idle.ready), QList<bool>({false, true}));
    }

    void jobToResume_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("row");
        // The search looks above the first finished row. With 5, 5, 0, 0 that row is 2, so row 1,
        // the oldest waiting job, is picked. In 5, 3, 5, 0 the prepared job in row 1 wins over the
        // nearer waiting one in row 2. In 7, 2, 3 the failed row 1 is the boundary, so row 0 is
        // picked and the prepared job below it is passed over. With no finished row, or nothing
        // above it, the result is -1.
        QTest::newRow("above the first finished") << QList<int>{5, 5, 0, 0} << 1;
        QTest::newRow("prepared job first") << QList<int>{5, 3, 5, 0} << 1;
        QTest::newRow("only waiting") << QList<int>{5, 5} << -1;
        QTest::newRow("newest finished") << QList<int>{0, 2} << -1;
        QTest::newRow("failed counts as finished") << QList<int>{7, 2, 3} << 0;
        QTest::newRow("empty") << QList<int>{} << -1;
    }
    void jobToResume()
    {
        QFETCH(QList<int>, states);
        QFETCH(int, row);
        Rig rig(m_db);
        for (int i = 0; i < states.size(); ++i)
            rig.rows->appendJob(rig.job(QString::number(i), JobType::Backup, states[i]));
        QCOMPARE(rig.manager.findJobToResume(), row);
        rig.manager.resumeJobs();
        if (row < 0) {
            QVERIFY(rig.starts().isEmpty());
            QCOMPARE(rig.manager.currentJobId(), qint64(-1));
            QCOMPARE(rig.ready.count(), 0);
        } else {
            // A prepared job is started in the state it has, 3, while the others are set to 7
            // first.
            const int shown = states[row] == JobState::Prepared ? 3 : 7;
            QCOMPARE(rig.starts(), QStringList({QStringLiteral("start %1 in %2").arg(row).arg(shown)}));
            QCOMPARE(rig.manager.currentJobId(), rig.manager.jobList().at(row)->m_jobId);
            QCOMPARE(readyValues(rig.ready), QList<bool>({false}));
        }
    }

    void startJobAtRows()
    {
        Rig rig(m_db);
        rig.rows->appendJob(rig.job(QStringLiteral("Q"), JobType::Backup, JobState::Queued));
        rig.rows->appendJob(rig.job(QStringLiteral("P"), JobType::Restore, JobState::Prepared));
        // Row 1 holds the prepared job, which starts without a state write; the queued job in row
        // 0 gets one right before its start.
        rig.manager.startJobAt(1);
        QCOMPARE(rig.log.last(), QStringLiteral("start P in 3"));
        QVERIFY(!rig.log.filter(QStringLiteral("role 277")).size());
        rig.manager.startJobAt(0);
        QCOMPARE(rig.log.mid(rig.log.size() - 2),
                 QStringList({QStringLiteral("row 0 role 277 = 7"), QStringLiteral("start Q in 7")}));
        QCOMPARE(rig.manager.currentJobId(), rig.manager.jobList().at(0)->m_jobId);

        rig.ready.clear();
        // Row 2 is one past the end of the two rows. A row outside the list starts nothing, but it
        // still clears the current job, and does so without a signal.
        rig.manager.startJobAt(2);
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        QCOMPARE(rig.ready.count(), 0);
        rig.manager.startJobAt(-1);
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        QCOMPARE(rig.starts().size(), 2);
    }

    void removeJobs()
    {
        Rig rig(m_db);
        auto [a, b] = rig.runningAndWaiting();
        QVERIFY(stored().contains(b->m_jobId));
        QPointer<FakeJob> guardB(b);
        // The id is copied because b points to a deleted job once removeJob() returns.
        const qint64 idB = b->m_jobId;
        rig.ready.clear();
        QCOMPARE(rig.manager.removeJob(idB), 0);
        QVERIFY(guardB.isNull());
        // Removing a job that is only waiting does not touch the running one, so no signal is
        // sent. Removing A further down does end the current job and therefore signals true.
        QCOMPARE(rig.ready.count(), 0);
        QVERIFY(!stored().contains(idB));
        QCOMPARE(rig.manager.removeJob(424242), -1);

        QPointer<FakeJob> guardA(a);
        // A is in row 0 by now, because B above it has gone.
        QCOMPARE(rig.manager.removeJob(a->m_jobId), 0);
        QVERIFY(guardA.isNull());
        QCOMPARE(readyValues(rig.ready), QList<bool>({true}));
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        QVERIFY(rig.manager.jobList().isEmpty());
        QVERIFY(!rig.manager.getCurrentJob());
    }

    // A postponed update resumes jobs from its answer: the removed job must be gone by then.
    void resumeFromTheRemovalAnswer()
    {
        Rig rig(m_db);
        FakeJob* a = rig.job(QStringLiteral("A"), JobType::Backup, JobState::Prepared);
        rig.rows->appendJob(a);
        rig.manager.startJobAt(0);
        // The slot runs directly inside the signal, in the middle of removeJob(). If the removed
        // job were still in the list, resumeJobs() could pick it up, which the check for one
        // single start would show.
        connect(&rig.manager, &OrvJobsManager::readyToUpdate, &rig.manager, [&rig](bool ready) {
            if (ready)
                rig.manager.resumeJobs();
        });
        rig.manager.removeJob(a->m_jobId);
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        QVERIFY(!rig.manager.getCurrentJob());
        QCOMPARE(rig.starts().size(), 1);
    }

    // Under the sanitizer: nothing of the job is touched after it removed itself.
    void jobRemovesItselfFromItsSlot()
    {
        Rig rig(m_db);
        auto [a, b] = rig.runningAndWaiting();
        QObject trigger;
        // The direct connection makes cancelSelf() a running slot of A, so A is deleted while its
        // own call is still on the stack.
        QObject::connect(&trigger, &QObject::objectNameChanged, a, &FakeJob::cancelSelf);
        rig.ready.clear();
        trigger.setObjectName(QStringLiteral("cancel"));
        QCOMPARE(rig.manager.jobList(), QList<IOrvJob*>({b}));
        QCOMPARE(rig.manager.currentJobId(), b->m_jobId);
        QCOMPARE(rig.starts().last(), QStringLiteral("start B in 7"));
        // The manager reports idle for the removed job first, then busy for B.
        QCOMPARE(readyValues(rig.ready), QList<bool>({true, false}));
    }

    // A job that cancels itself inside start() leaves the manager idle, and says so last.
    void jobRemovesItselfInStart()
    {
        Rig rig(m_db);
        FakeJob* a = rig.job(QStringLiteral("A"));
        a->m_onStart = [](FakeJob* self) { self->cancelSelf(); };
        QVERIFY(rig.manager.addJob(a));
        QVERIFY(rig.manager.jobList().isEmpty());
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        // The false for the start has to be sent before start() runs. Sent afterwards, it would
        // follow the true from the removal and leave listeners with a busy manager that has no
        // job.
        QCOMPARE(readyValues(rig.ready), QList<bool>({false, true}));
    }

    void currentJobAndRowData()
    {
        Rig rig(m_db);
        QVERIFY(!rig.manager.getCurrentJob());
        QCOMPARE(rig.manager.getCurrentJobFilesCount(), -1);
        FakeJob* a = rig.job(QStringLiteral("A"), JobType::Backup, JobState::Completed);
        FakeJob* b = rig.job(QStringLiteral("B"), JobType::Backup, JobState::Failed);
        rig.rows->appendJob(b);
        rig.rows->appendJob(a);
        QCOMPARE(rig.manager.getCurrentJob(), b); // row 0 while none is current
        QVERIFY(!rig.manager.hasPendingJobs());

        QSignalSpy progress(&rig.manager, &OrvJobsManager::backupJobProgressChanged);
        QSignalSpy files(&rig.manager, &OrvJobsManager::completedFilesCountChanged);
        rig.manager.setJobData(a->m_jobId, 40, JobModelRole::ProgressRole);
        // The repeated 40 is signalled again, and the unknown id 777 further down is ignored,
        // which gives two progress signals from three calls. The job is found by id and need not
        // be the current one.
        rig.manager.setJobData(a->m_jobId, 40, JobModelRole::ProgressRole);
        rig.manager.setJobData(a->m_jobId, 12, JobModelRole::CompletedFilesRole);
        rig.manager.setJobData(777, 50, JobModelRole::ProgressRole);
        QCOMPARE(progress.count(), 2);
        QCOMPARE(progress.last().at(0).toInt(), 40);
        QCOMPARE(files.count(), 1);
        QCOMPARE(a->m_progress, 40);
        QCOMPARE(a->m_completedFiles, 12);

        // The newest completed restore, with the time it was first started.
        FakeJob* r = rig.job(QStringLiteral("R"), JobType::Restore);
        r->m_numSkippedFiles = 2;
        rig.manager.addJob(r);
        QVERIFY(!rig.manager.getCompletedRestoreJobData().isValid());
        // The count is 0 with a current job that has no files yet, as opposed to -1 when there is
        // no job at all.
        QCOMPARE(rig.manager.getCurrentJobFilesCount(), 0);
        rig.finish(r, JobState::Completed);
        const JobData restore = rig.manager.getCompletedRestoreJobData().value<JobData>();
        QCOMPARE(restore.value(F::JobId).toLongLong(), r->m_jobId);
        QVERIFY(restore.value(F::StartTime).toDateTime().isValid());
        QCOMPARE(restore.value(F::TimeFinished).toDateTime(), QDateTime::fromSecsSinceEpoch(1700000000));
        QCOMPARE(restore.value(F::NumSkippedFiles).toInt(), 2);
        QCOMPARE(restore.value(F::EstimatedTime).userType(), int(QMetaType::LongLong));
        QVERIFY(rig.condition(StateCondition::RestoreCompleted));
        QVERIFY(!rig.condition(StateCondition::RestoreInProgress));
        QVERIFY(!rig.condition(StateCondition::BackupCompleted));
    }

    void completionOfOtherTypesAndUnknownIds()
    {
        Rig rig(m_db);
        // Set beforehand so that a wrong clearing would show. Type 7 is handled as neither backup
        // nor restore, and its completion leaves the conditions of both alone.
        rig.states.setCondition(StateCondition::BackupInProgress, true);
        FakeJob* odd = rig.job(QStringLiteral("X"), 7);
        rig.manager.addJob(odd);
        rig.finish(odd, JobState::Completed);
        QVERIFY(rig.condition(StateCondition::BackupInProgress));
        QVERIFY(!rig.condition(StateCondition::BackupCompleted));
        QVERIFY(!rig.condition(StateCondition::RestoreCompleted));

        m_logs.clear();
        rig.manager.completeBackupJob(4711);
        QVERIFY(m_logs.contains(QStringLiteral("There is no job with id: 4711")));
        QVERIFY(rig.condition(StateCondition::BackupInProgress));
    }

    void stopAndReset()
    {
        Rig rig(m_db);
        auto [a, b] = rig.runningAndWaiting();
        rig.manager.requestReadyToUpdate();
        rig.ready.clear();
        // Stopping clears the current job but leaves A in the list in state 7. It neither starts B
        // nor signals that the manager is ready.
        rig.manager.stopCurrentJob();
        QCOMPARE(rig.log.last(), QStringLiteral("stop A"));
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        QCOMPARE(rig.manager.jobList(), QList<IOrvJob*>({b, a}));
        QCOMPARE(rig.stateList(), QList<int>({5, 7}));
        QCOMPARE(rig.ready.count(), 0);
        // The request went with the stop: a resumed job that ends hands over as usual.
        rig.manager.startJobAt(1);
        rig.finish(a, JobState::Completed);
        QCOMPARE(rig.starts().last(), QStringLiteral("start B in 7"));

        const int before = stored().size();
        QPointer<FakeJob> guardA(a);
        QPointer<FakeJob> guardB(b);
        rig.manager.reset();
        QCOMPARE(rig.log.last(), QStringLiteral("remove row 0"));
        // B was the running job, so reset() stops it before the rows are removed and the jobs
        // deleted. The stored entries stay, as the unchanged size shows.
        QVERIFY(rig.log.contains(QStringLiteral("stop B")));
        QVERIFY(guardA.isNull() && guardB.isNull());
        QVERIFY(rig.manager.jobList().isEmpty());
        QCOMPARE(rig.manager.currentJobId(), qint64(-1));
        QCOMPARE(stored().size(), before);
    }

    void jobIdsDiffer()
    {
        FakeJob first(QStringLiteral("1"), nullptr);
        FakeJob second(QStringLiteral("2"), nullptr);
        // Ids grow strictly, even for two jobs made within the same millisecond, while staying
        // within a minute of the current time in milliseconds.
        QVERIFY(second.m_jobId > first.m_jobId);
        QVERIFY(qAbs(first.m_jobId - QDateTime::currentMSecsSinceEpoch()) < 60000);
    }
};

QTEST_GUILESS_MAIN(TstJobsManager)
#include "tst_jobsmanager.moc"
