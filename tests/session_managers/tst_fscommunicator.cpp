/*
 * Runs FSCommunicator against a scripted HTTP server in the same process and checks what download
 * and upload jobs hold once they have finished. A test scripts replies for a path, starts a
 * communicator, connects a Watcher to the job and then adds the job, in that order, so that no
 * signal is missed. Results come back as queued signals, so the tests wait with QTRY macros that
 * keep the event loop turning. The temporary folder and the server are shared by the whole run, so
 * tests use their own file names and paths and compare request counts as differences.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "../rdiff_storage/rdifftestfiles.h"
#include "communication/fscommunicator.h"
#include "communication/fsdownloadjob_refactor.h"
#include "communication/fsuploadjob_refactor.h"
#include "scriptedhttpserver.h"

// Lets QVariant hold a ScriptedReply, and with it the QList of them that downloadTable_data()
// stores as a column and QFETCH reads back.
Q_DECLARE_METATYPE(ScriptedReply)

using namespace service_refactor;
using namespace RdiffTestFiles;

namespace {

// Collects what the jobs report, on the test's thread.
class Watcher : public QObject
{
public:
    // Must be called before the job is added, or an early signal is lost. Calling it twice for one
    // job would record its end twice.
    void watch(const FSJobPtr& job)
    {
        // The queued connection runs the lambda in the event loop of the watcher's thread,
        // whichever thread emits. The members therefore need no lock, but they change only while
        // that loop runs.
        connect(job.data(), &FSJob::finished, this, [this](FSJobPtr done) { finished.append(done); },
                Qt::QueuedConnection);
        // The byte signals belong to the concrete job types, while finished() is on the base, so
        // the cast decides which counter the job feeds.
        if (auto* download = qobject_cast<FSDownloadJob*>(job.data()))
            connect(download, &FSDownloadJob::downloaded, this, [this](FSJobPtr, int count) { downloadedBytes += count; },
                    Qt::QueuedConnection);
        if (auto* upload = qobject_cast<FSUploadJob*>(job.data()))
            connect(upload, &FSUploadJob::uploaded, this, [this](FSJobPtr, qlonglong count) { uploadedBytes += count; },
                    Qt::QueuedConnection);
    }
    // Holds jobs in order of arrival, and the shared pointers keep them alive. The two byte totals
    // below add up over the watched jobs and over repeated attempts.
    QList<FSJobPtr> finished;
    qint64 downloadedBytes = 0;
    qint64 uploadedBytes = 0;
};

// A port nothing listens on.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The probe closes when it goes out of scope at the
    // return, so a later connection to that port is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TstFsCommunicator : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. If the folder or the server is not available, Qt Test skips the
    // test functions instead of letting each fail on its own.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY(m_server.start());
    }

    void downloadTable_data()
    {
        QTest::addColumn<QList<ScriptedReply>>("answers"); // once each, then the last one lasts
        QTest::addColumn<bool>("refused");
        QTest::addColumn<quint32>("error");
        QTest::addColumn<quint32>("status");
        // Counts requests the server sees, the first try included. A job that keeps failing makes
        // 6: one try and five retries. The refused row has 0 because its requests go elsewhere.
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("fileLeft");

        // 3145745 bytes: large enough not to fit a single small read, and the odd 17 keeps the
        // length off any power-of-two block boundary.
        const QByteArray body = randomBytes(3 * 1024 * 1024 + 17, 1);
        QTest::newRow("200") << QList<ScriptedReply>{scriptedReply(200, body)} << false << 0u << 200u << 1 << true;
        // A success without a body leaves no file behind, not even an empty one.
        QTest::newRow("204") << QList<ScriptedReply>{scriptedReply(204)} << false << 0u << 204u << 1 << false;
        QTest::newRow("404") << QList<ScriptedReply>{scriptedReply(404, "gone")} << false
                             << quint32(QNetworkReply::ContentNotFoundError) << 404u << 6 << false;
        // The first reply is used up by the first try, so the second request gets the 200. The job
        // ends with no error and a retry count of 1.
        QTest::newRow("500 then 200") << QList<ScriptedReply>{scriptedReply(500), scriptedReply(200, body)} << false
                                      << 0u << 200u << 2 << true;
        // The status line arrives before the connection drops, so the job ends with status 200 and
        // an error together. Status alone does not tell success, and the partial file has to go.
        QTest::newRow("cut short")
            << QList<ScriptedReply>{scriptedReply(200, body, {}, ScriptedReply::DropMidBody)} << false
            << quint32(QNetworkReply::RemoteHostClosedError) << 200u << 6 << false;
        QTest::newRow("refused") << QList<ScriptedReply>{} << true << quint32(QNetworkReply::ConnectionRefusedError)
                                 << 0u << 0 << false;
    }

    void downloadTable()
    {
        QFETCH(QList<ScriptedReply>, answers);
        QFETCH(bool, refused);
        QFETCH(quint32, error);
        QFETCH(quint32, status);
        QFETCH(int, attempts);
        QFETCH(bool, fileLeft);

        // The hex form makes a path that is unique to the row and free of the spaces found in some
        // tags. Row "200" becomes /storage/323030.
        const QByteArray path = "/storage/" + QByteArray(QTest::currentDataTag()).toHex();
        // Queues the replies before the last one. With a single reply the condition 0 + 1 < 1 is
        // false and nothing is queued here.
        for (int i = 0; i + 1 < answers.size(); ++i)
            m_server.scriptOnce(path, answers.at(i));
        // The refused row has no replies, and last() must not be called on an empty list.
        if (!answers.isEmpty())
            m_server.script(path, answers.last());
        const int before = m_server.requestCount();

        FSCommunicator communicator;
        communicator.startUp();
        // Asking takes a slot, as a caller does before adding a job. The checks at the end rely on
        // finished() giving this one back.
        QVERIFY(communicator.hasFreeDownloadSlot());
        // mid(9) cuts off the 9 characters of "/storage/", so row "200" is saved as 323030.bin.
        const QString target = m_tmp.filePath(QString::fromLatin1(path.mid(9)) + QStringLiteral(".bin"));
        auto job = QSharedPointer<FSDownloadJob>::create(target);
        // The reply is scripted for the bare path while the job's URL carries a query, so the
        // match has to work on the path without it.
        job->m_url = refused ? QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort())
                             : m_server.baseUrl() + QString::fromLatin1(path) + QStringLiteral("?sig=secret");
        // The job must hand the caller's own data back unchanged.
        job->m_userData.insert(0, 7u);
        job->setHeaders({{QStringLiteral("X-Storage-Key"), QStringLiteral("k1")}});
        Watcher watcher;
        watcher.watch(job);
        // Qt Test fails a test whose expected message does not arrive. This line and the loop
        // after it expect five warnings, for retries 0 to 4. The sixth failure ends the job.
        if (error != 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^FSJOB FAILED, RETRY #: [0-4]$")));
        for (int i = 1; error != 0 && i < 5; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^FSJOB FAILED, RETRY #: [0-4]$")));
        // Matches just the "500 then 200" row, whose one failure logs retry 0.
        if (answers.size() == 2)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^FSJOB FAILED, RETRY #: 0$")));
        communicator.addJob(job);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.finished.size(), 1, 60000);

        QCOMPARE(job->m_error, error);
        QCOMPARE(job->m_statusCode, status);
        QCOMPARE(job->m_userData.value(0).toUInt(), 7u);
        // In the refused row nothing reaches the server, so its last recorded request would belong
        // to an earlier row.
        if (!refused) {
            QCOMPARE(m_server.requestCount() - before, attempts);
            // In rows with retries this is the final attempt, which shows that the custom header
            // is sent again and not just on the first try.
            const RecordedRequest last = m_server.requests().last();
            QCOMPARE(last.method, QByteArray("GET"));
            QCOMPARE(last.headers.value("x-storage-key"), QByteArray("k1"));
        }
        // A failed job has used up its 5 retries. Otherwise the count is the attempts less the
        // first one: 2 attempts give 1.
        QCOMPARE(job->m_retryCount, quint8(error != 0 ? 5 : attempts - 1));
        QCOMPARE(QFile::exists(target), fileLeft);
        // The "cut short" row enters neither branch: it leaves no file, but its status is 200 and
        // part of its body may already have been reported.
        if (fileLeft) {
            QCOMPARE(readFile(target), answers.last().body);
            // The byte reports are queued signals too, so the total is polled rather than read
            // once.
            QTRY_COMPARE(watcher.downloadedBytes, qint64(answers.last().body.size()));
        } else if (status != 200) {
            QCOMPARE(watcher.downloadedBytes, 0); // error pages are not counted
        }
        // The slot came back with finished().
        for (int i = 0; i < FSCommunicator::SLOT_COUNT; ++i)
            QVERIFY(communicator.hasFreeDownloadSlot());
        // The loop above took SLOT_COUNT slots, so one more must be refused. This shows that the
        // slot was returned once and not twice.
        QVERIFY(!communicator.hasFreeDownloadSlot());
    }

    void failedWritesLeaveNoFile()
    {
        // The target leads to a device that refuses every write, as a full disk does.
        const QString target = m_tmp.filePath(QStringLiteral("full.bin"));
        // The link can be opened like a file, and the failure comes on writing. This needs a
        // system that has /dev/full, such as Linux.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), target));
        m_server.script("/storage/full", scriptedReply(200, randomBytes(256 * 1024, 4)));
        const int before = m_server.requestCount();

        FSCommunicator communicator;
        communicator.startUp();
        auto job = QSharedPointer<FSDownloadJob>::create(target);
        job->m_url = m_server.baseUrl() + QStringLiteral("/storage/full");
        Watcher watcher;
        watcher.watch(job);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be written")));
        communicator.addJob(job);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.finished.size(), 1, 60000);
        QCOMPARE(job->m_error, quint32(QFileDevice::ResourceError)); // no space left
        // exists() follows links, so it alone would miss a link whose target is gone. isSymLink()
        // looks at the link itself.
        QVERIFY(!QFileInfo(target).isSymLink() && !QFile::exists(target));
        // Clean-up must remove the link and leave the device it points to.
        QVERIFY(QFile::exists(QStringLiteral("/dev/full")));
        // A local write error would only repeat, so the job stops after one request, unlike the
        // six of a lasting HTTP error.
        QCOMPARE(m_server.requestCount() - before, 1); // not retried
    }

    void uploadsSendTheRightBytes()
    {
        // With parts of 1000 bytes, 2500 bytes give part 3 the range 2000 to 2499, a short part of
        // 500.
        const QByteArray content = randomBytes(2500, 9);
        const QString source = m_tmp.filePath(QStringLiteral("up.bin"));
        QVERIFY(writeFile(source, content));
        // The header value is quoted. The job is expected to store abc123 without the quotes.
        m_server.script("/storage/whole", scriptedReply(200, {}, {{"ETag", "\"abc123\""}}));
        // The short last part fails once: the retry must send the same bytes again.
        m_server.scriptOnce("/storage/part3", scriptedReply(500));
        m_server.script("/storage/part3", scriptedReply(200, {}, {{"ETag", "\"p3\""}}));

        FSCommunicator communicator;
        communicator.startUp();
        auto whole = QSharedPointer<FSUploadJob>::create(source);
        whole->m_url = m_server.baseUrl() + QStringLiteral("/storage/whole");
        whole->setHeaders({{QStringLiteral("X-Amz-Thing"), QStringLiteral("v")}});
        auto part = QSharedPointer<FSUploadJob>::create(source, 3, 1000);
        part->m_url = m_server.baseUrl() + QStringLiteral("/storage/part3");
        // Part numbers start at 1, so a part size with number 0 must end the job with an error
        // before any request goes out.
        auto noPart = QSharedPointer<FSUploadJob>::create(source, 0, 1000);
        noPart->m_url = m_server.baseUrl() + QStringLiteral("/storage/never");
        Watcher watcher;
        watcher.watch(whole);
        watcher.watch(part);
        watcher.watch(noPart);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^FSJOB FAILED, RETRY #: 0$")));
        communicator.addJob(whole);
        communicator.addJob(part);
        communicator.addJob(noPart);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.finished.size(), 3, 60000);

        QCOMPARE(whole->m_error, 0u);
        QCOMPARE(whole->m_eTag, QStringLiteral("abc123"));
        QCOMPARE(whole->m_partSize, 0u);
        QCOMPARE(part->m_error, 0u);
        QCOMPARE(part->m_eTag, QStringLiteral("p3"));
        // Holds the bytes really read for the part, 500, and not the 1000 asked for. A whole-file
        // upload leaves it at 0.
        QCOMPARE(part->m_partSize, 500u);
        QCOMPARE(noPart->m_error, FSCommunicator::ERROR_NO_PART_NUMBER);

        // Requests of different jobs may interleave, so they are sorted by path before being
        // counted.
        QList<RecordedRequest> wholeRequests, partRequests;
        for (const RecordedRequest& r : m_server.requests()) {
            QVERIFY(r.path != "/storage/never");
            if (r.path == "/storage/whole")
                wholeRequests.append(r);
            if (r.path == "/storage/part3")
                partRequests.append(r);
        }
        QCOMPARE(wholeRequests.size(), 1);
        QCOMPARE(wholeRequests.at(0).method, QByteArray("PUT"));
        QCOMPARE(wholeRequests.at(0).body, content);
        QCOMPARE(wholeRequests.at(0).headers.value("content-type"), QByteArray("binary/octet-stream"));
        QCOMPARE(wholeRequests.at(0).headers.value("x-amz-thing"), QByteArray("v"));
        QCOMPARE(partRequests.size(), 2);
        QCOMPARE(partRequests.at(0).body, content.mid(2000));
        QCOMPARE(partRequests.at(1).body, content.mid(2000));
        // The total covers at least 2500 + 500 bytes. It is a lower bound because the failed
        // attempt of part 3 may have reported its bytes as well.
        QTRY_VERIFY(watcher.uploadedBytes >= content.size() + 500);
    }

    void partBeyondFourGiBIsReadFromItsOffset()
    {
        const QString sparse = m_tmp.filePath(QStringLiteral("sparse.bin"));
        const qint64 partSize = 1024 * 1024;
        // Part 4098 starts at 4097 * 1048576 = 4296015872, which is 1048576 past 4 GiB. Computed
        // in 32 bits the offset would wrap to 1048576 and the read would return zeros from the
        // hole instead of the marker.
        const qint64 offset = 4097LL * partSize; // part 4098, past 4 GiB
        const QByteArray marker = randomBytes(4096, 13);
        {
            // Seeking past the end before writing leaves a hole, so a file system with sparse
            // files stores little more than the marker. The block closes the file, which flushes
            // it before it is read.
            QFile file(sparse);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.seek(offset));
            QCOMPARE(file.write(marker), qint64(marker.size()));
        }
        QByteArray data;
        // The file ends 4096 bytes into this part, so the call must succeed with the short
        // remainder and not ask for a full 1 MiB.
        QCOMPARE(FSCommunicator::getUploadPart(data, sparse, 4098, quint32(partSize)), 0u);
        QCOMPARE(data, marker);
        QCOMPARE(FSCommunicator::getUploadPart(data, m_tmp.filePath(QStringLiteral("absent")), 1, 10),
                 quint32(QFileDevice::OpenError));
        QFile::remove(sparse);
    }

    void slotAccounting()
    {
        FSCommunicator communicator;
        QVERIFY(!communicator.hasFreeDownloadSlot()); // before startUp()
        QVERIFY(!communicator.hasFreeUploadSlot());
        communicator.startUp();
        // hasFreeDownloadSlot() is not a plain query: a true answer takes the slot.
        for (int i = 0; i < FSCommunicator::SLOT_COUNT; ++i)
            QVERIFY(communicator.hasFreeDownloadSlot());
        QVERIFY(!communicator.hasFreeDownloadSlot());
        QVERIFY(communicator.hasFreeUploadSlot()); // its own count

        // An added job the caller took no slot for still runs, and its end adds one.
        auto job = QSharedPointer<FSDownloadJob>::create(m_tmp.filePath(QStringLiteral("slot.bin")));
        job->m_url = m_server.baseUrl() + QStringLiteral("/storage/slot");
        m_server.script("/storage/slot", scriptedReply(200, "x"));
        Watcher watcher;
        watcher.watch(job);
        communicator.addJob(job);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.finished.size(), 1, 30000);
        // The slots were used up above, so the one available now can only come from the finished
        // job. The next call finds none again.
        QVERIFY(communicator.hasFreeDownloadSlot());
        QVERIFY(!communicator.hasFreeDownloadSlot());

        // A job of another type is dropped without a signal; none goes out before startUp().
        auto odd = QSharedPointer<FSDownloadJob>::create(m_tmp.filePath(QStringLiteral("odd.bin")));
        // Neither a download nor an upload type to the communicator, although the object is a
        // download job.
        odd->m_type = 2;
        odd->m_url = job->m_url;
        watcher.watch(odd);
        const int before = m_server.requestCount();
        communicator.addJob(odd);
        // The same job object is added again and is still connected to the watcher, so its second
        // finished() shows that the queue has passed the odd job.
        communicator.addJob(job); // a marker behind it
        QTRY_COMPARE_WITH_TIMEOUT(watcher.finished.size(), 2, 30000);
        QCOMPARE(watcher.finished.last(), FSJobPtr(job));
        // Both jobs share one URL, so a request sent for the odd one would raise the difference to
        // 2.
        QCOMPARE(m_server.requestCount() - before, 1);

        // This communicator is not started, so adding a job must not create its target file.
        FSCommunicator idle;
        auto early = QSharedPointer<FSDownloadJob>::create(m_tmp.filePath(QStringLiteral("early.bin")));
        idle.addJob(early);
        QVERIFY(!QFile::exists(early->m_filePath));
    }

private:
    QTemporaryDir m_tmp;
    ScriptedHttpServer m_server;
};

// The tests need an event loop but no display, so a QCoreApplication is enough. The moc include
// that follows is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstFsCommunicator)
#include "tst_fscommunicator.moc"
