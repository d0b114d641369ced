/*
 * Runs backup jobs through a real jobs manager, database and IPC connection against a scripted
 * service that answers only when a test tells it to. That lets a test look at the state between a
 * request and its answer: it adds a job, lets the event loop run, reads what the service received
 * and sends the reply by hand. The database and settings live for the whole run, while the
 * service, the connection and the rig are made anew for each test and data row. Received messages
 * pile up until cleared, so a test clears them before the step whose messages it wants to examine.
 * Jobs can delete themselves when they end, so ids are read early and lifetimes are watched
 * through QPointer.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "../database/dbtestsupport.h"
#include "../jobs_queue/fakejob.h"
#include "../ipc_client/scriptedipcservice.h"
#include "backupjobrig.h"
#include "decisionstates/decisionstatemachine.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/orvbackupjob.h"
#include "processingunits/iprocessingunit.h"
#include "settings/settingsmanager.h"

using namespace backup_job_test;
using dbtest::answer;
using S = IpcDataSerializator;
using T = IpcMessageType;
namespace F = JobDataField;

namespace {

const QString USER = QStringLiteral("backupjob@b.c");

quint16 code(T type)
{
    return toCode(type);
}

// "id:value" of each condition, as the table names them.
QMap<quint8, bool> parseConditions(const QString& text)
{
    QMap<quint8, bool> out;
    // "2:0 5:0 0:1" gives 2 and 5 as false and 0 as true. Anything but "1" after the colon reads
    // as false, and a repeated id keeps its last value.
    for (const QString& pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.insert(quint8(pair.section(QLatin1Char(':'), 0, 0).toInt()), pair.section(QLatin1Char(':'), 1) == QLatin1String("1"));
    return out;
}

} // namespace

class TestBackupJobFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startByState_data();
    void startByState();
    void emptyFolderShowsTheDialogAndLeaves();
    void emptyFolderWhileAnotherWaitsShowsNothing();
    void emptyFileListEndsInsideStart();
    void spaceCheck_data();
    void spaceCheck();
    void completion_data();
    void completion();
    void cancellingAWaitingJobLeavesTheRunningOne();
    void cancellingDuringALargeWalkIsClean();
    void wizardJobSkipsTheWalkAndShowsNothing();
    void hiddenDoneDialogPopsUpTheTray();

private:
    // A folder under the test folder with files of these sizes; its path.
    QString makeFolder(const QString& name, const QList<int>& sizes);
    OrvBackupJob* backupNow(const QString& folder);
    // The messages the service got until the marker that follows whatever was sent so far.
    QList<quint16> sentUntilMarker();
    bool takeMessage(T type, IpcMessage& out);
    bool setSpace(quint64 total, quint64 used);
    // A fake job made current, so the jobs under test wait behind it.
    FakeJob* addBlocker();
    void finishBlocker(FakeJob* blocker);
    bool sendsList(OrvBackupJob* job, BackupFileDataList* list = nullptr);

    QTemporaryDir m_dir;
    DatabaseManager* m_db = nullptr;
    SettingsManager* m_settings = nullptr;
    std::unique_ptr<ScriptedIpcService> m_service;
    std::unique_ptr<IpcCommunicator> m_ipc;
    std::unique_ptr<JobsRig> m_rig;
    // Raised by init(), so it keeps both the IPC names and the test folders of different tests and
    // data rows apart.
    int m_counter = 0;
};

void TestBackupJobFlow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    dbtest::isolate(m_dir);
    registerIpcMetaTypes();
    registerJobDataMetaTypes();
    m_db = new DatabaseManager;
    QVERIFY(answer(m_db, &DatabaseManager::connected, [&] { m_db->connect(USER); }).value(0).toBool());
    m_settings = new SettingsManager;
    m_settings->loadUserSettings(USER);
}

void TestBackupJobFlow::cleanupTestCase()
{
    delete m_settings;
    delete m_db;
}

void TestBackupJobFlow::init()
{
    const QString name = m_dir.filePath(QStringLiteral("ipc%1").arg(++m_counter));
    // Set before the communicator is made, since its constructor is not given the name the service
    // listens on.
    qputenv("ORV_IPC_NAME", name.toUtf8());
    m_service = std::make_unique<ScriptedIpcService>(name);
    QVERIFY(m_service->start());
    m_ipc = std::make_unique<IpcCommunicator>(nullptr, 250);
    // The spy must exist before connect() is called, or an early signal would be missed.
    QSignalSpy connected(m_ipc.get(), &IpcCommunicator::connected);
    m_ipc->connect();
    QVERIFY(connected.wait(20000));
    // The settings outlive each test, and hiddenDoneDialogPopsUpTheTray() sets this key. Without
    // the removal, tests that run after it would log "tray" instead of the start dialog.
    m_settings->remove(SettingsGroup::General, SettingsKey::HideDoneDialog);
    m_rig = std::make_unique<JobsRig>(m_ipc.get(), m_db, m_settings);
}

void TestBackupJobFlow::cleanup()
{
    // Taken down in the reverse order of init(): the rig uses the communicator through a plain
    // pointer, and the communicator is connected to the service.
    m_rig.reset();
    m_ipc.reset();
    m_service.reset();
}

QString TestBackupJobFlow::makeFolder(const QString& name, const QList<int>& sizes)
{
    // The counter in the name keeps a folder such as "empty" from picking up files of an earlier
    // test. No sizes at all leave an empty folder, which is what the "nothing to back up" tests
    // need.
    const QString folder = m_dir.filePath(QStringLiteral("trees/%1-%2").arg(m_counter).arg(name));
    QDir().mkpath(folder);
    for (int i = 0; i < sizes.size(); ++i) {
        QFile file(QStringLiteral("%1/file%2.bin").arg(folder).arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(sizes.at(i), 'x'));
    }
    return folder;
}

OrvBackupJob* TestBackupJobFlow::backupNow(const QString& folder)
{
    // The first flag is false because the item is a folder the job has to walk, not a ready list
    // of files.
    return new OrvBackupJob(&m_rig->manager, {new OrvFsItem(folder, OrvFsItem::Folder)}, false, true);
}

QList<quint16> TestBackupJobFlow::sentUntilMarker()
{
    // Counting starts at what the service holds now, so messages it received earlier are left out.
    // To catch the messages of an action, call this right after it, before the event loop runs.
    const int from = m_service->received().size();
    // The marker is an ordinary request for the device list. Messages arrive in the order they
    // were sent, so whatever was still under way comes in before it. This works as long as the
    // code under test does not ask for the devices itself.
    m_ipc->getUserDevices();
    QList<quint16> types;
    int marker = -1;
    const bool marked = QTest::qWaitFor([&] {
        const QList<IpcMessage>& got = m_service->received();
        for (int i = from; i < got.size() && marker < 0; ++i)
            marker = got.at(i).getType() == code(T::UserDevices) ? i : -1;
        return marker >= 0;
    }, 30000);
    // A value no test expects, so that a marker that never arrives is not mistaken for "nothing
    // was sent".
    if (!marked)
        return {0xffff};
    for (int i = from; i < marker; ++i)
        types.append(m_service->received().at(i).getType());
    return types;
}

// Gives a copy of the first message of this type since the last clearReceived() and leaves it in
// the list, so a second call finds the same one again. On a timeout the output stays as it was.
bool TestBackupJobFlow::takeMessage(T type, IpcMessage& out)
{
    return QTest::qWaitFor(
        [&] {
            for (const IpcMessage& m : m_service->received()) {
                if (m.getType() == code(type)) {
                    out = m;
                    return true;
                }
            }
            return false;
        },
        30000);
}

bool TestBackupJobFlow::setSpace(quint64 total, quint64 used)
{
    QSignalSpy updated(&m_rig->account, &UserAccount::userSpaceUpdated);
    // Otherwise an older space request still in the list would be taken for the one made on the
    // next line, and the answer could go out too early.
    m_service->clearReceived();
    m_rig->account.updateUserSpace();
    IpcMessage request;
    if (!takeMessage(T::UserSpace, request))
        return false;
    // The casts are needed because QJsonValue has no constructor for quint64, which makes the
    // conversion ambiguous.
    const QJsonObject space{{QStringLiteral("total"), qint64(total)}, {QStringLiteral("used"), qint64(used)}};
    m_service->send(IpcMessage(code(T::UserSpace), QJsonDocument(space).toJson(QJsonDocument::Compact), 0));
    // Leaves the list empty for the test that follows, so this request does not show up in its
    // checks.
    m_service->clearReceived();
    return updated.wait(20000) && m_rig->account.getTotalSpace() == total;
}

FakeJob* TestBackupJobFlow::addBlocker()
{
    auto* blocker = new FakeJob(QStringLiteral("blocker"), nullptr);
    m_rig->manager.addJob(blocker);
    return blocker;
}

// Does by hand what ends a job: the state is set, the job is completed and the next one started.
// The waiting job begins only here, so hooks and pointers for it must be in place before the call.
void TestBackupJobFlow::finishBlocker(FakeJob* blocker)
{
    OrvJobsManager& manager = m_rig->manager;
    manager.setJobData(blocker->m_jobId, JobState::Completed, JobModelRole::StateRole);
    manager.completeBackupJob(blocker->m_jobId);
    manager.startNextJob();
}

bool TestBackupJobFlow::sendsList(OrvBackupJob* job, BackupFileDataList* list)
{
    // Looks only at the first snapshot message received. If another job's list is still there, the
    // id does not match and the result is false, even if this job's list follows it. The output
    // list is written only on success.
    IpcMessage m;
    if (!takeMessage(T::BackupStartSnapshot, m))
        return false;
    BackupFileDataList files;
    qint64 id = 0;
    if (!S::parseBackupStartSnapshot(m.getPayload(), files, id) || id != job->m_jobId)
        return false;
    if (list)
        *list = files;
    return true;
}

// Each row gives the state a job is started in and what start() alone must do: the messages sent,
// the state afterwards, the conditions changed and whether the job now listens to the service.
// Conditions a row does not name must keep their value.
void TestBackupJobFlow::startByState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("itemsAreFileList");
    QTest::addColumn<QList<quint16>>("sent");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<bool>("listens");
    const QList<quint16> shortcuts{code(T::BackupAddShortcuts)};
    QTest::newRow("7 walks") << 7 << false << shortcuts << 7 << "2:0 5:0 0:1" << false;
    QTest::newRow("7 file list") << 7 << true << shortcuts << 7 << "2:0 5:0 0:1" << false;
    // Started in state 5, the job behaves as in state 7 and ends up in state 7.
    QTest::newRow("5 as 7") << 5 << false << shortcuts << 7 << "2:0 5:0 0:1" << false;
    QTest::newRow("3 sends the list") << 3 << true << QList<quint16>{code(T::BackupStartSnapshot)} << 4 << "2:0 5:0 0:0 1:1"
                                      << true;
    // Nothing is sent and the state stays, but the job connects to the service's progress and
    // completion notices, as it does after sending a list.
    QTest::newRow("4 listens") << 4 << true << QList<quint16>() << 4 << "2:0 5:0 0:0 1:1" << true;
    // In these states only conditions 2 and 5 are cleared; nothing is sent, and the state stays.
    for (int state : {0, 1, 2, 6})
        QTest::newRow(qPrintable(QStringLiteral("%1 conditions only").arg(state)))
            << state << true << QList<quint16>() << state << "2:0 5:0" << false;
}

void TestBackupJobFlow::startByState()
{
    QFETCH(int, state);
    QFETCH(bool, itemsAreFileList);
    QFETCH(QList<quint16>, sent);
    QFETCH(int, stateAfter);
    QFETCH(QString, conditions);
    QFETCH(bool, listens);

    const QString folder = makeFolder(QStringLiteral("start"), {10, 20});
    OrvFsItemList items;
    if (itemsAreFileList) {
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
            items.append(new OrvFsItem(folder + QLatin1Char('/') + name, OrvFsItem::File));
    } else {
        items.append(new OrvFsItem(folder, OrvFsItem::Folder));
    }
    // Keeps the job waiting, so the manager does not start it and the test can set its state first
    // and then call start() itself.
    addBlocker();
    auto* job = new OrvBackupJob(&m_rig->manager, items, itemsAreFileList, false);
    QVERIFY(!m_rig->manager.addJob(job));
    QCOMPARE(job->m_state, int(JobState::Queued));
    if (state != JobState::Queued)
        job->m_state = state;
    const BackupFileDataList stored{{{BackupFileDataField::AbsFileName, QStringLiteral("/stored/a")},
                                     {BackupFileDataField::Size, qulonglong(5)}}};
    if (state == JobState::Prepared)
        job->setFileList(stored);

    // Each condition the row names starts at the other value; the rest start true and stay.
    const QMap<quint8, bool> expected = parseConditions(conditions);
    // For "2:0 5:0 0:1" the start values are true for 2 and 5 and false for 0, while 1, 3 and 4
    // are true. A condition that start() forgets to set, or sets without need, therefore shows up
    // as a wrong value.
    QMap<quint8, bool> baseline;
    for (quint8 id = 0; id <= 5; ++id)
        baseline.insert(id, expected.contains(id) ? !expected.value(id) : true);
    m_rig->states.setConditions(baseline);
    m_service->clearReceived();

    job->start();
    for (quint8 id = 0; id <= 5; ++id)
        QVERIFY2(m_rig->condition(StateCondition(id)) == expected.value(id, true), qPrintable(QString::number(id)));
    QCOMPARE(job->m_state, stateAfter);
    // Before the event loop runs: a list made meanwhile would make the job listen.
    QCOMPARE(QObject::disconnect(m_ipc.get(), &IpcCommunicator::backupCompleted, job, nullptr), listens);
    // disconnect() returns true only if there was a connection to break, so it doubles as the test
    // for one. It also removes it, so the job hears nothing more from the service here.
    QCOMPARE(QObject::disconnect(m_ipc.get(), &IpcCommunicator::backupUploadProgress, job, nullptr), listens);
    QCOMPARE(sentUntilMarker(), sent);
    // A prepared job sends its stored list, "/stored/a" with 5 bytes, and not the two real files
    // it was built from. Its own copy of the list is empty afterwards.
    if (state == JobState::Prepared) {
        BackupFileDataList list;
        QVERIFY(sendsList(job, &list));
        QCOMPARE(list, stored);
        QVERIFY(job->fileList().isEmpty());
    }
}

void TestBackupJobFlow::emptyFolderShowsTheDialogAndLeaves()
{
    OrvBackupJob* job = backupNow(makeFolder(QStringLiteral("empty"), {}));
    QSignalSpy indexed(job, &OrvBackupJob::jobIndexed);
    // The job is deleted once the walk finds nothing. The QPointer turns null then, and the plain
    // pointer must not be used after that.
    QPointer<OrvBackupJob> guard(job);
    QVERIFY(m_rig->manager.addJob(job));
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(indexed.count(), 1);
    QCOMPARE(m_rig->ui.m_log, QStringList{QStringLiteral("nothing")});
    QVERIFY(m_rig->manager.jobList().isEmpty());
    QCOMPARE(m_rig->manager.currentJobId(), qint64(-1));
    QVERIFY(!m_rig->condition(StateCondition::BackupIndexing));
    QVERIFY(m_rig->condition(StateCondition::BackupCompleted));
}

void TestBackupJobFlow::emptyFolderWhileAnotherWaitsShowsNothing()
{
    FakeJob* blocker = addBlocker();
    OrvBackupJob* empty = backupNow(makeFolder(QStringLiteral("empty"), {}));
    OrvBackupJob* next = backupNow(makeFolder(QStringLiteral("next"), {3}));
    // Read now, because the job is gone by the time its database row is looked up.
    const qint64 emptyId = empty->m_jobId;
    QPointer<OrvBackupJob> guard(empty);
    m_rig->manager.addJob(empty);
    m_rig->manager.addJob(next);
    QVERIFY(!dbtest::storedJob(m_db, emptyId).isEmpty());

    // The empty job starts and is removed along with its stored row. Since another job is waiting,
    // no dialog is shown and that job becomes the current one.
    finishBlocker(blocker);
    QTRY_VERIFY(guard.isNull());
    // Only the "nothing" entry is ruled out, because the next job may already have logged its own
    // start.
    QVERIFY(m_rig->ui.m_log.filter(QStringLiteral("nothing")).isEmpty());
    QVERIFY(dbtest::storedJob(m_db, emptyId).isEmpty());
    QCOMPARE(m_rig->manager.jobList(), (QList<IOrvJob*>{next, blocker}));
    // The job above the removed one runs.
    QCOMPARE(m_rig->manager.currentJobId(), next->m_jobId);
    QVERIFY(sendsList(next));
}

void TestBackupJobFlow::emptyFileListEndsInsideStart()
{
    auto* job = new OrvBackupJob(&m_rig->manager, {}, true, false);
    QPointer<OrvBackupJob> guard(job);
    m_service->clearReceived();
    // With no files and no walk the job ends within this call, so the pointer is checked at once
    // without running the event loop. addJob() still returns true, although the job no longer
    // exists.
    QVERIFY(m_rig->manager.addJob(job));
    QVERIFY(guard.isNull());
    QCOMPARE(m_rig->ui.m_log, QStringList{QStringLiteral("nothing")});
    // No shortcuts, and the conditions are the cancellation's, not those of start().
    QCOMPARE(sentUntilMarker(), QList<quint16>());
    QVERIFY(!m_rig->condition(StateCondition::BackupIndexing));
    QVERIFY(m_rig->condition(StateCondition::BackupCompleted));
}

// The files take 100 + 200 + 300 = 600 bytes. With 1600 in total and 1000 used, exactly 600 are
// free, which is enough; 1599 leaves 599, which is not. With 1500 used out of 1000 the unsigned
// difference would wrap to a huge number, so the dialog must report 0 free.
void TestBackupJobFlow::spaceCheck_data()
{
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("used");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("free equals the size") << quint64(1600) << quint64(1000) << "started 3 600";
    QTest::newRow("one byte short") << quint64(1599) << quint64(1000) << "not enough 599 600";
    QTest::newRow("over the quota") << quint64(1000) << quint64(1500) << "not enough 0 600";
}

void TestBackupJobFlow::spaceCheck()
{
    QFETCH(quint64, total);
    QFETCH(quint64, used);
    QFETCH(QString, dialog);
    // Done before any job is added, since it clears the received messages and runs the event loop.
    QVERIFY(setSpace(total, used));
    const bool enough = dialog.startsWith(QLatin1String("started"));
    OrvJobsManager& manager = m_rig->manager;

    FakeJob* blocker = addBlocker();
    OrvBackupJob* job = backupNow(makeFolder(QStringLiteral("three"), {100, 200, 300}));
    OrvBackupJob* above = backupNow(makeFolder(QStringLiteral("above"), {1}));
    const qint64 id = job->m_jobId;
    QPointer<OrvBackupJob> guard(job);
    // Read before the event loop runs: over the quota the next job may end within it.
    const qint64 aboveId = above->m_jobId;
    QPointer<OrvBackupJob> aboveGuard(above);
    manager.addJob(job);
    manager.addJob(above);
    int stateAtDialog = -1;
    // Records the job's state at the moment the dialog appears, as it may change or the job may go
    // right after. The job is looked up by id, and -1 stands for a job no longer in the list.
    m_rig->ui.m_onShow = [&](const QString&) {
        const int row = manager.findJobRow(id);
        stateAtDialog = row < 0 ? -1 : manager.jobList().at(row)->m_state;
    };
    finishBlocker(blocker);
    // value(0) gives an empty string while the log is empty, so the check can be repeated until
    // the dialog comes.
    QTRY_COMPARE(m_rig->ui.m_log.value(0), dialog);
    if (enough) {
        QCOMPARE(stateAtDialog, int(JobState::InProgress));
        BackupFileDataList list;
        QVERIFY(sendsList(job, &list));
        QCOMPARE(list.size(), 3);
        QCOMPARE(job->m_state, int(JobState::InProgress));
        const JobData stored = dbtest::storedJob(m_db, id);
        // The job in memory is already in progress, but its stored row stays at Prepared and holds
        // the three files until the backup is recorded.
        QCOMPARE(stored.value(F::State).toInt(), int(JobState::Prepared));
        QCOMPARE(stored.value(F::NumFiles).toInt(), 3);
        QCOMPARE(stored.value(F::Items).value<QList<JobData>>().size(), 3);
        QCOMPARE(manager.currentJobId(), id);
        return;
    }
    QCOMPARE(stateAtDialog, int(JobState::Failed));
    // A job that does not fit is not kept as failed: after the dialog both the object and its
    // stored row are gone.
    QVERIFY(guard.isNull());
    QVERIFY(dbtest::storedJob(m_db, id).isEmpty());
    // The next job goes on to its own check of the same space (1 byte): started where 599 bytes
    // are free, failed over the quota.
    const bool aboveFits = total > used;
    // 1599 - 1000 leaves 599 bytes, so one byte fits and "started 1 1" is logged. At 1000 - 1500
    // nothing is free, and the same byte gives "not enough 0 1".
    QTRY_COMPARE(m_rig->ui.m_log.value(1),
                 aboveFits ? QStringLiteral("started 1 1") : QStringLiteral("not enough 0 1"));
    if (aboveFits) {
        QVERIFY(!aboveGuard.isNull());
        QCOMPARE(manager.currentJobId(), aboveId);
        QCOMPARE(aboveGuard->m_state, int(JobState::InProgress));
    } else {
        QVERIFY(aboveGuard.isNull());
    }
}

void TestBackupJobFlow::completion_data()
{
    QTest::addColumn<uint>("errorCode");
    QTest::addColumn<int>("state");
    QTest::newRow("code 0") << 0u << int(JobState::Completed);
    QTest::newRow("code 7") << 7u << int(JobState::Failed);
}

void TestBackupJobFlow::completion()
{
    QFETCH(uint, errorCode);
    QFETCH(int, state);
    OrvJobsManager& manager = m_rig->manager;
    OrvBackupJob* job = backupNow(makeFolder(QStringLiteral("ten"), QVector<int>(10, 4).toList()));
    const qint64 id = job->m_jobId;
    QVERIFY(manager.addJob(job));
    QVERIFY(sendsList(job));
    // Waits for the stored row, because a check below relies on it staying at Prepared until the
    // space answer arrives.
    QTRY_COMPARE(dbtest::storedJob(m_db, id).value(F::State).toInt(), int(JobState::Prepared));

    m_service->send(IpcMessage(code(T::BackupUploadProgress), S::makeBackupUploadProgress(40, 90, 4)));
    QTRY_COMPARE(job->m_progress, 40);
    QCOMPARE(job->m_estimatedTime, qint64(90));
    QCOMPARE(job->m_completedFiles, 4);

    // Makes sure the space request found below is the one that follows the completion.
    m_service->clearReceived();
    const QDateTime finished = QDateTime::fromSecsSinceEpoch(1700000000);
    // 7 of the 10 files are reported as done, so the job counts 10 - 7 = 3 errors. The count is
    // the same for both error codes; the code alone decides between Completed and Failed.
    m_service->send(IpcMessage(code(T::BackupCompleted), S::makeBackupCompleted(7, finished, errorCode)));
    QTRY_COMPARE(job->m_state, state);
    QCOMPARE(job->m_numErrors, 3);
    QCOMPARE(job->m_timeFinished, finished);
    QVERIFY(m_rig->account.hasBackup());
    QVERIFY(m_rig->condition(StateCondition::BackupCompleted));
    QVERIFY(!m_rig->condition(StateCondition::BackupInProgress));

    // Recorded only once the account's space is in.
    IpcMessage request;
    QVERIFY(takeMessage(T::UserSpace, request));
    // The job already has its final state in memory, yet the row is unchanged and the job remains
    // current while the space request is unanswered.
    QCOMPARE(dbtest::storedJob(m_db, id).value(F::State).toInt(), int(JobState::Prepared));
    QCOMPARE(manager.currentJobId(), id);
    m_service->send(IpcMessage(code(T::UserSpace), QByteArray(R"({"total":5000,"used":40})"), 0));
    QTRY_COMPARE(dbtest::storedJob(m_db, id).value(F::State).toInt(), state);
    const JobData stored = dbtest::storedJob(m_db, id);
    QCOMPARE(stored.value(F::NumErrors).toInt(), 3);
    QVERIFY(stored.value(F::Items).value<QList<JobData>>().isEmpty());
    QCOMPARE(manager.currentJobId(), qint64(-1));

    // A late notice reaches a job that no longer listens; the space answer behind it marks its arrival.
    QSignalSpy space(&m_rig->account, &UserAccount::userSpaceUpdated);
    m_service->send(IpcMessage(code(T::BackupUploadProgress), S::makeBackupUploadProgress(99, 1, 9)));
    m_service->send(IpcMessage(code(T::UserSpace), QByteArray(R"({"total":5000,"used":40})"), 0));
    QVERIFY(space.wait(20000));
    QCOMPARE(job->m_progress, 40);
}

// Cancelling a waiting job removes it from the list and the database within the call and sends
// nothing to the service. Its id is read beforehand because the object may not be used afterwards.
void TestBackupJobFlow::cancellingAWaitingJobLeavesTheRunningOne()
{
    OrvJobsManager& manager = m_rig->manager;
    OrvBackupJob* running = backupNow(makeFolder(QStringLiteral("running"), {5, 6}));
    QVERIFY(manager.addJob(running));
    QVERIFY(sendsList(running));
    OrvBackupJob* waiting = backupNow(makeFolder(QStringLiteral("waiting"), {7}));
    const qint64 waitingId = waiting->m_jobId;
    QVERIFY(!manager.addJob(waiting));
    QVERIFY(!dbtest::storedJob(m_db, waitingId).isEmpty());
    m_service->clearReceived();

    waiting->cancel();
    QCOMPARE(manager.jobList(), QList<IOrvJob*>{running});
    QCOMPARE(manager.currentJobId(), running->m_jobId);
    QCOMPARE(running->m_state, int(JobState::InProgress));
    QVERIFY(dbtest::storedJob(m_db, waitingId).isEmpty());
    QCOMPARE(sentUntilMarker(), QList<quint16>());

    // A running job is not cancelled.
    running->cancel();
    // Once its list has been sent, a job ignores cancel(), unlike the one in the next test, which
    // is still being indexed.
    QCOMPARE(manager.jobList(), QList<IOrvJob*>{running});
}

void TestBackupJobFlow::cancellingDuringALargeWalkIsClean()
{
    const QString root = m_dir.filePath(QStringLiteral("trees/large"));
    // 200 folders with 100 empty files each make 20000 files, meant to keep the walk busy long
    // enough to be cancelled after its first progress report.
    for (int d = 0; d < 200; ++d) {
        const QString folder = QStringLiteral("%1/d%2/sub").arg(root).arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < 100; ++f)
            QFile(QStringLiteral("%1/f%2").arg(folder).arg(f)).open(QIODevice::WriteOnly);
    }
    OrvBackupJob* job = backupNow(root);
    QSignalSpy progress(job, &OrvBackupJob::enumerationProgress);
    QPointer<OrvBackupJob> guard(job);
    QVERIFY(m_rig->manager.addJob(job));
    // Fetched while the job exists. The unit outlives the cancelled job, and the QPointer shows
    // when it is gone as well.
    QPointer<IProcessingUnit> unit = job->m_unit;
    QVERIFY(unit);
    // Cancelled while the walk reports its progress.
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0 || job->m_state != JobState::Indexing, 30000);
    // Without this check a fast walk would let the test pass without having cancelled anything.
    QVERIFY2(progress.count() > 0 && job->m_state == JobState::Indexing, "the walk ended before it could be cancelled");
    job->cancel();
    QVERIFY(guard.isNull());
    QVERIFY(m_rig->manager.jobList().isEmpty());
    // The unit ends on its own copies; nothing of it reaches the job that is gone.
    QTRY_VERIFY_WITH_TIMEOUT(unit.isNull(), 60000);
    // Counts only what arrives from here on, so it shows that the finished unit does not lead to a
    // file list being sent.
    QCOMPARE(sentUntilMarker(), QList<quint16>());
    QVERIFY(m_rig->ui.m_log.isEmpty());
}

void TestBackupJobFlow::wizardJobSkipsTheWalkAndShowsNothing()
{
    const QString folder = makeFolder(QStringLiteral("wizard"), {1, 2, 3});
    OrvFsItemList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files.append(new OrvFsItem(folder + QLatin1Char('/') + name, OrvFsItem::File));
    auto* job = new OrvBackupJob(&m_rig->manager, files, true, false);
    // Must be set before addJob(), which already starts the job when no other one is running.
    job->m_silent = true;
    QSignalSpy progress(job, &OrvBackupJob::enumerationProgress);
    QSignalSpy indexed(job, &OrvBackupJob::jobIndexed);
    // The paths are copied before the job runs, so the comparison does not depend on the item
    // objects still existing.
    QStringList given;
    for (const OrvFsItem* item : files)
        given.append(item->getPath());
    QVERIFY(m_rig->manager.addJob(job));
    BackupFileDataList list;
    QVERIFY(sendsList(job, &list));
    QStringList sent;
    for (const BackupFileData& file : list)
        sent.append(file.value(BackupFileDataField::AbsFileName).toString());
    // The order counts too: the list goes out just as it was given. The files of 1, 2 and 3 bytes
    // make the total of 6 below.
    QCOMPARE(sent, given);
    QTRY_COMPARE(indexed.count(), 1);
    QCOMPARE(progress.count(), 0);
    QCOMPARE(job->m_totalSize, quint64(6));
    QVERIFY(m_rig->ui.m_log.isEmpty());
}

void TestBackupJobFlow::hiddenDoneDialogPopsUpTheTray()
{
    // Set before the job starts. The log must then hold "tray" alone, where the other tests see a
    // "started" entry.
    m_settings->setValue(SettingsGroup::General, SettingsKey::HideDoneDialog, true);
    OrvBackupJob* job = backupNow(makeFolder(QStringLiteral("tray"), {8}));
    QVERIFY(m_rig->manager.addJob(job));
    QVERIFY(sendsList(job));
    QTRY_COMPARE(m_rig->ui.m_log, QStringList{QStringLiteral("tray")});
}

// Provides an event loop without a GUI, which the queued signals and the IPC connection need. The
// .moc file is included because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestBackupJobFlow)
#include "tst_backupjobflow.moc"
