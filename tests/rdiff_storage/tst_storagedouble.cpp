/*
 * Runs the storage worker against a local storage double and checks the reports it gives for
 * uploaded parts. For each test, init builds a fresh home directory and double; prepare then
 * starts the double, points the back-end addresses at it, and fills the upload records and the
 * jobs to hand over. The jobs go to a FileStorageComm, and StorageResults gathers one report per
 * finished job. One test checks the ETags and completes the snapshot, while the other has the
 * double refuse parts and checks that no job is reported twice or lost.
 */
#include <QtTest>

#include "doubleuploadaddresses.h"
#include "filestorage/filestoragecomm.h"
#include "filestorage/fsdownloadjob.h"
#include "storageresults.h"

namespace Key = FileStorageJobDataField;

namespace {

// Has to agree with the part sizes given as text in prepare, since the checks cut the content with
// this value.
constexpr int PART_SIZE = 65536;
constexpr int WAIT_MS = 120000;

// One file to upload and the record its addresses were asked for.
struct Upload
{
    SnapshotJob job;
    QByteArray content;
};

} // namespace

// The storage worker against orvbackend-double's storage: addresses as the back end hands
// them out, parts stored and acknowledged with ETags, faults retried.
class TestStorageDouble : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void threePartsAreStoredWithTheirEtags();
    void injectedFailuresAreReportedOnceEach();

private:
    bool prepare(const QStringList& options, int files, QList<Upload*>& uploads, FSJobList& jobs);

    QTemporaryDir* m_home = nullptr;
    double_test::DoubleInstance* m_double = nullptr;
    // Shared by all test functions, unlike the two pointers above; prepare logs in again each
    // time.
    DoubleUploadAddresses m_addresses;
};

void TestStorageDouble::init()
{
    m_home = new QTemporaryDir();
    qputenv("HOME", QFile::encodeName(m_home->path()));
    // The directory is new and empty, so this path names no file.
    qputenv("ORV_CORE_CONFIG", QFile::encodeName(m_home->filePath("no-such.ini")));
    m_double = new double_test::DoubleInstance();
}

void TestStorageDouble::cleanup()
{
    delete m_double;
    m_double = nullptr;
    delete m_home;
    m_home = nullptr;
}

// On false, both lists may already hold entries, and the caller has to delete them.
bool TestStorageDouble::prepare(const QStringList& options, int files, QList<Upload*>& uploads, FSJobList& jobs)
{
    if (!m_double->start(QStringList{"--part-size=65536", "--sign-part-size=65536", "--url-form=mixed"} + options))
        return false;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_double->port());
    qputenv("ORV_BACKEND_URL", base.toUtf8());
    qputenv("ORV_SUPPORT_URL", base.toUtf8());
    // Announces three full parts per file, 196608 bytes, a little more than the 132072 + i bytes
    // each file really has.
    if (!m_addresses.login() || !m_addresses.startSnapshot(quint64(files) * 3 * PART_SIZE))
        return false;
    for (int i = 0; i < files; ++i) {
        auto* upload = new Upload();
        uploads.append(upload);
        // Three parts, the last one short.
        upload->content = double_test::patternBytes(2 * PART_SIZE + 1000 + i, i + 1);
        const QString path = m_home->filePath(QString("file %1.bin").arg(i));
        const QString signature = path + ".sig";
        if (!double_test::writeFile(path, upload->content) || !OrvRDiff::generateSignature(path, signature))
            return false;
        if (!m_addresses.partJobs(path, signature, upload->job, jobs))
            return false;
    }
    return true;
}

void TestStorageDouble::threePartsAreStoredWithTheirEtags()
{
    QList<Upload*> uploads;
    FSJobList jobs;
    const bool prepared = prepare({}, 1, uploads, jobs);
    // value(0) gives null when prepare failed before adding an upload, so this line is fine on an
    // empty list.
    std::unique_ptr<Upload> upload(uploads.value(0));
    if (!prepared)
        qDeleteAll(jobs);
    QVERIFY(prepared);
    SnapshotJob& job = upload->job;
    QCOMPARE(job.partSize, quint32(PART_SIZE));
    int fileParts = 0;
    // The list holds signature parts as well, so only the jobs that are not signatures are
    // counted.
    for (const FSJob* j : jobs)
        fileParts += static_cast<const FSUploadJob*>(j)->isSign ? 0 : 1;
    QCOMPARE(fileParts, 3);

    FileStorageComm storage;
    StorageResults results(&storage);
    const int count = jobs.size();
    storage.addJobs(jobs);
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), count, WAIT_MS);

    for (const FileStorageJobData& data : qAsConst(results.results)) {
        QCOMPARE(data.value(Key::Type).toInt(), 0);
        QCOMPARE(data.value(Key::ErrorCode).toUInt(), 0u);
        QCOMPARE(data.value(Key::StatusCode).toUInt(), 200u);
        const uint part = data.value(Key::Part).toUInt();
        const QString etag = data.value(Key::ETag).toString();
        // The ETag has to arrive without its HTTP quotes, or the digest comparison below would
        // fail.
        QVERIFY(!etag.isEmpty() && !etag.contains('"'));
        if (data.value(Key::IsSign).toBool()) {
            job.signPartEtags.insert(part, etag);
            continue;
        }
        // Part numbers start at 1 and mid stops at the end of the content: part 3 starts at 131072
        // and yields 1000 bytes.
        const QByteArray sent = upload->content.mid(int(part - 1) * PART_SIZE, PART_SIZE);
        QCOMPARE(data.value(Key::PartSize).toUInt(), uint(sent.size()));
        QCOMPARE(etag.toLatin1(), double_test::hex(sent, QCryptographicHash::Md5));
        job.partEtags.insert(part, etag);
    }
    // The map is keyed by part number, so a part reported twice would leave fewer than three
    // entries.
    QCOMPARE(job.partEtags.size(), 3);
    QCOMPARE(m_addresses.complete(job), 0); // the back end accepts the parts as stored
    QVERIFY(m_addresses.completeSnapshot());
}

void TestStorageDouble::injectedFailuresAreReportedOnceEach()
{
    QList<Upload*> uploads;
    FSJobList jobs;
    const bool prepared = prepare({"--fail-parts=30", "--seed=1"}, 6, uploads, jobs);
    // A failed check returns from the function at once, so the uploads are freed by a guard. Being
    // declared before the storage, it runs after the storage is gone.
    const auto cleanup = qScopeGuard([&uploads] { qDeleteAll(uploads); });
    if (!prepared)
        qDeleteAll(jobs);
    QVERIFY(prepared);

    QSet<QString> expected;
    for (const FSJob* j : jobs) {
        const auto* u = static_cast<const FSUploadJob*>(j);
        // The key is id, signature flag as 0 or 1, and part, as in "x/0/3"; the reports below are
        // keyed the same way.
        expected.insert(QString("%1/%2/%3").arg(u->id).arg(u->isSign).arg(u->part));
    }
    QCOMPARE(expected.size(), jobs.size());

    FileStorageComm storage;
    StorageResults results(&storage);
    const int count = jobs.size();
    storage.addJobs(jobs);
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), count, WAIT_MS);
    // Nothing reported twice: the next report is that of a job handed over now.
    auto* later = new FSDownloadJob(FSJobType::FileDownload, QStringLiteral("later"));
    later->url = QStringLiteral("http://127.0.0.1:1/later"); // refused at once, every attempt
    later->fileName = m_home->filePath(QStringLiteral("later"));
    storage.addJob(later);
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), count + 1, WAIT_MS);
    // A repeated report arriving first would be last in the list here, under another id. Taking
    // the entry out leaves only uploads for the loop.
    QCOMPARE(results.results.takeLast().value(Key::Id).toString(), QStringLiteral("later"));

    QSet<QString> reported;
    int stored = 0;
    for (const FileStorageJobData& data : qAsConst(results.results)) {
        const QString key = QString("%1/%2/%3").arg(data.value(Key::Id).toString())
                                .arg(data.value(Key::IsSign).toBool()).arg(data.value(Key::Part).toUInt());
        QVERIFY2(!reported.contains(key), qPrintable(key));
        reported.insert(key);
        const uint error = data.value(Key::ErrorCode).toUInt();
        const uint status = data.value(Key::StatusCode).toUInt();
        if (error == 0) {
            QCOMPARE(status, 200u);
            QVERIFY(!data.value(Key::ETag).toString().isEmpty());
            ++stored;
        } else {
            // Six refusals in a row: the storage worker's last attempt.
            QCOMPARE(error, uint(QNetworkReply::InternalServerError));
            QCOMPARE(status, 500u);
        }
    }
    QCOMPARE(reported, expected);
    QVERIFY(stored > 0);
    // A fault cured by a retry shows up as a plain success, so only the double's own count proves
    // that any were injected.
    QVERIFY(m_double->state().value("faults").toObject().value("fail_parts").toInt() > 0);
}

QTEST_GUILESS_MAIN(TestStorageDouble)
#include "tst_storagedouble.moc"
