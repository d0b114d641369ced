/*
 * Runs the storage's uploads and downloads against a scripted local HTTP server and compares what
 * went over the wire, what was reported and what is left on disk. A test scripts a path, hands a
 * job to the storage and waits until StorageResults has collected the report, which comes through
 * the event loop from the transfer thread. init and cleanup build and tear down the directory,
 * server, storage and collector around each data row. Retries are counted as requests seen by the
 * server, and nextReportIsALaterJob shows that none follow a report.
 */
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <numeric>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include "filestorage/filestoragecomm.h"
#include "filestorage/fsdownloadjob.h"
#include "filestorage/fsuploadjob.h"
#include "filestorage/storageurlcache.h"
#include "logcapture.h"
#include "loopbackhttpproxy.h"
#include "rdifftestfiles.h"
#include "scriptedhttpserver.h"
#include "storageresults.h"

using namespace RdiffTestFiles;
namespace Key = FileStorageJobDataField;

namespace {

// Short intervals so the stall logic runs in seconds.
constexpr int TICK_MS = 20;
constexpr int CHECK_MS = 100;
// Six attempts held for this long each come to about two seconds, well inside WAIT_MS.
constexpr qint64 STALL_MS = 300;
// Every other test: a transfer held up that long by a loaded machine is not a stall.
constexpr qint64 LOADED_MACHINE_STALL_MS = 30000;
// The longest a wait may take. The waits end as soon as their condition holds, so a passing test
// does not spend this time.
constexpr int WAIT_MS = 30000;

IOrvHttpProxy proxyAt(quint16 port)
{
    IOrvHttpProxy settings;
    settings.setType(IOrvHttpProxy::HttpProxy);
    settings.setHostName("127.0.0.1");
    settings.setPort(port);
    return settings;
}

} // namespace

class TestFileStorage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void uploadSendsPartRange_data();
    void uploadSendsPartRange();
    void partBeyondFourGiBComesFromItsPlace();
    void uploadEtag_data();
    void uploadEtag();
    void uploadRefusedLocally_data();
    void uploadRefusedLocally();
    void failedUploadRetriesSameRange();
    void downloadOutcome_data();
    void downloadOutcome();
    void downloadRefusesALinkAtItsName_data();
    void downloadRefusesALinkAtItsName();
    void downloadCountedInStepsBeforeItsEnd();
    void downloadDigestOfTheBytesWritten_data();
    void downloadDigestOfTheBytesWritten();
    void stalledTransferGivesUpAfterFiveRetries_data();
    void stalledTransferGivesUpAfterFiveRetries();
    void failedDownloadWriteEndsJobWithoutFile_data();
    void failedDownloadWriteEndsJobWithoutFile();
    void unknownJobTypeEndsOnce();
    void proxyIsUsedUntilReset();
    void queuedJobsDroppedAtShutdown();
    void sharedThreadCarriesTransfersAndOutlivesTheStorage();
    void restoreDownloadsBesideASharedThreadFollowTheProxy();
    void uploadLogFormHidesPresignedQuery();
    void storageUrlIsTheWholeParse_data();
    void storageUrlIsTheWholeParse();

private:
    FSUploadJob* uploadJob(const QString& id, const QString& file, quint32 part, quint32 partSize,
                           const QByteArray& path = "/up");
    FSDownloadJob* downloadJob(const QString& id, const QString& file, const QByteArray& path);
    // A job handed over now, after whatever an earlier job left queued (a retry goes to the front
    // of the queue): true once its report is the one after the `reported` ones so far.
    bool nextReportIsALaterJob(int reported);
    QString url(const QByteArray& path) const { return m_server->baseUrl() + QString::fromLatin1(path); }

    // Raw pointers made in init and freed in cleanup, because the order matters and some tests
    // replace or delete the storage themselves. Such a test must leave m_storage either null or
    // pointing at a live object.
    QTemporaryDir* m_dir = nullptr;
    ScriptedHttpServer* m_server = nullptr;
    FileStorageComm* m_storage = nullptr;
    StorageResults* m_results = nullptr;
};

void TestFileStorage::init()
{
    m_dir = new QTemporaryDir();
    QVERIFY(m_dir->isValid());
    m_server = new ScriptedHttpServer();
    QVERIFY(m_server->start());
    m_storage = new FileStorageComm(TICK_MS, CHECK_MS, LOADED_MACHINE_STALL_MS);
    m_results = new StorageResults(m_storage);
}

void TestFileStorage::cleanup()
{
    // Taken down in reverse order: the collector, then the storage with its running transfers,
    // then the server they talk to, and last the directory they write into.
    delete m_results;
    m_results = nullptr;
    delete m_storage;
    m_storage = nullptr;
    delete m_server;
    m_server = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

// The job is given away with addJob and never deleted by the tests. The query added to the address
// lets a test check that it reaches the server unchanged.
FSUploadJob* TestFileStorage::uploadJob(const QString& id, const QString& file, quint32 part, quint32 partSize,
                                        const QByteArray& path)
{
    auto* job = new FSUploadJob(id);
    job->fileName = file;
    job->part = part;
    job->partSize = partSize;
    job->url = url(path) + QStringLiteral("?X-Signature=secret");
    return job;
}

FSDownloadJob* TestFileStorage::downloadJob(const QString& id, const QString& file, const QByteArray& path)
{
    auto* job = new FSDownloadJob(FSJobType::FileDownload, id);
    job->url = url(path);
    job->fileName = file;
    return job;
}

// Queues one more download and waits for the next report. True needs exactly one new report, with
// the id "later"; a second report of the earlier job would come first and make it false. The extra
// job is a request of its own, so server counts checked afterwards are one higher, for example 6 +
// 1 = 7 after five retries.
bool TestFileStorage::nextReportIsALaterJob(int reported)
{
    m_server->script("/later", scriptedReply(200, "later"));
    m_storage->addJob(downloadJob("later", m_dir->filePath("later"), "/later"));
    if (!QTest::qWaitFor([&] { return m_results->results.size() > reported; }, WAIT_MS))
        return false;
    return m_results->results.size() == reported + 1
        && m_results->results.last().value(Key::Id).toString() == QStringLiteral("later");
}

void TestFileStorage::uploadSendsPartRange_data()
{
    QTest::addColumn<quint32>("part");
    QTest::addColumn<quint32>("partSize");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::newRow("first part") << 1u << 100u << 0 << 100;
    // Part 3 starts at (3 - 1) * 100 = 200, which leaves 50 of the 250 bytes.
    QTest::newRow("last part shorter") << 3u << 100u << 200 << 50;
    // Without a part size the part number has no influence on the range: part 7 still starts at 0.
    QTest::newRow("part size 0 sends the whole file") << 7u << 0u << 0 << 250;
}

void TestFileStorage::uploadSendsPartRange()
{
    QFETCH(quint32, part);
    QFETCH(quint32, partSize);
    QFETCH(int, from);
    QFETCH(int, length);
    const QByteArray content = randomBytes(250, 1);
    const QString file = m_dir->filePath("f");
    QVERIFY(writeFile(file, content));

    FSUploadJob* job = uploadJob("u1", file, part, partSize);
    job->isSign = true;
    job->setHeaders({{"x-storage-key", "k1"}, {"x-meta", "a,b"}});
    // Nothing is scripted for /up here, so this relies on the server's default answer being a 200.
    m_storage->addJob(job);
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);

    const QList<RecordedRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 1);
    const RecordedRequest& request = requests.first();
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.query, QByteArray("X-Signature=secret"));
    // Not among the headers given to the job; the storage adds it by itself.
    QCOMPARE(request.headers.value("content-type"), QByteArray("binary/octet-stream"));
    QCOMPARE(request.headers.value("x-storage-key"), QByteArray("k1"));
    QCOMPARE(request.headers.value("x-meta"), QByteArray("a,b"));
    QCOMPARE(request.body, content.mid(from, length));

    const FileStorageJobData data = m_results->results.first();
    QCOMPARE(data.value(Key::Type).toInt(), 0);
    QCOMPARE(data.value(Key::Id).toString(), QString("u1"));
    QCOMPARE(data.value(Key::StatusCode).toUInt(), 200u);
    QCOMPARE(data.value(Key::ErrorCode).toUInt(), 0u);
    QCOMPARE(data.value(Key::IsSign).toBool(), true);
    QCOMPARE(data.value(Key::Part).toUInt(), part);
    // The report gives the number of bytes really sent, 50 for the short last part, and 0 when the
    // file went whole.
    QCOMPARE(data.value(Key::PartSize).toUInt(), partSize == 0 ? 0u : uint(length));
    // Through the upload report alone, not the broadcast the other jobs' ends go out on.
    QCOMPARE(m_results->uploadReports, 1);
    QCOMPARE(m_results->broadcastUploads, 0);
    QVERIFY(!data.contains(Key::FileName));
}

void TestFileStorage::partBeyondFourGiBComesFromItsPlace()
{
    // Part 5 of 1 GiB starts at 4 GiB: its offset needs 64 bits all the way to the socket. The
    // file is sparse, only its tail holds data.
    constexpr qint64 GIB = qint64(1) << 30;
    // The 300 bytes are laid across the 4 GiB mark: the first 100 still belong to part 4, the
    // other 200 are all there is of part 5.
    const QByteArray tail = randomBytes(300, 8);
    const QString file = m_dir->filePath("big");
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.resize(4 * GIB - 100));
        QVERIFY(out.seek(4 * GIB - 100));
        QCOMPARE(out.write(tail), qint64(tail.size()));
    }
    // 1 GiB fits into the 32-bit part size, but 4 * 2^30 is 2^32, which in 32 bits wraps to 0 and
    // would send the start of the file.
    m_storage->addJob(uploadJob("far", file, 5, quint32(GIB)));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);
    QCOMPARE(m_results->results.first().value(Key::ErrorCode).toUInt(), 0u);
    QCOMPARE(m_results->results.first().value(Key::PartSize).toUInt(), 200u);
    QCOMPARE(m_server->requests().size(), 1);
    // The first 100 bytes of the tail lie before the mark and must be missing.
    QVERIFY(m_server->requests().first().body == tail.mid(100));
}

// Quotes are dropped wherever they stand, not just as a pair around the value, and the rest, such
// as a leading W/, is kept.
void TestFileStorage::uploadEtag_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("etag");
    QTest::newRow("quoted") << QByteArray("\"abc\"") << QString("abc");
    QTest::newRow("plain") << QByteArray("abc") << QString("abc");
    QTest::newRow("weak form keeps the rest") << QByteArray("W/\"x1\"") << QString("W/x1");
    QTest::newRow("quotes inside") << QByteArray("\"a\"b\"") << QString("ab");
    QTest::newRow("only a quote") << QByteArray("\"") << QString("");
    QTest::newRow("two quotes") << QByteArray("\"\"") << QString("");
    QTest::newRow("text beyond ASCII") << QByteArray("\"\xc3\xa9\"") << QString::fromUtf8("\xc3\xa9");
    // The quote must not be swallowed by the unfinished character before it: the result equals
    // decoding the single byte alone.
    QTest::newRow("cut UTF-8 before the quote") << QByteArray("\"\xc3\"") << QString::fromUtf8("\xc3");
}

void TestFileStorage::uploadEtag()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, etag);
    QVERIFY(writeFile(m_dir->filePath("f"), "data"));
    m_server->script("/up", scriptedReply(200, QByteArray(), {{"ETag", header}}));
    m_storage->addJob(uploadJob("e", m_dir->filePath("f"), 1, 100));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);
    QCOMPARE(m_results->results.first().value(Key::ETag).toString(), etag);
}

// Jobs that fail before any request is made. Part numbers start at 1, so part 0 with a size would
// point before the start of the file; 666 is also the code a job of unknown type ends with. A file
// that cannot be opened reports the file error.
void TestFileStorage::uploadRefusedLocally_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<quint32>("part");
    QTest::addColumn<quint32>("partSize");
    QTest::addColumn<uint>("error");
    QTest::newRow("part 0 with a part size") << true << 0u << 100u << 666u;
    QTest::newRow("missing file, one part") << false << 1u << 100u << uint(QFileDevice::OpenError);
    QTest::newRow("missing file, whole") << false << 1u << 0u << uint(QFileDevice::OpenError);
}

void TestFileStorage::uploadRefusedLocally()
{
    QFETCH(bool, fileExists);
    QFETCH(quint32, part);
    QFETCH(quint32, partSize);
    QFETCH(uint, error);
    const QString file = m_dir->filePath("g");
    if (fileExists)
        QVERIFY(writeFile(file, randomBytes(300, 2)));
    // Goes through the list form, addJobs, where the other tests use addJob.
    m_storage->addJobs({uploadJob("r", file, part, partSize)});
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);
    QVERIFY(nextReportIsALaterJob(1)); // no retry follows
    QCOMPARE(m_results->results.first().value(Key::ErrorCode).toUInt(), error);
    // Status 0, since no server answered.
    QCOMPARE(m_results->results.first().value(Key::StatusCode).toUInt(), 0u);
    // The one request is the later job's, so the refused upload sent nothing.
    QCOMPARE(m_server->requestCount(), 1);
}

void TestFileStorage::failedUploadRetriesSameRange()
{
    const QByteArray content = randomBytes(250, 3);
    QVERIFY(writeFile(m_dir->filePath("h"), content));
    // The script stays in force, so every attempt gets the 500.
    m_server->script("/up", scriptedReply(500));
    m_storage->addJob(uploadJob("retry", m_dir->filePath("h"), 3, 100));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);

    const QList<RecordedRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 6); // first attempt and five retries
    // Each attempt has to go back to offset 200. Reading on from where the last one stopped would
    // send an empty body.
    for (const RecordedRequest& request : requests)
        QCOMPARE(request.body, content.mid(200, 50));
    const FileStorageJobData data = m_results->results.first();
    QCOMPARE(data.value(Key::ErrorCode).toUInt(), uint(QNetworkReply::InternalServerError));
    QCOMPARE(data.value(Key::StatusCode).toUInt(), 500u);
    QVERIFY(nextReportIsALaterJob(1));
    QCOMPARE(m_server->requestCount(), 7);
}

// Only a 200 leaves a file behind. A 404 is tried six times in all, while a 206 is no network
// error and so is not retried, but its partial content is not kept either.
void TestFileStorage::downloadOutcome_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<uint>("error");
    QTest::addColumn<bool>("fileKept");
    // Handed over open by its maker: written through that handle, a retry makes the file anew by name.
    QTest::addColumn<bool>("handedOpen");
    QTest::newRow("200 keeps the file") << 200 << 1 << 0u << true << false;
    QTest::newRow("404 retried, no file") << 404 << 6 << uint(QNetworkReply::ContentNotFoundError) << false << false;
    QTest::newRow("206 without error, no file") << 206 << 1 << 0u << false << false;
    QTest::newRow("200 handed open") << 200 << 1 << 0u << true << true;
    QTest::newRow("404 handed open, retried, no file") << 404 << 6 << uint(QNetworkReply::ContentNotFoundError) << false << true;
}

void TestFileStorage::downloadOutcome()
{
    QFETCH(int, status);
    QFETCH(int, attempts);
    QFETCH(uint, error);
    QFETCH(bool, fileKept);
    QFETCH(bool, handedOpen);
    const QByteArray body = randomBytes(300000, 4);
    m_server->script("/blob", scriptedReply(status, body));
    const QString target = m_dir->filePath("down");
    // Older content under the name, longer-lived than the job if something goes wrong: it has to
    // be replaced on success and removed on failure.
    QVERIFY(writeFile(target, "stale content"));
    FSDownloadJob* job = downloadJob("d", target, "/blob");
    if (handedOpen) {
        // Opened without O_CREAT, as the file was just written. The handle goes to the storage
        // with the job and is not closed here.
        job->fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        QVERIFY(job->fd >= 0);
    }
    m_storage->addJob(job);
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);

    QCOMPARE(m_server->requestCount(), attempts);
    QCOMPARE(m_server->requests().first().method, QByteArray("GET"));
    const FileStorageJobData data = m_results->results.first();
    QCOMPARE(data.value(Key::Type).toInt(), int(FSJobType::FileDownload));
    QCOMPARE(data.value(Key::ErrorCode).toUInt(), error);
    QCOMPARE(data.value(Key::StatusCode).toUInt(), uint(status));
    QCOMPARE(data.value(Key::FileName).toString(), target);
    QVERIFY(!data.contains(Key::ETag));
    QCOMPARE(m_results->uploadReports, 0);
    QCOMPARE(QFile::exists(target), fileKept);
    if (fileKept) {
        QCOMPARE(readFile(target), body);
        // Step notices and the rest sent with the end add up to exactly the body, each byte
        // counted once.
        QCOMPARE(m_results->downloaded, quint64(body.size()));
    }
}

// Two ways to make the target name lead to another file's content. A check for symbolic links
// alone would miss the second.
void TestFileStorage::downloadRefusesALinkAtItsName_data()
{
    QTest::addColumn<bool>("symbolic");
    QTest::newRow("symbolic link") << true;
    QTest::newRow("hard link") << false;
}

// A download made by name (every retry is) neither writes through a link planted at the name
// nor empties the file a hard link there shares its content with.
void TestFileStorage::downloadRefusesALinkAtItsName()
{
    QFETCH(bool, symbolic);
    m_server->script("/blob", scriptedReply(200, randomBytes(3000, 9)));
    const QString victim = m_dir->filePath("victim");
    QVERIFY(writeFile(victim, "not to be touched"));
    const QString target = m_dir->filePath("down.tmp");
    const QByteArray from = QFile::encodeName(victim);
    const QByteArray to = QFile::encodeName(target);
    // Both calls take the existing file first and the new name second, and return 0 on success.
    QCOMPARE(symbolic ? ::symlink(from.constData(), to.constData()) : ::link(from.constData(), to.constData()), 0);
    LogCapture capture;
    capture.install();

    m_storage->addJob(downloadJob("d", target, "/blob"));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);

    QCOMPARE(m_results->results.first().value(Key::ErrorCode).toUInt(), uint(QFileDevice::OpenError));
    // The target is opened before the request goes out, so a refusal costs no traffic and is not
    // retried.
    QCOMPARE(m_server->requestCount(), 0);
    QCOMPARE(readFile(victim), QByteArray("not to be touched"));
}

// The byte counts of a download come in steps, not per chunk of the network, and all of them by
// its end: the rest not yet announced comes with the end itself, so the restore counts a file's
// bytes before it finishes the file without a notice of their own.
void TestFileStorage::downloadCountedInStepsBeforeItsEnd()
{
    const QByteArray body = randomBytes(5 * 1024 * 1024 + 123, 6);
    m_server->script("/big", scriptedReply(200, body));
    const QString target = m_dir->filePath("big");
    QList<quint64> counts;
    // Stays -1 if the end is never seen, which then fails the comparison with the number of
    // counts.
    int countsAtEnd = -1;
    connect(m_storage, &FileStorageComm::dataDownloaded, this, [&](quint64 bytes) { counts.append(bytes); },
            Qt::QueuedConnection);
    connect(m_storage, &FileStorageComm::jobFinished, this,
            [&](const FileStorageJobData& data) {
                const QVariant rest = data.value(Key::DownloadedBytes);
                // An end without a rest adds no entry, so it is not counted as a notice of 0
                // bytes.
                if (rest.isValid())
                    counts.append(rest.toULongLong());
                countsAtEnd = counts.size();
            },
            Qt::QueuedConnection);
    QElapsedTimer took;
    took.start();
    m_storage->addJob(downloadJob("d", target, "/big"));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);
    QCOMPARE(m_results->results.first().value(Key::ErrorCode).toUInt(), 0u);
    QCOMPARE(readFile(target), body);
    // No count may come after the end, and together they must equal the body.
    QCOMPARE(countsAtEnd, counts.size());
    QCOMPARE(std::accumulate(counts.cbegin(), counts.cend(), quint64(0)), quint64(body.size()));
    // A step per MiB, at most one more per interval while data arrives, and the last one.
    const qint64 bound = 2 + body.size() / (1024 * 1024) + took.elapsed() / 100;
    QVERIFY2(counts.size() <= bound, qPrintable(QStringLiteral("%1 notices").arg(counts.size())));
}

// A download that asks for it reports the SHA-256 and the number of the bytes it wrote, of its
// last attempt only (one cut short before starts the file anew); none comes with a failure.
void TestFileStorage::downloadDigestOfTheBytesWritten_data()
{
    QTest::addColumn<bool>("cutFirst");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("reported");
    QTest::newRow("whole at once") << false << 200 << true;
    QTest::newRow("after an attempt cut short") << true << 200 << true;
    QTest::newRow("404") << false << 404 << false;
}

void TestFileStorage::downloadDigestOfTheBytesWritten()
{
    QFETCH(bool, cutFirst);
    QFETCH(int, status);
    QFETCH(bool, reported);
    const QByteArray body = randomBytes(700000, 8);
    // The first answer breaks off within the body; the one scripted below serves the attempts
    // after it.
    if (cutFirst)
        m_server->scriptOnce("/sum", scriptedReply(200, body, {}, ScriptedReply::DropMidBody));
    m_server->script("/sum", scriptedReply(status, body));
    const QString target = m_dir->filePath("sum");
    FSDownloadJob* job = downloadJob("d", target, "/sum");
    job->wantSha256 = true;
    m_storage->addJob(job);
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);
    const FileStorageJobData data = m_results->results.first();
    // Digest and size come together or not at all.
    QCOMPARE(data.contains(Key::Sha256), reported);
    QCOMPARE(data.contains(Key::WrittenSize), reported);
    if (!reported)
        return;
    QCOMPARE(data.value(Key::ErrorCode).toUInt(), 0u);
    QCOMPARE(data.value(Key::Sha256).toString(),
             QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));
    // Bytes of the attempt that was cut short must not be included, or the size would exceed
    // 700000 and the digest would differ.
    QCOMPARE(data.value(Key::WrittenSize).toULongLong(), qulonglong(body.size()));
    QCOMPARE(readFile(target), body);

    // The next download's digest starts from nothing, whatever the storage keeps between them.
    const QByteArray next = randomBytes(5000, 9);
    m_server->script("/next", scriptedReply(200, next));
    // Other content of another length, so a digest or count carried over from the first download
    // would show in either value.
    FSDownloadJob* second = downloadJob("e", m_dir->filePath("next"), "/next");
    second->wantSha256 = true;
    m_storage->addJob(second);
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 2, WAIT_MS);
    QCOMPARE(m_results->results.at(1).value(Key::Sha256).toString(),
             QString::fromLatin1(QCryptographicHash::hash(next, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(m_results->results.at(1).value(Key::WrittenSize).toULongLong(), qulonglong(next.size()));
}

void TestFileStorage::stalledTransferGivesUpAfterFiveRetries_data()
{
    QTest::addColumn<bool>("upload");
    QTest::newRow("upload") << true;
    QTest::newRow("download") << false;
}

void TestFileStorage::stalledTransferGivesUpAfterFiveRetries()
{
    QFETCH(bool, upload);
    // The storage from init has the long stall limit, so it is replaced by one with the short
    // limit. The collector is connected to that storage and has to be made anew with it.
    delete m_results;
    delete m_storage;
    m_storage = new FileStorageComm(TICK_MS, CHECK_MS, STALL_MS);
    m_results = new StorageResults(m_storage);
    ScriptedReply hold;
    hold.mode = ScriptedReply::Hold;
    m_server->script("/hold", hold);
    const QString file = m_dir->filePath("s");
    // The same file is the source for the upload and the target for the download, where it must be
    // gone afterwards.
    QVERIFY(writeFile(file, randomBytes(1000, 5)));
    if (upload)
        m_storage->addJob(uploadJob("stall", file, 1, 0, "/hold"));
    else
        m_storage->addJob(downloadJob("stall", file, "/hold"));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);

    // The first attempt and five retries, as for an error answer.
    QCOMPARE(m_server->requestCount(), 6);
    const FileStorageJobData data = m_results->results.first();
    // A stall ends with a code of its own, 99999, and with 500 as the status.
    QCOMPARE(data.value(Key::ErrorCode).toUInt(), 99999u);
    QCOMPARE(data.value(Key::StatusCode).toUInt(), 500u);
    if (!upload)
        QVERIFY(!QFile::exists(file));
    QVERIFY(nextReportIsALaterJob(1));
    QCOMPARE(m_server->requestCount(), 7);
}

// The error texts are asked of the system at run time, so the comparison holds in any language.
void TestFileStorage::failedDownloadWriteEndsJobWithoutFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("reason");
    // A small file system of its own (needs root); the write that fills it is cut short.
    QTest::newRow("full disk") << true << uint(QFileDevice::ResourceError) << QString::fromLocal8Bit(std::strerror(ENOSPC));
    // A file-size limit: writes past it fail with EFBIG.
    QTest::newRow("file-size limit") << false << uint(QFileDevice::WriteError) << QString::fromLocal8Bit(std::strerror(EFBIG));
}

void TestFileStorage::failedDownloadWriteEndsJobWithoutFile()
{
    QFETCH(bool, fullDisk);
    QFETCH(uint, code);
    QFETCH(QString, reason);
    const QByteArray body = randomBytes(400000, 6);
    m_server->script("/big", scriptedReply(200, body));
    QString target = m_dir->filePath("full");
    // Unmounts on every way out of the test, including a failed check or a skip, before cleanup
    // removes the directory around it. MNT_DETACH works even while a file in there is still open.
    // The point stays empty until the mount has succeeded, so nothing else is unmounted.
    struct Mount
    {
        QByteArray point;
        ~Mount()
        {
            if (!point.isEmpty())
                ::umount2(point.constData(), MNT_DETACH);
        }
    } mount;
    if (fullDisk) {
        const QByteArray point = QFile::encodeName(m_dir->filePath("small"));
        QVERIFY(QDir().mkpath(m_dir->filePath("small")));
        // Without the right to mount, the row is skipped instead of failed.
        if (::mount("tmpfs", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
            QSKIP(qPrintable(QStringLiteral("no tmpfs of our own: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
        mount.point = point;
        // Two pages taken, so the write that fills the rest is cut short within a block.
        QVERIFY(writeFile(m_dir->filePath("small/filler"), QByteArray(5000, 'f')));
        // With pages of 4096 bytes, 64k are 16 pages; the filler takes two, leaving 57344 bytes
        // for a body of 400000.
        target = m_dir->filePath("small/full");
    }
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with EFBIG, which is the case wanted here.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!fullDisk) {
        struct rlimit limited = saved;
        // Lowers the soft limit alone, so an ordinary user can raise it again afterwards. 65536
        // bytes are far fewer than the body.
        limited.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    LogCapture capture;
    capture.install();

    m_storage->addJob(downloadJob("full", target, "/big"));
    // Not QTRY_COMPARE, which would return from the test on a timeout. The limit holds for the
    // whole process, so it has to be lifted first, before the result is checked.
    const bool reported = QTest::qWaitFor([this] { return !m_results->results.isEmpty(); }, WAIT_MS);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    capture.uninstall();
    QVERIFY(reported);

    QCOMPARE(m_server->requestCount(), 1); // a write failure is not retried
    QCOMPARE(m_results->results.first().value(Key::ErrorCode).toUInt(), code);
    QVERIFY(!QFile::exists(target));
    // The system's reason, not "Unknown error".
    const QStringList warnings = capture.warnings().filter(QStringLiteral("Writing the download failed"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    // The storage must go on working after the failure; this is the second of the two requests
    // counted below.
    QVERIFY(nextReportIsALaterJob(1));
    QCOMPARE(m_server->requestCount(), 2);
}

void TestFileStorage::unknownJobTypeEndsOnce()
{
    // Type 5 is not one the storage handles. The job must still be reported, once, or whoever
    // waits for it would hang.
    auto* job = new FSDownloadJob(5, "odd");
    job->url = url("/x");
    m_storage->addJob(job);
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);
    QCOMPARE(m_results->results.first().value(Key::ErrorCode).toUInt(), 666u);
    QCOMPARE(m_server->requestCount(), 0);
}

void TestFileStorage::proxyIsUsedUntilReset()
{
    LoopbackHttpProxy proxy;
    QVERIFY(proxy.start());
    m_server->script("/p", scriptedReply(200, "via"));
    m_storage->proxySettings(proxyAt(proxy.port()));
    m_storage->addJob(downloadJob("p1", m_dir->filePath("p1"), "/p"));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 1, WAIT_MS);
    QCOMPARE(m_results->results.first().value(Key::StatusCode).toUInt(), 200u);
    // The proxy's own count shows the way taken; the server's answer would look the same without a
    // proxy.
    QCOMPARE(proxy.forwardedTargets().size(), 1);
    // A part upload goes through the proxy too, read from its file as any body.
    const QByteArray content = randomBytes(300000, 4);
    QVERIFY(writeFile(m_dir->filePath("u"), content));
    m_storage->addJob(uploadJob("pu", m_dir->filePath("u"), 2, 200000, "/pu"));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 2, WAIT_MS);
    QCOMPARE(m_results->results.at(1).value(Key::ErrorCode).toUInt(), 0u);
    QCOMPARE(proxy.forwardedTargets().size(), 2);
    // Part 2 starts at 200000 and holds the last 100000 bytes. Compared with == so that a mismatch
    // does not print the content.
    QVERIFY(m_server->requests().at(1).body == content.mid(200000));

    m_storage->resetProxySettings();
    m_storage->addJob(downloadJob("p2", m_dir->filePath("p2"), "/p"));
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results.size(), 3, WAIT_MS);
    // The proxy's count stays at 2 while the server's goes to 3: the last download went directly.
    QCOMPARE(proxy.forwardedTargets().size(), 2);
    QCOMPARE(m_server->requestCount(), 3);
}

void TestFileStorage::queuedJobsDroppedAtShutdown()
{
    ScriptedReply hold;
    hold.mode = ScriptedReply::Hold;
    m_server->script("/hold", hold);
    const QString target = m_dir->filePath("late");
    m_storage->addJob(downloadJob("late", target, "/hold"));
    // Waits until the request has reached the server, so the storage is deleted with a transfer
    // truly under way.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 1, WAIT_MS);
    delete m_storage; // the running job is freed (LSan) and not reported
    // Set to null so that cleanup does not delete it a second time.
    m_storage = nullptr;
    QCoreApplication::sendPostedEvents(); // a report it made would be waiting here
    QVERIFY(m_results->results.isEmpty());
    QVERIFY(!QFile::exists(target));
}

void TestFileStorage::sharedThreadCarriesTransfersAndOutlivesTheStorage()
{
    QThread shared;
    shared.start();
    // Given a thread, the storage runs its transfers there and does not own it; the test starts
    // and stops the thread itself.
    auto* storage = new FileStorageComm(&shared);
    QCOMPARE(storage->transferThread(), &shared);
    StorageResults results(storage);
    QThread* reportedOn = nullptr;
    // A direct connection runs on the thread that emits the signal, so it shows where the report
    // was made. The queued ones in StorageResults would show the test's thread.
    connect(storage, &FileStorageComm::uploadFinished, this, [&reportedOn] { reportedOn = QThread::currentThread(); },
            Qt::DirectConnection);
    QVERIFY(writeFile(m_dir->filePath("f"), "data"));
    m_server->script("/up", scriptedReply(200, QByteArray(), {{"ETag", "\"e1\""}}));
    storage->addJob(uploadJob("s", m_dir->filePath("f"), 1, 100));
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), 1, WAIT_MS);
    QCOMPARE(results.results.first().value(Key::StatusCode).toInt(), 200);
    QCOMPARE(results.results.first().value(Key::ETag).toString(), QStringLiteral("e1"));
    QCOMPARE(reportedOn, &shared);

    // A transfer in flight when the storage goes: freed (LSan), not reported, its file gone; the
    // thread it shared runs on for its owner.
    ScriptedReply hold;
    hold.mode = ScriptedReply::Hold;
    m_server->script("/hold", hold);
    const QString target = m_dir->filePath("late");
    storage->addJob(downloadJob("late", target, "/hold"));
    // The finished upload was the first request, so the second is the held download.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), 2, WAIT_MS);
    delete storage;
    QVERIFY(shared.isRunning());
    bool alive = false;
    auto* probe = new QObject;
    probe->moveToThread(&shared);
    // A running thread could still be stuck. This call returns only once the thread's event loop
    // has run the lambda, and the probe is then deleted on the thread it lives in.
    QMetaObject::invokeMethod(probe, [&alive, probe] { alive = true; probe->deleteLater(); }, Qt::BlockingQueuedConnection);
    QVERIFY(alive);
    QCOMPARE(results.results.size(), 1);
    QVERIFY(!QFile::exists(target));
    // The thread must have ended before its QThread object goes out of scope, since destroying a
    // running one aborts the program.
    shared.quit();
    QVERIFY(shared.wait(WAIT_MS));
}

void TestFileStorage::restoreDownloadsBesideASharedThreadFollowTheProxy()
{
    // Restore downloads run apart from the shared thread; the proxy settings must reach them too.
    QThread shared;
    shared.start();
    std::unique_ptr<FileStorageComm> storage(new FileStorageComm(&shared));
    // Also on a failed check: the storage first, then its thread.
    const auto stop = qScopeGuard([&] {
        storage.reset();
        shared.quit();
        shared.wait(WAIT_MS);
    });
    StorageResults results(storage.get());
    LoopbackHttpProxy proxy;
    QVERIFY(proxy.start());
    m_server->script("/p", scriptedReply(200, "via"));
    storage->proxySettings(proxyAt(proxy.port()));
    storage->addJob(downloadJob("p1", m_dir->filePath("p1"), "/p"));
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), 1, WAIT_MS);
    QCOMPARE(results.results.first().value(Key::StatusCode).toUInt(), 200u);
    // The download was forwarded although it does not run on the shared thread, so the settings
    // reached the separate one as well.
    QCOMPARE(proxy.forwardedTargets().size(), 1);
    QCOMPARE(readFile(m_dir->filePath("p1")), QByteArray("via"));

    storage->resetProxySettings();
    storage->addJob(downloadJob("p2", m_dir->filePath("p2"), "/p"));
    QTRY_COMPARE_WITH_TIMEOUT(results.results.size(), 2, WAIT_MS);
    // Still 1 after the reset, with two requests at the server: the settings are withdrawn there
    // too.
    QCOMPARE(proxy.forwardedTargets().size(), 1);
    QCOMPARE(m_server->requestCount(), 2);
}

void TestFileStorage::uploadLogFormHidesPresignedQuery()
{
    FSUploadJob job("log");
    job.fileName = "/data/f.bin";
    job.part = 2;
    job.partSize = 64;
    job.url = "https://storage.example/bucket/key?X-Credential=AKIA1&X-Signature=deadbeef";
    job.etag = "e1";
    QString text;
    // The temporary QDebug writes into text and is finished at the end of the statement, so text
    // is complete on the next line.
    QDebug(&text) << &job;
    QVERIFY2(text.contains("https://storage.example/bucket/key"), qPrintable(text));
    // The whole query has to be left out, not just the signature: it grants access to the object,
    // and logs are kept and passed on.
    QVERIFY2(!text.contains("X-Signature") && !text.contains("AKIA1") && !text.contains("deadbeef"), qPrintable(text));
    QVERIFY2(text.contains(" Part: 2") && text.contains(" Etag: \"e1\"\r\n"), qPrintable(text));
}

// Addresses given in turn to one cache read as a parse of each whole address does, whatever
// origin or shape came before.
void TestFileStorage::storageUrlIsTheWholeParse_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("one origin, presigned queries")
        << QStringList{"http://127.0.0.1:40123/storage/abc", "http://127.0.0.1:40123/storage/d%2Fe?X-A=1%2F2&X-B=a+b",
                       "http://127.0.0.1:40123/s p/\xc3\xa9?q=\xe2\x82\xac [x]", "http://127.0.0.1:40123/p?",
                       "http://127.0.0.1:40123/p??a=?", "http://127.0.0.1:40123/", "http://127.0.0.1:40123/%zz%41?%zz"};
    // Comes back to the first address at the end, after other hosts, user parts, IPv6 and
    // upper-case spellings, so an origin remembered from in between would show.
    QTest::newRow("origins in turn")
        << QStringList{"http://127.0.0.1:1/a", "https://Host.Example/b", "http://127.0.0.1:1/c?x",
                       "http://user:pw@h:2/p", "http://user:pw@h:2/q", "HTTP://H:80/p", "http://[::1]:80/p",
                       "http://[::1]:80/q?r", "http://127.0.0.1:1/a"};
    // Fragments, a double slash, a missing path, other schemes and empty text. The same plain
    // address stands first and last to show that none of them spoils the cache.
    QTest::newRow("shapes parsed whole")
        << QStringList{"http://h:1/p", "http://h:1/p#f", "http://h:1//x", "http://h:1", "http://h:1?q", "http://h:1#f",
                       "http://h:1/p?q#f", "mailto:a@b", "/relative", "", "http:/h/p", "http://h:1/p"};
    // A valid address between broken ones: neither the failure nor the success may carry over to
    // the next.
    QTest::newRow("invalid origins")
        << QStringList{"http://h:99999/a", "http://h:99999/b", "http://h:abc/p", "http://exa mple/p",
                       "http://exa mple/q", "http:///p", "http://h:1/ok", "http://h:99999/c"};
}

void TestFileStorage::storageUrlIsTheWholeParse()
{
    QFETCH(QStringList, addresses);
    // One cache for the whole list; a new one per address would not test what is kept between
    // them.
    StorageUrlCache cache;
    for (const QString& text : qAsConst(addresses)) {
        // The reference is Qt's own tolerant parse of the full text, also for addresses that are
        // not valid.
        const QUrl expected(text, QUrl::TolerantMode);
        const QUrl got = cache.url(text);
        QVERIFY2(got == expected, qPrintable(text));
        QCOMPARE(got.isValid(), expected.isValid());
        QCOMPARE(got.toString(QUrl::FullyEncoded), expected.toString(QUrl::FullyEncoded));
        QCOMPARE(got.path(QUrl::FullyEncoded), expected.path(QUrl::FullyEncoded));
        // Needed beside the query text: "/p?" has an empty query and "/p" has none, though both
        // texts are empty.
        QCOMPARE(got.hasQuery(), expected.hasQuery());
        QCOMPARE(got.query(QUrl::FullyEncoded), expected.query(QUrl::FullyEncoded));
        QCOMPARE(got.hasFragment(), expected.hasFragment());
        QCOMPARE(got.host(QUrl::FullyEncoded), expected.host(QUrl::FullyEncoded));
        QCOMPARE(got.port(), expected.port());
        QCOMPARE(got.userInfo(), expected.userInfo());
    }
}

QTEST_GUILESS_MAIN(TestFileStorage)
#include "tst_filestorage.moc"
