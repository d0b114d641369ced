/*
 * Tests how rdiff signatures, deltas and patches are made, and how the private temp folder for
 * them is kept, with a scripted HTTP server standing at the other end of the downloads. One group
 * of tests drives a RdiffManagerWorker by hand: jobs go in through an invoked slot, tick() runs
 * one round, report() plays a finished download, and a spy collects the completions. Another group
 * uses RdiffManager and waits on the event loop for its queued signals. Server and storage facade
 * are made anew for each test row, while the two temporary folders last for the whole run, so
 * files left by one test are visible to the next.
 */
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filestorage/filestoragecomm.h"
#include "rdiff/rdiffmanager.h"
#include "rdiff/rdiffmanagerworker.h"
#include "rdifftestfiles.h"
#include "scriptedhttpserver.h"
#include "servicetempdir.h"
#include "utils/utils.h"

using namespace RdiffTestFiles;
namespace Field = BackupFileDataField;
namespace Key = FileStorageJobDataField;

namespace {

// Upper limit for polling waits only; the QTRY macros go on as soon as their condition holds.
constexpr int WAIT_MS = 30000;

// Runs one round of the worker in the calling thread. The direct connection means that signals
// caught by a spy and changes to the jobs can be checked as soon as this returns. A failed QVERIFY
// here marks the test as failed but leaves only this helper, not the test that called it.
void tick(RdiffManagerWorker& worker)
{
    QVERIFY(QMetaObject::invokeMethod(&worker, "onUpdateTimeout", Qt::DirectConnection));
}

// Hands the worker a finished-transfer report without any real transfer, so a test picks outcome
// and moment itself. Type 1 is the signature download a delta job waits for; 0 and 2 belong to
// other kinds of transfer. The codes are stored as uint, whatever sign the caller passed.
void report(RdiffManagerWorker& worker, int type, const QString& id, int error, int status)
{
    FileStorageJobData data;
    data.insert(Key::Type, type);
    data.insert(Key::Id, id);
    data.insert(Key::ErrorCode, uint(error));
    data.insert(Key::StatusCode, uint(status));
    QVERIFY(QMetaObject::invokeMethod(&worker, "onFSJobFinished", Qt::DirectConnection, Q_ARG(FileStorageJobData, data)));
}

// The caller owns the job and must delete it; the worker gets just the pointer. Without a file
// name the id gives a distinct path, "7" becoming "/nonexistent/7", for tests that never get as
// far as reading the new file.
SnapshotJob* deltaJob(const QString& id, const QString& signUrl, const QString& fileName = QString())
{
    auto* job = new SnapshotJob();
    job->jobId = id;
    job->fileName = fileName.isEmpty() ? QStringLiteral("/nonexistent/") + id : fileName;
    job->signUrl = signUrl;
    return job;
}

// Gives lower-case hex, which is what the tests compare with the sums and file names produced by
// the code under test.
QByteArray md5Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

} // namespace

// QtTest calls init() and cleanup() around each data row, not just around each test function, so
// no request recorded or reply scripted in one row reaches the next.
class TestRdiffManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void privateFolderIsMadeClosed_data();
    void privateFolderIsMadeClosed();
    void leftoversClearedOnlyWhenUnused_data();
    void leftoversClearedOnlyWhenUnused();
    void signatureBatchesOfOneTickComeBackTogether();
    void deltaDownloadsAreThrottledToFive();
    void failedSignatureDownloadGives777_data();
    void failedSignatureDownloadGives777();
    void foreignReportsChangeNothing();
    void deltaBuiltFromDownloadedSignature_data();
    void deltaBuiltFromDownloadedSignature();
    void unusableSignatureGives12345();
    void patchChain_data();
    void patchChain();
    void symlinkedPrivateFolderIsRefused();
    void destroyingManagerReportsNothingQueued();

private:
    // Repeats the naming rule of the code under test: a folder below the temp location that ends
    // in the numeric user id, for example "/orvservice-1000" for user 1000. It holds for the
    // worker only because initTestCase() points TMPDIR at m_tmp.
    QString privateDir() const { return m_tmp.path() + QStringLiteral("/orvservice-") + QString::number(getuid()); }
    QString file(const QString& name) const { return m_data.filePath(name); }

    // Serves as the temp location, so the private folder lies in here. Inputs go to m_data
    // instead, which keeps them apart from what the worker writes.
    QTemporaryDir m_tmp;
    // Shared by the tests, hence the different input names such as "new" and "new2": a file
    // written by one test is still there in the next.
    QTemporaryDir m_data;
    ScriptedHttpServer* m_server = nullptr;
    FileStorageComm* m_storage = nullptr;
};

void TestRdiffManager::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY(m_data.isValid());
    // The private folder goes below TempLocation; keep it inside this test's own folder.
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    // The types must be known by name before a QSignalSpy can record them, before invokeMethod can
    // match them through Q_ARG, and before a queued connection can copy them into an event.
    qRegisterMetaType<SnapshotJob*>("SnapshotJob*");
    qRegisterMetaType<SnapshotJobList>("SnapshotJobList");
    qRegisterMetaType<RestoreJob*>("RestoreJob*");
    qRegisterMetaType<RestoreJobList>("RestoreJobList");
    qRegisterMetaType<QList<BackupFileData*>>("QList<BackupFileData*>");
    qRegisterMetaType<FileStorageJobData>("FileStorageJobData");
}

void TestRdiffManager::init()
{
    m_server = new ScriptedHttpServer();
    QVERIFY(m_server->start());
    // A path that a test does not script gets a Hold reply.
    // destroyingManagerReportsNothingQueued() depends on this for its "/never" address;
    // deltaDownloadsAreThrottledToFive() replaces the default.
    ScriptedReply hold;
    hold.mode = ScriptedReply::Hold;
    m_server->setDefaultReply(hold);
    m_storage = new FileStorageComm();
}

void TestRdiffManager::cleanup()
{
    // Reverse order of init(): the storage facade goes first, while the server it talks to still
    // exists.
    delete m_storage;
    m_storage = nullptr;
    delete m_server;
    m_server = nullptr;
}

void TestRdiffManager::privateFolderIsMadeClosed_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("missing") << "missing" << true;
    QTest::newRow("own folder open to others") << "open" << true;
    QTest::newRow("a plain file") << "file" << false;
    QTest::newRow("a link to a folder") << "link" << false;
}

// An empty result is the refusal, and it must come with an error text. A folder of our own that is
// too open is tightened and accepted, whereas a file or a link under the same name is refused. The
// row "missing" matches no branch below, so nothing exists at the path when the call is made.
void TestRdiffManager::privateFolderIsMadeClosed()
{
    QFETCH(QString, before);
    QFETCH(bool, accepted);
    QTemporaryDir base;
    const QString dir = base.path() + QStringLiteral("/orvservice-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(dir);
    if (before == "open") {
        QCOMPARE(::mkdir(native.constData(), 0777), 0);
        // mkdir's mode is cut by the umask (0777 with umask 022 gives 0755), so chmod is needed to
        // get a folder that is really open to others.
        QCOMPARE(::chmod(native.constData(), 0777), 0);
    } else if (before == "file") {
        QVERIFY(writeFile(dir, "x"));
    } else if (before == "link") {
        QVERIFY(QDir(base.path()).mkdir("elsewhere"));
        QVERIFY(QFile::link(base.path() + "/elsewhere", dir));
    }
    QString error;
    const QString result = ServiceTempDir::ensurePrivateDir(base.path(), &error);
    QCOMPARE(!result.isEmpty(), accepted);
    if (accepted) {
        struct stat info;
        // lstat does not follow links, so a link to a folder with the right mode could not pass as
        // the folder itself.
        QCOMPARE(::lstat(native.constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        // The mask drops the file type bits, leaving the nine permission bits to compare with
        // 0700.
        QCOMPARE(int(info.st_mode & 0777), 0700);
    } else {
        QVERIFY(!error.isEmpty());
    }
}

void TestRdiffManager::leftoversClearedOnlyWhenUnused_data()
{
    QTest::addColumn<bool>("inUse");
    QTest::newRow("unused") << false;
    QTest::newRow("in use by another process") << true;
}

// What an earlier run left goes at start-up (files, folders, links, never what a link points
// to), unless another process works in the folder.
void TestRdiffManager::leftoversClearedOnlyWhenUnused()
{
    QFETCH(bool, inUse);
    QTemporaryDir base;
    QTemporaryDir outside;
    const QString dir = ServiceTempDir::ensurePrivateDir(base.path());
    QVERIFY(!dir.isEmpty());
    QVERIFY(writeFile(dir + "/a.txt_delta", "delta"));
    QVERIFY(writeFile(dir + "/.hidden_sig", "sig"));
    QVERIFY(QDir(dir).mkpath("sub/deeper"));
    QVERIFY(writeFile(dir + "/sub/deeper/x", "x"));
    const QString kept = outside.filePath("kept");
    QVERIFY(writeFile(kept, "not ours"));
    // The link leads to the folder that holds "kept". A clean-up that followed it would delete
    // that file, which the last check of this test would notice.
    QVERIFY(QFile::link(outside.path(), dir + "/link"));
    // Another process's shared lock: a lock of its own open file, as flock counts them.
    int other = -1;
    if (inUse) {
        other = ::open(QFile::encodeName(dir + "/" + ServiceTempDir::LOCK_FILE).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_SH), 0);
    }
    const int removed = ServiceTempDir::clearLeftovers(base.path());
    // Closing the descriptor drops the lock, so it has to wait until clearLeftovers() has
    // returned.
    if (other >= 0)
        ::close(other);
    // Without Hidden the listing would miss ".hidden_sig", and an entry left behind could go
    // unnoticed.
    const QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (inUse) {
        // -1 tells "not cleared because in use" apart from 0, which would mean that there was
        // nothing to remove.
        QCOMPARE(removed, -1);
        // The four leftovers (a.txt_delta, .hidden_sig, sub, link) plus the lock file.
        QCOMPARE(left.size(), 5);
    } else {
        // Top-level entries are counted: "sub" is one, although "deeper" and "x" go with it. The
        // lock file stays and is not counted.
        QCOMPARE(removed, 4);
        QCOMPARE(left, QStringList{QString::fromLatin1(ServiceTempDir::LOCK_FILE)});
    }
    QVERIFY(QFile::exists(kept));
}

// Two batches queued before one tick must come back in a single signal, in the order they were
// added, with the failed records still in their places. Results are written into the caller's
// records, so the list compared below holds the same pointers that went in.
void TestRdiffManager::signatureBatchesOfOneTickComeBackTogether()
{
    const QByteArray contentA = randomBytes(70000, 21);
    QVERIFY(writeFile(file("a"), contentA));
    QVERIFY(writeFile(file("b"), randomBytes(3000, 22)));
    BackupFileData a{{Field::AbsFileName, file("a")}, {Field::Size, 70000}};
    BackupFileData missing{{Field::AbsFileName, file("missing")}};
    // Has no file name at all, unlike "missing", which names a file that does not exist. Both must
    // fail with the same code without stopping the records after them.
    BackupFileData noName{{Field::Size, 5}};
    BackupFileData b{{Field::AbsFileName, file("b")}};

    RdiffManagerWorker worker(m_storage);
    QSignalSpy spy(&worker, &RdiffManagerWorker::signatureJobsCompleted);
    // The extra parentheses around the list keep the preprocessor from splitting the macro
    // argument at the comma between the pointers.
    QVERIFY(QMetaObject::invokeMethod(&worker, "addSignatureJobs", Qt::DirectConnection,
                                      Q_ARG(QList<BackupFileData*>, (QList<BackupFileData*>{&a, &missing}))));
    QVERIFY(QMetaObject::invokeMethod(&worker, "addSignatureJobs", Qt::DirectConnection,
                                      Q_ARG(QList<BackupFileData*>, (QList<BackupFileData*>{&noName, &b}))));
    // Expected warnings must be announced before the tick that causes them, and one that never
    // comes fails the test. The pattern leaves room for the temporary path, which differs from run
    // to run.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Signature generation failed: .*missing"));
    QTest::ignoreMessage(QtWarningMsg, "Signature generation failed: Size: 5");
    tick(worker);
    QCOMPARE(spy.count(), 1);
    const auto list = spy.takeFirst().at(0).value<QList<BackupFileData*>>();
    QCOMPARE(list, (QList<BackupFileData*>{&a, &missing, &noName, &b}));

    const QString signature = a.value(Field::SignatureName).toString();
    // The name comes from the MD5 of the path, not of the content, so the same file gets the same
    // signature name even after its content has changed.
    QCOMPARE(signature, privateDir() + "/" + md5Hex(file("a").toLocal8Bit()) + "_sig");
    // A reference signature made by the test helper; the worker's must equal it byte for byte.
    QVERIFY(rdiffSignature(file("a"), file("a.toolsig")));
    const QByteArray bytes = readFile(signature);
    QCOMPARE(bytes, readFile(file("a.toolsig")));
    QCOMPARE(a.value(Field::SignatureMd5).toByteArray(), md5Hex(bytes));
    QCOMPARE(a.value(Field::SignatureSha256).toByteArray(),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    QCOMPARE(a.value(Field::SignatureSize).toULongLong(), qulonglong(bytes.size()));
    QVERIFY(!a.contains(Field::SignatureError));
    QVERIFY(!b.contains(Field::SignatureError));
    QCOMPARE(readFile(file("a")), contentA); // the file itself is only read
    for (const BackupFileData* failed : {&missing, &noName}) {
        QCOMPARE(failed->value(Field::SignatureError).toInt(), 2345);
        QVERIFY(!failed->contains(Field::SignatureName));
    }
    // The queue was emptied by the first tick, so an idle tick must not send an empty list. The
    // spy is at zero because takeFirst() removed the earlier signal.
    tick(worker);
    QCOMPARE(spy.count(), 0);
}

void TestRdiffManager::deltaDownloadsAreThrottledToFive()
{
    // Downloads are answered at once; the storage facade's reports are blocked, so only the
    // reports made below count, and the distinct addresses asked for show what was started.
    m_server->setDefaultReply(ScriptedReply());
    const QSignalBlocker quiet(m_storage);
    // Counts distinct paths, so a path requested twice still counts as one started job.
    auto started = [this] {
        QSet<QByteArray> paths;
        for (const RecordedRequest& request : m_server->requests())
            paths.insert(request.path);
        return paths.size();
    };
    RdiffManagerWorker worker(m_storage);
    QSignalSpy done(&worker, &RdiffManagerWorker::deltaJobCompleted);
    SnapshotJobList jobs;
    for (int i = 1; i <= 7; ++i)
        jobs.append(deltaJob(QString::number(i), m_server->baseUrl() + "/sig/" + QString::number(i)));
    QVERIFY(QMetaObject::invokeMethod(&worker, "addDeltaJobs", Qt::DirectConnection, Q_ARG(SnapshotJobList, jobs)));

    tick(worker);
    QTRY_COMPARE_WITH_TIMEOUT(started(), 5, WAIT_MS);
    tick(worker);
    // Gives a sixth request time to reach the server; without the wait the check below could pass
    // merely because it ran too early.
    QTest::qWait(300);
    QCOMPARE(started(), 5); // five waiting: the rest stays queued
    QCOMPARE(done.count(), 0);

    // The 404 ends job 1 through the failure path, so no signature file is needed to free its
    // place.
    report(worker, 1, "1", 0, 404); // frees one place
    QCOMPARE(done.count(), 1);
    tick(worker);
    QTRY_COMPARE_WITH_TIMEOUT(started(), 6, WAIT_MS);

    // Three waiting (4, 5, 6): a tick may start two, and a job without address counts.
    report(worker, 1, "2", 0, 404);
    report(worker, 1, "3", 0, 404);
    // Drops the completions of jobs 1 to 3, so that index 0 below is the first job without an
    // address.
    done.clear();
    SnapshotJob* noUrlA = deltaJob("a", QString());
    SnapshotJob* noUrlB = deltaJob("b", QString());
    SnapshotJob* noUrlC = deltaJob("c", QString());
    // Adds them to the list that is deleted at the end; the worker is handed its own list with
    // just these three.
    jobs.append({noUrlA, noUrlB, noUrlC});
    QVERIFY(QMetaObject::invokeMethod(&worker, "addDeltaJobs", Qt::DirectConnection,
                                      Q_ARG(SnapshotJobList, (SnapshotJobList{noUrlA, noUrlB, noUrlC}))));
    tick(worker); // starts 7, completes a
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).value<SnapshotJob*>(), noUrlA);
    QCOMPARE(noUrlA->errorCode, 54321u);
    QTRY_COMPARE_WITH_TIMEOUT(started(), 7, WAIT_MS);
    // Jobs 4 to 7 hold four of the five places, so this tick may take one job. "b" uses up that
    // allowance but, having nothing to download, completes at once and holds no place afterwards,
    // which is why the next tick can take "c".
    tick(worker); // four waiting now: only b
    QCOMPARE(done.count(), 2);
    QCOMPARE(done.at(1).at(0).value<SnapshotJob*>(), noUrlB);
    // Still zero, which shows that "c" was not even looked at in this tick.
    QCOMPARE(noUrlC->errorCode, 0u);
    tick(worker);
    QCOMPARE(done.count(), 3);
    QCOMPARE(noUrlC->errorCode, 54321u);
    qDeleteAll(jobs);
}

// Either sign of failure must be enough by itself: an error code despite status 200, or a bad
// status without an error code.
void TestRdiffManager::failedSignatureDownloadGives777_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::newRow("status 200, network error") << 99 << 200;
    QTest::newRow("no error, status 404") << 0 << 404;
}

// A failed download ends the job with 777 and leaves its delta name empty, so a caller can tell
// that no delta exists.
void TestRdiffManager::failedSignatureDownloadGives777()
{
    QFETCH(int, error);
    QFETCH(int, status);
    RdiffManagerWorker worker(m_storage);
    QSignalSpy done(&worker, &RdiffManagerWorker::deltaJobCompleted);
    SnapshotJob* job = deltaJob("j", m_server->baseUrl() + "/sig");
    QVERIFY(QMetaObject::invokeMethod(&worker, "addDeltaJobs", Qt::DirectConnection, Q_ARG(SnapshotJobList, {job})));
    tick(worker);
    // A plain string has to match the whole message, including the double space and the quotes.
    QTest::ignoreMessage(QtWarningMsg, "Signature download failed :  \"j\"");
    report(worker, 1, "j", error, status);
    QCOMPARE(done.count(), 1);
    QCOMPARE(job->errorCode, 777u);
    QVERIFY(job->deltaName.isEmpty());
    delete job;
}

// A report counts only if both its type and its id fit a waiting job. Each foreign report carries
// status 404, so one taken for the job's own would end it and show up as a completion.
void TestRdiffManager::foreignReportsChangeNothing()
{
    RdiffManagerWorker worker(m_storage);
    QSignalSpy done(&worker, &RdiffManagerWorker::deltaJobCompleted);
    SnapshotJob* job = deltaJob("k", m_server->baseUrl() + "/sig");
    QVERIFY(QMetaObject::invokeMethod(&worker, "addDeltaJobs", Qt::DirectConnection, Q_ARG(SnapshotJobList, {job})));
    tick(worker);
    report(worker, 0, "k", 0, 404); // an upload's report
    report(worker, 2, "k", 0, 404); // a restore download's report
    QTest::ignoreMessage(QtWarningMsg, "There is no such job waiting for sign download:  \"other\"");
    report(worker, 1, "other", 0, 404);
    QCOMPARE(done.count(), 0);
    QCOMPARE(job->errorCode, 0u);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Signature download failed"));
    // Same id with the right type: the job ends now, which proves that the earlier reports did not
    // quietly remove it from the waiting list.
    report(worker, 1, "k", 0, 404); // still waiting
    QCOMPARE(done.count(), 1);
    delete job;
}

// With the new file's signature (made when it was hashed) and without.
void TestRdiffManager::deltaBuiltFromDownloadedSignature_data()
{
    QTest::addColumn<bool>("newSignature");
    QTest::newRow("new signature at hand") << true;
    QTest::newRow("no new signature") << false;
}

// Runs the whole path through RdiffManager: download of the old signature, delta against the new
// file, sums, completion and removal of the download. The outcome has to be the same whether or
// not the job brings a signature of the new file.
void TestRdiffManager::deltaBuiltFromDownloadedSignature()
{
    QFETCH(bool, newSignature);
    const QByteArray old = randomBytes(150000, 31);
    QByteArray changed = old;
    // Replaces bytes 20000 to 24999 with as many others, so the length stays 150000 and most of
    // the old file can be reused by the delta.
    changed.replace(20000, 5000, randomBytes(5000, 32));
    QVERIFY(writeFile(file("old"), old));
    QVERIFY(writeFile(file("new"), changed));
    QVERIFY(rdiffSignature(file("old"), file("old.sig")));
    QVERIFY(rdiffSignature(file("new"), file("new.sig")));
    ScriptedReply signature;
    signature.body = readFile(file("old.sig"));
    // Scripted under the bare path, although the job's address also carries a query.
    m_server->script("/prev.sig", signature);

    // Declared before the manager and therefore destroyed after it, so the manager's pointer to
    // the job stays valid throughout.
    SnapshotJob job;
    job.jobId = "delta-1";
    job.fileName = file("new");
    job.signUrl = m_server->baseUrl() + "/prev.sig?token=t";
    job.setSignHeaders({{"x-storage-key", "k"}});
    if (newSignature)
        job.signName = file("new.sig");
    const QString deltaName = RdiffManagerWorker::generateDeltaName(job.fileName);
    const QString downName = RdiffManagerWorker::generateSignatureDownName(job.fileName);
    // An old delta under the same name must be replaced, not added to or taken for the result.
    QVERIFY(writeFile(deltaName, "stale delta"));

    RdiffManager manager(m_storage);
    QList<SnapshotJob*> completed;
    // The queued connection with this object as receiver runs the lambda in the test's own thread,
    // while QTRY processes events. The list therefore needs no lock.
    connect(&manager, &RdiffManager::deltaJobCompleted, this,
            [&completed](SnapshotJob* j) { completed.append(j); }, Qt::QueuedConnection);
    manager.addDeltaJobs({&job});
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, WAIT_MS);

    QCOMPARE(completed.first(), &job);
    QCOMPARE(job.errorCode, 0u);
    QCOMPARE(job.deltaName, deltaName);
    const QByteArray delta = readFile(deltaName);
    QCOMPARE(job.deltaSize, quint64(delta.size()));
    QCOMPARE(job.deltaMd5, md5Hex(delta));
    QCOMPARE(job.deltaSha256, QCryptographicHash::hash(delta, QCryptographicHash::Sha256).toHex());
    // First proof of the delta: applied to the old file, it must rebuild the new one. The
    // comparison with the tool's own delta further down is stricter, since many different deltas
    // could rebuild the same file.
    QVERIFY(runRdiff({"patch", file("old"), deltaName, file("rebuilt")}));
    QCOMPARE(readFile(file("rebuilt")), changed);
    QVERIFY(runRdiff({"delta", file("old.sig"), file("new"), file("tool.delta")}));
    QCOMPARE(delta, readFile(file("tool.delta")));
    // Polled rather than checked once, because the download may be removed only after the
    // completion has been reported.
    QTRY_VERIFY(!QFile::exists(downName));
    QVERIFY(QFile::exists(file("new.sig"))); // the upload's, not ours to remove
    QCOMPARE(m_server->requests().first().headers.value("x-storage-key"), QByteArray("k"));
    // The private folder is shared with later tests, so the delta is not left in it.
    QFile::remove(deltaName);
}

// Here the download itself succeeds and its content is useless, which must give 12345 and not the
// 777 of a failed download. Neither the downloaded file nor a partial delta may remain.
void TestRdiffManager::unusableSignatureGives12345()
{
    QVERIFY(writeFile(file("new2"), randomBytes(5000, 41)));
    ScriptedReply garbage;
    garbage.body = "this is not a signature";
    m_server->script("/bad.sig", garbage);
    SnapshotJob job;
    job.jobId = "delta-2";
    job.fileName = file("new2");
    job.signUrl = m_server->baseUrl() + "/bad.sig";

    RdiffManager manager(m_storage);
    QList<SnapshotJob*> completed;
    connect(&manager, &RdiffManager::deltaJobCompleted, this,
            [&completed](SnapshotJob* j) { completed.append(j); }, Qt::QueuedConnection);
    manager.addDeltaJobs({&job});
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, WAIT_MS);
    QCOMPARE(job.errorCode, 12345u);
    QVERIFY(job.deltaName.isEmpty());
    QTRY_VERIFY(!QFile::exists(RdiffManagerWorker::generateSignatureDownName(job.fileName)));
    QVERIFY(!QFile::exists(RdiffManagerWorker::generateDeltaName(job.fileName)));
}

// A chain must begin with a base, otherwise it is refused with 666. With no delta to apply there
// is nothing to do, and that counts as success. A delta that cannot be applied gives 777.
void TestRdiffManager::patchChain_data()
{
    QTest::addColumn<QString>("layout"); // B = base, D = delta, X = broken delta
    QTest::addColumn<uint>("error");
    QTest::newRow("base, delta 1, delta 2") << "BDD" << 0u;
    QTest::newRow("base, delta") << "BD" << 0u;
    QTest::newRow("first version a delta") << "DBD" << 666u;
    QTest::newRow("lone base") << "B" << 0u;
    QTest::newRow("no versions") << "" << 0u;
    QTest::newRow("delta that does not apply") << "BX" << 777u;
}

// Builds real version files from the layout string, runs one patch job and checks both the result
// and what became of the inputs. A successful chain uses up its inputs; a refused or empty one
// leaves them alone.
void TestRdiffManager::patchChain()
{
    QFETCH(QString, layout);
    QFETCH(uint, error);
    QTemporaryDir dir;
    // Generations of the file; delta i turns generation i-1 into generation i.
    QList<QByteArray> generations{randomBytes(120000, 51)};
    for (int i = 1; i < 3; ++i)
        generations.append(edited(generations.last(), 51 + 10 * i));
    for (int i = 0; i < generations.size(); ++i)
        QVERIFY(writeFile(dir.filePath(QString("gen%1").arg(i)), generations.at(i)));

    RestoreJob job;
    job.targetFileName = dir.filePath("restored");
    QStringList inputs;
    // Counts the deltas so far, which also picks the generations. For "BDD", v1 is the delta from
    // gen0 to gen1 and v2 the one from gen1 to gen2, so the target must equal generation 2.
    int deltas = 0;
    for (int i = 0; i < layout.size(); ++i) {
        const QString name = dir.filePath(QString("v%1").arg(i));
        if (layout.at(i) == 'B') {
            QVERIFY(QFile::copy(dir.filePath("gen0"), name));
        } else if (layout.at(i) == 'D') {
            ++deltas;
            QVERIFY(rdiffSignature(dir.filePath(QString("gen%1").arg(deltas - 1)), dir.filePath("s")));
            QVERIFY(runRdiff({"delta", dir.filePath("s"), dir.filePath(QString("gen%1").arg(deltas)), name}));
        } else {
            QVERIFY(writeFile(name, "broken delta"));
        }
        job.versions.append(RestoreFileVersion(QString(), name, layout.at(i) == 'B', {}));
        inputs.append(name);
    }
    // Contents before the run, needed to show that inputs were left unchanged and not merely left
    // in place.
    QMap<QString, QByteArray> before;
    for (const QString& name : inputs)
        before.insert(name, readFile(name));

    RdiffManagerWorker worker(m_storage);
    QSignalSpy done(&worker, &RdiffManagerWorker::patchJobCompleted);
    QVERIFY(QMetaObject::invokeMethod(&worker, "addPatchJobs", Qt::DirectConnection, Q_ARG(RestoreJobList, {&job})));
    tick(worker);
    // One completion is due whatever the layout, even for a job without versions.
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().value<RestoreJob*>(), &job);
    QCOMPARE(job.error, error);

    if (error == 0 && deltas > 0) {
        QCOMPARE(readFile(job.targetFileName), generations.at(deltas));
        for (const QString& name : inputs)
            QVERIFY2(!QFile::exists(name), qPrintable(name));
    } else if (error == 777) {
        // After a failed patch, base and delta must both still be there, so nothing needed for
        // another attempt is lost.
        QVERIFY(QFile::exists(inputs.at(0)));
        QVERIFY(QFile::exists(inputs.at(1)));
    } else {
        // Nothing touched: every input as it was, no target.
        for (const QString& name : inputs)
            QCOMPARE(readFile(name), before.value(name));
        QVERIFY(!QFile::exists(job.targetFileName));
    }
}

// With a link in place of the private folder, the worker must fail the signature job with 2345 and
// write nothing to where the link points.
void TestRdiffManager::symlinkedPrivateFolderIsRefused()
{
    QTemporaryDir victim;
    // Earlier tests may have left the real folder here, and the link cannot be made while that
    // name is taken.
    QDir(privateDir()).removeRecursively();
    QVERIFY(QFile::link(victim.path(), privateDir()));
    QVERIFY(writeFile(file("c"), randomBytes(4000, 61)));
    BackupFileData record{{Field::AbsFileName, file("c")}};
    RdiffManagerWorker worker(m_storage);
    QSignalSpy spy(&worker, &RdiffManagerWorker::signatureJobsCompleted);
    QVERIFY(QMetaObject::invokeMethod(&worker, "addSignatureJobs", Qt::DirectConnection,
                                      Q_ARG(QList<BackupFileData*>, {&record})));
    tick(worker);
    // Removes the link, not its target. This comes before the checks because a failing check
    // returns at once, and a link left behind would make later tests fail too.
    QFile::remove(privateDir());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(record.value(Field::SignatureError).toInt(), 2345);
    QVERIFY(QDir(victim.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Destroying the manager while a download is pending must neither report the job nor change it.
void TestRdiffManager::destroyingManagerReportsNothingQueued()
{
    SnapshotJob held;
    held.jobId = "held";
    held.fileName = file("whatever");
    held.signUrl = m_server->baseUrl() + "/never";
    RestoreJob restore;
    // The trailing underscore is needed because Qt defines "signals" as a macro.
    int signals_ = 0;
    {
        RdiffManager manager(m_storage);
        // The receiver is the test object, which outlives the manager, so a signal sent during
        // destruction would still be delivered afterwards and counted.
        connect(&manager, &RdiffManager::deltaJobCompleted, this, [&signals_] { ++signals_; }, Qt::QueuedConnection);
        manager.addDeltaJobs({&held});
        // Waits until the request has reached the server; otherwise the manager might be destroyed
        // before the job had started.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 1, WAIT_MS);
    }
    QCoreApplication::sendPostedEvents(); // a report it made would be waiting here
    QCOMPARE(signals_, 0);
    QCOMPARE(held.errorCode, 0u);
}

// Provides a QCoreApplication, whose event loop the queued signals and QTRY waits need, without
// requiring a display.
QTEST_GUILESS_MAIN(TestRdiffManager)
#include "tst_rdiffmanager.moc"
