// The session-based restore job against the scripted server: address replies, downloads,
// patches in order, the earlier file kept, replaced or put back, and expired addresses.

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "communication/fsdownloadjob_refactor.h"
#include "restorerig.h"
#include "scriptedhttpserver.h"
#include "servicetempdir.h"

// Runs RestoreJob objects against a scripted HTTP server and compares the end code, the
// destination and the files left behind with what each reply calls for. The base, two deltas and
// the patched result are built once, served under fixed paths and shared, while a fresh folder is
// made for each case. Four tests queue a one-time address reply and let runJob poll update() until
// finished fires. The other two step a TestJob by hand and read its m_versions states between
// calls, which is how ordering and address expiry become visible.
Q_DECLARE_METATYPE(ScriptedReply)

using namespace restore_rig;

namespace {

const QByteArray LOGIN = "/v1/user/login";
const QByteArray DOWNLOAD_FILE = "/v1/backup/download_file";

// A job whose clock and final move tests control.
class TestJob : public RestoreJob
{
public:
    using RestoreJob::RestoreJob;
    // Milliseconds. Zero means the real clock, so a test that wants to control time must set
    // another value before its first update().
    qint64 now = 0;
    bool failPlacing = false;

protected:
    qint64 currentTime() const override { return now ? now : RestoreJob::currentTime(); }
    bool placeFile(const QString& from, const QString& to) override
    {
        // The short circuit means that a refused move never reaches the real placeFile, so neither
        // path is touched by it.
        return !failPlacing && RestoreJob::placeFile(from, to);
    }
};

// Keeps the server's order, so last() on the result is the latest request for that path. The
// server is shared by all cases, so a test that counts requests must compare with a count taken
// beforehand.
QList<RecordedRequest> hits(const ScriptedHttpServer& server, const QByteArray& path)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest& r : server.requests())
        if (r.path == path)
            found.append(r);
    return found;
}

// Looks in the service's work folder, which lies below TMPDIR as set in initTestCase. An empty
// list after a successful job shows that it removed its downloaded deltas.
QStringList deltaFiles()
{
    return QDir(ServiceTempDir::serviceTempDir()).entryList({QStringLiteral("*_delta")}, QDir::Files);
}

} // namespace

class TstRestoreJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // Deltas go to the private work folder below the temporary folder: keep it ours.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.filePath(QStringLiteral("tmp"))));
        QVERIFY(QDir().mkpath(m_tmp.filePath(QStringLiteral("tmp"))));
        QVERIFY(m_chain.make(m_tmp.path(), 7));
        QVERIFY(m_server.start());
        // Must be scripted before Services is built below, because its sign-in is answered by this
        // reply.
        m_server.script(LOGIN, scriptedReply(200, R"({"jwt":"J","token_type":"Bearer"})", {{"Accesstoken", "S1"}}));
        // Replies set with script() stay in force for repeated requests, which lets many cases
        // fetch the same base. Address replies use scriptOnce instead and serve one request each.
        m_server.script("/s/base", scriptedReply(200, m_chain.base));
        m_server.script("/s/d1", scriptedReply(200, m_chain.delta1));
        m_server.script("/s/d2", scriptedReply(200, m_chain.delta2));
        // The download itself succeeds with status 200, so the failure can only show up when the
        // bytes are applied as a delta.
        m_server.script("/s/corrupt", scriptedReply(200, QByteArray("not a delta at all")));
        m_server.script("/s/missing", scriptedReply(404, QByteArray("gone")));
        m_services = std::make_unique<Services>(m_server.baseUrl(), QStringLiteral("a@b.c"), QStringLiteral("pw"),
                                                QStringLiteral("device-1"));
        QVERIFY(m_services->signedIn());
        // Static, so it holds for every job created afterwards in this process.
        RestoreJob::s_deviceId = QStringLiteral("device-1");
    }

    // Ends the services while the server they talk to still exists; m_server is only destroyed
    // with the test object.
    void cleanupTestCase() { m_services.reset(); }

    void init()
    {
        // Runs before each data row as well. Replacing the pointer deletes the previous row's
        // folder, so leftovers counted in m_dir belong to the current row alone.
        m_dir = std::make_unique<QTemporaryDir>(m_tmp.filePath(QStringLiteral("case-XXXXXX")));
        QVERIFY(m_dir->isValid());
    }

    // Address reply -> result, and what the destination holds afterwards.
    void addressReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<uint>("result");
        QTest::addColumn<QByteArray>("content");
        // Carries its own quotes, so the same text serves as a list element and as the value of
        // "url".
        const QByteArray base = "\"" + m_server.baseUrl().toUtf8() + "/s/base\"";
        // The address inside is valid, yet the result is 1006: the outer value has to be a list.
        QTest::newRow("object") << scriptedReply(200, "{\"url\":" + base + "}") << 1006u << QByteArray();
        QTest::newRow("empty list") << scriptedReply(200, "[]") << 1006u << QByteArray();
        QTest::newRow("not json") << scriptedReply(200, "nonsense") << 1006u << QByteArray();
        // A list that parses but whose element is neither a string nor an object gets 1005, apart
        // from the 1006 of a reply that is no usable list.
        QTest::newRow("number element") << scriptedReply(200, "[5]") << 1005u << QByteArray();
        QTest::newRow("status 500") << scriptedReply(500, "{\"error\":\"x\"}") << 1007u << QByteArray();
        QTest::newRow("one string") << scriptedReply(200, "[" + base + "]") << 0u << m_chain.base;
        // Header values arrive as lists: one is empty and one has two entries. The checks on the
        // tag in addressReplies() belong to this row.
        QTest::newRow("objects with headers")
            << scriptedReply(200, "[{\"url\":" + base + ",\"headers\":{\"X-Empty\":[],\"X-Two\":[\"a\",\"b\"]}}]") << 0u
            << m_chain.base;
        // Position in the list gives the version number: 0 is the base, 1 and 2 are the deltas
        // applied on top of it.
        const QByteArray chain = "[" + base + ",\"" + m_server.baseUrl().toUtf8() + "/s/d1\",\""
            + m_server.baseUrl().toUtf8() + "/s/d2\"]";
        QTest::newRow("base and two deltas") << scriptedReply(200, chain) << 0u << m_chain.patched;
    }

    void addressReplies()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(uint, result);
        QFETCH(QByteArray, content);
        m_server.scriptOnce(DOWNLOAD_FILE, reply);
        // Earlier rows have fetched the base too, so only the difference from this count says
        // anything about this run.
        const int baseGets = hits(m_server, "/s/base").size();
        // The folder "sub" does not exist yet, so the rows that expect content also need the job
        // to create it.
        const QString target = m_dir->filePath(QStringLiteral("sub/file.bin"));
        const bool ended = runJob(target, 0, result);
        QVERIFY(ended);
        // Empty content in a row stands for "no file at the destination", not for an empty file.
        QCOMPARE(QFileInfo::exists(target), !content.isEmpty());
        if (!content.isEmpty())
            QCOMPARE(readFile(target), content);
        // Work files may remain after a failed run; only a result of 0 requires that none are
        // left.
        QVERIFY(tempFilesIn(m_dir->path()).isEmpty() || result != 0);
        if (result == 0)
            QCOMPARE(deltaFiles(), QStringList());
        const RecordedRequest request = hits(m_server, DOWNLOAD_FILE).last();
        QVERIFY(request.body.contains("abs_item_name"));
        if (QByteArray(QTest::currentDataTag()) == "objects with headers") {
            const RecordedRequest get = hits(m_server, "/s/base").last();
            // The two values are joined with a comma into one header, and the header with the
            // empty list is not sent at all. Names are looked up in lower case.
            QCOMPARE(get.headers.value("x-two"), QByteArray("a,b"));
            QVERIFY(!get.headers.contains("x-empty"));
            QCOMPARE(hits(m_server, "/s/base").size(), baseGets + 1);
        }
    }

    // Action 0 keeps the earlier file under a numbered name, 1 replaces it.
    void earlierFile_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("keep") << 0;
        QTest::newRow("replace") << 1;
    }

    void earlierFile()
    {
        QFETCH(int, action);
        const QString target = m_dir->filePath(QStringLiteral("notes.txt"));
        // Has to be on disk before the job is made, or there is nothing to keep or replace.
        QVERIFY(writeFile(target, "earlier"));
        scriptChain();
        QVERIFY(runJob(target, quint8(action), 0));
        QCOMPARE(readFile(target), m_chain.patched);
        const QString numbered = m_dir->filePath(QStringLiteral("notes(1).txt"));
        // The number goes before the extension. The restored file takes the plain name, and with
        // action 0 the earlier bytes move to notes(1).txt.
        QCOMPARE(QFileInfo::exists(numbered), action == 0);
        if (action == 0)
            QCOMPARE(readFile(numbered), QByteArray("earlier"));
        QCOMPARE(tempFilesIn(m_dir->path()), QStringList());
    }

    // Any failure puts the earlier file back under its name.
    void failuresPutTheEarlierFileBack_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failPlacing");
        QTest::addColumn<uint>("result");
        const QByteArray url = m_server.baseUrl().toUtf8();
        QTest::newRow("addresses refused") << QByteArray("{}") << 500 << false << 1007u;
        QTest::newRow("404 download") << "[\"" + url + "/s/missing\"]" << 200 << false << 1003u;
        // The base downloads properly and the first delta then fails to apply, which gives 1002
        // rather than the 1003 of a failed download.
        QTest::newRow("corrupt delta") << "[\"" + url + "/s/base\",\"" + url + "/s/corrupt\"]" << 200 << false << 1002u;
        // Downloads and both patches succeed here, so the failure comes at the last step, when the
        // patched file is ready to take the target's name.
        QTest::newRow("final move fails") << "[\"" + url + "/s/base\",\"" + url + "/s/d1\",\"" + url + "/s/d2\"]" << 200
                                          << true << 1008u;
    }

    void failuresPutTheEarlierFileBack()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(bool, failPlacing);
        QFETCH(uint, result);
        const QString target = m_dir->filePath(QStringLiteral("report.doc"));
        QVERIFY(writeFile(target, "the user's own"));
        m_server.scriptOnce(DOWNLOAD_FILE, scriptedReply(status, reply));
        // Action 1 would drop the earlier file on success. The failure therefore has to restore it
        // under its plain name, without leaving a numbered copy beside it.
        QVERIFY(runJob(target, 1, result, failPlacing));
        QCOMPARE(readFile(target), QByteArray("the user's own"));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("report(1).doc"))));
    }

    // A file of the user's named like the work file is never written.
    void usersTmpFileIsUntouched()
    {
        const QString target = m_dir->filePath(QStringLiteral("photo.jpg"));
        QVERIFY(writeFile(target + QStringLiteral(".tmp"), "mine"));
        scriptChain();
        QVERIFY(runJob(target, 0, 0));
        QCOMPARE(readFile(target), m_chain.patched);
        QCOMPARE(readFile(target + QStringLiteral(".tmp")), QByteArray("mine"));
        // The one entry allowed is the user's file, so the job worked under another name and
        // cleaned that up. tempFilesIn gives full paths, hence the full path here.
        QCOMPARE(tempFilesIn(m_dir->path()), QStringList{target + QStringLiteral(".tmp")});
    }

    // With the base on disk, delta 2 arriving first waits; both are then patched, 1 then 2.
    void earlyDeltaWaitsForItsPredecessor()
    {
        const QString target = m_dir->filePath(QStringLiteral("ordered.bin"));
        TestJob job(m_services->services(), 0, 1, QStringLiteral(":home:/ordered.bin"), target);
        // Stands in for a finished base download: the job patches the file at m_tempFileName, so
        // no request is needed.
        QVERIFY(writeFile(job.m_tempFileName, m_chain.base));
        const QString d1 = m_dir->filePath(QStringLiteral("one_delta"));
        const QString d2 = m_dir->filePath(QStringLiteral("two_delta"));
        QVERIFY(writeFile(d1, m_chain.delta1));
        QVERIFY(writeFile(d2, m_chain.delta2));
        // Both deltas are marked as under way, so the job has a reason to wait for 1 when 2 is
        // delivered first.
        job.m_versions[1].state = RestoreVersion::Downloading;
        job.m_versions[2].state = RestoreVersion::Downloading;
        QSignalSpy finished(&job, &RestoreJob::finished);

        deliverDownload(job, 2, d2);
        QCOMPARE(int(job.m_versions.value(2).state), int(RestoreVersion::Downloaded));
        QCOMPARE(int(job.m_versions.value(1).state), int(RestoreVersion::Downloading));
        // The missing predecessor releases both: 1 starts patching and 2, already on disk, follows
        // within the same call.
        deliverDownload(job, 1, d1);
        QCOMPARE(int(job.m_versions.value(1).state), int(RestoreVersion::Patching));
        QCOMPARE(int(job.m_versions.value(2).state), int(RestoreVersion::Patching));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        QCOMPARE(job.m_result, 0u);
        // Applied the other way round the deltas would not give this file.
        QCOMPARE(readFile(target), m_chain.patched);
        // The job removes the delivered delta files once they are applied, although the test wrote
        // them.
        QVERIFY(!QFileInfo::exists(d1) && !QFileInfo::exists(d2));
    }

    // Addresses unused for ten minutes are asked for again; the target keeps its name.
    void expiredAddressesAreRequestedAgain()
    {
        const QString target = m_dir->filePath(QStringLiteral("late.bin"));
        TestJob job(m_services->services(), 0, 1, QStringLiteral(":home:/late.bin"), target);
        // Any value but zero will do; it switches currentTime() to the test's clock.
        job.now = 1000000;
        const int before = hits(m_server, DOWNLOAD_FILE).size();
        const QByteArray url = m_server.baseUrl().toUtf8();
        // Two one-time replies are queued: the first answers the initial request, the second the
        // one sent after expiry.
        m_server.scriptOnce(DOWNLOAD_FILE, scriptedReply(200, "[\"" + url + "/s/base\",\"" + url + "/s/d1\"]"));
        m_server.scriptOnce(DOWNLOAD_FILE, scriptedReply(200, "[\"" + url + "/s/base\",\"" + url + "/s/d1\"]"));
        // No download slot frees up: every one is taken.
        int taken = 0;
        // Each call that returns true also takes a slot, which is why the loop ends, after
        // SLOT_COUNT rounds. With none left, the versions stay at ReadyToDownload and their
        // addresses can grow old.
        while (m_services->storage.hasFreeDownloadSlot())
            ++taken;
        QCOMPARE(taken, FSCommunicator::SLOT_COUNT);

        // While a request is out, no second one goes.
        job.update();
        job.update();
        QTRY_COMPARE_WITH_TIMEOUT(int(job.m_versions.value(1).state), int(RestoreVersion::ReadyToDownload), 30000);
        // The addresses are still valid and no slot is free, so this pass must send nothing; the
        // count below would show a second request.
        job.update();
        QCOMPARE(hits(m_server, DOWNLOAD_FILE).size(), before + 1);
        const QString deltaTarget = job.m_versions.value(1).data.value(RestoreVersion::Target).toString();
        QVERIFY(!deltaTarget.isEmpty());
        // The base is downloaded straight into the work file, while a delta gets a file of its
        // own.
        QCOMPARE(job.m_versions.value(0).data.value(RestoreVersion::Target).toString(), job.m_tempFileName);

        // One millisecond past the limit, measured from the unchanged clock under which the
        // addresses arrived.
        job.now += RestoreJob::URLS_VALID_MS + 1;
        job.update();
        QCOMPARE(int(job.m_versions.value(0).state), int(RestoreVersion::NeedsUrl));
        QTRY_COMPARE_WITH_TIMEOUT(hits(m_server, DOWNLOAD_FILE).size(), before + 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(int(job.m_versions.value(1).state), int(RestoreVersion::ReadyToDownload), 30000);
        // The new reply replaces the address only; the file name chosen for the delta carries
        // over.
        QCOMPARE(job.m_versions.value(1).data.value(RestoreVersion::Target).toString(), deltaTarget);
        QVERIFY(!job.m_finished);
        // The storage object is shared by all cases, so slots kept here would hold up downloads of
        // a later job.
        releaseSlots(taken);
    }

private:
    // Queues the full chain for one address request, so it must be called before each runJob that
    // needs it.
    void scriptChain()
    {
        const QByteArray url = m_server.baseUrl().toUtf8();
        m_server.scriptOnce(DOWNLOAD_FILE,
                            scriptedReply(200, "[\"" + url + "/s/base\",\"" + url + "/s/d1\",\"" + url + "/s/d2\"]"));
    }

    // Returns false, with the details in the log, unless the job ends exactly once with the
    // expected code. The job lives only inside this call, so callers look at nothing but files and
    // requests afterwards.
    bool runJob(const QString& target, quint8 action, uint expected, bool failPlacing = false)
    {
        TestJob job(m_services->services(), action, 1700000000, QStringLiteral(":home:/x"), target);
        job.failPlacing = failPlacing;
        QSignalSpy finished(&job, &RestoreJob::finished);
        // As the manager does: a pass now and then until the job has ended.
        const bool ended = QTest::qWaitFor(
            [&] {
                // qWaitFor handles events between calls of this lambda, which lets network replies
                // arrive; update() then moves the job on.
                job.update();
                return finished.count() > 0;
            },
            60000);
        // A count other than 1 is rejected too, so a job that reports its end twice in that time
        // fails.
        if (!ended || finished.count() != 1 || job.m_result != expected) {
            qWarning() << "job ended" << ended << finished.count() << "with" << job.m_result << "expected" << expected;
            return false;
        }
        return true;
    }

    // A finished download of that version, as the communicator reports it.
    static void deliverDownload(RestoreJob& job, quint32 index, const QString& file)
    {
        const FSJobPtr download(new FSDownloadJob(file));
        // Key 0 carries the version number, by which the job knows which download has ended.
        download->m_userData.insert(0, index);
        // The slot is called by name. Job and caller share a thread, so it runs at once and the
        // caller can check the states on its next line.
        QVERIFY(QMetaObject::invokeMethod(&job, "onDownloadFinished", Q_ARG(FSJobPtr, download)));
    }

    // Slots taken by the test come back through finished jobs of their own.
    void releaseSlots(int count)
    {
        for (int i = 0; i < count; ++i) {
            // A job without a file name is enough, since it is only there to hand one slot back.
            const FSJobPtr job(new FSDownloadJob(QString()));
            m_services->storage.processFinishedJob(job);
        }
    }

    // Declared first and so destroyed last, after everything that keeps files below it.
    QTemporaryDir m_tmp;
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedHttpServer m_server;
    std::unique_ptr<Services> m_services;
    Chain m_chain;
};

QTEST_GUILESS_MAIN(TstRestoreJob)
#include "tst_restorejob.moc"
