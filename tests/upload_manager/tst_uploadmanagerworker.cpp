// The upload worker driven by hand: ticks called directly, back-end replies and storage results
// injected as the slots' arguments; no thread, no network.

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include "communication/orvbackendrequestcreator.h"
#include "upload/uploadmanager.h"
#include "upload/uploadmanagerworker.h"
#include "uploadfakes.h"

using UList = QList<unsigned int>;

namespace {

// Builds a job that names its files but creates none on disk. The caller keeps ownership and
// passes the worker the raw pointer, so the unique_ptr has to live for as long as the worker may
// use the job. The signature defaults to 100 bytes, a size several tests below count on.
std::unique_ptr<SnapshotJob> makeJob(const QString& id, quint64 actualSize, quint64 signSize = 100)
{
    auto job = std::make_unique<SnapshotJob>();
    job->jobId = id;
    job->actualSize = actualSize;
    job->signSize = signSize;
    job->fileName = QStringLiteral("/data/%1").arg(id);
    job->signName = QStringLiteral("/tmp/%1.sig").arg(id);
    return job;
}

// One job's entry in a negotiate reply. Sizes of zero or less are left out, not written as 0, so
// entry(true) stands for a multipart answer that lacks its part_size.
QJsonObject entry(bool multi, int partSize = 0, bool signMulti = false, int signPartSize = 0)
{
    QJsonObject e{{"code", 0}, {"ignore_delta", false}, {"is_multipart", multi}, {"sign_is_multipart", signMulti}};
    if (partSize > 0)
        e.insert("part_size", partSize);
    if (signPartSize > 0)
        e.insert("sign_part_size", signPartSize);
    return e;
}

// Wraps the entries in the {"batch": [...]} envelope used by the negotiate, address and complete
// replies. Order matters: negotiate and complete entries belong to jobs by position, so a test has
// to list them in the order the jobs were sent.
QByteArray batchReply(const QJsonArray& batch)
{
    return QJsonDocument(QJsonObject{{"batch", batch}}).toJson(QJsonDocument::Compact);
}

// Addresses for every part number asked for; plain text addresses for file parts, objects for
// signature parts.
QByteArray urlsFor(const SnapshotUrlDataList& requests)
{
    QJsonArray batch;
    for (const SnapshotUrlData& r : requests) {
        // Both maps are written even when empty: a request B:[1]+s[] is answered with one file
        // address and an empty sign_urls object.
        QJsonObject urls, signUrls;
        for (uint p : r.partNumbers)
            urls.insert(QString::number(p), QStringLiteral("http://storage/%1/%2?sig=x").arg(r.jobId).arg(p));
        // Signature addresses take the object form with a header whose value is an array, so one
        // helper exercises both address forms. The array ["a","b"] should reach the transfer as
        // the single header value "a,b".
        for (uint p : r.signPartNumbers)
            signUrls.insert(QString::number(p),
                            QJsonObject{{"uri", QStringLiteral("http://storage/%1/s%2").arg(r.jobId).arg(p)},
                                        {"headers", QJsonObject{{"X-Key", QJsonArray{"a", "b"}}}}});
        batch.append(QJsonObject{{"job_id", r.jobId}, {"urls", urls}, {"sign_urls", signUrls}});
    }
    return batchReply(batch);
}

// Answers a transfer the worker handed to storage. Id, part number, kind and size are copied from
// the transfer, so the worker can match the result to its job; the defaults describe a successful
// store.
UploadPartResult result(const FSUploadJob* t, uint status = 200, uint error = 0, const QString& etag = QString())
{
    UploadPartResult r;
    r.jobId = t->id;
    r.statusCode = status;
    r.errorCode = error;
    // The default etag encodes kind, part and job: file part 2 of A gives "p2-A", signature part 1
    // gives "s1-A". A test can thus tell from the etag whether it was filed under the right part
    // and kind.
    r.etag = etag.isEmpty() ? QStringLiteral("%1%2-%3").arg(t->isSign ? "s" : "p").arg(t->part).arg(t->id) : etag;
    r.isSign = t->isSign;
    r.part = t->part;
    r.partSize = t->partSize;
    return r;
}

// The worker between a fake back end and a fake storage, with a spy on each outgoing signal tested
// here. Member order matters: the worker takes the addresses of both fakes and the spies attach to
// the worker, so construction runs top to bottom and destruction releases the spies first, then
// the worker, then the fakes.
struct Rig
{
    FakeBackend backend;
    FakeStorage storage;
    UploadManagerWorker worker{&backend, &storage};
    QSignalSpy parts{&worker, &UploadManagerWorker::partCompleted};
    QSignalSpy job{&worker, &UploadManagerWorker::jobCompleted};
    QSignalSpy jobs{&worker, &UploadManagerWorker::jobsCompleted};
    // Its arguments are the jobs of the failed batch, the code of the call and the raw reply, read
    // below as positions 0, 1 and 2.
    QSignalSpy batch{&worker, &UploadManagerWorker::batchError};
    // Shared by storeAll and by tests that answer single transfers by hand. Those must advance it
    // too, or storeAll would report the same transfer a second time.
    int answered = 0; // transfers of storage.handed already reported

    // Negotiates the jobs with the given reply entries.
    void negotiate(const SnapshotJobList& list, const QJsonArray& entries)
    {
        // The steps follow the protocol: queue the jobs, let a tick send the negotiate request,
        // then inject its answer. Give one entry per job in list order; another count fails the
        // whole batch.
        worker.addJobs(list);
        worker.onUpdateTimeout();
        worker.onBackupUploadParamsResponse(0, batchReply(entries));
    }
    // Reports every transfer not reported yet as stored.
    void storeAll()
    {
        // The index moves on before the slot runs and the size is read anew each round, so a
        // transfer is reported once even if handling a result adds to the list.
        while (answered < storage.handed.size())
            worker.onFSJobFinished(result(storage.handed.at(answered++)));
    }
    // One pass: tick, answer its url request with every address, store every part.
    void pass()
    {
        // The count before the tick shows whether the tick asked for addresses. If it did not,
        // there is nothing to answer, and replying to the previous request again would feed the
        // worker an answer it is not waiting for. The same tick may also send a complete request,
        // which pass() leaves unanswered.
        const int before = backend.urlRequests.size();
        worker.onUpdateTimeout();
        if (backend.urlRequests.size() == before)
            return;
        worker.onBackupUploadUrlsResponse(0, urlsFor(backend.urlRequests.constLast()));
        storeAll();
    }
    // Counts signals, not jobs: one jobsCompleted carrying two jobs adds 1. Zero means no job has
    // been handed back to its owner yet.
    int reported() const { return job.size() + jobs.size() + batch.size(); }
    // Bytes given by every progress report so far.
    qulonglong storedBytes() const
    {
        qulonglong sum = 0;
        for (const auto& args : parts)
            sum += args.at(0).toULongLong();
        return sum;
    }
};

// Renders an address request as one string, for example "A:[1,2,3]+s[1] B:[1]+s[]", so a single
// comparison covers the jobs, their order, the part numbers and the split between file and
// signature parts. An empty list gives an empty string.
QString describe(const SnapshotUrlDataList& list)
{
    QStringList out;
    for (const SnapshotUrlData& r : list) {
        QStringList p, s;
        for (uint n : r.partNumbers)
            p << QString::number(n);
        for (uint n : r.signPartNumbers)
            s << QString::number(n);
        out << QStringLiteral("%1:[%2]+s[%3]").arg(r.jobId, p.join(','), s.join(','));
    }
    return out.join(QLatin1Char(' '));
}

// Reads a job list out of recorded signal i. The conversion from QVariant relies on the meta types
// registered in initTestCase.
SnapshotJobList jobsOf(const QSignalSpy& spy, int i, int arg = 0)
{
    return spy.at(i).at(arg).value<SnapshotJobList>();
}

} // namespace

// QtTest runs each private slot as a test and calls a function ending in _data first to supply the
// rows for its namesake. The tests build their own fixtures, so no worker state carries over
// between tests or rows.
class TestUploadManagerWorker : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the first test, because the signal spies and the queued connections can only
    // carry job lists and results once their types are registered.
    void initTestCase() { UploadManager::registerMetaTypes(); }

    void twoJobPassPlanning();
    void partPlanning_data();
    void partPlanning();
    void negotiateFieldForms_data();
    void negotiateFieldForms();
    void zeroByteMultipartSendsOnlySignature();
    void ignoredDeltaUploadsWholeFile();
    void negotiateReplies_data();
    void negotiateReplies();
    void urlRequestFailure_data();
    void urlRequestFailure();
    void badAddressFailsJobAndCountsDownEarlierParts();
    void missingAddressesAreAskedAgain_data();
    void missingAddressesAreAskedAgain();
    void withheldAddressesGiveUp_data();
    void withheldAddressesGiveUp();
    void partCountBound_data();
    void partCountBound();
    void failedPart_data();
    void failedPart();
    void refusedAddressAskedAgain_data();
    void refusedAddressAskedAgain();
    void etagsAndCompleteBody();
    void completeReplies_data();
    void completeReplies();
    void facadeRunsJobsOnItsThread();
    void nextRequestWithinTheAnswersHandling();
    void completionAnsweredMidPass_data();
    void completionAnsweredMidPass();
    void lastPartReportedAfterTheNextRequest();
    void answersOnItsThreadHandledWithinTheSignal();
    void negotiateRefusedWithinTheAskLeavesTheJobs();
    void storageHeardOnlyWhilePartsAreOut();
    void nextPassPreparedWhilePartsAreOut();
    void firstPassPreparedWhileNegotiating();
    void nextBatchGoesWithTheAnswerEndingTheBatch();
    void nextBatchLeftToTheBackupThread_data();
    void nextBatchLeftToTheBackupThread();
};

// Follows two jobs through the limit of five parts per pass. Each has 30 bytes by 10, so three
// file parts and one signature part, eight in all: the first pass takes A's four and one of B's,
// the second takes B's remaining three.
void TestUploadManagerWorker::twoJobPassPlanning()
{
    Rig rig;
    auto a = makeJob("A", 30);
    auto b = makeJob("B", 30);
    rig.negotiate({a.get(), b.get()}, {entry(true, 10), entry(true, 10)});
    QCOMPARE(rig.backend.negotiated.size(), 1);
    QCOMPARE(a->parts, UList({1, 2, 3}));
    QCOMPARE(a->signParts, UList({1}));

    rig.worker.onUpdateTimeout();
    QCOMPARE(describe(rig.backend.urlRequests.at(0)), QStringLiteral("A:[1,2,3]+s[1] B:[1]+s[]"));
    // While the addresses are out no second pass starts.
    rig.worker.onUpdateTimeout();
    // Asking again now would request the same part numbers twice, since none of them has been
    // stored yet.
    QCOMPARE(rig.backend.urlRequests.size(), 1);

    rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(0)));
    QCOMPARE(rig.storage.handed.size(), 5);
    QCOMPARE(rig.worker.partsInFlight(), 5);
    // Transfers go out job by job, file parts before signature parts: indexes 0 to 2 are A's file
    // parts, 3 is A's signature and 4 is B's first part.
    const FSUploadJob* sign = rig.storage.handed.at(3);
    QVERIFY(sign->isSign);
    QCOMPARE(sign->fileName, a->signName);
    // The reply gave this header as an array of two values; they arrive joined by a comma.
    QCOMPARE(sign->headers.value("X-Key").toString(), QStringLiteral("a,b"));
    QCOMPARE(rig.storage.handed.at(0)->fileName, a->fileName);
    QCOMPARE(rig.storage.handed.at(0)->partSize, 10u);

    // Four of five stored: still no new pass.
    for (int i = 0; i < 4; ++i)
        rig.worker.onFSJobFinished(result(rig.storage.handed.at(rig.answered++)));
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.urlRequests.size(), 1);
    QVERIFY(rig.parts.isEmpty()); // reported as the pass ends
    rig.storeAll();
    // One report for the pass: three parts of A, one of B; the signature part adds none.
    QCOMPARE(rig.parts.size(), 1);
    // Three parts of A and one of B at 10 bytes each make 40.
    QCOMPARE(rig.storedBytes(), 40ull);

    rig.worker.onUpdateTimeout();
    QCOMPARE(describe(rig.backend.urlRequests.at(1)), QStringLiteral("B:[2,3]+s[1]"));
    QVERIFY(a->allPartsRequested);
    // The tick that asks for B's rest also sends A's complete request, as all four of A's parts
    // are stored. Completing one job does not wait for the other.
    QCOMPARE(rig.backend.completed.size(), 1);
    QCOMPARE(rig.backend.completed.at(0), SnapshotJobList({a.get()}));
    QCOMPARE(a->partEtags.keys(), UList({1, 2, 3}));
    QCOMPARE(a->signPartEtags.value(1), QStringLiteral("s1-A"));
    // The complete request is sent but not answered, so A is not reported yet.
    QCOMPARE(rig.reported(), 0);
}

// Expected plans round up: 25 bytes by 10 need three parts (10, 10, 5), while 20 by 10 need two,
// without an empty third. The signature size is makeJob's default, so 100 by 40 gives three parts
// (40, 40, 20).
void TestUploadManagerWorker::partPlanning_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<int>("partSize");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<bool>("signMulti");
    QTest::addColumn<int>("signPartSize");
    QTest::addColumn<UList>("parts");
    QTest::addColumn<UList>("signParts");

    QTest::newRow("single part") << false << 0 << quint64(1000) << false << 0 << UList{1} << UList{1};
    QTest::newRow("25 bytes by 10") << true << 10 << quint64(25) << false << 0 << UList{1, 2, 3} << UList{1};
    QTest::newRow("exact multiple") << true << 10 << quint64(20) << false << 0 << UList{1, 2} << UList{1};
    // A multipart file of no bytes has no parts at all, unlike the single-part case, where part 1
    // is sent for the whole file. The signature still goes out.
    QTest::newRow("0 bytes multipart") << true << 10 << quint64(0) << false << 0 << UList{} << UList{1};
    QTest::newRow("signature 100 by 40") << false << 0 << quint64(5) << true << 40 << UList{1} << UList{1, 2, 3};
}

void TestUploadManagerWorker::partPlanning()
{
    QFETCH(bool, multi);
    QFETCH(int, partSize);
    QFETCH(quint64, size);
    QFETCH(bool, signMulti);
    QFETCH(int, signPartSize);
    QFETCH(UList, parts);
    QFETCH(UList, signParts);

    Rig rig;
    auto job = makeJob("J", size);
    rig.negotiate({job.get()}, {entry(multi, partSize, signMulti, signPartSize)});
    QCOMPARE(job->parts, parts);
    QCOMPARE(job->signParts, signParts);
    // The job keeps the negotiated sizes as given, 0 where the reply had none.
    QCOMPARE(job->partSize, quint32(partSize));
    QCOMPARE(job->signPartSize, quint32(signPartSize));

    // Single-part transfers send the whole file; its progress is the whole size.
    rig.pass();
    // A transfer with partSize 0 stands for the whole file. The result copies that 0, so the 1000
    // bytes expected as progress in the first row have to come from the job's own size, not from
    // the storage result.
    if (!multi) {
        QCOMPARE(rig.storage.handed.at(0)->partSize, 0u);
        QCOMPARE(rig.storedBytes(), qulonglong(size));
    }
}

// The back end's fields read alike whether they come as JSON numbers and booleans or as text,
// and a missing or null field as its zero.
void TestUploadManagerWorker::negotiateFieldForms_data()
{
    // The rows run on a job of 25 bytes with a 100-byte signature, so sizes 10 and 40 plan three
    // parts each. The code column holds the error expected on the job, 0 when the entry is
    // accepted.
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<uint>("code");
    QTest::addColumn<UList>("parts");
    QTest::addColumn<UList>("signParts");

    QTest::newRow("numbers") << QJsonObject{{"code", 0}, {"is_multipart", true}, {"part_size", 10},
                                            {"sign_is_multipart", 1}, {"sign_part_size", 40.0}}
                             << 0u << UList{1, 2, 3} << UList{1, 2, 3};
    QTest::newRow("text") << QJsonObject{{"code", "0"}, {"ignore_delta", "false"}, {"is_multipart", "true"},
                                         {"part_size", "10"}, {"sign_is_multipart", "1"}, {"sign_part_size", "40"}}
                          << 0u << UList{1, 2, 3} << UList{1, 2, 3};
    // A null is_multipart reads as false, which leaves one part for the file and one for the
    // signature.
    QTest::newRow("null and missing") << QJsonObject{{"code", QJsonValue::Null}, {"is_multipart", QJsonValue::Null}}
                                      << 0u << UList{1} << UList{1};
    QTest::newRow("code as text") << QJsonObject{{"code", "42"}} << 42u << UList{} << UList{};
    // 4294967306 is 2^32 + 10. Cut to 32 bits it would become 10, a plausible part size that would
    // silently plan three parts, so the value has to be rejected, not wrapped.
    QTest::newRow("part size beyond 32 bits") << QJsonObject{{"is_multipart", true}, {"part_size", 4294967306.0}}
                                              << UploadError::MissingPartSize << UList{} << UList{};
    QTest::newRow("part size as text beyond 32 bits")
        << QJsonObject{{"is_multipart", true}, {"part_size", "4294967306"}} << UploadError::MissingPartSize << UList{}
        << UList{};
    // Read as unsigned 32 bits, -40 would turn into 4294967256 and plan a single part. It is
    // treated as no usable size instead.
    QTest::newRow("negative signature part size")
        << QJsonObject{{"sign_is_multipart", true}, {"sign_part_size", -40}} << UploadError::MissingSignPartSize
        << UList{} << UList{};
}

void TestUploadManagerWorker::negotiateFieldForms()
{
    QFETCH(QJsonObject, fields);
    QFETCH(uint, code);
    QFETCH(UList, parts);
    QFETCH(UList, signParts);

    Rig rig;
    auto job = makeJob("J", 25);
    rig.negotiate({job.get()}, {fields});
    QCOMPARE(job->errorCode, code);
    // A refused job gets no plan worth comparing, so the error code is all that is checked for it.
    if (code != 0)
        return;
    QCOMPARE(job->parts, parts);
    QCOMPARE(job->signParts, signParts);
}

// With no file parts the first pass consists of the signature alone. The job still has to reach
// its complete request, with an empty file etag map.
void TestUploadManagerWorker::zeroByteMultipartSendsOnlySignature()
{
    Rig rig;
    auto job = makeJob("Z", 0);
    rig.negotiate({job.get()}, {entry(true, 10)});
    rig.pass();
    QCOMPARE(describe(rig.backend.urlRequests.at(0)), QStringLiteral("Z:[]+s[1]"));
    // Signature bytes are not progress, so a pass that stores nothing else ends without a report.
    QCOMPARE(rig.parts.size(), 0);
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.completed.size(), 1);
    QVERIFY(job->partEtags.isEmpty());
    QCOMPARE(job->signPartEtags.keys(), UList({1}));
}

// Two delta jobs whose replies differ in ignore_delta. The accepted one uploads its 7-byte delta
// by 5, two parts; the other falls back to the whole file of 25 bytes by 10, three parts, and its
// delta file is deleted.
void TestUploadManagerWorker::ignoredDeltaUploadsWholeFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Rig rig;
    auto keep = makeJob("D", 25);
    keep->mode = SnapshotMode::Delta;
    keep->deltaSize = 7;
    keep->deltaName = dir.filePath("keep.delta");
    auto drop = makeJob("I", 25);
    drop->mode = SnapshotMode::Delta;
    drop->deltaSize = 7;
    drop->deltaName = dir.filePath("drop.delta");
    // Both deltas have to exist on disk beforehand; otherwise the later checks could not show that
    // one was removed and the other kept.
    for (const QString& name : {keep->deltaName, drop->deltaName}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1234567");
    }
    QJsonObject ignore = entry(true, 10);
    // Replaces the false that entry() already wrote under this key.
    ignore.insert("ignore_delta", true);
    rig.negotiate({keep.get(), drop.get()}, {entry(true, 5), ignore});

    QCOMPARE(keep->parts, UList({1, 2}));
    QVERIFY(QFile::exists(keep->deltaName));
    QVERIFY(drop->ignoreDelta);
    QCOMPARE(drop->parts, UList({1, 2, 3}));
    QVERIFY(!QFile::exists(drop->deltaName));

    rig.worker.onUpdateTimeout();
    rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(0)));
    QCOMPARE(rig.storage.handed.at(0)->fileName, keep->deltaName);
    // Job D takes indexes 0 to 2 (two delta parts and its signature), so 3 is the first part of
    // job I. It has to name the full file and the part size negotiated for it.
    const FSUploadJob* whole = rig.storage.handed.at(3);
    QCOMPARE(whole->id, QStringLiteral("I"));
    QCOMPARE(whole->fileName, drop->fileName);
    QCOMPARE(whole->partSize, 10u);
}

// Two kinds of failure are told apart. A failed call, a wrong entry count or an unreadable reply
// fails the whole batch through batchError; a bad entry fails just its own job through
// jobsCompleted while the others become active.
void TestUploadManagerWorker::negotiateReplies_data()
{
    QTest::addColumn<uint>("callError");
    QTest::addColumn<QJsonArray>("entries");
    QTest::addColumn<int>("batchErrorCode"); // -1: no batchError
    QTest::addColumn<QStringList>("failed");  // "id:code" reported through jobsCompleted
    QTest::addColumn<QStringList>("active");

    QJsonObject refused = entry(false);
    refused.insert("code", 42);
    const QJsonArray four{entry(false), entry(false), entry(false), entry(false)};
    // The entries are valid here, yet the call's error decides: none of them may be applied.
    QTest::newRow("call failed") << 0x01000007u << four << 0x01000007 << QStringList() << QStringList();
    // With fewer entries than jobs the positions cannot be trusted to line up, so no job is
    // accepted. The call itself succeeded, hence code 0.
    QTest::newRow("3 entries for 4 jobs") << 0u << QJsonArray{entry(false), entry(false), entry(false)} << 0
                                          << QStringList() << QStringList();
    QTest::newRow("no part_size") << 0u << QJsonArray{entry(false), entry(true), entry(true, 10), entry(false)} << -1
                                  << QStringList{"j1:1919"} << QStringList{"j0", "j2", "j3"};
    // Two jobs fail for different reasons, one for its missing size and one with the back end's
    // own code 42. Both are expected in a single jobsCompleted signal, in list order.
    QTest::newRow("no sign_part_size") << 0u << QJsonArray{entry(false), entry(false, 0, true), entry(false), refused}
                                       << -1 << QStringList{"j1:1920", "j3:42"} << QStringList{"j0", "j2"};
    // Empty entries tell the test to send a body that is not JSON.
    QTest::newRow("not json") << 0u << QJsonArray() << 0 << QStringList() << QStringList();
}

void TestUploadManagerWorker::negotiateReplies()
{
    QFETCH(uint, callError);
    QFETCH(QJsonArray, entries);
    QFETCH(int, batchErrorCode);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, active);

    Rig rig;
    // The list holds raw pointers. They stay valid while the vector grows, because reallocation
    // moves the unique_ptrs and not the jobs they own.
    std::vector<std::unique_ptr<SnapshotJob>> owned;
    SnapshotJobList list;
    for (int i = 0; i < 4; ++i) {
        owned.push_back(makeJob(QStringLiteral("j%1").arg(i), 50));
        list.append(owned.back().get());
    }
    // Done step by step instead of through rig.negotiate, as the test has to add a job between the
    // request and its answer.
    rig.worker.addJobs(list);
    rig.worker.onUpdateTimeout();
    // Jobs added meanwhile wait for the next negotiate request.
    auto late = makeJob("late", 5);
    rig.worker.addJob(late.get());
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.negotiated.size(), 1);
    // The late job must stay out of the request already sent: the answer is matched by position,
    // and a fifth job would make the count differ.
    QCOMPARE(rig.backend.negotiated.at(0), list);

    const QByteArray reply = entries.isEmpty() ? QByteArray("<html>") : batchReply(entries);
    rig.worker.onBackupUploadParamsResponse(callError, reply);

    QCOMPARE(rig.batch.size(), batchErrorCode < 0 ? 0 : 1);
    if (batchErrorCode >= 0) {
        // The batch error names the four jobs that were asked about and leaves out the one still
        // waiting.
        QCOMPARE(jobsOf(rig.batch, 0), list);
        QCOMPARE(rig.batch.at(0).at(1).toUInt(), uint(batchErrorCode));
        QCOMPARE(rig.batch.at(0).at(2).toByteArray(), reply);
    }
    QStringList gotFailed;
    if (!rig.jobs.isEmpty()) {
        QCOMPARE(rig.jobs.size(), 1);
        for (SnapshotJob* j : jobsOf(rig.jobs, 0))
            gotFailed << QStringLiteral("%1:%2").arg(j->jobId).arg(j->errorCode);
    }
    QCOMPARE(gotFailed, failed);
    QStringList gotActive;
    for (SnapshotJob* j : rig.worker.jobs(UploadJobState::Active))
        gotActive << j->jobId;
    QCOMPARE(gotActive, active);
    // Whatever the answer was, no job may stay in this state, since no further answer would come
    // for it.
    QVERIFY(rig.worker.jobs(UploadJobState::AskingParams).isEmpty());

    // The waiting job is negotiated next.
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.negotiated.size(), 2);
    QCOMPARE(rig.backend.negotiated.at(1), SnapshotJobList({late.get()}));
}

// Both rows expect the same outcome, the loss of all active jobs in one batchError. They differ in
// the code: the call's own error, or 0 when the call succeeded but its batch is one entry short.
void TestUploadManagerWorker::urlRequestFailure_data()
{
    QTest::addColumn<uint>("callError");
    QTest::addColumn<bool>("shortBatch");
    QTest::newRow("call failed") << 0x01000005u << false;
    QTest::newRow("one entry for two jobs") << 0u << true;
}

void TestUploadManagerWorker::urlRequestFailure()
{
    QFETCH(uint, callError);
    QFETCH(bool, shortBatch);

    Rig rig;
    auto a = makeJob("A", 5);
    auto b = makeJob("B", 5);
    rig.negotiate({a.get(), b.get()}, {entry(false), entry(false)});
    rig.worker.onUpdateTimeout();
    // A copy, so that dropping an entry does not alter the request the fake recorded.
    SnapshotUrlDataList asked = rig.backend.urlRequests.at(0);
    if (shortBatch)
        asked.removeLast();
    // In the first row the body holds usable addresses for both jobs; with an error code set they
    // still must not be used.
    rig.worker.onBackupUploadUrlsResponse(callError, urlsFor(asked));

    QCOMPARE(rig.batch.size(), 1);
    QCOMPARE(jobsOf(rig.batch, 0), SnapshotJobList({a.get(), b.get()}));
    QCOMPARE(rig.batch.at(0).at(1).toUInt(), callError);
    QVERIFY(rig.storage.handed.isEmpty());
    QVERIFY(rig.worker.jobs(UploadJobState::Active).isEmpty());
    // With both jobs handed back, a further tick has nobody to ask addresses for and nothing more
    // to report.
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.urlRequests.size(), 1);
    QCOMPARE(rig.reported(), 1);
}

// An address of the wrong type fails its own job at once. Transfers already built from the same
// reply cannot be recalled, so the worker still has to count their results, or the pass would
// never end.
void TestUploadManagerWorker::badAddressFailsJobAndCountsDownEarlierParts()
{
    Rig rig;
    auto a = makeJob("A", 30);
    auto b = makeJob("B", 5);
    rig.negotiate({a.get(), b.get()}, {entry(true, 10), entry(false)});
    rig.worker.onUpdateTimeout();
    QCOMPARE(describe(rig.backend.urlRequests.at(0)), QStringLiteral("A:[1,2,3]+s[1] B:[1]+s[]"));

    // Member "2" is a number, neither text nor an object. Part 1 comes before it and is sent; part
    // 3 has a good address but comes after it and is not.
    const QJsonObject badA{{"job_id", "A"}, {"urls", QJsonObject{{"1", "http://storage/A/1"}, {"2", 17}, {"3", "http://storage/A/3"}}}};
    const QJsonObject goodB{{"job_id", "B"}, {"urls", QJsonObject{{"1", "http://storage/B/1"}}}};
    rig.worker.onBackupUploadUrlsResponse(0, batchReply({badA, goodB}));

    QCOMPARE(rig.job.size(), 1);
    QCOMPARE(rig.job.at(0).at(0).value<SnapshotJob*>(), a.get());
    QCOMPARE(a->errorCode, UploadError::BadAddress);
    // Part 1 of A was built before the bad member and still goes out, as does B's part.
    QCOMPARE(rig.storage.handed.size(), 2);
    QCOMPARE(rig.storage.handed.at(0)->id, QStringLiteral("A"));
    QCOMPARE(rig.worker.partsInFlight(), 2);

    rig.storeAll();
    QCOMPARE(rig.worker.partsInFlight(), 0);
    QCOMPARE(rig.parts.size(), 1);
    QCOMPARE(rig.storedBytes(), 5ull); // B only: A was reported already
    // A's part 1 was stored after the job had been reported, so its result only lowers the
    // in-flight count and leaves the job untouched.
    QVERIFY(a->partEtags.isEmpty());
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.urlRequests.size(), 2);
    // The next pass serves B alone and does not report A a second time.
    QCOMPARE(describe(rig.backend.urlRequests.at(1)), QStringLiteral("B:[]+s[1]"));
    QCOMPARE(rig.job.size(), 1);
}

// The first request is A:[1,2,3]+s[1] B:[1]+s[] in each row. The handed column counts the
// transfers the reply allows, and nextPass shows what remains to be asked.
void TestUploadManagerWorker::missingAddressesAreAskedAgain_data()
{
    QTest::addColumn<QJsonObject>("entryA");
    QTest::addColumn<int>("handed");
    QTest::addColumn<QString>("nextPass");

    const QJsonObject signs{{"1", "http://storage/A/s1"}};
    // Usable are A's part 1, A's signature and B's part 1, three in all. Parts 2 and 3 stay on A's
    // list and come first in the next request.
    QTest::newRow("fewer addresses than parts")
        << QJsonObject{{"job_id", "A"}, {"urls", QJsonObject{{"1", "http://s/1"}}}, {"sign_urls", signs}} << 3
        << QStringLiteral("A:[2,3]+s[] B:[]+s[1]");
    // An address entry is checked against its job id, not taken by position alone. Nothing is sent
    // for A, so its whole request is repeated, and B's single part is the one transfer.
    QTest::newRow("unknown job id")
        << QJsonObject{{"job_id", "nobody"}, {"urls", QJsonObject{{"1", "http://s/1"}}}} << 1
        << QStringLiteral("A:[1,2,3]+s[1] B:[]+s[1]");
    // Numbers 4 and "x" and signature 2 were never requested. Sending them would store parts
    // outside the plan, so exactly the five requested ones go out.
    QTest::newRow("parts not asked for are skipped")
        << QJsonObject{{"job_id", "A"},
                       {"urls", QJsonObject{{"1", "http://s/1"}, {"2", "http://s/2"}, {"3", "http://s/3"},
                                            {"4", "http://s/4"}, {"x", "http://s/x"}}},
                       {"sign_urls", QJsonObject{{"1", "http://s/s1"}, {"2", "http://s/s2"}}}}
        << 5 << QStringLiteral("B:[]+s[1]");
}

void TestUploadManagerWorker::missingAddressesAreAskedAgain()
{
    QFETCH(QJsonObject, entryA);
    QFETCH(int, handed);
    QFETCH(QString, nextPass);

    Rig rig;
    auto a = makeJob("A", 30);
    auto b = makeJob("B", 5);
    rig.negotiate({a.get(), b.get()}, {entry(true, 10), entry(false)});
    rig.worker.onUpdateTimeout();
    const QJsonObject entryB{{"job_id", "B"}, {"urls", QJsonObject{{"1", "http://s/B1"}}}};
    rig.worker.onBackupUploadUrlsResponse(0, batchReply({entryA, entryB}));

    QCOMPARE(rig.storage.handed.size(), handed);
    QCOMPARE(rig.worker.partsInFlight(), handed);
    rig.storeAll();
    QCOMPARE(rig.worker.partsInFlight(), 0);
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.urlRequests.size(), 2);
    QCOMPARE(describe(rig.backend.urlRequests.at(1)), nextPass);
    // A reply that holds back some addresses is not a failure in itself; neither job is reported.
    QCOMPARE(rig.reported(), 0);
}

// The back end answers with the right count of entries but never a usable address for A: A fails
// with its own code after MAX_IDLE_PASSES passes, not asked again; a pass that sends one part
// starts the count anew.
void TestUploadManagerWorker::withheldAddressesGiveUp_data()
{
    QTest::addColumn<QJsonObject>("entryA");
    QTest::newRow("no addresses") << QJsonObject{{"job_id", "A"}, {"urls", QJsonObject()}};
    QTest::newRow("only parts not asked for") << QJsonObject{{"job_id", "A"}, {"urls", QJsonObject{{"9", "http://s/9"}}}};
    QTest::newRow("another job named") << QJsonObject{{"job_id", "nobody"}, {"urls", QJsonObject{{"1", "http://s/1"}}}};
}

void TestUploadManagerWorker::withheldAddressesGiveUp()
{
    QFETCH(QJsonObject, entryA);
    // Taken from the worker's constant, so the test follows the limit when it changes.
    const int limit = UploadManagerWorker::MAX_IDLE_PASSES;
    Rig rig;
    auto a = makeJob("A", 30);
    rig.negotiate({a.get()}, {entry(true, 10)});
    // A tick that asks and an answer that yields no transfer. With no parts out the pass is over
    // at once, and the next tick can ask again.
    auto idlePass = [&] {
        rig.worker.onUpdateTimeout();
        rig.worker.onBackupUploadUrlsResponse(0, batchReply({entryA}));
    };

    // Stops one short of the limit, so one more pass like these would fail the job if the count
    // were not reset by the part sent next.
    for (int i = 0; i < limit - 1; ++i)
        idlePass();
    // One part goes out: the count starts again.
    rig.worker.onUpdateTimeout();
    rig.worker.onBackupUploadUrlsResponse(
        0, batchReply({QJsonObject{{"job_id", "A"}, {"urls", QJsonObject{{"1", "http://s/A1"}}}}}));
    QCOMPARE(rig.storage.handed.size(), 1);
    rig.storeAll();
    for (int i = 0; i < limit - 1; ++i)
        idlePass();
    // By now there were 2 * limit - 2 idle passes in total but never limit in a row, so the job
    // has to be still alive.
    QCOMPARE(rig.reported(), 0);

    idlePass();
    QCOMPARE(rig.reported(), 1);
    QCOMPARE(rig.job.size(), 1);
    QCOMPARE(rig.job.at(0).at(0).value<SnapshotJob*>(), a.get());
    QCOMPARE(a->errorCode, UploadError::NoAddresses);
    const int asked = rig.backend.urlRequests.size();
    // The sum is (limit - 1) idle passes, one that sent a part, (limit - 1) idle ones and the
    // final one: 2 * limit requests.
    QCOMPARE(asked, 2 * limit);
    // Once given up, the job must not cause another request.
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.urlRequests.size(), asked);
    QVERIFY(rig.worker.jobs(UploadJobState::Active).isEmpty());
}

// A negotiated plan of more than MAX_PARTS parts (or no part size) fails the job at once,
// before any part list is built.
void TestUploadManagerWorker::partCountBound_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<int>("partSize");
    QTest::addColumn<quint64>("signSize");
    QTest::addColumn<int>("signPartSize");
    QTest::addColumn<uint>("code"); // 0: negotiated

    // With a part size of 1 the byte count equals the part count, which puts the first two rows
    // exactly on the bound and one past it.
    const quint64 max = UploadManagerWorker::MAX_PARTS;
    QTest::newRow("exactly the limit") << max << 1 << quint64(10) << 0 << 0u;
    QTest::newRow("one part over") << max + 1 << 1 << quint64(10) << 0 << UploadError::TooManyParts;
    // 64 << 20 is 67108864 bytes and as many parts. Refusing it before building the list avoids
    // allocating that many numbers.
    QTest::newRow("64 MiB by 1 byte") << (quint64(64) << 20) << 1 << quint64(10) << 0 << UploadError::TooManyParts;
    QTest::newRow("signature over") << quint64(10) << 0 << 2 * max << 1 << UploadError::TooManyParts;
    // The -1 is a marker for the test body, not a size to send: it makes the file multipart with
    // an explicit part_size of 0.
    QTest::newRow("part size 0") << quint64(10) << -1 << quint64(10) << 0 << UploadError::MissingPartSize;
}

void TestUploadManagerWorker::partCountBound()
{
    QFETCH(quint64, size);
    QFETCH(int, partSize);
    QFETCH(quint64, signSize);
    QFETCH(int, signPartSize);
    QFETCH(uint, code);

    Rig rig;
    auto job = makeJob("J", size, signSize);
    // Any nonzero partSize means multipart. A negative one is passed on as 0, so entry() leaves
    // the key out and the next statement adds it with the value 0, which has to be treated like an
    // absent size.
    QJsonObject e = entry(partSize != 0, partSize > 0 ? partSize : 0, signPartSize > 0, signPartSize);
    if (partSize < 0)
        e.insert("part_size", 0);
    rig.negotiate({job.get()}, {e});
    if (code == 0) {
        QCOMPARE(rig.reported(), 0);
        // Comparing parts with bytes holds because the one accepted row uses parts of 1 byte.
        QCOMPARE(quint64(job->parts.size()), size);
        return;
    }
    QCOMPARE(rig.jobs.size(), 1);
    QCOMPARE(jobsOf(rig.jobs, 0), SnapshotJobList({job.get()}));
    QCOMPARE(job->errorCode, code);
    // One file part is allowed, because when only the signature exceeds the bound the file's
    // single part may already be planned. No long list may exist in either case.
    QVERIFY(job->parts.size() <= 1);
    QVERIFY(job->signParts.isEmpty());
    QVERIFY(rig.worker.jobs(UploadJobState::Active).isEmpty());
}

// The order in which the code is chosen: a network error wins, then an HTTP status that is not a
// success, and with neither the worker's own NoHttpStatus. A result with error 0 and status 0
// therefore does not pass as stored.
void TestUploadManagerWorker::failedPart_data()
{
    QTest::addColumn<uint>("error");
    QTest::addColumn<uint>("status");
    QTest::addColumn<uint>("code");
    QTest::newRow("network error") << 3u << 0u << 3u;
    QTest::newRow("error 0, status 404") << 0u << 404u << 404u;
    QTest::newRow("error 0, no status") << 0u << 0u << UploadError::NoHttpStatus;
}

void TestUploadManagerWorker::failedPart()
{
    QFETCH(uint, error);
    QFETCH(uint, status);
    QFETCH(uint, code);

    Rig rig;
    auto a = makeJob("A", 30);
    rig.negotiate({a.get()}, {entry(true, 10)});
    rig.worker.onUpdateTimeout();
    rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(0)));
    QCOMPARE(rig.storage.handed.size(), 4);

    rig.worker.onFSJobFinished(result(rig.storage.handed.at(0)));
    // Part 2 fails while part 3 and the signature are still out. The job is reported at once,
    // without waiting for them.
    rig.worker.onFSJobFinished(result(rig.storage.handed.at(1), status, error));
    QCOMPARE(rig.job.size(), 1);
    QCOMPARE(a->errorCode, code);
    QVERIFY(rig.worker.jobs(UploadJobState::Active).isEmpty());

    // Late results of the reported job only lower the count.
    rig.worker.onFSJobFinished(result(rig.storage.handed.at(2)));
    rig.worker.onFSJobFinished(result(rig.storage.handed.at(3)));
    QCOMPARE(rig.worker.partsInFlight(), 0);
    QCOMPARE(rig.parts.size(), 1);
    // Part 1's 10 bytes count although its job failed later. Part 3 was stored after the report
    // and adds nothing.
    QCOMPARE(rig.storedBytes(), 10ull); // the part stored before the failure
    QVERIFY(!a->partEtags.contains(3));
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.reported(), 1);
    // A failed job must not be completed at the back end, even though some of its parts are in
    // storage.
    QVERIFY(rig.backend.completed.isEmpty());
}

void TestUploadManagerWorker::refusedAddressAskedAgain_data()
{
    // The rows sit at the edge of the limit: as many refusals as renewals still succeed, one more
    // fails the job.
    QTest::addColumn<int>("refusals");
    QTest::addColumn<bool>("stored");
    QTest::newRow("refused once") << 1 << true;
    QTest::newRow("refused as often as renewed") << UploadManagerWorker::MAX_ADDRESS_RENEWALS << true;
    QTest::newRow("refused once more") << UploadManagerWorker::MAX_ADDRESS_RENEWALS + 1 << false;
}

// Storage answers 403 to an address it no longer takes (an expired presigned one): the part goes
// out again through a fresh address from the next pass, a bounded number of times per job.
void TestUploadManagerWorker::refusedAddressAskedAgain()
{
    QFETCH(int, refusals);
    QFETCH(bool, stored);
    Rig rig;
    auto a = makeJob("A", 30);
    rig.negotiate({a.get()}, {entry(true, 10)});
    int refused = 0;
    int answeredRequests = 0;
    // Runs until the job is reported or its complete request goes out. The guard of 20 rounds ends
    // the test if neither ever happens.
    for (int guard = 0; guard < 20 && rig.reported() == 0 && rig.backend.completed.isEmpty(); ++guard) {
        rig.worker.onUpdateTimeout();
        // Answers a request once; a tick that asks for nothing new leaves both counts equal.
        if (rig.backend.urlRequests.size() > answeredRequests)
            rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(answeredRequests++)));
        while (rig.answered < rig.storage.handed.size()) {
            const FSUploadJob* t = rig.storage.handed.at(rig.answered++);
            // Refuses file part 2 alone, and only for its first attempts. The signature and the
            // other parts are stored at once, so each repeated request should hold part 2 and
            // nothing else.
            const bool refuse = t->part == 2 && !t->isSign && refused < refusals;
            refused += refuse ? 1 : 0;
            rig.worker.onFSJobFinished(refuse ? result(t, 403, QNetworkReply::ContentAccessDenied) : result(t));
        }
    }
    // Confirms the loop really delivered the planned refusals, without which the checks below
    // would prove nothing.
    QCOMPARE(refused, refusals);
    QCOMPARE(describe(rig.backend.urlRequests.at(0)), QStringLiteral("A:[1,2,3]+s[1]"));
    QCOMPARE(describe(rig.backend.urlRequests.at(1)), QStringLiteral("A:[2]+s[]"));
    QCOMPARE(rig.worker.partsInFlight(), 0);
    if (stored) {
        // The first request plus one for each refusal.
        QCOMPARE(rig.backend.urlRequests.size(), 1 + refusals);
        QCOMPARE(rig.backend.completed.size(), 1);
        QCOMPARE(a->partEtags.keys(), UList({1, 2, 3}));
        QCOMPARE(rig.reported(), 0);
    } else {
        QCOMPARE(rig.job.size(), 1);
        // The last refusal reports the network error, not the status 403, by the same precedence
        // as any failed part.
        QCOMPARE(a->errorCode, uint(QNetworkReply::ContentAccessDenied));
        QVERIFY(rig.backend.completed.isEmpty());
        QVERIFY(rig.worker.jobs(UploadJobState::Active).isEmpty());
    }
}

// Ten file parts and three signature parts, through to the body of the complete request. Ten parts
// are used so that a two-digit part number shows how the keys are ordered.
void TestUploadManagerWorker::etagsAndCompleteBody()
{
    Rig rig;
    auto job = makeJob("E", 100, 30);
    rig.negotiate({job.get()}, {entry(true, 10, true, 10)});
    // The call after the last pass sends the complete request, which ends the loop; the bound of
    // 20 requests stops a worker that never completes.
    while (rig.backend.completed.isEmpty() && rig.backend.urlRequests.size() < 20)
        rig.pass();
    QCOMPARE(rig.backend.urlRequests.size(), 3); // 10 file parts and 3 signature parts, 5 a pass
    QCOMPARE(rig.backend.completed.size(), 1);
    QCOMPARE(job->partEtags.size(), 10);
    QCOMPARE(job->partEtags.value(10), QStringLiteral("p10-E"));
    QCOMPARE(job->signPartEtags.keys(), UList({1, 2, 3}));
    // Per pass with file parts: five of ten bytes each, twice.
    QCOMPARE(rig.parts.size(), 2);
    QCOMPARE(rig.storedBytes(), 100ull);

    OrvBackendRequestCreator creator;
    // The creator returns a raw pointer, and the unique_ptr takes it over to free it at the end of
    // the test.
    std::unique_ptr<IOrvHttpRequest> request(creator.backupCompleteUpload(rig.backend.completed.at(0)));
    const QByteArray body = QByteArray::fromPercentEncoding(request->getBody());
    // The keys are ordered as text, so "10" comes before "2". A missing "2" would give index -1
    // and fail the comparison too.
    QVERIFY2(body.indexOf("\"10\":\"p10-E\"") >= 0 && body.indexOf("\"10\"") < body.indexOf("\"2\""), body.constData());
    QVERIFY(body.contains("\"sign_part_etags\":{\"1\":\"s1-E\""));
}

void TestUploadManagerWorker::completeReplies_data()
{
    QTest::addColumn<uint>("callError");
    QTest::addColumn<QJsonArray>("entries");
    QTest::addColumn<int>("batchErrorCode");

    // The job ids are deliberately swapped. A is first in the request and gets code 0 although the
    // first entry says B; B gets 9.
    QTest::newRow("codes by position") << 0u << QJsonArray{QJsonObject{{"job_id", "B"}, {"code", 0}},
                                                          QJsonObject{{"job_id", "A"}, {"code", 9}}} << -1;
    QTest::newRow("call failed") << 0x01000003u << QJsonArray() << 0x01000003;
    // One entry for two jobs cannot be assigned by position, so both come back through batchError
    // with the call's code, 0.
    QTest::newRow("count differs") << 0u << QJsonArray{QJsonObject{{"code", 0}}} << 0;
}

void TestUploadManagerWorker::completeReplies()
{
    QFETCH(uint, callError);
    QFETCH(QJsonArray, entries);
    QFETCH(int, batchErrorCode);

    Rig rig;
    auto a = makeJob("A", 5);
    auto b = makeJob("B", 5);
    rig.negotiate({a.get(), b.get()}, {entry(false), entry(false)});
    rig.pass();
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.completed.size(), 1);
    rig.worker.onBackupCompleteUploadResponse(callError, batchReply(entries));

    // One signal covers both jobs, whether the batch succeeded or failed.
    QCOMPARE(rig.reported(), 1);
    if (batchErrorCode >= 0) {
        QCOMPARE(rig.batch.at(0).at(1).toUInt(), uint(batchErrorCode));
        QCOMPARE(jobsOf(rig.batch, 0), SnapshotJobList({a.get(), b.get()}));
    } else {
        QCOMPARE(jobsOf(rig.jobs, 0), SnapshotJobList({a.get(), b.get()}));
        QCOMPARE(a->errorCode, 0u);
        QCOMPARE(b->errorCode, 9u);
    }
    // Walks the job states from New to Completing: after the answer the worker may hold neither
    // job in any of them, since their owner is free to delete them now.
    for (quint8 s = UploadJobState::New; s <= UploadJobState::Completing; ++s)
        QVERIFY(rig.worker.jobs(UploadJobState::State(s)).isEmpty());
}

// The one test with a real thread and event loop. The fakes answer by themselves, and the jobs,
// fakes and counters are declared outside the inner block so that they outlive the manager.
void TestUploadManagerWorker::facadeRunsJobsOnItsThread()
{
    AnsweringBackend backend;
    AnsweringStorage storage;
    SnapshotJobList list;
    std::vector<std::unique_ptr<SnapshotJob>> owned;
    for (int i = 0; i < 7; ++i) {
        owned.push_back(makeJob(QStringLiteral("f%1").arg(i), 10 + i));
        list.append(owned.back().get());
    }
    qulonglong bytes = 0;
    int reported = 0;
    {
        UploadManager manager(&backend, &storage);
        QObject receiver;
        // Queued to a receiver living on the test's thread, so the counters are changed there
        // alone and need no lock.
        connect(&manager, &UploadManager::partCompleted, &receiver, [&](qulonglong n) { bytes += n; },
                Qt::QueuedConnection);
        connect(&manager, &UploadManager::jobsCompleted, &receiver,
                [&](const SnapshotJobList& done) { reported += done.size(); }, Qt::QueuedConnection);
        // Mixes the list call with single calls, to cover both ways in while the worker may
        // already be running.
        manager.addJobs(list.mid(0, 4));
        for (SnapshotJob* job : list.mid(4))
            manager.addJob(job);
        // Runs the event loop while waiting, without which the queued signals would never be
        // delivered.
        QTRY_COMPARE_WITH_TIMEOUT(reported, 7, 60000);
    }
    // The sizes are 10 to 16, so seven times 10 plus 0+1+...+6 = 21, 91 bytes. The sum is complete
    // once all jobs are reported, as long as a job's bytes are signalled before its completion:
    // queued calls to one receiver arrive in posting order.
    QCOMPARE(bytes, qulonglong(7 * 10 + 21));
    for (SnapshotJob* job : list) {
        QCOMPARE(job->errorCode, 0u);
        QCOMPARE(job->partEtags.value(1), QStringLiteral("etag-1"));
    }
}

// With its thread running, every request an event allows goes out within that event's handling:
// the loop is never run here, so a step left to a posted call or the tick would not happen.
void TestUploadManagerWorker::nextRequestWithinTheAnswersHandling()
{
    Rig rig;
    // From here on the worker sends follow-up requests by itself; no test step below calls the
    // tick.
    rig.worker.onThreadStarted();
    auto a = makeJob("A", 30);
    auto b = makeJob("B", 30);
    rig.worker.addJobs({a.get(), b.get()});
    QCOMPARE(rig.backend.negotiated.size(), 1);
    rig.worker.onBackupUploadParamsResponse(0, batchReply({entry(true, 10), entry(true, 10)}));
    // value(0) gives an empty list when no request was made, so a failure shows as a text
    // difference and not as an index out of range.
    QCOMPARE(describe(rig.backend.urlRequests.value(0)), QStringLiteral("A:[1,2,3]+s[1] B:[1]+s[]"));

    rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(0)));
    rig.storeAll();
    // The pass's last answer: the next pass and the complete request of the job it finished.
    QCOMPARE(describe(rig.backend.urlRequests.value(1)), QStringLiteral("B:[2,3]+s[1]"));
    QCOMPARE(rig.backend.completed.value(0), SnapshotJobList({a.get()}));

    rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(1)));
    rig.storeAll();
    // One complete request at a time: B's waits for A's answer, and follows it at once.
    QCOMPARE(rig.backend.completed.size(), 1);
    rig.worker.onBackupCompleteUploadResponse(0, batchReply({QJsonObject{{"code", 0}}}));
    QCOMPARE(rig.backend.completed.value(1), SnapshotJobList({b.get()}));
    rig.worker.onBackupCompleteUploadResponse(0, batchReply({QJsonObject{{"code", 0}}}));
    // Two answers, two reports. The url count in the next check shows that no pass was started for
    // jobs whose parts were all stored.
    QCOMPARE(rig.jobs.size(), 2);
    QCOMPARE(rig.backend.urlRequests.size(), 2);
    rig.worker.onThreadFinished();
}

// A complete request's answer that comes while a pass is underway (its addresses asked, or its
// parts out) is reported once the pass's last part has let the next request go (or on the tick,
// should a part hang), in the same order with the pass's bytes as before, and the next complete
// request follows it.
void TestUploadManagerWorker::completionAnsweredMidPass_data()
{
    // Two independent choices, when the completion is answered and how the pass ends, give four
    // rows.
    QTest::addColumn<bool>("whileAsking");
    QTest::addColumn<bool>("partHangs");
    QTest::newRow("parts out, last part answers") << false << false;
    QTest::newRow("parts out, part hangs, tick") << false << true;
    QTest::newRow("addresses asked, last part answers") << true << false;
    QTest::newRow("addresses asked, part hangs, tick") << true << true;
}

void TestUploadManagerWorker::completionAnsweredMidPass()
{
    QFETCH(bool, whileAsking);
    QFETCH(bool, partHangs);
    Rig rig;
    rig.worker.onThreadStarted();
    // One list for both signals, because separate spies could not show which of them came first.
    QStringList events;
    QObject::connect(&rig.worker, &UploadManagerWorker::partCompleted, &rig.worker,
                     [&events](qulonglong bytes) { events << QStringLiteral("bytes %1").arg(bytes); });
    QObject::connect(&rig.worker, &UploadManagerWorker::jobsCompleted, &rig.worker, [&events](const SnapshotJobList& jobs) {
        events << QStringLiteral("completed %1").arg(jobs.value(0)->jobId);
    });
    auto a = makeJob("A", 10);
    auto b = makeJob("B", 40);
    rig.worker.addJobs({a.get(), b.get()});
    rig.worker.onBackupUploadParamsResponse(0, batchReply({entry(false), entry(true, 10)}));
    rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(0)));
    rig.storeAll();
    QCOMPARE(rig.backend.completed.value(0), SnapshotJobList({a.get()}));
    // The first pass took A's file and signature and B's parts 1 to 3, 10 + 30 = 40 bytes. That
    // leaves B's part 4 and its signature for the second.
    QCOMPARE(describe(rig.backend.urlRequests.value(1)), QStringLiteral("B:[4]+s[1]"));
    // Besides answering, checks that the answer is held back: no report yet, and no further
    // complete request.
    const auto answerCompletion = [&] {
        rig.worker.onBackupCompleteUploadResponse(0, batchReply({QJsonObject{{"code", 0}}}));
        QCOMPARE(rig.jobs.size(), 0);
        QCOMPARE(rig.backend.completed.size(), 1);
    };
    // A's completion arrives while B's addresses are asked for, or while its two parts are out.
    if (whileAsking)
        answerCompletion();
    rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(1)));
    QCOMPARE(rig.storage.handed.size(), 7);
    // Stores B's part 4 and leaves the signature as the last part out, so the pass is still
    // underway.
    rig.worker.onFSJobFinished(result(rig.storage.handed.at(rig.answered++)));
    if (!whileAsking)
        answerCompletion();
    QCOMPARE(rig.jobs.size(), 0);
    // The tick is the fallback: A's finished completion must not wait for a transfer that may
    // never answer.
    if (partHangs)
        rig.worker.onUpdateTimeout();
    else
        rig.storeAll();
    QCOMPARE(rig.jobs.size(), 1);
    QCOMPARE(jobsOf(rig.jobs, 0), SnapshotJobList({a.get()}));
    QCOMPARE(a->errorCode, 0u);
    // With the signature hanging, the second pass has not ended, so its 10 bytes are not reported
    // yet. Otherwise they follow A's completion.
    QCOMPARE(events, partHangs ? QStringList({"bytes 40", "completed A"})
                               : QStringList({"bytes 40", "completed A", "bytes 10"}));
    if (partHangs)
        rig.storeAll();
    // B is done: its complete request follows A's answer.
    QCOMPARE(rig.backend.completed.value(1), SnapshotJobList({b.get()}));
    rig.worker.onBackupCompleteUploadResponse(0, batchReply({QJsonObject{{"code", 0}}}));
    QCOMPARE(rig.jobs.size(), 2);
    QCOMPARE(rig.reported(), 2);
    rig.worker.onThreadFinished();
}

// Reporting progress must not delay the next request. The handler notes how many address requests
// exist when the bytes are reported.
void TestUploadManagerWorker::lastPartReportedAfterTheNextRequest()
{
    Rig rig;
    rig.worker.onThreadStarted();
    // Url requests made by the time each part's bytes are reported.
    QList<int> requestsAtReport;
    QObject::connect(&rig.worker, &UploadManagerWorker::partCompleted, &rig.worker,
                     [&rig, &requestsAtReport] { requestsAtReport.append(rig.backend.urlRequests.size()); });
    auto a = makeJob("A", 30);
    auto b = makeJob("B", 25);
    rig.worker.addJobs({a.get(), b.get()});
    rig.worker.onBackupUploadParamsResponse(0, batchReply({entry(true, 10), entry(true, 10)}));
    rig.worker.onBackupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(0)));
    rig.storeAll(); // A's three parts, its signature, then B's first part: the pass's last answer
    // One report for the pass, once its last answer has sent the next request.
    QCOMPARE(requestsAtReport, QList<int>({2}));
    QCOMPARE(describe(rig.backend.urlRequests.value(1)), QStringLiteral("B:[2,3]+s[1]"));
    // Every part still counts its negotiated size once.
    QCOMPARE(rig.storedBytes(), 40ull);
    rig.worker.onThreadFinished();
}

// The back end answering on the worker's own thread (as the service's does) is handled within its
// signal: the loop is never run here, so an answer left to a posted call would not be seen.
void TestUploadManagerWorker::answersOnItsThreadHandledWithinTheSignal()
{
    // Emits the fake back end's own signals instead of calling the worker's slots, so the
    // connections are tested along with the handling.
    Rig rig;
    rig.worker.onThreadStarted();
    auto a = makeJob("A", 10);
    rig.worker.addJobs({a.get()});
    QCOMPARE(rig.backend.negotiated.size(), 1);
    emit rig.backend.backupUploadParamsResponse(0, batchReply({entry(false)}));
    QCOMPARE(describe(rig.backend.urlRequests.value(0)), QStringLiteral("A:[1]+s[1]"));
    emit rig.backend.backupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(0)));
    QCOMPARE(rig.storage.handed.size(), 2);
    rig.storeAll();
    QCOMPARE(rig.backend.completed.value(0), SnapshotJobList({a.get()}));
    emit rig.backend.backupCompleteUploadResponse(0, batchReply({QJsonObject{{"code", 0}}}));
    QCOMPARE(rig.jobs.size(), 1);
    QCOMPARE(a->errorCode, 0u);
    rig.worker.onThreadFinished();
}

// A negotiate refused within the ask (the back end's session is gone) hands the jobs back at once,
// and their owner may free them as it gets them: the worker does not touch them after the ask.
void TestUploadManagerWorker::negotiateRefusedWithinTheAskLeavesTheJobs()
{
    Rig rig;
    rig.worker.onThreadStarted();
    // The hook lets the refusal arrive while the worker is still inside its own negotiate call,
    // before addJobs has returned.
    rig.backend.onNegotiate = [&rig] { emit rig.backend.backupUploadParamsResponse(0x02000001u, QByteArray()); };
    // Direct, so the jobs are already freed when the emit returns to the worker.
    QObject::connect(&rig.worker, &UploadManagerWorker::batchError, &rig.worker,
                     [](const SnapshotJobList& jobs) { qDeleteAll(jobs); }, Qt::DirectConnection);
    // release() passes ownership to the batchError handler above, which deletes the jobs. Nothing
    // here may use them afterwards.
    rig.worker.addJobs({makeJob("A", 10).release(), makeJob("B", 10).release()});
    QCOMPARE(rig.backend.negotiated.size(), 1);
    // The spy still holds the freed pointers, so just the number of signals is checked and the
    // list is not read.
    QCOMPARE(rig.batch.size(), 1);
    // Preparing the first pass's request would read the jobs, and they no longer exist.
    QVERIFY(rig.backend.prepared.isEmpty());
    QVERIFY(rig.backend.urlRequests.isEmpty());
    rig.worker.onThreadFinished();
}

// The worker listens to storage's part results only while parts of a pass are out.
void TestUploadManagerWorker::storageHeardOnlyWhilePartsAreOut()
{
    Rig rig;
    rig.worker.onThreadStarted();
    auto a = makeJob("A", 10);
    rig.worker.addJobs({a.get()});
    emit rig.backend.backupUploadParamsResponse(0, batchReply({entry(false)}));
    // A result while no part is out is none of a pass's: the part stays to be stored.
    UploadPartResult early;
    // Job id, part number and status match a part that is really planned, so content alone gives
    // no reason to reject this result. It has to be ignored because no part is out.
    early.jobId = QStringLiteral("A");
    early.statusCode = 200;
    early.part = 1;
    emit rig.storage.uploadFinished(early);
    QCOMPARE(a->parts, UList({1}));
    emit rig.backend.backupUploadUrlsResponse(0, urlsFor(rig.backend.urlRequests.at(0)));
    QCOMPARE(rig.storage.handed.size(), 2);
    // Results arrive through the signal, as the service's storage gives them.
    emit rig.storage.uploadFinished(result(rig.storage.handed.at(0)));
    // The signature is still out, so the job cannot be completed yet.
    QVERIFY(rig.backend.completed.isEmpty());
    emit rig.storage.uploadFinished(result(rig.storage.handed.at(1)));
    QCOMPARE(rig.backend.completed.value(0), SnapshotJobList({a.get()}));
    // Repeated after the pass: counted neither as a part nor as progress.
    emit rig.storage.uploadFinished(result(rig.storage.handed.at(0)));
    QCOMPARE(rig.worker.partsInFlight(), 0);
    QCOMPARE(rig.parts.size(), 1);
    emit rig.backend.backupCompleteUploadResponse(0, batchReply({QJsonObject{{"code", 0}}}));
    QCOMPARE(rig.jobs.size(), 1);
    QCOMPARE(rig.storedBytes(), 10ull);
    rig.worker.onThreadFinished();
}

// While a pass's parts are out, the next pass's request is prepared as that pass will ask it when
// every part is stored: across jobs, file and signature parts, and a job finished by the pass.
void TestUploadManagerWorker::nextPassPreparedWhilePartsAreOut()
{
    // The plan is 7 + 1 parts for A, 1 + 1 for B and 3 + 3 for C, 16 in all. In passes of five
    // that gives A's 1 to 5; A's rest with B; C's file parts and two signature parts; then C's
    // last signature part.
    Rig rig;
    auto a = makeJob("A", 70);
    auto b = makeJob("B", 5);
    auto c = makeJob("C", 25, 30);
    rig.negotiate({a.get(), b.get(), c.get()}, {entry(true, 10), entry(false), entry(true, 10, true, 10)});
    // pass() does not answer complete requests, so no job is reported and the loop runs its ten
    // rounds; those after the fourth ask for no addresses.
    for (int i = 0; i < 10 && rig.reported() == 0; ++i)
        rig.pass();
    QCOMPARE(rig.backend.urlRequests.size(), 4); // 16 parts, at most 5 a pass
    // The guess made while negotiating (small files) first; then none after the last pass.
    QCOMPARE(rig.backend.prepared.size(), 4);
    QCOMPARE(rig.backend.prepared.at(0).first, 0);
    // The guess assumes one file part per job, which is wrong for A with its seven. The real
    // request must follow the negotiated plan and not the prepared one.
    QVERIFY(describe(rig.backend.prepared.at(0).second) != describe(rig.backend.urlRequests.at(0)));
    for (int i = 1; i < rig.backend.prepared.size(); ++i) {
        QCOMPARE(rig.backend.prepared.at(i).first, i); // made while pass i's parts were out
        QCOMPARE(describe(rig.backend.prepared.at(i).second), describe(rig.backend.urlRequests.at(i)));
    }
}

// While the negotiate answer is awaited, the first pass's request is prepared as small files ask
// it; not while other jobs are active, whose pass it would not be.
void TestUploadManagerWorker::firstPassPreparedWhileNegotiating()
{
    // Four small files need eight transfers, so the first pass of five ends with C's file part and
    // does not reach D. The guess has to apply the same limit to match.
    Rig rig;
    std::vector<std::unique_ptr<SnapshotJob>> owned;
    SnapshotJobList jobs;
    for (const char* id : {"A", "B", "C", "D"}) {
        owned.push_back(makeJob(id, 5));
        jobs.append(owned.back().get());
    }
    rig.worker.addJobs(jobs);
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.negotiated.size(), 1);
    QCOMPARE(rig.backend.prepared.size(), 1);
    QCOMPARE(rig.backend.prepared.at(0).first, 0);
    rig.worker.onBackupUploadParamsResponse(0, batchReply({entry(false), entry(false), entry(false), entry(false)}));
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.urlRequests.size(), 1);
    QCOMPARE(describe(rig.backend.urlRequests.at(0)), QStringLiteral("A:[1]+s[1] B:[1]+s[1] C:[1]+s[]"));
    QCOMPARE(describe(rig.backend.prepared.at(0).second), describe(rig.backend.urlRequests.at(0)));

    // The first four jobs are still active with their addresses asked for. The newcomer is
    // negotiated as usual, but a pass prepared from it alone would not be the one that comes next.
    auto late = makeJob("E", 5);
    rig.worker.addJob(late.get());
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.negotiated.size(), 2);
    QCOMPARE(rig.backend.prepared.size(), 1);
}

// The next batch's begin_upload goes within the complete answer that reports the last job it
// waits for, before that report and once; not while one of those jobs is still here.
void TestUploadManagerWorker::nextBatchGoesWithTheAnswerEndingTheBatch()
{
    // Three jobs are awaited and leave one after the other: R is refused in the negotiation, A
    // completes first, B last. The next batch may go only with B's answer.
    Rig rig;
    auto a = makeJob("A", 5);
    auto b = makeJob("B", 30); // three parts and its signature: two passes beside A
    auto refused = makeJob("R", 5); // reported before the offer comes
    BackupFileData record;
    const QList<BackupFileData*> records{&record};
    int reportsAtBegin = -1;
    // Records how many reports had been made when begin_upload was called, which reveals whether
    // it went out before or after the last job's report.
    rig.backend.onBeginUpload = [&] { reportsAtBegin = rig.reported(); };
    QJsonObject refusal = entry(false);
    refusal.insert("code", 5);
    rig.negotiate({refused.get(), a.get(), b.get()}, {refusal, entry(false), entry(true, 10)});
    QCOMPARE(rig.reported(), 1);
    // Shared between the test, in the place of the backup thread, and the worker: either may claim
    // it, and whoever does so first sends the batch. R is in the awaited set although already
    // reported, and must not block it.
    auto next = std::make_shared<PreparedBatchSend>(records, QSet<const SnapshotJob*>{refused.get(), a.get(), b.get()});
    rig.worker.sendBatchAfterJobs(next);
    rig.pass();
    // This pass's tick also sends A's complete request; B is left with its signature to store.
    rig.pass();
    QCOMPARE(rig.backend.completed.size(), 1);
    QCOMPARE(rig.backend.completed.at(0), SnapshotJobList({a.get()}));
    rig.worker.onBackupCompleteUploadResponse(0, batchReply({QJsonObject{{"code", 0}}}));
    QCOMPARE(rig.reported(), 2);
    QVERIFY(rig.backend.beginUploads.isEmpty());
    // B is still with the worker, so the batch stays unclaimed and could be withdrawn.
    QVERIFY(next->pending());

    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.completed.size(), 2);
    rig.worker.onBackupCompleteUploadResponse(0, batchReply({QJsonObject{{"code", 0}}}));
    QCOMPARE(rig.backend.beginUploads.size(), 1);
    QCOMPARE(rig.backend.beginUploads.at(0), records);
    // R's and A's reports, but not yet B's: begin_upload went out first, and B's report makes it
    // 3.
    QCOMPARE(reportsAtBegin, 2);
    QCOMPARE(rig.reported(), 3);
    QCOMPARE(jobsOf(rig.jobs, 2), SnapshotJobList({b.get()}));
    // Claimed: the backup thread cannot take it back and send it again.
    QVERIFY(!next->withdraw());
    // A later tick must not send the same batch again.
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.beginUploads.size(), 1);
}

void TestUploadManagerWorker::nextBatchLeftToTheBackupThread_data()
{
    // The rows are three reasons for the worker not to send: the offer was withdrawn, no awaited
    // job is left whose answer could trigger it, or the answer carried an error.
    QTest::addColumn<QString>("how");
    QTest::newRow("taken back before the answer") << "withdrawn";
    QTest::newRow("every job it awaits reported before the offer") << "late";
    QTest::newRow("complete answered with an error") << "error";
}

// Whenever the upload thread does not send the next batch, the backup thread can still take it
// back and send it itself.
void TestUploadManagerWorker::nextBatchLeftToTheBackupThread()
{
    QFETCH(QString, how);
    Rig rig;
    auto gone = makeJob("G", 5); // refused in the negotiation: reported at once
    auto a = makeJob("A", 5);
    QJsonObject refusal = entry(false);
    refusal.insert("code", 5);
    rig.negotiate({gone.get(), a.get()}, {refusal, entry(false)});
    BackupFileData record;
    // In the "late" row only the job refused earlier is awaited. No complete answer can report it
    // again, so the trigger never comes, although another job completes normally.
    const QSet<const SnapshotJob*> awaited = how == QLatin1String("late") ? QSet<const SnapshotJob*>{gone.get()}
                                                                          : QSet<const SnapshotJob*>{gone.get(), a.get()};
    auto next = std::make_shared<PreparedBatchSend>(QList<BackupFileData*>{&record}, awaited);
    rig.worker.sendBatchAfterJobs(next);
    const bool withdrawn = how == QLatin1String("withdrawn");
    // Withdrawn before the job finishes, so the successful complete answer that follows finds the
    // offer already taken.
    if (withdrawn)
        QVERIFY(next->withdraw());
    rig.pass();
    rig.worker.onUpdateTimeout();
    QCOMPARE(rig.backend.completed.size(), 1);
    rig.worker.onBackupCompleteUploadResponse(how == QLatin1String("error") ? 500 : 0,
                                              batchReply({QJsonObject{{"code", 0}}}));
    // G's refusal is one report and A's end the other. In the error row A is expected back as a
    // failed batch, which counts the same.
    QCOMPARE(rig.reported(), 2);
    QVERIFY(rig.backend.beginUploads.isEmpty());
    QCOMPARE(next->pending(), !withdrawn);
    // Holds in all three rows, so withdrawing again after an earlier withdrawal also succeeds.
    // False is reserved for a batch the worker has claimed.
    QVERIFY(next->withdraw());
}

// Runs the tests with a QCoreApplication and no GUI, which provides the event loop needed by the
// threaded test.
QTEST_GUILESS_MAIN(TestUploadManagerWorker)

#include "tst_uploadmanagerworker.moc"
