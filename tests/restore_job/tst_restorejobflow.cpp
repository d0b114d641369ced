// The restore job from "Restore" to the service's completion against the scripted service: the
// conflict answers, the disk-space check, completion, start() by state, abort and a sign-out
// while a dialog is open.

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "../database/dbtestsupport.h"
#include "../restore_prep/preprig.h"
#include "../jobs_queue/fakejob.h"
#include "decisionstates/decisionstatemachine.h"
#include "processingunits/iprocessingunit.h"
#include "states/notificationstatescontroller.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "orvjobs/orvrestorejob.h"
#include "pathtags/tagmanager.h"
#include "restorejobrig.h"
#include "settings/settingsmanager.h"

using namespace backup_job_test;
using namespace restore_job_test;
using dbtest::answer;
using S = IpcDataSerializator;
using T = IpcMessageType;
using RF = RestoreFileDataField::Field;
namespace F = JobDataField;

namespace {

// One user for the whole run: the database is connected and the settings are loaded for it once,
// so records outlive a single test and are looked up by job id.
const QString USER = QStringLiteral("restorejob@b.c");
const QString DEVICE_ID = QStringLiteral("dev-1");

// The parsed payload of one RestoreStart message, filled by takeSent(). The defaults differ from
// what the tests expect, so a payload that was not parsed does not pass as a good one.
struct Sent
{
    QString location;
    QString deviceId;
    QString deviceName;
    qint64 jobId = 0;
    RestoreFileDataList files;
    bool preserve = false;

    // "name:action" per file, in list order.
    QStringList actions() const
    {
        // The last path section is the file name, so ":home:/docs/b.txt" with action 1 becomes
        // "b.txt:1". Folders are lost on purpose of brevity: one/x.txt and two/x.txt both give
        // "x.txt:1".
        QStringList out;
        for (const RestoreFileData& f : files)
            out << QStringLiteral("%1:%2").arg(f.value(RF::FilePath).toString().section(QLatin1Char('/'), -1))
                       .arg(f.value(RF::Action).toInt());
        return out;
    }
};

using Files = QList<QPair<QString, QByteArray>>;

// Counts the completed-restore pop-ups the notification manager raises.
class CountingPresenter : public INotificationPresenter
{
public:
    // The counter is borrowed and must outlive the presenter; init() passes a member of the
    // fixture.
    explicit CountingPresenter(int* restores) : m_restores(restores) {}
    void showTrayMessage(const QString&, const QString&, int) override {}
    void showRestoreCompleted() override { ++*m_restores; }
    void showNewMessage() override {}

private:
    int* m_restores;
};

// a, b and c of 10, 20 and 30 bytes below docs/.
Files abc()
{
    // The sizes add up to 60, and every subset has its own sum, so a total tells which files were
    // counted. mid(1) leaves b and c, 50 bytes.
    return {{QStringLiteral("docs/a.txt"), QByteArray(10, 'a')},
            {QStringLiteral("docs/b.txt"), QByteArray(20, 'b')},
            {QStringLiteral("docs/c.txt"), QByteArray(30, 'c')}};
}

} // namespace

// Each test function runs on a fresh manager, service link and home folder from init(), while the
// database and the settings object live for the whole run. The usual path is makeJob(), addJob(),
// then waiting for a message at the service or for a state of the job, and last a look at the
// dialog log, the conditions and the stored record.
class TestRestoreJobFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void conflictOptions_data();
    void conflictOptions();
    void keepingTheStructurePreparesAgain();
    void nothingLeftDropsTheJob();
    void everythingThereCompletesAtOnce_data();
    void everythingThereCompletesAtOnce();
    void prepareErrorFails();
    void spaceCheck_data();
    void spaceCheck();
    void completion_data();
    void completion();
    void startByState_data();
    void startByState();
    void jobRecord();
    void abortOutsideIndexingDoesNothing_data();
    void abortOutsideIndexingDoesNothing();
    void signOutOrLostLinkDuringTheConflictDialog_data();
    void signOutOrLostLinkDuringTheConflictDialog();

private:
    // The job is built but not queued. Once addJob() has it, the manager decides how long it
    // lives, so tests that may lose the job keep its id or a QPointer.
    OrvRestoreJob* makeJob(const RestoreItemDataSPtr& tree, const QString& location, bool preserve);
    // Local copies of b and c in the location that differ from the backed-up ones.
    void clashInLocation(const QString& location);
    // Waits up to 30 seconds for a RestoreStart and returns false if none came that could be
    // parsed.
    bool takeSent(Sent& out);
    // Every type that reached the service, once all sent so far has arrived.
    QList<quint16> sentUntilMarker() { return m_link->typesUntilMarker(); }
    // Occupies the manager, so that a job added next has to wait and addJob() returns false for
    // it.
    FakeJob* addBlocker();
    bool condition(StateCondition c) const { return m_rig->condition(c); }

    QTemporaryDir m_dir;
    // Created once in initTestCase() and deleted in cleanupTestCase(); each JobsRig only gets the
    // pointer.
    DatabaseManager* m_db = nullptr;
    SettingsManager* m_settings = nullptr;
    // The scripted service and the IPC client linked to it.
    std::unique_ptr<prep_test::Rig> m_link;
    // Plain pointers into m_link, valid from init() to cleanup().
    ScriptedIpcService* m_service = nullptr;
    IpcCommunicator* m_ipc = nullptr;
    std::unique_ptr<JobsRig> m_rig;
    std::unique_ptr<TagManager> m_tags;
    // Stands in for the dialogs: it gives the scripted answers and writes what was shown to m_log.
    // The manager's context holds its address, so init() assigns a new value to it instead of
    // replacing the object.
    RestoreJobsUi m_ui;
    QString m_home;
    // What the free-space provider answers, one map per call; the last one stays.
    QList<QMap<QString, quint64>> m_free;
    int m_freeCalls = 0;
    int m_restorePopUps = 0;
    // Numbers the "runN" folders, so files written by one test or data row cannot clash with those
    // of the next.
    int m_counter = 0;
};

void TestRestoreJobFlow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    dbtest::isolate(m_dir);
    // Types carried by queued signals or kept in a QVariant must be known to Qt's meta-type
    // system, so they are registered before any manager exists that could emit them.
    registerIpcMetaTypes();
    registerJobDataMetaTypes();
    registerRestoreItemMetaTypes();
    m_db = new DatabaseManager;
    // Connecting is asynchronous: answer() runs the call and returns the arguments of the
    // connected signal, the first of which tells whether it worked.
    QVERIFY(answer(m_db, &DatabaseManager::connected, [&] { m_db->connect(USER); }).value(0).toBool());
    m_settings = new SettingsManager;
    m_settings->loadUserSettings(USER);
}

void TestRestoreJobFlow::cleanupTestCase()
{
    delete m_settings;
    delete m_db;
}

// The order matters: the service link comes first because the rig takes its IPC client, and the
// context is filled last because it needs the rig's manager, the tags and the scripted dialogs.
void TestRestoreJobFlow::init()
{
    ++m_counter;
    m_link = std::make_unique<prep_test::Rig>();
    QVERIFY(m_link->start());
    m_service = m_link->service.get();
    m_ipc = m_link->ipc.get();
    // The settings object is shared by all tests, and everythingThereCompletesAtOnce() writes this
    // key. Without the removal its last value would decide how later tests announce a restore.
    m_settings->remove(SettingsGroup::General, SettingsKey::HideDoneDialog);

    // The folder is called "u" so that spaceCheck() can put "u2" beside it, a path that starts
    // with the same text but lies outside the home folder.
    m_home = m_dir.filePath(QStringLiteral("run%1/u").arg(m_counter));
    QVERIFY(QDir().mkpath(m_home));
    const QString home = m_home;
    m_tags = std::make_unique<TagManager>(
        [home] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 100, 50, home)}; });
    m_ui = RestoreJobsUi();
    // By default a single volume at "/" with 2^40 free bytes, far more than any test restores, so
    // that only spaceCheck() gets to see a space dialog.
    m_free = {{{QStringLiteral("/"), quint64(1) << 40}}};
    m_freeCalls = 0;

    m_rig = std::make_unique<JobsRig>(m_ipc, m_db, m_settings);
    m_rig->states.initialize();
    m_restorePopUps = 0;
    NotificationStatesController* notifications = m_rig->states.notificationController();
    notifications->setDefaultSettings();
    notifications->setPresenter(new CountingPresenter(&m_restorePopUps));
    // The context is copied, changed and set again, which keeps the entries the rig has filled in
    // itself.
    OrvJobsManager::Context context = m_rig->manager.context();
    context.ui = &m_ui;
    context.tags = m_tags.get();
    // Answers are used up until one is left, which then repeats: 50, 55, 100 gives 50, 55, 100,
    // 100 and so on. The list must not be empty, as first() needs an entry.
    context.freeSpace = [this] {
        ++m_freeCalls;
        return m_free.size() > 1 ? m_free.takeFirst() : m_free.first();
    };
    m_rig->manager.setContext(context);
}

void TestRestoreJobFlow::cleanup()
{
    // The pool is stopped while everything its units may use still exists. Then the rig goes
    // before the link, because it was built on the link's IPC client.
    m_rig->pool.stopAll();
    m_rig.reset();
    m_link.reset();
}

OrvRestoreJob* TestRestoreJobFlow::makeJob(const RestoreItemDataSPtr& tree, const QString& location, bool preserve)
{
    // The 0 is the snapshot date, which jobRecord() reads back from another job. The empty file
    // list means there is nothing prepared yet, so the job has to list the tree first.
    return new OrvRestoreJob(&m_rig->manager, QStringLiteral("old laptop"), tree, DEVICE_ID, location, 0,
                             RestoreFileDataList(), preserve);
}

void TestRestoreJobFlow::clashInLocation(const QString& location)
{
    // The sizes equal the backed-up ones and only the letters' case differs, so a check by size
    // alone would take these files as already restored. With the structure kept, ":home:" becomes
    // the folder "home" below the location. A failed QVERIFY leaves only this helper, not the
    // calling test, though the test still counts as failed.
    QVERIFY(writeFile(location + QStringLiteral("/home/docs/b.txt"), QByteArray(20, 'B')));
    QVERIFY(writeFile(location + QStringLiteral("/home/docs/c.txt"), QByteArray(30, 'C')));
}

bool TestRestoreJobFlow::takeSent(Sent& out)
{
    // The wait runs the event loop, which the job and the IPC client need to get on. Messages stay
    // in received(), so the first RestoreStart is found again on every call; a test that expects a
    // second one has to clear the list before.
    const bool arrived = QTest::qWaitFor([&] {
        for (const IpcMessage& m : m_service->received()) {
            if (m.getType() == toCode(T::RestoreStart))
                return S::parseRestoreStart(m.getPayload(), out.location, out.deviceId, out.deviceName, out.jobId,
                                            out.files, out.preserve);
        }
        return false;
    }, 30000);
    return arrived;
}

FakeJob* TestRestoreJobFlow::addBlocker()
{
    // The null pointer means no start log; other fake jobs get a list to record their start in.
    auto* blocker = new FakeJob(QStringLiteral("blocker"), nullptr);
    m_rig->manager.addJob(blocker);
    return blocker;
}

// Every answer of the conflict dialog over b and c, which clash with local copies; a the
// prepare unit passes as it is. 99 stands for a value the dialog never gives.
void TestRestoreJobFlow::conflictOptions_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("sent");
    // Files and bytes that remain after the answer. Row 2 keeps only a, hence 1 and 10, while "5
    // per file" keeps a and c, hence 2 and 10 + 30 = 40.
    QTest::addColumn<int>("numFiles");
    QTest::addColumn<qulonglong>("totalSize");
    QTest::addColumn<int>("skipped");
    // Action 1 is what a gets without a clash; the clashing b and c go out with 0 when the answer
    // is neither to replace nor to leave out.
    const QStringList all0{"a.txt:1", "b.txt:0", "c.txt:0"};
    QTest::newRow("0 keep") << 0 << all0 << 3 << 60ull << 0;
    QTest::newRow("1 replace") << 1 << QStringList{"a.txt:1", "b.txt:1", "c.txt:1"} << 3 << 60ull << 0;
    QTest::newRow("2 do not restore") << 2 << QStringList{"a.txt:1"} << 1 << 10ull << 0;
    QTest::newRow("3 flat") << 3 << all0 << 3 << 60ull << 0;
    // Per file: b left out, c replaced.
    QTest::newRow("5 per file") << 5 << QStringList{"a.txt:1", "c.txt:1"} << 2 << 40ull << 0;
    // Both this row and row 2 drop b and c, but only here do they count as skipped: leaving a file
    // out by choice is not a skip, having no usable answer is.
    QTest::newRow("99 left out") << 99 << QStringList{"a.txt:1"} << 1 << 10ull << 2;
}

void TestRestoreJobFlow::conflictOptions()
{
    QFETCH(int, option);
    QFETCH(QStringList, sent);
    QFETCH(int, numFiles);
    QFETCH(qulonglong, totalSize);
    QFETCH(int, skipped);
    const QString location = m_dir.filePath(QStringLiteral("run%1/loc").arg(m_counter));
    clashInLocation(location);
    m_ui.m_option = option;
    // Marks b with 2 and c with 1, the same numbers as the "do not restore" and "replace" answers
    // for all files. The "5 per file" row expects b gone and c sent with 1.
    m_ui.m_editConflicts = [](RestoreFileDataList& files) {
        for (RestoreFileData& f : files)
            f.insert(RF::Action, f.value(RF::FilePath).toString().endsWith(QLatin1String("b.txt")) ? 2 : 1);
    };
    OrvRestoreJob* job = makeJob(makeTree(QStringLiteral(":home:"), abc()), location, true);
    const qint64 id = job->m_jobId;
    // The spy has to exist before addJob(), because that call starts the job when nothing else is
    // running.
    QSignalSpy indexed(job, &OrvRestoreJob::jobIndexed);
    QVERIFY(m_rig->manager.addJob(job));
    // Checked before the event loop runs again, so the condition must have been set by the start
    // itself and not by a later result.
    QVERIFY(condition(StateCondition::RestoreIndexing));

    Sent request;
    QVERIFY(takeSent(request));
    QCOMPARE(request.actions(), sent);
    QCOMPARE(request.location, location);
    QCOMPARE(request.deviceId, DEVICE_ID);
    QCOMPARE(request.deviceName, QStringLiteral("old laptop"));
    QCOMPARE(request.jobId, id);
    QVERIFY(request.preserve);
    QCOMPARE(indexed.count(), 1);
    QCOMPARE(job->m_state, int(JobState::InProgress));
    QCOMPARE(job->m_numFiles, numFiles);
    QCOMPARE(job->m_totalSize, quint64(totalSize));
    QCOMPARE(job->m_numSkippedFiles, skipped);
    // After the handover the job keeps neither the list nor the tree; only the counts above remain
    // in memory.
    QVERIFY(job->files().isEmpty());
    QVERIFY(!job->itemsTree());
    // The log also fixes the order: first the conflict dialog for the kept structure with its 2
    // clashing files, then the start notice with the counts left after the answer.
    QCOMPARE(m_ui.m_log, (QStringList{QStringLiteral("conflicts tree 2"), QStringLiteral("started %1 %2").arg(numFiles).arg(totalSize)}));
    QVERIFY(!condition(StateCondition::RestoreIndexing));
    QVERIFY(condition(StateCondition::RestoreInProgress));

    // Recorded as prepared with its file list.
    const JobData stored = dbtest::storedJob(m_db, id);
    // The record says Prepared although the job itself is InProgress by now. It holds the complete
    // file list, which is what startByState() hands over again for a prepared job.
    QCOMPARE(stored.value(F::State).toInt(), int(JobState::Prepared));
    QCOMPARE(stored.value(F::JobType).toInt(), int(JobType::Restore));
    QCOMPARE(stored.value(F::NumFiles).toInt(), sent.size());
    QCOMPARE(stored.value(F::RestoreLocation).toString(), location);
    QCOMPARE(stored.value(F::DeviceId).toString(), DEVICE_ID);
    QCOMPARE(stored.value(F::Items).value<QList<JobData>>().size(), sent.size());
}

// Into one folder, two x.txt clash; the user keeps the folder structure instead: a new unit lists
// again with the structure kept, and nothing of the first result is used.
void TestRestoreJobFlow::keepingTheStructurePreparesAgain()
{
    const QString location = m_dir.filePath(QStringLiteral("run%1/flat").arg(m_counter));
    // The target folder is empty, so the two clashes can only come from both files having the same
    // name once their folders are dropped.
    QVERIFY(QDir().mkpath(location));
    m_ui.m_option = PreserveFileStructureRestore;
    // The texts are 7 and 9 bytes long, which gives the 16 in the start notice.
    const Files files{{QStringLiteral("one/x.txt"), "first x"}, {QStringLiteral("two/x.txt"), "second x!"}};
    OrvRestoreJob* job = makeJob(makeTree(QStringLiteral(":home:"), files), location, false);
    QVERIFY(m_rig->manager.addJob(job));
    Sent request;
    QVERIFY(takeSent(request));
    // The job was made with the structure dropped, so true here shows that the answer reached both
    // the job and the message.
    QVERIFY(request.preserve);
    QVERIFY(job->preserveFileStructure());
    QCOMPARE(request.actions(), (QStringList{"x.txt:1", "x.txt:1"}));
    // Only one conflict entry: with the folders kept the names no longer meet, and the second
    // listing goes straight on to the start.
    QCOMPARE(m_ui.m_log, (QStringList{QStringLiteral("conflicts flat 2"), QStringLiteral("started 2 16")}));
    QCOMPARE(job->m_numFiles, 2);
    QCOMPARE(job->m_state, int(JobState::InProgress));
}

// Every clash answered "Do Not Restore" and nothing else: the job goes without a transfer.
void TestRestoreJobFlow::nothingLeftDropsTheJob()
{
    const QString location = m_dir.filePath(QStringLiteral("run%1/loc").arg(m_counter));
    clashInLocation(location);
    m_ui.m_option = NoRestore;
    // Without a, which never clashes, the answer leaves no file at all.
    const Files files = abc().mid(1);
    OrvRestoreJob* job = makeJob(makeTree(QStringLiteral(":home:"), files), location, true);
    const qint64 id = job->m_jobId;
    QSignalSpy indexed(job, &OrvRestoreJob::jobIndexed);
    QVERIFY(m_rig->manager.addJob(job));
    // The job leaves the list here, so from now on only its id and the spy are used, not the
    // pointer.
    QVERIFY(QTest::qWaitFor([&] { return m_rig->manager.jobList().isEmpty(); }, 30000));
    QCOMPARE(indexed.count(), 1);
    QCOMPARE(m_rig->manager.currentJobId(), -1);
    // Absence can only be shown after a known later message: the marker has arrived, so a
    // RestoreStart sent before it would be in the list.
    QVERIFY(!sentUntilMarker().contains(toCode(T::RestoreStart)));
    QVERIFY(dbtest::storedJob(m_db, id).isEmpty());
    QCOMPARE(m_ui.m_log, QStringList{QStringLiteral("conflicts tree 2")});
    QVERIFY(condition(StateCondition::RestoreCompleted));
    QVERIFY(!condition(StateCondition::RestoreIndexing));
}

void TestRestoreJobFlow::everythingThereCompletesAtOnce_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("hideDone");
    QTest::addColumn<QStringList>("shown");
    // The three ways to announce the end: the start dialog with 2 files and 50 bytes, the tray
    // message if the user has hidden the dialog, and nothing for a silent job.
    QTest::newRow("dialog") << false << false << QStringList{QStringLiteral("started 2 50")};
    QTest::newRow("tray") << false << true << QStringList{QStringLiteral("tray")};
    QTest::newRow("silent") << true << false << QStringList();
}

// Every listed file is on the computer as backed up: Completed at once, all of them skipped.
void TestRestoreJobFlow::everythingThereCompletesAtOnce()
{
    QFETCH(bool, silent);
    QFETCH(bool, hideDone);
    QFETCH(QStringList, shown);
    m_settings->setValue(SettingsGroup::General, SettingsKey::HideDoneDialog, hideDone);
    const QString location = m_dir.filePath(QStringLiteral("run%1/loc").arg(m_counter));
    // The same names and bytes are written below the location first, so the comparison finds
    // nothing to transfer and no clash to ask about.
    const Files files = abc().mid(1);
    for (const auto& f : files)
        QVERIFY(writeFile(location + QStringLiteral("/home/") + f.first, f.second));
    OrvRestoreJob* job = makeJob(makeTree(QStringLiteral(":home:"), files), location, true);
    // Set before addJob(), since the start and the whole preparation follow from it.
    job->m_silent = silent;
    const qint64 id = job->m_jobId;
    QSignalSpy indexed(job, &OrvRestoreJob::jobIndexed);
    QVERIFY(m_rig->manager.addJob(job));
    // Unlike a dropped job, a completed one can still be read afterwards, so the wait is for the
    // manager to have no current job and not for an empty list.
    QVERIFY(QTest::qWaitFor([&] { return m_rig->manager.currentJobId() == -1; }, 30000));
    QCOMPARE(indexed.count(), 1);
    QCOMPARE(job->m_state, int(JobState::Completed));
    QVERIFY(job->m_timeFinished.isValid());
    QCOMPARE(job->m_numFiles, 2);
    // Files already in place count as skipped and stay in the totals, 2 files and 20 + 30 bytes.
    // Files left out by the conflict answer are taken out of the totals instead.
    QCOMPARE(job->m_numSkippedFiles, 2);
    QCOMPARE(job->m_totalSize, quint64(50));
    QVERIFY(!job->itemsTree());
    QCOMPARE(m_ui.m_log, shown);
    QVERIFY(!sentUntilMarker().contains(toCode(T::RestoreStart)));
    QCOMPARE(dbtest::storedJob(m_db, id).value(F::State).toInt(), int(JobState::Completed));
    QVERIFY(condition(StateCondition::RestoreCompleted));
}

// A listing error: Failed with the finish time, recorded, the next job started before
// jobIndexed(); no dialog.
void TestRestoreJobFlow::prepareErrorFails()
{
    // With the blocker in front, both the restore job and the one after it can be queued before
    // anything starts, which makes the order of the two starts visible.
    FakeJob* blocker = addBlocker();
    auto tree = RestoreItemDataSPtr::create();
    auto* home = new RestoreItemData(QStringLiteral(":home:"), true, 0, false, 0, 0, 0, QString(), 0);
    tree->appendChild(home); // not loaded: listed from the service
    // 2 is Qt::Checked: the whole home folder is chosen although its children are not known yet.
    home->setCheckState(2);
    OrvRestoreJob* job = makeJob(tree, QString(), true);
    const qint64 id = job->m_jobId;
    QVERIFY(!m_rig->manager.addJob(job));
    QStringList next;
    FakeJob* after = new FakeJob(QStringLiteral("after"), &next);
    m_rig->manager.addJob(after);
    bool nextStartedFirst = false;
    // The list is read at the moment of the signal. Were the next job started only after
    // jobIndexed(), the list would still be empty and the flag would stay false.
    connect(job, &OrvRestoreJob::jobIndexed, this, [&] { nextStartedFirst = !next.isEmpty(); });
    // The blocker ends: the restore job starts and lists ":home:".
    m_rig->manager.completeBackupJob(blocker->m_jobId);
    // Ending the blocker and starting the next job are two steps here; the restore job is current
    // only after the second.
    m_rig->manager.startNextJob();
    QCOMPARE(m_rig->manager.currentJobId(), id);
    IpcMessage request;
    // The answer may only be sent once the request has arrived, as the listing unit works on its
    // own thread and might not be waiting for it yet.
    QVERIFY(QTest::qWaitFor([&] {
        for (const IpcMessage& m : m_service->received())
            if (m.getType() == toCode(T::BackupGetFiles))
                return true;
        return false;
    }, 30000));
    // An empty list together with a non-zero error code, so the job must go by the code and not
    // take the result for an empty folder.
    m_service->send(IpcMessage(toCode(T::BackupGetFiles), S::makeBackupGetFilesResult(0x7000006, QByteArray(), 0), 0));
    QVERIFY(QTest::qWaitFor([&] { return job->m_state == JobState::Failed; }, 30000));
    QVERIFY(job->m_timeFinished.isValid());
    QVERIFY(nextStartedFirst);
    QCOMPARE(m_rig->manager.currentJobId(), after->m_jobId);
    QVERIFY(m_ui.m_log.isEmpty());
    QCOMPARE(dbtest::storedJob(m_db, id).value(F::State).toInt(), int(JobState::Failed));
    QVERIFY(!condition(StateCondition::RestoreIndexing));
}

// Rows: where to, the free bytes of the home volume per measurement, the answers to the space
// dialogs, the dialogs shown and whether the list went to the service.
void TestRestoreJobFlow::spaceCheck_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QList<quint64>>("free");
    QTest::addColumn<QList<bool>>("tryAgain");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("sent");
    // b and c replace local files of their size on a full disk.
    QTest::newRow("replacing equal sizes") << "replace" << QList<quint64>{0} << QList<bool>() << QStringList() << true;
    // Exactly as much room as needed, 60 for 60, is enough.
    QTest::newRow("inside home, room") << "home/R" << QList<quint64>{60} << QList<bool>() << QStringList() << true;
    // 50 and 55 are below the 60 needed, so each brings a dialog; the third measurement gives 100
    // and the list is sent.
    QTest::newRow("inside home, try again twice")
        << "home/R" << QList<quint64>{50, 55, 100} << QList<bool>{true, true}
        << QStringList{QStringLiteral("space 50 60"), QStringLiteral("space 55 60")} << true;
    // "/home/u" is no root of "/home/u2/R".
    QTest::newRow("beside home") << "u2/R" << QList<quint64>{0} << QList<bool>() << QStringList() << true;
    QTest::newRow("cancel") << "home/R" << QList<quint64>{50} << QList<bool>{false}
                            << QStringList{QStringLiteral("space 50 60")} << false;
}

void TestRestoreJobFlow::spaceCheck()
{
    QFETCH(QString, where);
    QFETCH(QList<quint64>, free);
    QFETCH(QList<bool>, tryAgain);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, sent);
    m_free.clear();
    // One map per measurement, each with the home volume and a second, roomy one that no target
    // lies on. If the wrong volume were picked, the dialogs expected for 50 and 55 would not come.
    for (quint64 bytes : free)
        m_free.append({{m_home, bytes}, {QStringLiteral("/media/usb"), quint64(1) << 40}});
    m_ui.m_tryAgain = tryAgain;
    QString location;
    // The empty location restores to the original place, where ":home:" is m_home itself.
    // Replacing 50 bytes by 50 needs no extra room, so even 0 free bytes must do.
    if (where == QLatin1String("replace")) {
        QVERIFY(writeFile(m_home + QStringLiteral("/docs/b.txt"), QByteArray(20, 'B')));
        QVERIFY(writeFile(m_home + QStringLiteral("/docs/c.txt"), QByteArray(30, 'C')));
        m_ui.m_option = ReplaceRestore;
    } else {
        // The parent of m_home is ".../runN", so "home/R" becomes ".../runN/u/R" inside the home
        // volume and "u2/R" becomes ".../runN/u2/R" beside it.
        location = QFileInfo(m_home).path() + QLatin1Char('/') + (where.startsWith("home") ? QStringLiteral("u/R") : where);
    }
    FakeJob* blocker = addBlocker();
    const Files files = where == QLatin1String("replace") ? abc().mid(1) : abc();
    OrvRestoreJob* job = makeJob(makeTree(QStringLiteral(":home:"), files), location, true);
    const qint64 id = job->m_jobId;
    QVERIFY(!m_rig->manager.addJob(job));
    // Filled when the job behind this one starts: it must stay empty while the restore is
    // transferring and get one entry after a cancel.
    QStringList above;
    FakeJob* after = new FakeJob(QStringLiteral("above"), &above);
    m_rig->manager.addJob(after);
    m_rig->manager.completeBackupJob(blocker->m_jobId);
    m_rig->manager.startNextJob();

    if (sent) {
        Sent request;
        QVERIFY(takeSent(request));
        QCOMPARE(job->m_state, int(JobState::InProgress));
        QCOMPARE(job->m_totalSize, quint64(where == QLatin1String("replace") ? 50 : 60));
        // One measurement at first and one more for each "try again": two dialogs mean three
        // calls.
        QCOMPARE(m_freeCalls, dialogs.size() + 1);
        QStringList expected = dialogs;
        // The conflict question comes before the space check, because its answer decides how many
        // bytes are needed.
        if (where == QLatin1String("replace"))
            expected.prepend(QStringLiteral("conflicts tree 2"));
        expected << QStringLiteral("started %1 %2").arg(files.size()).arg(job->m_totalSize);
        QCOMPARE(m_ui.m_log, expected);
        QVERIFY(above.isEmpty());
        return;
    }
    // Cancelling removes the row from the manager, so the job is looked up by id and its pointer
    // is not used any more.
    QVERIFY(QTest::qWaitFor([&] { return m_rig->manager.findJobRow(id) < 0; }, 30000));
    QCOMPARE(m_ui.m_log, dialogs);
    QCOMPARE(above, QStringList{QStringLiteral("start above in 7")});
    QCOMPARE(m_rig->manager.currentJobId(), after->m_jobId);
    QVERIFY(dbtest::storedJob(m_db, id).isEmpty());
    QVERIFY(!sentUntilMarker().contains(toCode(T::RestoreStart)));
    // Shown as ended in the surfaces, without the pop-up.
    QVERIFY(condition(StateCondition::RestoreCompleted));
    QCOMPARE(m_restorePopUps, 0);
    QVERIFY(!m_rig->states.notificationController()->m_suppressNotifications);
}

void TestRestoreJobFlow::completion_data()
{
    QTest::addColumn<uint>("completed");
    QTest::addColumn<uint>("errorCode");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("errors");
    // Errors are the files handed over but not completed, 10 - 7 = 3. The error code changes the
    // state but not this count, and 12 of 10 must give 0 and not a negative or wrapped number.
    QTest::newRow("7 of 10") << 7u << 0u << int(JobState::Completed) << 3;
    QTest::newRow("7 of 10, error") << 7u << 0x7000006u << int(JobState::Failed) << 3;
    QTest::newRow("more than announced") << 12u << 0u << int(JobState::Completed) << 0;
}

// Ten files handed over; the service's progress and completion drive the row.
void TestRestoreJobFlow::completion()
{
    QFETCH(uint, completed);
    QFETCH(uint, errorCode);
    QFETCH(int, state);
    QFETCH(int, errors);
    Files files;
    // Ten files of 5 bytes each; nothing exists at the location, so all of them are sent without a
    // dialog.
    for (int i = 0; i < 10; ++i)
        files.append({QStringLiteral("f%1.txt").arg(i), QByteArray(5, char('0' + i))});
    const QString location = m_dir.filePath(QStringLiteral("run%1/loc").arg(m_counter));
    OrvRestoreJob* job = makeJob(makeTree(QStringLiteral(":home:"), files), location, true);
    const qint64 id = job->m_jobId;
    QVERIFY(m_rig->manager.addJob(job));
    Sent request;
    QVERIFY(takeSent(request));
    QCOMPARE(request.files.size(), 10);

    // The arguments are percent done, remaining time and completed files, which must each reach
    // their own field; the values differ so that a mix-up shows.
    m_service->send(IpcMessage(toCode(T::RestoreProgress), S::makeRestoreProgress(40, 120, 4)));
    QVERIFY(QTest::qWaitFor([&] { return job->m_completedFiles == 4; }, 30000));
    QCOMPARE(job->m_progress, 40);
    QCOMPARE(job->m_estimatedTime, qint64(120));

    // A fixed time in the past shows that the finish time is taken from the message and not from
    // the local clock.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000);
    m_service->send(IpcMessage(toCode(T::RestoreCompleted), S::makeRestoreCompleted(completed, when, errorCode)));
    QVERIFY(QTest::qWaitFor([&] { return m_rig->manager.currentJobId() == -1; }, 30000));
    QCOMPARE(job->m_state, state);
    QCOMPARE(job->m_numErrors, errors);
    QCOMPARE(job->m_timeFinished, when);
    const JobData stored = dbtest::storedJob(m_db, id);
    QCOMPARE(stored.value(F::State).toInt(), state);
    QCOMPARE(stored.value(F::NumErrors).toInt(), errors);
    // The stored file list is needed only until the transfer has ended; afterwards the record
    // remains without it.
    QVERIFY(stored.value(F::Items).value<QList<JobData>>().isEmpty());
    QVERIFY(condition(StateCondition::RestoreCompleted));
    QVERIFY(!condition(StateCondition::RestoreInProgress));
    // Exactly one pop-up, for the failed row as well as for the completed ones.
    QCOMPARE(m_restorePopUps, 1);

    // Later notices are another restore's.
    QSignalSpy notice(m_ipc, &IpcCommunicator::restoreProgress);
    m_service->send(IpcMessage(toCode(T::RestoreProgress), S::makeRestoreProgress(90, 5, 9)));
    QVERIFY(notice.wait(30000));
    // Still 4 and not 9: the client has passed the notice on, but the finished job no longer
    // listens.
    QCOMPARE(job->m_completedFiles, 4);
}

void TestRestoreJobFlow::startByState_data()
{
    QTest::addColumn<int>("state");
    // The code of the one message type that start() must send, or 0 for none.
    QTest::addColumn<int>("sends");
    QTest::addColumn<int>("after");
    QTest::newRow("scheduled") << int(JobState::Scheduled) << 0 << int(JobState::Scheduled);
    QTest::newRow("completed") << int(JobState::Completed) << 0 << int(JobState::Completed);
    QTest::newRow("failed") << int(JobState::Failed) << 0 << int(JobState::Failed);
    // Rebuilt after a restart: the transfer runs in the service already.
    QTest::newRow("in progress") << int(JobState::InProgress) << 0 << int(JobState::InProgress);
    // Rebuilt with its stored list: handed to the service as it is.
    QTest::newRow("prepared") << int(JobState::Prepared) << int(toCode(T::RestoreStart)) << int(JobState::InProgress);
    QTest::newRow("queued") << int(JobState::Queued) << int(toCode(T::BackupGetFiles)) << int(JobState::Indexing);
}

// start() by state; every start clears both completed conditions, and a job in progress
// listens to the service again.
void TestRestoreJobFlow::startByState()
{
    QFETCH(int, state);
    QFETCH(int, sends);
    QFETCH(int, after);
    // Two files with different actions, used for the prepared row alone. Both must come out as
    // they went in, without a new comparison with the disk.
    const RestoreFileDataList stored{{{RF::Action, 1}, {RF::FilePath, QStringLiteral(":home:/s.txt")}, {RF::Size, 4ull}},
                                     {{RF::Action, 0}, {RF::FilePath, QStringLiteral(":home:/t.txt")}, {RF::Size, 6ull}}};
    auto tree = RestoreItemDataSPtr::create();
    auto* home = new RestoreItemData(QStringLiteral(":home:"), true, 0, false, 0, 0, 0, QString(), 0);
    tree->appendChild(home); // not loaded: a preparation lists it
    home->setCheckState(2);
    auto* job = new OrvRestoreJob(&m_rig->manager, QStringLiteral("old laptop"), tree, DEVICE_ID, QString(), 0,
                                  state == JobState::Prepared ? stored : RestoreFileDataList(), true);
    job->m_numFiles = 2;
    // Made current through the manager, its first preparation stopped once it asked.
    QVERIFY(m_rig->manager.addJob(job));
    QVERIFY(QTest::qWaitFor([&] { return m_service->receivedTypes().contains(toCode(T::BackupGetFiles)); }, 30000));
    // The first preparation has to end before the list is cleared. Otherwise its request could
    // pass for one sent by the start() under test.
    job->stop();
    m_service->clearReceived();
    job->m_state = state;
    // Both conditions are raised by hand, so that finding them cleared below proves start() did
    // it.
    m_rig->states.setConditions({{quint8(StateCondition::BackupCompleted), true}, {quint8(StateCondition::RestoreCompleted), true}});
    job->start();
    QVERIFY(!condition(StateCondition::BackupCompleted));
    QVERIFY(!condition(StateCondition::RestoreCompleted));
    QCOMPARE(condition(StateCondition::RestoreInProgress), after == JobState::InProgress);
    // The indexing condition is checked only for jobs that go on; for a scheduled, completed or
    // failed job this test leaves it open.
    if (after == JobState::InProgress || after == JobState::Indexing)
        QCOMPARE(condition(StateCondition::RestoreIndexing), after == JobState::Indexing);
    QCOMPARE(job->m_state, after);
    if (sends == toCode(T::BackupGetFiles)) {
        // The new unit asks from its own thread.
        QVERIFY(QTest::qWaitFor([&] { return m_service->receivedTypes().contains(toCode(T::BackupGetFiles)); }, 30000));
        QVERIFY(!m_service->receivedTypes().contains(toCode(T::RestoreStart)));
        return;
    }
    const QList<quint16> types = sentUntilMarker();
    QVERIFY(!types.contains(toCode(T::BackupGetFiles)));
    QCOMPARE(types.contains(toCode(T::RestoreStart)), sends == toCode(T::RestoreStart));
    if (sends == toCode(T::RestoreStart)) {
        Sent request;
        QVERIFY(takeSent(request));
        QCOMPARE(request.files, stored);
        QVERIFY(job->files().isEmpty());
    }
    // Once the client has passed the notice on, every listener has had it.
    QSignalSpy notice(m_ipc, &IpcCommunicator::restoreCompleted);
    m_service->send(IpcMessage(toCode(T::RestoreCompleted), S::makeRestoreCompleted(2, QDateTime::currentDateTime(), 0)));
    QVERIFY(notice.wait(30000));
    // A job in progress, whether taken over or just handed to the service, ends with the notice.
    // The others keep their state, as they have not begun to listen.
    QCOMPARE(job->m_state, after == JobState::InProgress ? int(JobState::Completed) : state);
    QCOMPARE(m_ui.m_log, QStringList());
}

// The record lists the chosen items, the tree's direct children; without a tree none.
void TestRestoreJobFlow::jobRecord()
{
    const Files files{{QStringLiteral("docs/a.txt"), "aaa"}, {QStringLiteral("top.txt"), "top!"}};
    RestoreItemDataSPtr tree = makeTree(QStringLiteral(":home:"), files);
    RestoreItemData* home = tree->child(0);
    // The chosen items are docs/ and top.txt.
    RestoreItemDataSPtr chosen = RestoreItemDataSPtr::create();
    // Always child 0, because taking a child moves the rest up. Each item is taken out before it
    // is appended, so it never has two parents.
    while (home->childCount() > 0)
        chosen->appendChild(home->takeChild(0));
    // Lives on the stack and is never queued; only its record is asked for.
    OrvRestoreJob job(&m_rig->manager, QStringLiteral("old laptop"), chosen, DEVICE_ID, QStringLiteral("/tmp/to"),
                      1650000000, RestoreFileDataList(), false);
    job.m_numFiles = 5;
    job.m_numSkippedFiles = 1;
    const JobData record = job.getJobData();
    QCOMPARE(record.value(F::JobType).toInt(), int(JobType::Restore));
    QCOMPARE(record.value(F::DeviceName).toString(), QStringLiteral("old laptop"));
    QCOMPARE(record.value(F::NumFiles).toInt(), 5);
    QCOMPARE(record.value(F::NumSkippedFiles).toInt(), 1);
    // A job that has not finished is recorded with the time 0.
    QCOMPARE(record.value(F::TimeFinished).toUInt(), 0u);
    QCOMPARE(record.value(F::RestoreLocation).toString(), QStringLiteral("/tmp/to"));
    QCOMPARE(record.value(F::DeviceId).toString(), DEVICE_ID);
    QCOMPARE(record.value(F::SnapshotDate).toULongLong(), 1650000000ull);
    QCOMPARE(record.value(F::PreserveFileStruct).toBool(), false);
    const QList<JobData> items = record.value(F::Items).value<QList<JobData>>();
    QCOMPARE(items.size(), 2);
    // Folders are written with a trailing slash, and a.txt inside is not listed on its own: only
    // direct children count.
    QCOMPARE(items.at(0).value(JobItemField::ItemName).toString(), QStringLiteral("docs/"));
    QCOMPARE(items.at(0).value(JobItemField::IsDir).toBool(), true);
    QCOMPARE(items.at(1).value(JobItemField::ItemName).toString(), QStringLiteral("top.txt"));
    QCOMPARE(items.at(1).value(JobItemField::Size).toULongLong(), 4ull);
    QCOMPARE(items.at(1).value(JobItemField::Sha256).toString(), sha256Hex("top!"));
    QCOMPARE(items.at(1).value(JobItemField::SnapshotDate).toUInt(), 1650000000u);
    QCOMPARE(items.at(1).value(JobItemField::ModDate).toUInt(), 1640000000u);
    // The key is missing altogether, since 0 would be a valid action. Chosen items have none
    // before a preparation has compared them with the disk.
    QVERIFY(!items.at(1).contains(JobItemField::Action));

    // A null tree must give an empty list and not be dereferenced.
    OrvRestoreJob bare(&m_rig->manager, QStringLiteral("old laptop"), RestoreItemDataSPtr(), DEVICE_ID, QString(), 0,
                       RestoreFileDataList(), true);
    QVERIFY(bare.getJobData().value(F::Items).value<QList<JobData>>().isEmpty());
}

void TestRestoreJobFlow::abortOutsideIndexingDoesNothing_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("queued") << int(JobState::Queued);
    QTest::newRow("prepared") << int(JobState::Prepared);
    QTest::newRow("in progress") << int(JobState::InProgress);
}

void TestRestoreJobFlow::abortOutsideIndexingDoesNothing()
{
    QFETCH(int, state);
    // Keeps the restore job waiting, so its state changes only by the assignment below and no
    // preparation runs.
    addBlocker();
    // A QPointer becomes null if the job is deleted, so the check after abort() does not touch
    // freed memory.
    QPointer<OrvRestoreJob> job = makeJob(makeTree(QStringLiteral(":home:"), abc()), QString(), true);
    QVERIFY(!m_rig->manager.addJob(job));
    job->m_state = state;
    job->abort();
    QVERIFY(job);
    // The blocker and the restore job: abort() has taken neither out of the list.
    QCOMPARE(m_rig->manager.jobList().size(), 2);
    QCOMPARE(job->m_state, state);
}

void TestRestoreJobFlow::signOutOrLostLinkDuringTheConflictDialog_data()
{
    QTest::addColumn<bool>("signOut");
    QTest::newRow("sign-out") << true;
    QTest::newRow("lost link") << false;
}

// The dialog's nested loop outlives the job (sign-out) or its turn (lost link): nothing of the
// answer is acted on, nothing is sent.
void TestRestoreJobFlow::signOutOrLostLinkDuringTheConflictDialog()
{
    QFETCH(bool, signOut);
    const QString location = m_dir.filePath(QStringLiteral("run%1/loc").arg(m_counter));
    clashInLocation(location);
    m_ui.m_option = ReplaceRestore;
    // Runs while the dialog call is still on the stack, so the job is deleted or stopped below its
    // own caller. Other entries, such as a start notice, are ignored here and would show up in the
    // log check.
    m_ui.m_onShow = [&](const QString& what) {
        if (!what.startsWith(QLatin1String("conflicts")))
            return;
        if (signOut)
            m_rig->manager.reset();
        else
            m_rig->manager.stopCurrentJob();
    };
    QPointer<OrvRestoreJob> job = makeJob(makeTree(QStringLiteral(":home:"), abc()), location, true);
    QVERIFY(m_rig->manager.addJob(job));
    QVERIFY(QTest::qWaitFor([&] { return !m_ui.m_log.isEmpty(); }, 30000));
    QCOMPARE(m_ui.m_log, QStringList{QStringLiteral("conflicts tree 2")});
    // A sign-out deletes the job, while a lost link only stops it: it stays in the list as
    // Indexing, although the dialog was answered with "replace".
    QCOMPARE(job.isNull(), signOut);
    if (!signOut) {
        QCOMPARE(job->m_state, int(JobState::Indexing));
        QCOMPARE(m_rig->manager.jobList().size(), 1);
    }
    QVERIFY(!sentUntilMarker().contains(toCode(T::RestoreStart)));
}

// Runs on a QCoreApplication without a display, which works because the dialogs and the
// notifications are replaced by objects that only record.
QTEST_GUILESS_MAIN(TestRestoreJobFlow)
#include "tst_restorejobflow.moc"
