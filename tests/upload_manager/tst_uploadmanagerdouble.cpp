// The upload manager with the service's back-end client and storage facade against
// orvbackend-double on loopback: jobs made from temporary files and their librsync signatures.

#include <QtTest>

#include <memory>

#include "backup/backupfiledata.h"
#include "communication/backendcommunicator.h"
#include "doubleinstance.h"
#include "filestorage/filestoragecomm.h"
#include "orvservcore.h"
#include "pathtags/tagmanager.h"
#include "rdiff/orvrdiff.h"
#include "upload/uploadmanager.h"
#include "utils/jsonprocessor.h"
#include "utils/utils.h"

namespace {

// Must equal the --part-size given to the double in prepare, as file sizes and expected part
// counts are worked out from it.
constexpr int PART_SIZE = 65536;
// The limit for each single wait, not for a whole test.
constexpr int WAIT_MS = 120000;

// The content stays in memory so that the downloaded bytes can be compared with it.
struct Source
{
    QString path;
    QByteArray content;
};

} // namespace

class TestUploadManagerDouble : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void threeJobsAreStored();
    void failingPartsEndEveryJob();
    void wrongUrlCountFailsTheBatch();

private:
    // Starts the double, signs in, starts a snapshot and announces the files; the jobs come back.
    bool prepare(const QStringList& options);
    // Hands the jobs to an upload manager and waits until every one is reported.
    void runUploads();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<double_test::DoubleInstance> m_double;
    std::unique_ptr<BackendCommunicator> m_backend;
    // m_sources and m_jobs run in parallel: the job at index i uploads the source at index i.
    QList<Source> m_sources;
    // The test owns the jobs and the upload manager works on raw pointers to them, so they have to
    // outlive runUploads.
    std::vector<std::unique_ptr<SnapshotJob>> m_jobs;
    quint32 m_snapshotDate = 0;

    QHash<SnapshotJob*, int> m_reports; // job -> times reported
    int m_batchErrors = 0;
    qulonglong m_bytes = 0;
};

void TestUploadManagerDouble::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The environment belongs to the whole process, so it is changed here, before prepare builds
    // the back-end client. The configuration file named next is never created by the test.
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qputenv("ORV_CORE_CONFIG", QFile::encodeName(m_home->filePath("no-such.ini")));
    m_double = std::make_unique<double_test::DoubleInstance>();
    // Qt Test reuses one object for all tests, so results of the previous one would otherwise be
    // counted again.
    m_sources.clear();
    m_jobs.clear();
    m_reports.clear();
    m_batchErrors = 0;
    m_bytes = 0;
}

void TestUploadManagerDouble::cleanup()
{
    // The client goes before the server it talks to, and the directory with the files goes last.
    // The double is null if init stopped before creating it.
    m_backend.reset();
    if (m_double)
        QCOMPARE(m_double->stop(), 0);
    m_double.reset();
    m_home.reset();
}

// Reports failure by its return value, because QVERIFY returns without a value and can't stand in
// a function that returns bool; the tests wrap the call in QVERIFY instead. The steps build on
// each other: sign in, start the snapshot, then announce the files.
bool TestUploadManagerDouble::prepare(const QStringList& options)
{
    // A 0-byte file, a single-part one and one of five parts whose signature goes in two.
    const QList<int> sizes{0, 1000, 4 * PART_SIZE + 100};
    qint64 bigSignature = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        Source s{m_home->filePath(QStringLiteral("file %1.bin").arg(i)), double_test::patternBytes(sizes.at(i), i + 7)};
        if (!double_test::writeFile(s.path, s.content) || !OrvRDiff::generateSignature(s.path, s.path + ".sig"))
            return false;
        // Overwritten in each round, so after the loop it holds the signature size of the last and
        // largest file.
        bigSignature = QFileInfo(s.path + ".sig").size();
        m_sources.append(s);
    }
    // Half the size plus one always gives two parts: a signature of 101 bytes is cut at 51 into 51
    // and 50, one of 100 bytes into 51 and 49.
    const QString signPartSize = QString::number(bigSignature / 2 + 1);
    if (!m_double->start(QStringList{"--part-size=65536", "--sign-part-size=" + signPartSize, "--url-form", "mixed"}
                         + options))
        return false;
    // The port is known only once the double runs, so the addresses are set here and not in init,
    // but still before the client is built.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_double->port());
    qputenv("ORV_BACKEND_URL", base.toUtf8());
    qputenv("ORV_SUPPORT_URL", base.toUtf8());

    BackendSessionTimings timings;
    timings.maintenanceIntervalMs = 20;
    m_backend = std::make_unique<BackendCommunicator>(timings);
    m_backend->setAccessId(double_test::kDevice);
    QList<QPair<uint, QByteArray>> answers;
    // All three responses land in one list in the order of arrival. Each request is therefore sent
    // only after the answer to the one before.
    auto keep = [&answers](uint code, QByteArray body) { answers.append({code, body}); };
    // The client outlives this function, but keep refers to the local list. Destroying scope on
    // return cuts the connections, so a late answer can't write to a list that is gone.
    QObject scope;
    connect(m_backend.get(), &BackendCommunicator::loginResponse, &scope, keep);
    connect(m_backend.get(), &BackendCommunicator::backupSnapshotStartResponse, &scope, keep);
    connect(m_backend.get(), &BackendCommunicator::backupBeginUploadResponse, &scope, keep);
    // Waits for the n-th answer and accepts only code 0. After a timeout the && stops before at(),
    // which would otherwise read past the end of the list.
    auto await = [&answers](int n) {
        return QTest::qWaitFor([&] { return answers.size() >= n; }, WAIT_MS) && answers.at(n - 1).first == 0;
    };

    m_backend->login(double_test::kEmail, double_test::kPassword);
    if (!await(1))
        return false;
    m_backend->backupSnapshotStart(qulonglong(sizes.at(0) + sizes.at(1) + sizes.at(2)));
    if (!await(2))
        return false;
    m_snapshotDate = JsonProcessor::parseData(answers.at(1).second).toMap().value("snapshot_date").toUInt();

    // Owns the records while list holds plain pointers to them; they live until the answer to the
    // announcement has come.
    std::vector<std::unique_ptr<BackupFileData>> files;
    QList<BackupFileData*> list;
    for (const Source& s : qAsConst(m_sources)) {
        QByteArray md5, sha256, signMd5, signSha256;
        const QString sig = s.path + ".sig";
        if (!Utils::calcFileMd5AndSha256(s.path, md5, sha256) || !Utils::calcFileMd5AndSha256(sig, signMd5, signSha256))
            return false;
        auto file = std::make_unique<BackupFileData>();
        file->insert(BackupFileDataField::AbsFileName, s.path);
        file->insert(BackupFileDataField::Md5, md5);
        file->insert(BackupFileDataField::Sha256, sha256);
        file->insert(BackupFileDataField::Size, qulonglong(s.content.size()));
        file->insert(BackupFileDataField::ModificationDate, 1700000000u);
        file->insert(BackupFileDataField::CreationDate, 1600000000u);
        file->insert(BackupFileDataField::SignatureMd5, signMd5);
        file->insert(BackupFileDataField::SignatureSha256, signSha256);
        file->insert(BackupFileDataField::SignatureSize, qulonglong(QFileInfo(sig).size()));
        list.append(file.get());
        files.push_back(std::move(file));
    }
    m_backend->backupBeginUpload(list);
    if (!await(3))
        return false;
    const QVariantList batch = JsonProcessor::parseData(answers.at(2).second).toMap().value("batch").toList();
    // Entries are matched to the sources by index, so the counts must agree before the loop.
    if (batch.size() != m_sources.size())
        return false;
    for (int i = 0; i < batch.size(); ++i) {
        const QVariantMap entry = batch.at(i).toMap();
        // Each file has to be accepted as a complete upload; with another mode the part counts
        // expected later would not hold.
        if (entry.value("code").toUInt() != 0 || entry.value("mode").toString() != QLatin1String("complete"))
            return false;
        auto job = std::make_unique<SnapshotJob>();
        job->jobId = entry.value("job_id").toString();
        job->fileName = m_sources.at(i).path;
        job->signName = m_sources.at(i).path + ".sig";
        job->actualSize = quint64(m_sources.at(i).content.size());
        job->signSize = quint64(QFileInfo(job->signName).size());
        m_jobs.push_back(std::move(job));
    }
    return true;
}

void TestUploadManagerDouble::runUploads()
{
    FileStorageComm storage;
    OrvServCore* core = OrvServCore::getInstance();
    core->m_backendCommunicator = m_backend.get();
    core->m_fileStorageComm = &storage;
    // Runs on every way out, including the early return of a failed check. It is declared before
    // the manager and after the storage, so the manager is destroyed first, then the core's
    // pointers are cleared, then the storage goes.
    const auto unset = qScopeGuard([core] {
        core->m_backendCommunicator = nullptr;
        core->m_fileStorageComm = nullptr;
    });
    UploadManager manager; // takes the core's back end and storage, as in the service
    QObject scope;
    // Queued to scope, which lives in the test's thread: the lambdas run there from the event
    // loop, so the counters need no lock, whichever thread emits.
    connect(&manager, &UploadManager::partCompleted, &scope, [this](qulonglong n) { m_bytes += n; }, Qt::QueuedConnection);
    connect(&manager, &UploadManager::jobCompleted, &scope, [this](SnapshotJob* job) { ++m_reports[job]; },
            Qt::QueuedConnection);
    connect(&manager, &UploadManager::jobsCompleted, &scope,
            [this](const SnapshotJobList& jobs) {
                for (SnapshotJob* job : jobs)
                    ++m_reports[job];
            },
            Qt::QueuedConnection);
    connect(&manager, &UploadManager::batchError, &scope,
            [this](const SnapshotJobList& jobs, uint, const QByteArray&) {
                ++m_batchErrors;
                // The jobs of a failed batch count as reported too, or the wait below would run
                // into its timeout.
                for (SnapshotJob* job : jobs)
                    ++m_reports[job];
            },
            Qt::QueuedConnection);

    SnapshotJobList list;
    for (const auto& job : m_jobs)
        list.append(job.get());
    manager.addJobs(list);
    // The hash has one entry per job, so its size counts different jobs and not reports; a job
    // reported twice can't hide one that is missing.
    QTRY_COMPARE_WITH_TIMEOUT(m_reports.size(), int(m_jobs.size()), WAIT_MS);
    QTest::qWait(200); // a second report of any job would arrive meanwhile
    for (auto it = m_reports.cbegin(); it != m_reports.cend(); ++it)
        QCOMPARE(it.value(), 1);
}

void TestUploadManagerDouble::threeJobsAreStored()
{
    QVERIFY(prepare({}));
    runUploads();
    QCOMPARE(m_batchErrors, 0);
    for (const auto& job : m_jobs)
        QCOMPARE(job->errorCode, 0u);
    const SnapshotJob* big = m_jobs.at(2).get();
    // 4 x 65536 + 100 bytes make four full parts and one of 100 bytes.
    QCOMPARE(big->partEtags.size(), 5);
    QCOMPARE(big->signPartEtags.size(), 2);
    // Even the empty file is uploaded, as one part with an etag.
    QCOMPARE(m_jobs.at(0)->partEtags.size(), 1);
    // Progress counts the large file as five full parts, 327680 bytes, although it holds 262244.
    // The single-part file counts its real 1000, and signatures add nothing.
    QCOMPARE(m_bytes, qulonglong(0 + 1000 + 5 * PART_SIZE));

    QVERIFY(m_double->login());
    // The snapshot is completed first, then each file is fetched back from it.
    QCOMPARE(m_double->call(orv_http::API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    TagManager tags;
    for (const Source& s : qAsConst(m_sources)) {
        QString tagged = s.path;
        // Changes its argument in place, so it works on a copy and s.path stays usable.
        tags.collapseToTag(tagged);
        const double_test::Reply r = m_double->call(
            orv_http::API_BACKUP_DOWNLOAD_FILE,
            double_test::form({{orv_http::POST_DEVICE_ID, double_test::kDevice},
                               {orv_http::POST_ABS_ITEM_NAME, tagged},
                               {orv_http::POST_SNAPSHOT_DATE, QString::number(m_snapshotDate)}}));
        QByteArray assembled;
        // Each entry leads to one piece of the file; the pieces are joined in the order of the
        // array.
        for (const QJsonValue& v : r.array()) {
            httplib::Headers h;
            assembled += m_double->get(double_test::address(v, h), h).body;
        }
        QVERIFY2(r.status == 200, r.body.constData());
        // Comparing sizes first gives a failure message with two numbers; the content check after
        // it says only that the bytes differ.
        QCOMPARE(assembled.size(), s.content.size());
        QVERIFY(assembled == s.content);
    }
}

void TestUploadManagerDouble::failingPartsEndEveryJob()
{
    QVERIFY(prepare({"--fail-parts=30", "--seed=1"}));
    runUploads();
    // A part that fails is the matter of its own job and must not turn into an error of the whole
    // batch.
    QCOMPARE(m_batchErrors, 0);
    // Without at least one injected fault the checks below would prove nothing about failures.
    QVERIFY(m_double->state().value(QStringLiteral("faults_injected")).toInt() > 0);
    // Each job is either stored whole and accepted by the back end, or failed with a non-zero code.
    for (const auto& job : m_jobs) {
        // A stored job has no parts left to send, neither of the file nor of its signature, and
        // has collected etags.
        if (job->errorCode == 0)
            QVERIFY(job->parts.isEmpty() && job->signParts.isEmpty() && !job->partEtags.isEmpty());
    }
}

void TestUploadManagerDouble::wrongUrlCountFailsTheBatch()
{
    QVERIFY(prepare({"--wrong-count=/v1/backup/upload_urls"}));
    runUploads();
    // All three jobs fail through one batchError, while runUploads has checked that each was
    // reported exactly once. No part was sent, so no bytes are counted.
    QCOMPARE(m_batchErrors, 1);
    QCOMPARE(m_bytes, 0ull);
}

// Runs under a QCoreApplication: the queued signals get their event loop, and no display is
// needed.
QTEST_GUILESS_MAIN(TestUploadManagerDouble)
#include "tst_uploadmanagerdouble.moc"
