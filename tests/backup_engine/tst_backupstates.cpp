/*
 * Drives BackupManagerWorker and its states through doubles of the desktop client, the back end,
 * the rdiff service and the upload service, and checks what they send, count and leave on disk.
 * Most tests build a Rig, emit a signal on a double as that service's answer, let the events run,
 * and then read the calls the doubles recorded. A full backup goes through start, answerStart,
 * answerBegin, the upload double's jobsCompleted and answerComplete, in that order. Tests of the
 * upload state alone fill the snapshot by hand and switch to it with enterUpload. Hashing of a
 * following batch runs on another thread while the current one is uploading, so tests that look at
 * its result wait for it with a generous limit.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lastjob/lastjobkeys.h"
#include "rdiff/orvrdiff.h"
#include "rdiff/rdiffmanagerworker.h"
#include "backup/backupmanagerworker.h"
#include "backup/states/backupindexstate.h"
#include "backupfakes.h"
#include "logcapture.h"
#include "ipc/ipcdataserializator.h"
#include "lastjob/lastjobmanager.h"
#include "sleep/appsleepmanager.h"
#include "statemachine/istatemachine.h"
#include "utils/utils.h"

namespace {

// A snapshot start answered with this code makes the worker complete the snapshot that is still
// open and then ask for its own start again, up to three times in a row.
constexpr uint STALE = 0x7000004;

// States of one test write to the same list, so the order of exits and enters across states can be
// compared as one sequence. The list is not owned and has to outlive the states.
struct CountingState : IState
{
    QStringList* log;
    QString name;
    CountingState(QStringList* l, QString n) : log(l), name(std::move(n)) {}
    void update() override {}
    void onEnter() override { log->append(name + ":enter"); }
    void onExit() override { log->append(name + ":exit"); }
};

// Adds nothing to the base, so the switching rules are tested without the worker and its services.
struct Machine : IStateMachine
{
};

// Body of a begin-upload answer. The entries name no file: they answer the announced records by
// position, so their number has to equal the size of the batch.
QByteArray batchReply(const QJsonArray& entries)
{
    return QJsonDocument(QJsonObject{{"batch", entries}}).toJson();
}

// One entry for each code, in order: codes({0, 102106}) gives j0 with code 0 and j1 with code
// 102106. Code 0 makes an upload job out of the file, while 102106 and 102107 count it as
// completed with nothing to upload.
QJsonArray codes(const QList<uint>& list)
{
    QJsonArray out;
    // Starts at 0 in each call, so the job ids repeat from batch to batch.
    int i = 0;
    // QJsonValue takes no unsigned int. The cast to qint64 keeps the whole range of uint, where
    // int would turn large codes negative.
    for (uint code : list)
        out.append(QJsonObject{{"code", qint64(code)}, {"job_id", QStringLiteral("j%1").arg(i++)}, {"mode", "complete"}});
    return out;
}

// Worker with every service replaced by a double, run on the test thread.
struct Rig
{
    FakeClient client;
    FakeBackend backend;
    FakeRdiff rdiff;
    FakeUpload upload;
    // Read back with getLastJobData() to see what was recorded of the job. It stays empty when no
    // snapshot of the worker's own was opened.
    LastJobManager lastJob;
    // Both counters are written through pointers held by the inhibitor, so they are declared
    // before the sleep manager: members are destroyed in reverse order, which keeps the counters
    // alive longer than their writer.
    int acquired = 0;
    int released = 0;
    AppSleepManager sleep{new CountingInhibitor(&acquired, &released), nullptr};
    // One element for each call of addSignatureJobs. It stays empty as long as every file got its
    // signature in the read that hashed it.
    QList<QList<BackupFileData*>> signatureRequests;
    QList<SnapshotJobList> deltaRequests;
    // Shared by the delta callback below and the upload double, which shows which of the two
    // services was given its jobs first.
    QStringList callLog;
    // Points to the doubles above, so it has to go before them.
    std::unique_ptr<BackupManagerWorker> worker;
    // Being declared after the worker, it would be destroyed first; the destructor therefore
    // resets the worker explicitly while the files are still there.
    QTemporaryDir dir;
    // Runs on through all batches of a rig, so a later echoSignatures does not overwrite the
    // signature files of an earlier one.
    int sigCounter = 0;

    // Leaves the worker in the idle state, ready for start(). The states have to be made by
    // initStates before the switch, because switching to an unregistered id does nothing.
    Rig()
    {
        BackupServices s;
        s.clientCommunicator = &client;
        s.backendCommunicator = &backend;
        s.rdiffManager = &rdiff;
        s.uploadManager = &upload;
        s.lastJobManager = &lastJob;
        s.appSleepManager = &sleep;
        // The records are only noted here. The batch stays unannounced until the test answers with
        // echoSignatures.
        s.addSignatureJobs = [this](QList<BackupFileData*> jobs) { signatureRequests.append(jobs); };
        s.addDeltaJobs = [this](SnapshotJobList jobs) {
            deltaRequests.append(jobs);
            callLog.append(QStringLiteral("delta"));
        };
        upload.callLog = &callLog;
        worker.reset(new BackupManagerWorker(s));
        worker->initStates();
        worker->switchToState(BackupStateId::Idle);
    }
    ~Rig()
    {
        // Comes before the release of the records, since cleaning the states also removes the
        // signature files of a batch made ready but not sent.
        worker->cleanStates();
        worker->freeReleased(); // the doubles hold no record
        worker.reset();
    }


    // Content large enough for its signature to be written to a file, not kept in memory.
    static QByteArray signedToFile(char fill)
    {
        // One byte over the bound, as a file of exactly the bound still keeps its signature in
        // memory. Two calls with the same letter give equal contents, which the worker treats as
        // duplicates; tests that want distinct files pass distinct letters.
        return QByteArray(int(BackupIndexState::SIGNATURE_IN_MEMORY_MAX_SIZE) + 1, fill);
    }
    // Creates the file or replaces one of the same name. The QFile closes on return, so the
    // content is on disk by the time the caller uses the path.
    QString makeFile(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    // Carries just the path and the listed size. The size need not match the content: many tests
    // list 1 for larger files, and the snapshot's total is corrected once the file has been read.
    BackupFileData record(const QString& path, qulonglong size)
    {
        return BackupFileData{{BackupFileDataField::AbsFileName, path}, {BackupFileDataField::Size, size}};
    }
    // `count` files of distinct content from `baseSize` bytes up, backed up with the snapshot open.
    BackupFileDataList startDistinct(const QString& prefix, int count, int baseSize)
    {
        BackupFileDataList files;
        // The letter repeats after 26 files but the length does not: with a base of 1000, file 0
        // is 1000 times 'a' and file 26 is 1026 times 'a'. No file is held back as a copy, so the
        // batches follow the order of the list.
        for (int i = 0; i < count; ++i)
            files.append(record(makeFile(prefix + QString::number(i), QByteArray(baseSize + i, char('a' + i % 26))), 1));
        // On return the first batch, of at most fifty files, is hashed and announced.
        start(files);
        answerStart(0);
        return files;
    }
    // Stands for the desktop's request. The fixed job id 77 is what tests later expect in the
    // snapshot and in the last job record. Running the events afterwards lets anything the signal
    // queued finish before the test looks.
    void start(const BackupFileDataList& files)
    {
        emit client.backupStartSnapshot(files, 77);
        QCoreApplication::processEvents();
    }
    // Answers the latest snapshot start. The date goes along with failures as well, but tests read
    // it only after code 0.
    void answerStart(uint code)
    {
        emit backend.backupSnapshotStartResponse(code, QByteArrayLiteral("{\"snapshot_date\":\"1700000000\"}"));
        QCoreApplication::processEvents();
    }
    // Answers a request to complete a snapshot. After a stale start this leads to another start;
    // otherwise it ends the backup and the desktop gets its BackupCompleted.
    void answerComplete(uint code, const QByteArray& body = QByteArray("{}"))
    {
        emit backend.backupSnapshotCompleteResponse(code, body);
        QCoreApplication::processEvents();
    }
    // Makes the signature files the rdiff worker would and hands the last batch back. Only a batch
    // with a file not signed in the read that hashed it goes there; the others are announced at once.
    void echoSignatures()
    {
        // These pointers are the worker's own records, not copies, so what is inserted below is
        // what the batch is announced with.
        QList<BackupFileData*> jobs = signatureRequests.last();
        for (BackupFileData* r : jobs) {
            // The name is about to be replaced. A file written during the digest read has to go
            // now, because afterwards no record would lead to it.
            const QString made = r->value(BackupFileDataField::SignatureName).toString();
            if (!made.isEmpty())
                QFile::remove(made); // made while hashing
            const QString sig = makeFile(QStringLiteral("sig%1").arg(sigCounter++), "SIG");
            r->insert(BackupFileDataField::SignatureName, sig);
            // Has to agree with the three bytes "SIG" written above.
            r->insert(BackupFileDataField::SignatureSize, 3ULL);
        }
        emit rdiff.signatureJobsCompleted(jobs);
        QCoreApplication::processEvents();
    }
    // Answers the batch announced last. With a body that fits, its files become jobs or are
    // counted as completed; once no file is left the worker asks for the snapshot to be completed.
    void answerBegin(uint error, const QByteArray& body)
    {
        emit backend.backupBeginUploadResponse(error, body);
        QCoreApplication::processEvents();
    }
    IState* current() const { return worker->currentState(); }
    // The live data, not a copy: enterUpload writes through it, and a value a test needs for a
    // later comparison has to be saved before the next signal.
    BackupSnapshotData& snap() { return worker->snapshotData(); }
};

// Threads of this process now; the next batch's hashing runs on one of its own.
int threadCount()
{
    // Linux keeps one directory for each thread in there. Only the comparison with an earlier
    // count means something, as the number of other threads in the process is not fixed.
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// A QVERIFY that fails here leaves only this helper and the caller runs on. Callers therefore
// preset the variables they compare to values other than the expected ones, so that an unparsed
// message cannot pass for a good one. The time is parsed and dropped.
void readCompleted(const IpcMessage& m, quint32& files, quint32& error)
{
    QDateTime when;
    QVERIFY(IpcDataSerializator::parseBackupCompleted(m.getPayload(), files, when, error));
}

} // namespace

// Has no members of its own, so tests share nothing and can run alone or in any order. Qt Test
// calls a slot ending in _data first to fill the table of rows for the test of the same name.
class TestBackupStates : public QObject
{
    Q_OBJECT
private slots:
    void frameSwitching();
    void idleCurrentAfterThreadStart();
    void idleAnswersEmptyListAndCopiesOnlyDesktopKeys();
    void startFailureGivesUp_data();
    void startFailureGivesUp();
    void staleSnapshotIsCompletedFirst();
    void staleSnapshotRoundsAreCapped();
    void nextStartRightAfterTheEndIsHeard_data();
    void nextStartRightAfterTheEndIsHeard();
    void wholeBackupThroughFakes();
    void batchesOfFiftyWithDeferredDuplicate();
    void batchesComeSignedInTheDigestRead();
    void hashFailuresLeaveDeferredFilesAnnounced();
    void nextBatchSignedWhileThisOneUploads();
    void nextBatchSentByTheUploadThreadGoesOnce_data();
    void nextBatchSentByTheUploadThreadGoesOnce();
    void preparedAheadIsTheBatchThatWouldBeSent_data();
    void preparedAheadIsTheBatchThatWouldBeSent();
    void preparedBatchGoesWithTheService();
    void fileUnsignedInTheReadGoesToTheRdiffWorker();
    void fileDatesAsTheFileInfoGivesThem_data();
    void fileDatesAsTheFileInfoGivesThem();
    void finishedBatchNoticesNotHeldWhileTheNextIsHashed();
    void earlyEndRemovesDeferredSignatures();
    void batchFailingWhileTheNextIsSignedCountsEveryFile();
    void storedFilesNeedNoUpload();
    void deltaSignAddresses();
    void badBeginUploadReplies_data();
    void badBeginUploadReplies();
    void unreadableDeltaSignIsCountedAndCleaned();
    void uploadSplitsDeltasFirst();
    void uploadEmptyListFinishes();
    void uploadProgressNotSentTwice();
    void uploadBatchErrorFailsEveryJob();
    void failedJobCountsItsMissingBytes();
    void completeFailureIsReported();
    void hostileRepliesLoggedEscaped();
};

void TestBackupStates::frameSwitching()
{
    QStringList log;
    Machine m;
    auto* a = new CountingState(&log, "a");
    auto* b = new CountingState(&log, "b");
    QVERIFY(m.addState(0, a));
    QVERIFY(m.addState(1, b));
    // On the stack because a refused state stays the caller's: the id 0 is taken by a already.
    CountingState other(&log, "other");
    QVERIFY(!m.addState(0, &other)); // first registration stays; caller keeps the object
    // An unknown id is ignored. With no state entered yet, there is still none afterwards and
    // nothing was called.
    m.switchToState(9);
    QVERIFY(log.isEmpty());
    QCOMPARE(m.currentState(), nullptr);
    m.switchToState(0);
    // Switching to the state that is already current is not skipped: it is left and entered again.
    m.switchToState(0);
    m.switchToState(7);
    m.switchToState(1);
    // The first switch to 0 gives a:enter, the second a:exit and a:enter, the unknown 7 nothing,
    // and the switch to 1 a:exit and b:enter. The old state is left before the new one is entered.
    QCOMPARE(log, QStringList({"a:enter", "a:exit", "a:enter", "a:exit", "b:enter"}));
    QCOMPARE(m.currentState(), b);
}

void TestBackupStates::idleCurrentAfterThreadStart()
{
    FakeClient client;
    BackupServices s;
    s.clientCommunicator = &client;
    s.uploadManager = &client; // no real upload thread in this test
    BackupManagerWorker worker(s);
    // Called directly in place of a thread's signals, so everything runs on the test thread. The
    // start has to make the states and enter the idle one by itself, which Rig does by hand for
    // the other tests.
    worker.onThreadStarted();
    QVERIFY(worker.currentState() != nullptr);
    // Only the idle state listens to the desktop's request.
    QCOMPARE(client.listeners(), 1);
    worker.onThreadFinished();
    QCOMPARE(worker.currentState(), nullptr);
    // A connection left behind would deliver a later request to a state that is no longer current.
    QCOMPARE(client.listeners(), 0);
    QVERIFY(client.sent.isEmpty());
}

void TestBackupStates::idleAnswersEmptyListAndCopiesOnlyDesktopKeys()
{
    Rig rig;
    IState* idle = rig.current();
    // Nothing to back up: over at once, with no file and no error, and no snapshot opened.
    rig.start({});
    QCOMPARE(rig.current(), idle);
    QVERIFY(rig.backend.starts.isEmpty());
    QCOMPARE(rig.client.sent.size(), 1);
    QCOMPARE(rig.client.ofType(IpcMessageType::BackupCompleted).size(), 1);
    quint32 files = 1, error = 1;
    readCompleted(rig.client.sent.first(), files, error);
    QCOMPARE(files, 0u);
    QCOMPARE(error, 0u);
    // A backup without files leaves no trace in the last job record.
    QVERIFY(rig.lastJob.getLastJobData().isEmpty());
    rig.client.sent.clear();

    const QString path = rig.makeFile("a", "hello");
    // This record carries a key that a desktop request has no business with. Idle copies only the
    // desktop's keys, so the SignatureError must be gone from the snapshot's record; otherwise the
    // file would enter the backup already marked as failed to sign.
    BackupFileData stray = rig.record(path, 5);
    stray.insert(BackupFileDataField::SignatureError, SIGNATURE_ERROR_CODE);
    rig.start({stray});
    // The start request carries the listed size, here 5.
    QCOMPARE(rig.backend.starts, QList<qulonglong>{5});
    QCOMPARE(rig.snap().jobId, 77);
    QCOMPARE(rig.snap().snapshotFiles.size(), 1);
    // Checked on the snapshot's own record; the one built above still has the key.
    QVERIFY(!rig.snap().snapshotFiles.first()->contains(BackupFileDataField::SignatureError));
    // A second request while the backup runs reaches nobody, an empty one too.
    rig.start({rig.record(path, 5)});
    rig.start({});
    // Still the one start from before, and the empty request did not get the instant completion
    // that idle would have given it.
    QCOMPARE(rig.backend.starts.size(), 1);
    QVERIFY(rig.client.ofType(IpcMessageType::BackupCompleted).isEmpty());
}

void TestBackupStates::startFailureGivesUp_data()
{
    // With viaStale the start is answered with STALE and the code arrives in the answer to the
    // completion of the old snapshot; without it the code answers the start itself. Both have to
    // end the same way.
    QTest::addColumn<bool>("viaStale");
    QTest::addColumn<uint>("code");
    QTest::newRow("start refused") << false << 0x3000001u;
    QTest::newRow("stale completion fails") << true << 0x1000002u;
}

void TestBackupStates::startFailureGivesUp()
{
    QFETCH(bool, viaStale);
    QFETCH(uint, code);
    Rig rig;
    IState* idle = rig.current();
    rig.start({rig.record(rig.makeFile("a", "x"), 1)});
    if (viaStale) {
        rig.answerStart(STALE);
        // The stale snapshot's completion is asked for at once, without any word to the desktop.
        QCOMPARE(rig.backend.completes, 1);
        rig.answerComplete(code);
    } else {
        rig.answerStart(code);
    }
    const QList<IpcMessage> done = rig.client.ofType(IpcMessageType::BackupCompleted);
    QCOMPARE(done.size(), 1);
    // The completion is the only message at all, so a backup that never opened its snapshot does
    // not announce indexing either.
    QCOMPARE(rig.client.sent.size(), 1);
    quint32 files = 9, error = 0;
    readCompleted(done.first(), files, error);
    QCOMPARE(files, 0u);
    QCOMPARE(error, code);
    QCOMPARE(rig.current(), idle);
    QVERIFY(rig.snap().snapshotFiles.isEmpty());
    // The release may come a little after the answer has been handled, hence the waiting form. One
    // acquire and one release show that the machine is not kept awake after the failure.
    QTRY_COMPARE(rig.released, 1);
    QCOMPARE(rig.acquired, 1);
    // The last job is recorded only once the snapshot is open, so a refused start leaves the
    // record of earlier jobs alone.
    QVERIFY(rig.lastJob.getLastJobData().isEmpty());
}

void TestBackupStates::staleSnapshotIsCompletedFirst()
{
    Rig rig;
    rig.start({rig.record(rig.makeFile("a", "x"), 1)});
    rig.answerStart(STALE);
    rig.answerComplete(0);
    // The second start repeats the first with the same size; the files were kept through the round
    // with the stale snapshot.
    QCOMPARE(rig.backend.starts, (QList<qulonglong>{1, 1}));
    rig.answerStart(0);
    QVERIFY(rig.client.ofType(IpcMessageType::BackupCompleted).isEmpty());
    // One notice over both rounds: the stale answer must not have produced one of its own.
    QCOMPARE(rig.client.ofType(IpcMessageType::BackupIndexingStarted).size(), 1);
    QCOMPARE(rig.backend.beginUploads.size(), 1); // first batch announced before notice 20
    QCOMPARE(rig.snap().snapshotDate, QStringLiteral("1700000000"));
    // The record is written when the snapshot opens and takes its job id, file count and total
    // size from the request: 77, one file, one byte.
    const JobData job = rig.lastJob.getLastJobData();
    QCOMPARE(job.value(LastJobKey::JobId).toLongLong(), 77);
    QCOMPARE(job.value(LastJobKey::JobType).toInt(), 0);
    QCOMPARE(job.value(LastJobKey::State).toInt(), 4);
    QCOMPARE(job.value(LastJobKey::NumFiles).toInt(), 1);
    QCOMPARE(job.value(LastJobKey::TotalSize).toULongLong(), 1ULL);
}

void TestBackupStates::staleSnapshotRoundsAreCapped()
{
    Rig rig;
    rig.start({rig.record(rig.makeFile("a", "x"), 1)});
    // Each round is a stale start followed by a successful completion, after which the worker
    // starts again. The desktop hears nothing of these rounds.
    for (int i = 0; i < 3; ++i) {
        rig.answerStart(STALE);
        rig.answerComplete(0);
    }
    QCOMPARE(rig.backend.completes, 3);
    QVERIFY(rig.client.sent.isEmpty());
    // The fourth stale answer in a row is no longer met with a completion. The worker gives up and
    // reports the stale code itself, so a back end that answers this way forever cannot keep the
    // backup looping.
    rig.answerStart(STALE);
    QCOMPARE(rig.backend.completes, 3);
    const QList<IpcMessage> done = rig.client.ofType(IpcMessageType::BackupCompleted);
    QCOMPARE(done.size(), 1);
    quint32 files = 0, error = 0;
    readCompleted(done.first(), files, error);
    QCOMPARE(error, STALE);
    QTRY_COMPARE(rig.released, 1);
}

void TestBackupStates::nextStartRightAfterTheEndIsHeard_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("start refused") << true;
    QTest::newRow("backed up") << false;
}

// A desktop may send its next start the moment it reads that a backup ended.
void TestBackupStates::nextStartRightAfterTheEndIsHeard()
{
    QFETCH(bool, refused);
    Rig rig;
    const BackupFileData file = rig.record(rig.makeFile("a", "x"), 1);
    bool sentNext = false;
    // The double calls this while a message is being sent, so the next request arrives from inside
    // the worker's own sending of BackupCompleted. If the worker were ready for requests only
    // after that call returned, this one would be lost.
    rig.client.onSent = [&](const IpcMessage& m) {
        if (m.getType() != quint16(IpcMessageType::BackupCompleted) || sentNext)
            return;
        // Set before the emit, because the new backup may send messages that come back into this
        // callback.
        sentNext = true;
        emit rig.client.backupStartSnapshot({file}, 78);
    };
    rig.start({file});
    if (refused) {
        rig.answerStart(0x3000001);
    } else {
        rig.answerStart(0);
        // A file the back end has already needs no upload, so this answer leads straight to the
        // completion.
        rig.answerBegin(0, batchReply(codes({102106})));
        rig.answerComplete(0);
    }
    QVERIFY(sentNext);
    QCoreApplication::processEvents();
    // The second start and the job id 78 show that the nested request was taken, and that clearing
    // up after the first backup did not wipe the data of the second.
    QCOMPARE(rig.backend.starts.size(), 2);
    QCOMPARE(rig.snap().jobId, 78);
}

void TestBackupStates::wholeBackupThroughFakes()
{
    Rig rig;
    const QString a = rig.makeFile("a", "alpha");
    const QByteArray bContent = Rig::signedToFile('b');
    // Just over the bound for signatures in memory, so this run covers both ways a signature can
    // travel: a's in the job, b's in a file.
    const QString b = rig.makeFile("b", bContent);
    rig.start({rig.record(a, 5), rig.record(b, bContent.size())});
    rig.answerStart(0);
    QVERIFY(rig.signatureRequests.isEmpty()); // signed in the read: nothing for the rdiff worker
    QCOMPARE(rig.backend.beginUploads.size(), 1);
    QCOMPARE(rig.backend.beginUploads.first().size(), 2);
    const BackupFileData* first = rig.backend.beginUploads.first().first();
    // The MD5 of "alpha". Digests are kept as lowercase hex text, not as the sixteen raw bytes.
    QCOMPARE(first->value(BackupFileDataField::Md5).toByteArray(), QByteArray("2c1743a391305fbf367df8e4f069f9f9"));
    QVERIFY(first->value(BackupFileDataField::ModificationDate).toUInt() > 0);
    // Two entries with code 0 turn both files into complete uploads, in the order of the batch.
    rig.answerBegin(0, batchReply(codes({0, 0})));
    QCOMPARE(rig.client.ofType(IpcMessageType::BackupInProgress).size(), 1);
    QCOMPARE(rig.upload.added.size(), 2);
    // The small file's signature and bytes go with its job; the larger one's signature is a file.
    const SnapshotJob* small = rig.upload.added.first();
    QVERIFY(small->signName.isEmpty());
    QVERIFY(small->signData.startsWith("rs\x01"));
    QCOMPARE(small->signSize, quint64(small->signData.size()));
    QCOMPARE(small->fileContent, QByteArray("alpha"));
    QVERIFY(rig.upload.added.last()->fileContent.isNull());
    const QString sig = rig.upload.added.last()->signName;
    QVERIFY(QFile::exists(sig));
    // Set by hand, as the upload double requests no parts itself, before the jobs are reported as
    // completed.
    for (SnapshotJob* job : rig.upload.added)
        job->allPartsRequested = true;
    // The two reports add up to the sizes of both files, which brings the progress to 100 in the
    // record checked below.
    emit rig.upload.partCompleted(5);
    emit rig.upload.partCompleted(bContent.size());
    emit rig.upload.jobsCompleted(rig.upload.added);
    QCoreApplication::processEvents();
    // The signature file is a temporary one of the backup and goes with its finished job.
    QVERIFY(!QFile::exists(sig));
    QVERIFY(QFile::exists(a)); // the user's file stays
    QCOMPARE(rig.backend.completes, 1);
    rig.answerComplete(0);
    const QList<IpcMessage> done = rig.client.ofType(IpcMessageType::BackupCompleted);
    QCOMPARE(done.size(), 1);
    quint32 files = 0, error = 1;
    readCompleted(done.first(), files, error);
    QCOMPARE(files, 2u);
    QCOMPARE(error, 0u);
    const JobData job = rig.lastJob.getLastJobData();
    QCOMPARE(job.value(LastJobKey::State).toInt(), 0);
    QCOMPARE(job.value(LastJobKey::NumErrors).toInt(), 0);
    QCOMPARE(job.value(LastJobKey::CompletedFiles).toInt(), 2);
    QCOMPARE(job.value(LastJobKey::Progress).toInt(), 100);
    // The finishing time is written to the record when the backup ends.
    QVERIFY(job.value(LastJobKey::TimeFinished).toDateTime().isValid());
    QTRY_COMPARE(rig.released, 1);
    QCOMPARE(rig.acquired, 1);
}

void TestBackupStates::batchesOfFiftyWithDeferredDuplicate()
{
    Rig rig;
    BackupFileDataList files;
    for (int i = 0; i < 120; ++i) {
        // Each number is a different content, so only the extra file below repeats one.
        files.append(rig.record(rig.makeFile(QStringLiteral("f%1").arg(i), QByteArray::number(i)), 1));
        if (i == 10) // same content as the file before it
            files.append(rig.record(rig.makeFile("dup", QByteArray::number(i)), 1));
    }
    rig.start(files);
    rig.answerStart(0);
    // The 121 files go out as f0 to f49, f50 to f99, f100 to f119, and then the copy of f10 alone.
    // The copy gives up its place in the first batch to the next file and is sent once its
    // original has been answered and the other files are through.
    QList<int> sizes;
    // An answer brings the next announcement, so the double's list stays one ahead of the sizes
    // noted here until the last answer adds none and the loop ends.
    while (rig.backend.beginUploads.size() > sizes.size()) {
        sizes.append(rig.backend.beginUploads.last().size());
        if (sizes.size() == 4) {
            // The held-back copy waited with its signature in a file and without its bytes.
            const BackupFileData* copy = rig.backend.beginUploads.last().first();
            QVERIFY(!copy->contains(BackupFileDataField::FileContent));
            QVERIFY(!copy->contains(BackupFileDataField::SignatureData));
            QFile signature(copy->value(BackupFileDataField::SignatureName).toString());
            QVERIFY(signature.open(QIODevice::ReadOnly));
            QCOMPARE(qulonglong(signature.size()), copy->value(BackupFileDataField::SignatureSize).toULongLong());
            // The digests travel with the record and have to be those of the bytes in the file,
            // even though the signature was first made at the time of the first batch.
            QByteArray md5, sha256;
            QVERIFY(Utils::calcMd5AndSha256(signature.readAll(), md5, sha256));
            QCOMPARE(copy->value(BackupFileDataField::SignatureSha256).toByteArray(), sha256);
        }
        QList<uint> stored;
        for (int i = 0; i < sizes.last(); ++i)
            stored.append(102106);
        rig.answerBegin(0, batchReply(codes(stored)));
    }
    QCOMPARE(sizes, (QList<int>{50, 50, 20, 1}));
    QCOMPARE(rig.backend.completes, 1);
    QCOMPARE(rig.snap().completedFiles, 121);
}

// The signature is made in the read that takes the digests; the next batch's while the one
// before is away. Either way each record carries its own file's digests and signature.
void TestBackupStates::batchesComeSignedInTheDigestRead()
{
    Rig rig;
    // Small files keep their signature, and those up to the content bound their bytes, in
    // memory; the files of the second batch are on either side of both bounds.
    BackupFileDataList files;
    // With the four files at the bounds this makes sixty: fifty in the first batch, and s50 to s55
    // plus the four in the second.
    for (int i = 0; i < 56; ++i)
        files.append(rig.record(rig.makeFile(QStringLiteral("s%1").arg(i), QByteArray(3000 + i, char('a' + i % 26))), 1));
    const qint64 contentMax = BackupIndexState::CONTENT_IN_MEMORY_MAX_SIZE;
    const qint64 signatureMax = BackupIndexState::SIGNATURE_IN_MEMORY_MAX_SIZE;
    // Both bounds are inclusive: a file of exactly the bound is still kept in memory, one byte
    // more is not.
    const QList<qint64> edges = {contentMax, contentMax + 1, signatureMax, signatureMax + 1};
    for (int i = 0; i < edges.size(); ++i)
        files.append(rig.record(rig.makeFile(QStringLiteral("edge%1").arg(i), QByteArray(int(edges.at(i)), char('A' + i))), 1));
    rig.start(files);
    rig.answerStart(0);
    // Compares each record of the latest batch with values worked out from its file: digests of a
    // fresh read, and a signature made by OrvRDiff directly from the path and compared byte for
    // byte.
    const auto checkBatch = [&](int expected) {
        QCOMPARE(rig.backend.beginUploads.last().size(), expected);
        for (const BackupFileData* r : rig.backend.beginUploads.last()) {
            const QString path = r->value(BackupFileDataField::AbsFileName).toString();
            const QString sig = r->value(BackupFileDataField::SignatureName).toString();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            QCOMPARE(r->value(BackupFileDataField::Md5).toByteArray(), QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
            QCOMPARE(r->value(BackupFileDataField::FileContent).toByteArray(),
                     content.size() <= contentMax ? content : QByteArray());
            QVERIFY(OrvRDiff::generateSignature(path, rig.dir.filePath(QStringLiteral("expected.sig"))));
            QFile expected(rig.dir.filePath(QStringLiteral("expected.sig")));
            QVERIFY(expected.open(QIODevice::ReadOnly));
            QByteArray signature = r->value(BackupFileDataField::SignatureData).toByteArray();
            // A record has its signature either as a file name or as bytes. These two lines
            // together show that it has one and not both.
            QCOMPARE(sig.isEmpty(), content.size() <= signatureMax);
            QCOMPARE(signature.isEmpty(), content.size() > signatureMax);
            // From here on the signature's bytes are in hand, whichever way they were kept, so
            // size and digests are checked alike for both.
            if (!sig.isEmpty()) {
                QFile made(sig);
                QVERIFY(made.open(QIODevice::ReadOnly));
                signature = made.readAll();
            }
            QCOMPARE(signature, expected.readAll());
            QCOMPARE(r->value(BackupFileDataField::SignatureSize).toULongLong(), qulonglong(signature.size()));
            QByteArray md5, sha256;
            QVERIFY(Utils::calcMd5AndSha256(signature, md5, sha256));
            QCOMPARE(r->value(BackupFileDataField::SignatureMd5).toByteArray(), md5);
            QCOMPARE(r->value(BackupFileDataField::SignatureSha256).toByteArray(), sha256);
        }
    };
    checkBatch(50);
    // QCOMPARE inside the lambda returns from the lambda alone; without this check the test would
    // go on after a failure.
    if (QTest::currentTestFailed())
        return;
    // Nothing is left to upload from the first batch, so the answer leads directly to the second,
    // which was due to be hashed while the first was away.
    rig.answerBegin(0, batchReply(codes(QVector<uint>(50, 102106).toList())));
    QCOMPARE(rig.backend.beginUploads.size(), 2);
    checkBatch(10);
    QVERIFY(rig.signatureRequests.isEmpty());
}

void TestBackupStates::hashFailuresLeaveDeferredFilesAnnounced()
{
    Rig rig;
    BackupFileDataList files;
    // Contents "0" to "48". The file dup repeats "0" and is held back, so f49 takes the fiftieth
    // place and the first batch is full. Only dup and the two missing files remain after it.
    for (int i = 0; i < 49; ++i)
        files.append(rig.record(rig.makeFile(QStringLiteral("f%1").arg(i), QByteArray::number(i)), 1));
    files.append(rig.record(rig.makeFile("dup", "0"), 1));
    files.append(rig.record(rig.makeFile("f49", "49"), 1));
    files.append(rig.record(rig.dir.filePath("missing1"), 4));
    files.append(rig.record(rig.dir.filePath("missing2"), 4));
    rig.start(files);
    rig.answerStart(0);
    QCOMPARE(rig.backend.beginUploads.last().size(), 50);
    rig.answerBegin(0, batchReply(codes(QVector<uint>(50, 102107).toList())));
    // Both missing files fail, yet the held-back copy still goes out.
    QCOMPARE(rig.backend.beginUploads.size(), 2);
    QCOMPARE(rig.backend.beginUploads.last().size(), 1);
    QCOMPARE(rig.backend.beginUploads.last().first()->value(BackupFileDataField::AbsFileName).toString(),
             rig.dir.filePath("dup"));
    // A file that cannot be read is counted as failed and the backup goes on. Had the worker
    // stopped because the last files hashed gave no batch, dup would have been lost.
    QCOMPARE(rig.snap().failedFiles, 2);
}

// The next batch is hashed and signed while the one before uploads, yet announced only once every
// job of that one is finished, and then at once.
void TestBackupStates::nextBatchSignedWhileThisOneUploads()
{
    Rig rig;
    BackupFileDataList files;
    // Fifty-five files in all: a batch of fifty, and five left to be prepared while it uploads.
    for (int i = 0; i < 54; ++i)
        files.append(rig.record(rig.makeFile(QStringLiteral("n%1").arg(i), QByteArray(2000 + i, char('a' + i % 26))), 1));
    // Its signature file shows when the next batch's signing is done.
    files.append(rig.record(rig.makeFile(QStringLiteral("n54"), Rig::signedToFile('n')), 1));
    rig.start(files);
    rig.answerStart(0);
    QCOMPARE(rig.backend.beginUploads.size(), 1);
    QList<uint> accepted;
    for (int i = 0; i < 50; ++i)
        accepted.append(0);
    rig.answerBegin(0, batchReply(codes(accepted)));
    QCOMPARE(rig.upload.added.size(), 50);
    // The name of a signature file follows from the path of its source, so the test can watch for
    // the file before any record mentions it.
    const QString lastSig = RdiffManagerWorker::generateSignatureName(files.last().value(BackupFileDataField::AbsFileName).toString());
    // The next batch is hashed on threads of low priority: on a busy machine they may wait
    // seconds for their turn, far past a QTRY's default.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lastSig), 120000);
    // Lets the worker take in the hashing result. Even then nothing is announced, because fifty
    // jobs are still open.
    QCoreApplication::processEvents();
    QCOMPARE(rig.backend.beginUploads.size(), 1);
    for (SnapshotJob* job : rig.upload.added)
        job->allPartsRequested = true;
    // Finishing 25 of 50 jobs must not release the next batch; finishing the rest must do so
    // within the same run of events.
    const SnapshotJobList firstHalf = rig.upload.added.mid(0, 25);
    const SnapshotJobList secondHalf = rig.upload.added.mid(25);
    emit rig.upload.jobsCompleted(firstHalf);
    QCoreApplication::processEvents();
    QCOMPARE(rig.backend.beginUploads.size(), 1);
    emit rig.upload.jobsCompleted(secondHalf);
    QCoreApplication::processEvents();
    QCOMPARE(rig.backend.beginUploads.size(), 2);
    QVERIFY(rig.signatureRequests.isEmpty());
    const QList<BackupFileData*> next = rig.backend.beginUploads.last();
    QCOMPARE(next.size(), 5);
    QCOMPARE(next.last()->value(BackupFileDataField::SignatureName).toString(), lastSig);
    QCOMPARE(rig.snap().completedFiles, 50);
    // One notice for each finished file.
    QCOMPARE(rig.client.ofType(IpcMessageType::BackupUploadProgress).size(), 50);
}

void TestBackupStates::nextBatchSentByTheUploadThreadGoesOnce_data()
{
    QTest::addColumn<bool>("claimed"); // sent by the upload thread before the last report came
    QTest::newRow("sent by the upload thread") << true;
    QTest::newRow("left to the backup thread") << false;
}

// The batch made ready while this one uploads is offered to the upload thread, awaiting exactly
// this batch's jobs; whoever sends it, it goes out once, and its answer makes its jobs.
void TestBackupStates::nextBatchSentByTheUploadThreadGoesOnce()
{
    QFETCH(bool, claimed);
    Rig rig;
    // Fifty files in the first batch and three to be prepared behind it.
    const BackupFileDataList files = rig.startDistinct(QStringLiteral("o"), 53, 1500);
    QList<uint> accepted;
    for (int i = 0; i < 50; ++i)
        accepted.append(0);
    rig.answerBegin(0, batchReply(codes(accepted)));
    QCOMPARE(rig.upload.added.size(), 50);
    // Hashed on threads of low priority: on a busy machine they may wait long for their turn.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.upload.offers.isEmpty(), 120000);
    QCOMPARE(rig.upload.offers.size(), 1);
    const PreparedBatchSendPtr offer = rig.upload.offers.first();
    QSet<const SnapshotJob*> batch;
    for (const SnapshotJob* job : qAsConst(rig.upload.added))
        batch.insert(job);
    // The offer waits for precisely the jobs of the batch being uploaded. A missing one would let
    // the next batch go too early, a foreign one would hold it back.
    QCOMPARE(offer->awaited(), batch);
    QCOMPARE(offer->records().size(), 3);
    QCOMPARE(offer->records().last()->value(BackupFileDataField::AbsFileName), files.last().value(BackupFileDataField::AbsFileName));
    // Plays the upload thread: claim() gives the right to send to whoever gets it first, and the
    // one who got it has to send the records itself.
    if (claimed) {
        QVERIFY(offer->claim());
        rig.backend.backupBeginUpload(offer->records());
    }
    for (SnapshotJob* job : rig.upload.added)
        job->allPartsRequested = true;
    emit rig.upload.jobsCompleted(rig.upload.added);
    QCoreApplication::processEvents();
    // Two in both rows. If claimed, the second is the test's own call and the worker must not add
    // a third; if not, the worker sends it when the last jobs are reported.
    QCOMPARE(rig.backend.beginUploads.size(), 2);
    QCOMPARE(rig.backend.beginUploads.last(), offer->records());
    QVERIFY(!offer->pending());
    QCOMPARE(rig.snap().completedFiles, 50);
    rig.answerBegin(0, batchReply(codes({0, 0, 0})));
    // The answer is turned into jobs on the backup's side no matter who sent the batch: fifty from
    // before plus three.
    QCOMPARE(rig.upload.added.size(), 53);
    QCOMPARE(rig.upload.added.last()->fileName, files.last().value(BackupFileDataField::AbsFileName).toString());
}

void TestBackupStates::preparedAheadIsTheBatchThatWouldBeSent_data()
{
    QTest::addColumn<QList<QByteArray>>("next"); // contents after the first batch; empty: no such file
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<QList<int>>("announced"); // which of them the second batch carries, in order
    QTest::addColumn<int>("read");             // how many of them are hashed by then
    const QByteArray large = Rig::signedToFile('L');
    // The four columns are the contents of the files after the first fifty, whether their batch
    // can be made ready ahead, which of them it carries, and how many have been read by its turn.
    QTest::newRow("distinct, the last files") << QList<QByteArray>{"n0", "n1", "n2", large, "n4"} << true
                                              << QList<int>{0, 1, 2, 3, 4} << 5;
    // The third file repeats x0 and is held back for a later batch. No further files could take
    // its place, so the batch of the other three is final and can still be made ready ahead.
    QTest::newRow("a copy among the last files") << QList<QByteArray>{"x0", "x1", "x0", "x3"} << true
                                                 << QList<int>{0, 1, 3} << 4;
    QList<QByteArray> more;
    QList<int> firstFifty;
    // Entry 10 repeats entry 2, so the fifty to be announced are 0 to 9 and 11 to 50. That takes
    // 51 files read and leaves number 51 at its listed size.
    for (int i = 0; i < 52; ++i) {
        more.append(i == 10 ? QByteArray("m2") : "m" + QByteArray::number(i));
        if (i != 10 && firstFifty.size() < 50)
            firstFifty.append(i);
    }
    // The copy leaves a place that a file not hashed yet fills: chosen at the batch's turn.
    QTest::newRow("a copy, more files to come") << more << false << firstFifty << 51;
    // The failed file has to be counted and reported, which happens at the batch's own turn, so
    // nothing is taken as ready before that.
    QTest::newRow("an unreadable file") << QList<QByteArray>{"u0", QByteArray(), "u2"} << false << QList<int>{0, 2} << 3;
}

// The batch made ready while the one before uploads is the one its turn would have made, with the
// total corrected only at that turn, and it is announced before the batch before is counted.
void TestBackupStates::preparedAheadIsTheBatchThatWouldBeSent()
{
    QFETCH(QList<QByteArray>, next);
    QFETCH(bool, prepared);
    QFETCH(QList<int>, announced);
    QFETCH(int, read);
    Rig rig;
    BackupFileDataList files;
    for (int i = 0; i < 50; ++i)
        files.append(rig.record(rig.makeFile(QStringLiteral("p%1").arg(i), QByteArray(100 + i, 'p')), 1));
    QStringList paths;
    for (int i = 0; i < next.size(); ++i) {
        paths.append(next.at(i).isEmpty() ? rig.dir.filePath(QStringLiteral("gone%1").arg(i))
                                          : rig.makeFile(QStringLiteral("q%1").arg(i), next.at(i)));
        files.append(rig.record(paths.last(), 1));
    }
    rig.start(files);
    rig.answerStart(0);
    QCOMPARE(rig.backend.beginUploads.size(), 1);
    // Counted before the answer that sets the next batch's hashing going, so that the end of that
    // thread can be told from the count.
    const int threads = threadCount();
    rig.answerBegin(0, batchReply(codes(QVector<uint>(50, 0).toList())));
    QCOMPARE(rig.upload.added.size(), 50);
    // Once the hashing thread is gone its results wait in the queue; taken in, or left for the turn.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, 120000);
    // Saved before the results are taken in. Preparing a batch must not change the total yet,
    // since the progress of the batch still uploading is worked out from it.
    const quint64 total = rig.snap().totalSize;
    QCoreApplication::processEvents();
    // A prepared batch has taken its records out of the snapshot's list. If it was left for its
    // turn, the records are still there.
    QCOMPARE(rig.snap().snapshotFiles.isEmpty(), prepared);
    QCOMPARE(rig.snap().totalSize, total);
    QCOMPARE(rig.backend.beginUploads.size(), 1);

    // Stays -1 if no batch is announced at all. Otherwise it holds how many files were counted as
    // completed at that moment: 0 for a prepared batch, which goes out first, and 50 for one
    // chosen at its turn.
    int countedAtAnnouncement = -1;
    rig.backend.onBeginUpload = [&] { countedAtAnnouncement = rig.snap().completedFiles; };
    for (SnapshotJob* job : rig.upload.added)
        job->allPartsRequested = true;
    emit rig.upload.jobsCompleted(rig.upload.added);
    QCoreApplication::processEvents();
    QCOMPARE(rig.backend.beginUploads.size(), 2);
    QCOMPARE(countedAtAnnouncement, prepared ? 0 : 50);
    QCOMPARE(rig.snap().completedFiles, 50);
    // Fifty notices for the uploaded files, and one more in the row with the unreadable file,
    // because a failed file is reported as well.
    QCOMPARE(rig.client.ofType(IpcMessageType::BackupUploadProgress).size(), 50 + (next.contains(QByteArray()) ? 1 : 0));
    const QList<BackupFileData*> batch = rig.backend.beginUploads.last();
    QCOMPARE(batch.size(), announced.size());
    for (int i = 0; i < announced.size(); ++i) {
        const QByteArray& content = next.at(announced.at(i));
        const BackupFileData* record = batch.at(i);
        QCOMPARE(record->value(BackupFileDataField::AbsFileName).toString(), paths.at(announced.at(i)));
        QCOMPARE(record->value(BackupFileDataField::Size).toULongLong(), qulonglong(content.size()));
        QCOMPARE(record->value(BackupFileDataField::Md5).toByteArray(),
                 QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
        QVERIFY(RdiffManagerWorker::signatureRecorded(*record));
    }
    // The total follows the sizes as read, the listed ones (1) of the files not read.
    quint64 expected = 0;
    // The first fifty files have 100 to 149 bytes, 6225 in all. In the row with the unreadable
    // file, 2 for u0, 1 as listed for the missing one and 2 for u2 bring the total to 6230.
    for (int i = 0; i < 50; ++i)
        expected += quint64(100 + i);
    for (int i = 0; i < next.size(); ++i)
        expected += i < read && !next.at(i).isEmpty() ? quint64(next.at(i).size()) : 1;
    QCOMPARE(rig.snap().totalSize, expected);
}

// A batch made ready ahead that the service ends before its turn leaves no signature file behind.
void TestBackupStates::preparedBatchGoesWithTheService()
{
    Rig rig;
    BackupFileDataList files;
    for (int i = 0; i < 50; ++i)
        files.append(rig.record(rig.makeFile(QStringLiteral("s%1").arg(i), QByteArray(100 + i, 's')), 1));
    // The only file here large enough to have its signature on disk, which makes the clearing up
    // visible.
    const QString large = rig.makeFile(QStringLiteral("large"), Rig::signedToFile('g'));
    files.append(rig.record(large, 1));
    rig.start(files);
    rig.answerStart(0);
    rig.answerBegin(0, batchReply(codes(QVector<uint>(50, 0).toList())));
    // The snapshot's list runs empty when the last record moves into the prepared batch. The
    // waiting form also runs the events that take the result in.
    QTRY_VERIFY_WITH_TIMEOUT(rig.snap().snapshotFiles.isEmpty(), 120000);
    const QString signature = RdiffManagerWorker::generateSignatureName(large);
    QVERIFY(QFile::exists(signature));
    // Ends the service between preparing and sending. The rig's destructor calls this a second
    // time, so it has to bear being repeated.
    rig.worker->cleanStates();
    QVERIFY(!QFile::exists(signature));
}

// A file whose signature could not be written beside its digests is signed by the rdiff worker;
// the batch waits for it before it is announced.
void TestBackupStates::fileUnsignedInTheReadGoesToTheRdiffWorker()
{
    Rig rig;
    const QString a = rig.makeFile("ua", "first");
    const QString b = rig.makeFile("ub", Rig::signedToFile('u'));
    // A directory in the place of b's signature file makes writing it fail, while reading and
    // hashing b still succeed.
    const QString blocked = RdiffManagerWorker::generateSignatureName(b);
    QVERIFY(QDir().mkpath(blocked)); // no signature file can be written there
    rig.start({rig.record(a, 5), rig.record(b, 6)});
    rig.answerStart(0);
    QDir(blocked).removeRecursively();
    QVERIFY(rig.backend.beginUploads.isEmpty());
    QCOMPARE(rig.signatureRequests.size(), 1);
    // The whole batch goes to the rdiff worker, including the file that was signed already; that
    // is why echoSignatures clears away earlier signature files.
    QCOMPARE(rig.signatureRequests.first().size(), 2);
    QVERIFY(!rig.signatureRequests.first().last()->contains(BackupFileDataField::SignatureName));
    rig.echoSignatures();
    QCOMPARE(rig.backend.beginUploads.size(), 1);
    QCOMPARE(rig.backend.beginUploads.first().size(), 2);
}

void TestBackupStates::fileDatesAsTheFileInfoGivesThem_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<long>("nanoseconds");
    // Times before 1970 are negative and the fraction counts upwards: -2 s and 500000000 ns is 1.5
    // s before the epoch. Rounding towards zero gives -1 there and rounding down -2, so this row
    // shows any difference from what QFileInfo does.
    QTest::newRow("sub-second") << qint64(1700000000) << 750000000L;
    QTest::newRow("before 1970, sub-second") << qint64(-2) << 500000000L;
    QTest::newRow("before 1970, whole") << qint64(-86400) << 0L;
}

// The dates a record carries are the ones the file's info gives, to the second and its rounding.
void TestBackupStates::fileDatesAsTheFileInfoGivesThem()
{
    QFETCH(qint64, seconds);
    QFETCH(long, nanoseconds);
    Rig rig;
    const QString path = rig.makeFile("dated", "dated");
    // Access time and modification time, in the order utimensat expects them; both get the same
    // value.
    const struct timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    rig.start({rig.record(path, 5)});
    rig.answerStart(0);
    QCOMPARE(rig.backend.beginUploads.size(), 1);
    const BackupFileData* record = rig.backend.beginUploads.first().first();
    const QFileInfo info(path);
    QDateTime created = info.birthTime();
    // Not every file system records a birth time. The time of the last metadata change then takes
    // its place.
    if (!created.isValid())
        created = info.metadataChangeTime();
    // Both sides go through uint, so times before 1970 wrap alike: -86400 becomes 4294880896.
    QCOMPARE(record->value(BackupFileDataField::ModificationDate).toUInt(), uint(info.lastModified().toSecsSinceEpoch()));
    QCOMPARE(record->value(BackupFileDataField::CreationDate).toUInt(), uint(created.toSecsSinceEpoch()));
}

// When the next batch is not hashed yet as this one ends, the desktop hears of this batch's last
// file, and its temporary files go, before the backup waits for that hashing.
void TestBackupStates::finishedBatchNoticesNotHeldWhileTheNextIsHashed()
{
    Rig rig;
    BackupFileDataList files;
    for (int i = 0; i < 49; ++i)
        files.append(rig.record(rig.makeFile(QStringLiteral("h%1").arg(i), QByteArray::number(i)), 1));
    // Its signature file going shows that the batch's temporary files went.
    files.append(rig.record(rig.makeFile(QStringLiteral("h49"), Rig::signedToFile('h')), 1));
    // The next file's signature goes into a pipe: its read waits there until the pipe is drained.
    const QString slow = rig.makeFile(QStringLiteral("slow"), Rig::signedToFile('s'));
    const QString slowSig = RdiffManagerWorker::generateSignatureName(slow);
    // Opening a pipe for writing waits until somebody opens it for reading, which holds the
    // hashing of this file for as long as the test wants.
    QVERIFY(::mkfifo(QFile::encodeName(slowSig).constData(), 0600) == 0);
    files.append(rig.record(slow, 4));
    rig.start(files);
    rig.answerStart(0);
    rig.answerBegin(0, batchReply(codes(QVector<uint>(50, 0).toList())));
    QCOMPARE(rig.upload.added.size(), 50);
    const QString lastSig = rig.upload.added.last()->signName;
    QVERIFY(QFile::exists(lastSig));
    for (SnapshotJob* job : rig.upload.added)
        job->allPartsRequested = true;

    // Drains the pipe once the batch's last signature file is gone, or at a deadline so the test ends.
    std::atomic<bool> removedFirst{false};
    // The reader needs a thread of its own: the test thread is itself stuck in the worker, waiting
    // for the hashing, until the pipe is read.
    std::thread feeder([&] {
        // Should the signature file never go, the pipe is drained after twenty seconds anyway and
        // the check after the join fails instead of the test hanging. Draining has another twenty
        // seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (QFile::exists(lastSig) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // Taken before the pipe is opened, so true means that the file went while the hashing was
        // still held up.
        removedFirst = !QFile::exists(lastSig);
        // Not waiting at the open: the writer may come later, or not at all.
        const int fd = ::open(QFile::encodeName(slowSig).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return;
        char buffer[4096];
        for (;;) {
            // Waits for data no longer than the time left, since a read on this descriptor would
            // return at once with nothing there.
            pollfd p{fd, POLLIN, 0};
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     deadline + std::chrono::seconds(20) - std::chrono::steady_clock::now())
                                     .count());
            if (left <= 0 || ::poll(&p, 1, left) <= 0)
                break;
            // Zero bytes means that the writer closed its end. EAGAIN means only that there is
            // nothing at the moment, so the loop goes back to waiting.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EAGAIN))
                break; // the writer is done
        }
        ::close(fd);
    });
    // The report of the last jobs makes the worker need the next batch, whose hashing hangs on the
    // pipe.
    emit rig.upload.jobsCompleted(rig.upload.added);
    QCoreApplication::processEvents();
    // Also has to come before the flag is read and before the variables the thread refers to go
    // out of scope.
    feeder.join();
    QVERIFY(removedFirst);
    QCOMPARE(rig.client.ofType(IpcMessageType::BackupUploadProgress).size(), 50);
    // The pipe is no signature: the file is signed by the rdiff worker instead, then announced.
    QCOMPARE(rig.signatureRequests.size(), 1);
    rig.echoSignatures();
    QCOMPARE(rig.backend.beginUploads.size(), 2);
    QCOMPARE(rig.backend.beginUploads.last().first()->value(BackupFileDataField::AbsFileName).toString(), slow);
}

// A snapshot that ends early leaves no signature of a held-back copy behind.
void TestBackupStates::earlyEndRemovesDeferredSignatures()
{
    Rig rig;
    const QString copy = rig.makeFile("copy", Rig::signedToFile('s'));
    // Equal contents, so only the first file is announced and the other is held back. Both are
    // large enough for signatures on disk.
    rig.start({rig.record(rig.makeFile("a", Rig::signedToFile('s')), 4), rig.record(copy, 4)});
    rig.answerStart(0);
    QCOMPARE(rig.backend.beginUploads.last().size(), 1);
    const QString copySig = RdiffManagerWorker::generateSignatureName(copy);
    QVERIFY(QFile::exists(copySig));
    // The failed call ends the snapshot before the copy has had its turn, so nothing but the
    // clearing up at the end can remove its signature.
    rig.answerBegin(0x3000005, QByteArray());
    QCOMPARE(rig.backend.completes, 1);
    QVERIFY(!QFile::exists(copySig));
}

// The back end fails the whole batch while the next one is hashed and signed: every file is
// counted once, the next batch still goes out, and the failed batch leaves no signature behind.
void TestBackupStates::batchFailingWhileTheNextIsSignedCountsEveryFile()
{
    Rig rig;
    // Fifty files in the batch that fails and five behind it.
    rig.startDistinct(QStringLiteral("e"), 55, 1000);
    rig.answerBegin(0, batchReply(codes(QVector<uint>(50, 0).toList())));
    QCOMPARE(rig.upload.added.size(), 50);
    const QString firstSig = rig.upload.added.first()->signName;
    // The whole batch is failed with one signal, while the jobs have not reported anything
    // themselves.
    emit rig.upload.batchError(rig.upload.added, 0x1000003, QByteArray("{}"));
    QCoreApplication::processEvents();
    QCOMPARE(rig.snap().failedFiles, 50);
    QVERIFY(!QFile::exists(firstSig));
    QCOMPARE(rig.backend.beginUploads.size(), 2);
    QCOMPARE(rig.backend.beginUploads.last().size(), 5);
    rig.answerBegin(0, batchReply(codes(QVector<uint>(5, 102106).toList())));
    // Fifty failed and five completed make 55: no file is lost or counted twice when the failure
    // meets the hashing.
    QCOMPARE(rig.snap().completedFiles + rig.snap().failedFiles, 55);
    QCOMPARE(rig.backend.completes, 1);
    rig.answerComplete(0);
    const QList<IpcMessage> sent = rig.client.sent;
    QCOMPARE(sent.last().getType(), quint16(IpcMessageType::BackupCompleted));
}

void TestBackupStates::storedFilesNeedNoUpload()
{
    Rig rig;
    rig.start({rig.record(rig.makeFile("a", "a"), 10), rig.record(rig.makeFile("b", "b"), 10)});
    rig.answerStart(0);
    const QString sigA = rig.backend.beginUploads.last().first()->value(BackupFileDataField::SignatureName).toString();
    // Neither code makes an upload job, so the upload state has nothing to do and no
    // BackupInProgress is sent.
    rig.answerBegin(0, batchReply(codes({102106, 102107})));
    QVERIFY(rig.client.ofType(IpcMessageType::BackupInProgress).isEmpty());
    QVERIFY(!QFile::exists(sigA));
    QCOMPARE(rig.snap().completedFiles, 2);
    const QList<IpcMessage> progress = rig.client.ofType(IpcMessageType::BackupUploadProgress);
    QCOMPARE(progress.size(), 2);
    qint32 percent = 0, done = 0;
    qint64 remaining = 0;
    QVERIFY(IpcDataSerializator::parseBackupUploadProgress(progress.first().getPayload(), percent, remaining, done));
    QCOMPARE(remaining, -1); // the first update only starts the clock
    // Each file is one byte long when read, whatever size was listed, so the first one is half of
    // the total.
    QCOMPARE(percent, 50);
    QCOMPARE(done, 1);
    QCOMPARE(rig.backend.completes, 1); // no file left: straight to the end
}

void TestBackupStates::deltaSignAddresses()
{
    Rig rig;
    rig.start({rig.record(rig.makeFile("a", "a"), 1), rig.record(rig.makeFile("b", "b"), 1)});
    rig.answerStart(0);
    QJsonArray entries;
    // The address of the stored signature comes in two shapes: a plain string, or an object with
    // the address and the headers to request it with.
    entries.append(QJsonObject{{"code", 0}, {"job_id", "j1"}, {"mode", "delta"}, {"sign", "http://h/s1"}});
    entries.append(QJsonObject{
        {"code", 0}, {"job_id", "j2"}, {"mode", "delta"},
        {"sign", QJsonObject{{"uri", "http://h/s2"},
                             {"headers", QJsonObject{{"X-A", QJsonArray{"a", "b"}}, {"X-E", QJsonArray{}}}}}}});
    rig.answerBegin(0, batchReply(entries));
    QCOMPARE(rig.deltaRequests.size(), 1);
    const SnapshotJobList jobs = rig.deltaRequests.first();
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs[0]->mode, SnapshotMode::Delta);
    QCOMPARE(jobs[0]->signUrl, QStringLiteral("http://h/s1"));
    QVERIFY(jobs[0]->signHeaders.isEmpty());
    QCOMPARE(jobs[1]->jobId, QStringLiteral("j2"));
    QCOMPARE(jobs[1]->signUrl, QStringLiteral("http://h/s2"));
    // Several values of one header are joined with a comma, and a header whose list of values is
    // empty is left out.
    QCOMPARE(jobs[1]->signHeaders, (QMap<QString, QVariant>{{"X-A", "a,b"}}));
    // Delta jobs go to the rdiff service first. They reach the upload service only after their
    // delta has been made.
    QVERIFY(rig.upload.added.isEmpty());
}

void TestBackupStates::badBeginUploadReplies_data()
{
    QTest::addColumn<uint>("error");
    QTest::addColumn<int>("entries");
    QTest::addColumn<uint>("reported");
    QTest::addColumn<int>("failed");
    // A failed call ends the backup with its own code and counts no file as failed. A reply that
    // does not match the batch cannot be assigned to files by position, so all fifty count as
    // failed and 0xFFFFFFFF is reported.
    QTest::newRow("call failed") << 0x3000005u << 50 << 0x3000005u << 0;
    QTest::newRow("one entry short") << 0u << 49 << 0xFFFFFFFFu << 50;
    QTest::newRow("one entry too many") << 0u << 51 << 0xFFFFFFFFu << 50;
}

void TestBackupStates::badBeginUploadReplies()
{
    QFETCH(uint, error);
    QFETCH(int, entries);
    QFETCH(uint, reported);
    QFETCH(int, failed);
    Rig rig;
    BackupFileDataList files;
    // Large enough to have its signature on disk, so that its removal can be seen.
    files.append(rig.record(rig.makeFile(QStringLiteral("f0"), Rig::signedToFile('f')), 1));
    // Sixty files leave ten for a second batch, which must not be announced after a bad reply.
    for (int i = 1; i < 60; ++i)
        files.append(rig.record(rig.makeFile(QStringLiteral("f%1").arg(i), QByteArray::number(i)), 1));
    rig.start(files);
    rig.answerStart(0);
    QList<BackupFileData*> batch = rig.backend.beginUploads.last();
    const QString sig = batch.first()->value(BackupFileDataField::SignatureName).toString();
    QVERIFY(QFile::exists(sig));
    rig.answerBegin(error, batchReply(codes(QVector<uint>(entries, 0).toList())));
    QCOMPARE(rig.backend.beginUploads.size(), 1); // no further batch
    QVERIFY(!QFile::exists(sig));
    QCOMPARE(rig.backend.completes, 1);
    QCOMPARE(rig.snap().failedFiles, failed);
    // The snapshot is still completed on the back end, and even when that succeeds the desktop is
    // told the earlier error.
    rig.answerComplete(0);
    quint32 filesDone = 9, code = 0;
    readCompleted(rig.client.ofType(IpcMessageType::BackupCompleted).first(), filesDone, code);
    QCOMPARE(filesDone, 0u);
    QCOMPARE(code, reported);
}

void TestBackupStates::unreadableDeltaSignIsCountedAndCleaned()
{
    Rig rig;
    rig.start({rig.record(rig.makeFile("a", "a"), 1)});
    rig.answerStart(0);
    const QString sig = rig.backend.beginUploads.last().first()->value(BackupFileDataField::SignatureName).toString();
    QJsonArray entries;
    // A number is neither of the two shapes a sign may have. The entry fails its own file, no
    // delta is requested, and with no other file left the snapshot is completed.
    entries.append(QJsonObject{{"code", 0}, {"job_id", "j1"}, {"mode", "delta"}, {"sign", 42}});
    rig.answerBegin(0, batchReply(entries));
    QCOMPARE(rig.snap().failedFiles, 1);
    QVERIFY(!QFile::exists(sig));
    QVERIFY(rig.deltaRequests.isEmpty());
    QCOMPARE(rig.backend.completes, 1);
}

namespace {
// Builds a job with real files behind its names, so that tests can see which ones the worker
// removes. The id is part of the file names and has to differ between the jobs of one rig. The
// size given is what progress is worked out from and is independent of the four bytes in the file.
SnapshotJob* makeJob(Rig& rig, SnapshotMode::Mode mode, quint64 size, const QString& id)
{
    auto* job = new SnapshotJob;
    job->jobId = id;
    job->mode = mode;
    job->actualSize = size;
    job->fileName = rig.makeFile("user-" + id, "data");
    job->signName = rig.makeFile("sig-" + id, "s");
    if (mode == SnapshotMode::Delta)
        job->deltaName = rig.makeFile("delta-" + id, "d");
    return job;
}

// The upload state on its own: a snapshot of `total` bytes with these jobs as the batch.
void enterUpload(Rig& rig, const SnapshotJobList& jobs, quint64 total)
{
    // All of this has to be in place before the switch, since the state hands out the jobs and
    // sends its notice as it is entered. The total is what the percentages refer to.
    rig.snap().totalSize = total;
    rig.snap().filesCount = jobs.size();
    rig.snap().snapshotJobs = jobs;
    rig.worker->switchToState(BackupStateId::Upload);
}
} // namespace

void TestBackupStates::uploadSplitsDeltasFirst()
{
    Rig rig;
    // Complete and delta jobs alternate, so the split below also shows that each group keeps its
    // order.
    SnapshotJobList jobs{makeJob(rig, SnapshotMode::Complete, 1, "1"), makeJob(rig, SnapshotMode::Delta, 1, "2"),
                         makeJob(rig, SnapshotMode::Complete, 1, "3"), makeJob(rig, SnapshotMode::Delta, 1, "4"),
                         makeJob(rig, SnapshotMode::Complete, 1, "5")};
    enterUpload(rig, jobs, 5);
    const QList<IpcMessage> notice = rig.client.ofType(IpcMessageType::BackupInProgress);
    QCOMPARE(notice.size(), 1);
    quint32 count = 0;
    QVERIFY(IpcDataSerializator::parseBackupInProgress(notice.first().getPayload(), count));
    QCOMPARE(count, 5u);
    // The delta service gets its jobs before the upload service gets the complete ones.
    QCOMPARE(rig.callLog, QStringList({"delta", "upload"}));
    QCOMPARE(rig.deltaRequests.first(), (SnapshotJobList{jobs[1], jobs[3]}));
    QCOMPARE(rig.upload.added, (SnapshotJobList{jobs[0], jobs[2], jobs[4]}));

    // One delta fails, the other goes on to the upload manager.
    jobs[1]->errorCode = 5;
    // Copied before the signal, because the failed job leaves the snapshot's list when it is
    // handled.
    const QString failedDelta = jobs[1]->deltaName;
    emit rig.rdiff.deltaJobsCompleted({jobs[1], jobs[3]});
    QCoreApplication::processEvents();
    QCOMPARE(rig.snap().failedFiles, 1);
    QVERIFY(!QFile::exists(failedDelta));
    QCOMPARE(rig.upload.added.last(), jobs[3]);
    // Five jobs less the failed one. The successful delta stays in the list, as its upload is
    // still to come.
    QCOMPARE(rig.snap().snapshotJobs.size(), 4);
}

void TestBackupStates::uploadEmptyListFinishes()
{
    Rig rig;
    enterUpload(rig, {}, 0);
    QVERIFY(rig.client.ofType(IpcMessageType::BackupInProgress).isEmpty());
    // With no job to wait for, the state has to move on by itself; otherwise no signal would ever
    // end the backup.
    QCOMPARE(rig.backend.completes, 1);
}

void TestBackupStates::uploadProgressNotSentTwice()
{
    Rig rig;
    enterUpload(rig, {makeJob(rig, SnapshotMode::Complete, 1000, "1")}, 1000);
    emit rig.upload.partCompleted(500); // starts the clock: 50 %, time unknown
    emit rig.upload.partCompleted(1);   // still 50 % and unknown within the first second
    QCoreApplication::processEvents();
    // 500 of 1000 bytes is 50 %, and 501 rounds down to the same. With the time unknown in both
    // cases the second notice would say nothing new, so it is not sent.
    QCOMPARE(rig.client.ofType(IpcMessageType::BackupUploadProgress).size(), 1);
    QCOMPARE(rig.lastJob.getLastJobData().value(LastJobKey::Progress).toInt(), 50);
}

void TestBackupStates::uploadBatchErrorFailsEveryJob()
{
    Rig rig;
    SnapshotJobList jobs;
    for (int i = 0; i < 4; ++i)
        jobs.append(makeJob(rig, SnapshotMode::Complete, 10, QString::number(i)));
    enterUpload(rig, jobs, 40);
    // Copied before the signal, as the job itself may be gone after it.
    const QString userFile = jobs.first()->fileName;
    emit rig.upload.batchError(jobs, 0x1000003, QByteArray("{}"));
    QCoreApplication::processEvents();
    QCOMPARE(rig.snap().failedFiles, 4);
    // One notice for each failed file, although they all failed with a single signal.
    QCOMPARE(rig.client.ofType(IpcMessageType::BackupUploadProgress).size(), 4);
    QVERIFY(QFile::exists(userFile));
    QCOMPARE(rig.backend.completes, 1); // back to the index state once, which ends the snapshot
    rig.answerComplete(0);
    quint32 files = 9, error = 9;
    readCompleted(rig.client.ofType(IpcMessageType::BackupCompleted).first(), files, error);
    QCOMPARE(files, 0u);
    // Files that failed do not make the backup as a whole fail: the snapshot was completed, so the
    // error is 0 and the four failures show only in the last job record.
    QCOMPARE(error, 0u);
    QCOMPARE(rig.lastJob.getLastJobData().value(LastJobKey::NumErrors).toInt(), 4);
    // The bytes of failed files count as processed, so the progress still reaches the end.
    QCOMPARE(rig.lastJob.getLastJobData().value(LastJobKey::Progress).toInt(), 100);
}

void TestBackupStates::failedJobCountsItsMissingBytes()
{
    Rig rig;
    SnapshotJob* multipart = makeJob(rig, SnapshotMode::Delta, 5000, "m");
    multipart->partSize = 1000;
    // The parts that have not gone up yet: two of five.
    multipart->parts = {4, 5};
    multipart->ignoreDelta = true; // its delta file is not this state's to remove then
    const QString delta = multipart->deltaName;
    SnapshotJob* early = makeJob(rig, SnapshotMode::Complete, 3000, "e");
    enterUpload(rig, {multipart, early}, 10000);
    rig.snap().processedSize = 3000; // parts 1-3 went up
    multipart->errorCode = 11;
    emit rig.upload.jobCompleted(multipart);
    QCoreApplication::processEvents();
    // The missing parts 4 and 5, of 1000 bytes each, are added to the 3000 already counted. Adding
    // the whole file would count parts 1 to 3 twice.
    QCOMPARE(rig.snap().processedSize, 5000ULL);
    QVERIFY(QFile::exists(delta));
    early->errorCode = 12;
    emit rig.upload.jobCompleted(early);
    QCoreApplication::processEvents();
    // This job failed before it was divided into parts, so its whole size is missing: 5000 and
    // 3000 make 8000.
    QCOMPARE(rig.snap().processedSize, 8000ULL);
    QCOMPARE(rig.snap().failedFiles, 2);
}

void TestBackupStates::completeFailureIsReported()
{
    Rig rig;
    // A path with no file behind it, so the batch comes out empty and the snapshot is completed
    // without any announcement.
    rig.start({rig.record(rig.dir.filePath("gone"), 3)});
    rig.answerStart(0);
    QCOMPARE(rig.backend.completes, 1); // the only file failed to hash
    rig.answerComplete(0x1000004);
    quint32 files = 9, error = 0;
    readCompleted(rig.client.ofType(IpcMessageType::BackupCompleted).first(), files, error);
    QCOMPARE(files, 0u);
    QCOMPARE(error, 0x1000004u);
    const JobData job = rig.lastJob.getLastJobData();
    QCOMPARE(job.value(LastJobKey::NumErrors).toInt(), 1);
    // Unlike single failed files, a failed completion marks the whole job as failed and puts the
    // code into its record.
    QCOMPARE(job.value(LastJobKey::State).toInt(), LastJobValue::StateFailed);
    QCOMPARE(job.value(LastJobKey::ErrorCode).toUInt(), 0x1000004u);
}

// What a hostile back end answers reaches the log only as its size and its first bytes escaped,
// whichever state reads it.
void TestBackupStates::hostileRepliesLoggedEscaped()
{
    // The length is given because the text starts with a zero byte, at which a plain conversion
    // would stop. 29 and 200 bytes make 229, so the log should mention "229 bytes".
    const QByteArray hostile = QByteArray("\x00\xFFnot json\r\nINFO forged line ", 29) + QByteArray(200, 'z');
    const QString size = QStringLiteral("%1 bytes").arg(hostile.size());
    LogCapture capture;
    capture.install(false);
    Rig rig;
    SnapshotJobList jobs = {makeJob(rig, SnapshotMode::Complete, 10, QStringLiteral("h"))};
    enterUpload(rig, jobs, 10);
    // Every job fails, so the worker goes on to complete the snapshot, and the next line answers
    // that request with the same bytes.
    emit rig.upload.batchError(jobs, 0xFFFFFFFF, hostile);
    QCoreApplication::processEvents();
    rig.answerComplete(0xFFFFFFFF, hostile);
    // Needs the worker back in idle, which the failed completion above has brought about. This
    // second backup takes the bytes through the begin-upload answer and through a completion with
    // code 0.
    rig.startDistinct(QStringLiteral("b"), 1, 10);
    rig.answerBegin(0xFFFFFFFF, hostile);
    rig.answerComplete(0, hostile);
    // Taken off before the checks, so that their own output does not pass through it.
    capture.uninstall();

    const QStringList warnings = capture.warnings();
    int mentions = 0;
    for (const QString& w : warnings) {
        // No raw zero byte, no replacement character from decoding the 0xFF as text, and no real
        // line break that would make the forged text look like a log line of its own.
        QVERIFY2(!w.contains(QChar(0)) && !w.contains(QChar(0xFFFD)) && !w.contains(QLatin1String("\nINFO forged")), qPrintable(w));
        // The full run of 200 letters would mean that the reply was logged whole and not just its
        // beginning.
        QVERIFY2(!w.contains(QString(200, QLatin1Char('z'))), qPrintable(w));
        // Other warnings may appear as well; those that give the size are the ones about these
        // replies and have to show the escaped beginning.
        if (w.contains(size)) {
            QVERIFY2(w.contains(QLatin1String("\"\\x00\\xFFnot json\\x0D\\x0AINFO")), qPrintable(w));
            ++mentions;
        }
    }
    QVERIFY2(mentions >= 4, qPrintable(warnings.join(QLatin1Char('\n')))); // batch, begin_upload, two completions
}

// Gives the tests a QCoreApplication, so events and signals work without a display. The moc output
// is included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestBackupStates)
#include "tst_backupstates.moc"
