#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "restore/restorefileplacer.h"
#include "restore/restoremanagerworker.h"
#include "restore/restoretargetfolders.h"
#include "restore/restoreresultcode.h"
#include "restore/restoreversiongetter.h"
#include "restorefakes.h"
#include "servicetempdir.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray urls(int count, const QString& prefix = QStringLiteral("http://127.0.0.1:1/p"))
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("%1%2").arg(prefix).arg(i));
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

} // namespace

class TestRestoreVersionGetter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stringPartIsBase();
    void sevenParts();
    void headers_data();
    void headers();
    void backendError();
    void badPartList_data();
    void badPartList();
    void storageErrorOnSecondOfThree();
    void otherDownloadTypesIgnored();
    void lateReplyAfterFailureDropped();
    void statusWithoutErrorFails();
    void samePathTwice();
    void oneTargetTwiceKeepsDownloadsApart();
    void partListsHandedAhead();
    void endingWithAnswersDueDropsThem();
    void slotFreedBeforeTheJobIsHandedBack();
    void baseMadeOpenInItsFolder_data();
    void baseMadeOpenInItsFolder();
    void baseMadeWhileItsPartListIsAsked_data();
    void baseMadeWhileItsPartListIsAsked();

private:
    RestoreJob* makeJob(const QString& path);
    // A getter given the folders of the restore, and a job of it whose target folder is made;
    // local is the base's file name, with nothing there.
    RestoreJob* makeJobInFolders(RestoreTargetFolders* folders, const QString& path, QString* local);
    // Runs one tick and answers the oldest part-list request not answered yet.
    void answer(const QByteArray& reply, uint error = 0);

    QTemporaryDir m_dir;
    FakeBackend* m_backend = nullptr;
    int m_replies = 0; // part-list replies given so far, by answer() or by a test itself
    FakeStorage* m_storage = nullptr;
    RestoreManagerWorker* m_worker = nullptr;
    RestoreVersionGetter* m_getter = nullptr;
    QList<RestoreJob*> m_jobs;
};

void TestRestoreVersionGetter::init()
{
    m_backend = new FakeBackend;
    m_replies = 0;
    connect(m_backend, &FakeBackend::backupDownloadFileResponse, this, [this] { ++m_replies; });
    m_storage = new FakeStorage;
    RestoreServices services;
    services.backendCommunicator = m_backend;
    services.fileStorage = m_storage;
    m_worker = new RestoreManagerWorker(services);
    m_worker->snapshotData().deviceId = QStringLiteral("device-1");
    m_getter = new RestoreVersionGetter(m_worker);
}

void TestRestoreVersionGetter::cleanup()
{
    delete m_getter;
    delete m_worker;
    delete m_storage;
    delete m_backend;
    qDeleteAll(m_jobs);
    m_jobs.clear();
}

RestoreJob* TestRestoreVersionGetter::makeJob(const QString& path)
{
    auto* job = new RestoreJob;
    job->fileName = path;
    job->targetFileName = m_dir.filePath(QStringLiteral("out/") + path.section(QLatin1Char('/'), -1));
    job->snapshotDate = 1700000000;
    job->size = 1000;
    m_jobs.append(job);
    m_getter->addJob(job);
    return job;
}

RestoreJob* TestRestoreVersionGetter::makeJobInFolders(RestoreTargetFolders* folders, const QString& path, QString* local)
{
    delete m_getter;
    m_getter = new RestoreVersionGetter(m_worker, folders);
    RestoreJob* job = makeJob(path);
    job->targetRoot = m_dir.path();
    if (RestoreFilePlacer::prepareTarget(job, folders) != 0)
        qWarning() << "Target folder not made for" << path;
    *local = job->targetFileName + QStringLiteral(".1.tmp");
    QFile::remove(*local); // of an earlier row
    return job;
}

void TestRestoreVersionGetter::answer(const QByteArray& reply, uint error)
{
    // The request may have gone out as the previous reply was handled; never more than a few
    // handed over ahead of their answers.
    m_getter->update();
    QTRY_VERIFY(m_backend->calls.size() > m_replies);
    QVERIFY(m_backend->calls.size() - m_replies <= RestoreVersionGetter::PART_LISTS_AHEAD);
    emit m_backend->backupDownloadFileResponse(error, reply);
    QCoreApplication::processEvents();
}

void TestRestoreVersionGetter::stringPartIsBase()
{
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    QSignalSpy bytes(m_getter, &RestoreVersionGetter::jobDataDownloaded);
    RestoreJob* job = makeJob(QStringLiteral(":home:/Documents/a.txt"));
    answer(urls(1));
    QCOMPARE(m_backend->calls.at(0).deviceId, QStringLiteral("device-1"));
    QCOMPARE(m_backend->calls.at(0).path, QStringLiteral(":home:/Documents/a.txt"));
    QCOMPARE(m_backend->calls.at(0).snapshotDate, 1700000000u);
    QCOMPARE(job->versions.size(), 1);
    const RestoreFileVersion& base = job->versions.at(0);
    QVERIFY(base.isBase && base.isDownloading && !base.isDownloaded);
    QVERIFY(base.headers.isEmpty());
    QCOMPARE(base.deltaName, job->targetFileName + QStringLiteral(".1.tmp")); // the job's serial
    QVERIFY(QFileInfo(job->targetFileName).dir().exists()); // folder made for the download

    QCOMPARE(m_storage->jobs.size(), 1);
    const FSDownloadJob* download = m_storage->jobs.at(0);
    QCOMPARE(int(download->type), int(FSJobType::FileDownload));
    QCOMPARE(download->url, QStringLiteral("http://127.0.0.1:1/p0"));
    QCOMPARE(download->fileName, base.deltaName);
    QVERIFY(download->id.endsWith(job->fileName));

    // Bytes counted along the way, and the rest with the end, before the job is handed back.
    emit m_storage->dataDownloaded(300);
    int bytesAtEnd = -1;
    connect(m_getter, &RestoreVersionGetter::jobProcessed, this, [&] { bytesAtEnd = bytes.size(); });
    m_storage->finish(0, 0, 200, 700);
    QTRY_COMPARE(processed.size(), 1);
    QCOMPARE(processed.at(0).at(0).value<RestoreJob*>(), job);
    QCOMPARE(job->error, 0u);
    QVERIFY(job->versions.at(0).isDownloaded);
    QCOMPARE(bytes.size(), 2);
    QCOMPARE(bytesAtEnd, 2);
    QCOMPARE(bytes.at(0).at(0).toULongLong(), 300ULL);
    QCOMPARE(bytes.at(1).at(0).toULongLong(), 700ULL);
    QCOMPARE(m_getter->downloadsInFlight(), 0);
    // Nothing left to ask for.
    m_getter->update();
    QCoreApplication::processEvents();
    QCOMPARE(m_backend->calls.size(), 1);
}

void TestRestoreVersionGetter::sevenParts()
{
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    RestoreJob* job = makeJob(QStringLiteral("/a/seven.bin"));
    answer(urls(7));
    QCOMPARE(job->versions.size(), 7);
    QCOMPARE(m_storage->jobs.size(), 5);
    QCOMPARE(m_getter->downloadsInFlight(), 5);
    const QString tempDir = ServiceTempDir::serviceTempDir();
    for (int i = 1; i < 7; ++i) {
        QVERIFY(!job->versions.at(i).isBase);
        QVERIFY(job->versions.at(i).deltaName.startsWith(tempDir + QDir::separator()));
        QVERIFY(job->versions.at(i).deltaName.endsWith(QStringLiteral("%1_delta").arg(i)));
    }
    // Five in flight: no request.
    m_getter->update();
    QCoreApplication::processEvents();
    QCOMPARE(m_backend->calls.size(), 1);

    // A freed download slot sends the next request at once, without waiting for a tick.
    m_storage->finish(0);
    QTRY_COMPARE(m_getter->downloadsInFlight(), 4);
    QTRY_COMPARE(m_backend->calls.size(), 2);
    // Fresh addresses reach only the two versions not started yet.
    emit m_backend->backupDownloadFileResponse(0, urls(7, QStringLiteral("http://127.0.0.1:1/new")));
    QCoreApplication::processEvents();
    QCOMPARE(m_backend->calls.size(), 2);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(job->versions.at(i).url, QStringLiteral("http://127.0.0.1:1/p%1").arg(i));
    QCOMPARE(job->versions.at(5).url, QStringLiteral("http://127.0.0.1:1/new5"));
    QCOMPARE(job->versions.at(6).url, QStringLiteral("http://127.0.0.1:1/new6"));
    QCOMPARE(m_storage->jobs.size(), 6); // budget of one
    QCOMPARE(m_storage->jobs.at(5)->url, QStringLiteral("http://127.0.0.1:1/new5"));
    QVERIFY(!job->versions.at(6).isDownloading);

    for (int i = 1; i < 6; ++i)
        m_storage->finish(i);
    QTRY_COMPARE(m_getter->downloadsInFlight(), 0);
    QTRY_COMPARE(m_backend->calls.size(), 3); // asked once, though five slots came free
    emit m_backend->backupDownloadFileResponse(0, urls(7, QStringLiteral("http://127.0.0.1:1/third")));
    QCoreApplication::processEvents();
    QCOMPARE(m_backend->calls.size(), 3);
    QCOMPARE(m_storage->jobs.size(), 7);
    QCOMPARE(m_storage->jobs.at(6)->url, QStringLiteral("http://127.0.0.1:1/third6"));
    QCOMPARE(processed.size(), 0);
    m_storage->finish(6);
    QTRY_COMPARE(processed.size(), 1);
    QCOMPARE(job->error, 0u);
}

void TestRestoreVersionGetter::headers_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("none") << QJsonValue(QJsonArray()) << QVariant();
    QTest::newRow("one") << QJsonValue(QJsonArray{QStringLiteral("v")}) << QVariant(QStringLiteral("v"));
    QTest::newRow("two") << QJsonValue(QJsonArray{QStringLiteral("a"), QStringLiteral("b")}) << QVariant(QStringLiteral("a,b"));
}

void TestRestoreVersionGetter::headers()
{
    QFETCH(QJsonValue, value);
    QFETCH(QVariant, expected);
    makeJob(QStringLiteral("/h.txt"));
    const QJsonObject part{{QStringLiteral("url"), QStringLiteral("http://127.0.0.1:1/obj")},
                           {QStringLiteral("headers"), QJsonObject{{QStringLiteral("X-Test"), value}}}};
    answer(QJsonDocument(QJsonArray{part}).toJson());
    QCOMPARE(m_storage->jobs.size(), 1);
    QCOMPARE(m_storage->jobs.at(0)->url, QStringLiteral("http://127.0.0.1:1/obj"));
    QCOMPARE(m_storage->jobs.at(0)->headers.value(QStringLiteral("X-Test")), expected);
    QCOMPARE(m_storage->jobs.at(0)->headers.size(), expected.isValid() ? 1 : 0);
}

void TestRestoreVersionGetter::backendError()
{
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    QSignalSpy bytes(m_getter, &RestoreVersionGetter::jobDataDownloaded);
    RestoreJob* job = makeJob(QStringLiteral("/e.txt"));
    // The reply as the log shows any reply: its size and its first bytes, escaped.
    QTest::ignoreMessage(QtWarningMsg,
                         R"(Backup download file error: 35 bytes "{\x22Error\x22:{\x22Code\x22:2,\x22Message\x22:\x22no\x22}}", code: 50331650)");
    answer(R"({"Error":{"Code":2,"Message":"no"}})", 0x3000002);
    QCOMPARE(processed.size(), 1);
    QCOMPARE(job->error, 0x3000002u);
    QCOMPARE(bytes.size(), 1);
    QCOMPARE(bytes.at(0).at(0).toULongLong(), 1000ULL);
    QVERIFY(m_storage->jobs.isEmpty());
}

void TestRestoreVersionGetter::badPartList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("warning");
    const QString empty = QStringLiteral("Retrieved an empty list of urls for a job...");
    QTest::newRow("object") << QByteArray(R"({"url":"http://x"})") << empty;
    QTest::newRow("garbage") << QByteArray("<html>") << empty;
    QTest::newRow("empty array") << QByteArray("[]") << empty;
    QTest::newRow("number element") << QByteArray(R"(["http://127.0.0.1:1/a", 5])") << QStringLiteral("Unexpected json format!");
}

void TestRestoreVersionGetter::badPartList()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, warning);
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    QSignalSpy bytes(m_getter, &RestoreVersionGetter::jobDataDownloaded);
    RestoreJob* job = makeJob(QStringLiteral("/bad.txt"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    answer(reply);
    QCOMPARE(processed.size(), 1);
    QCOMPARE(job->error, RestoreResultCode::BadPartList);
    QCOMPARE(bytes.size(), 1);
    QVERIFY(m_storage->jobs.isEmpty());
}

void TestRestoreVersionGetter::storageErrorOnSecondOfThree()
{
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    RestoreJob* job = makeJob(QStringLiteral("/three.bin"));
    answer(urls(3));
    QCOMPARE(m_storage->jobs.size(), 3);
    m_storage->finish(0);
    m_storage->finish(1, 203);
    QTRY_COMPARE(processed.size(), 1);
    QCOMPARE(job->error, 203u);
    QCOMPARE(m_getter->downloadsInFlight(), 1);
    // The third part ends later, after its job was handed back; its file must not stay.
    QFile stray(job->versions.at(2).deltaName);
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    m_storage->finish(2);
    QTRY_COMPARE(m_getter->downloadsInFlight(), 0);
    QCOMPARE(processed.size(), 1);
    QVERIFY(!QFileInfo::exists(stray.fileName()));
}

void TestRestoreVersionGetter::otherDownloadTypesIgnored()
{
    makeJob(QStringLiteral("/t.bin"));
    answer(urls(2));
    FileStorageJobData other;
    other.insert(FileStorageJobDataField::Type, int(FSJobType::SignatureDownload));
    other.insert(FileStorageJobDataField::Id, m_storage->jobs.at(0)->id);
    other.insert(FileStorageJobDataField::FileName, m_storage->jobs.at(0)->fileName);
    emit m_storage->jobFinished(other);
    emit m_storage->jobFinished(FileStorageJobData());
    QCoreApplication::processEvents();
    QCOMPARE(m_getter->downloadsInFlight(), 2);
    QVERIFY(!m_jobs.at(0)->versions.at(0).isDownloaded);
}

void TestRestoreVersionGetter::lateReplyAfterFailureDropped()
{
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    RestoreJob* first = makeJob(QStringLiteral("/first.bin"));
    answer(urls(6));
    QCOMPARE(m_storage->jobs.size(), 5);
    m_storage->finish(0);
    QTRY_COMPARE(m_getter->downloadsInFlight(), 4);
    RestoreJob* second = makeJob(QStringLiteral("/second.bin"));
    m_getter->update(); // asks again for the first job's sixth part
    QTRY_COMPARE(m_backend->calls.size(), 2);
    QCOMPARE(m_backend->calls.at(1).path, first->fileName);
    m_storage->finish(1, 99);
    QTRY_COMPARE(processed.size(), 1);
    QCOMPARE(first->error, 99u);
    // Answers come in the order asked: the one still due is the failed job's, so the second
    // job's request may go out now and its answer is the one after.
    m_getter->update();
    QTRY_COMPARE(m_backend->calls.size(), 3);
    QCOMPARE(m_backend->calls.at(2).path, second->fileName);
    QTest::ignoreMessage(QtWarningMsg, "Got response for non existing restore job!");
    emit m_backend->backupDownloadFileResponse(0, urls(6));
    QCoreApplication::processEvents();
    QVERIFY(second->versions.isEmpty());
    QCOMPARE(processed.size(), 1);
    answer(urls(1, QStringLiteral("http://127.0.0.1:1/s")));
    QCOMPARE(m_backend->calls.size(), 3);
    QCOMPARE(second->versions.size(), 1);
    QCOMPARE(m_storage->jobs.last()->url, QStringLiteral("http://127.0.0.1:1/s0"));
}

void TestRestoreVersionGetter::statusWithoutErrorFails()
{
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    RestoreJob* job = makeJob(QStringLiteral("/gone.txt"));
    answer(urls(1));
    m_storage->finish(0, 0, 404);
    QTRY_COMPARE(processed.size(), 1);
    QCOMPARE(job->error, 404u);
}

void TestRestoreVersionGetter::samePathTwice()
{
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    RestoreJob* a = makeJob(QStringLiteral("/same.txt"));
    RestoreJob* b = makeJob(QStringLiteral("/same.txt"));
    b->targetFileName += QStringLiteral("(1)");
    answer(urls(1, QStringLiteral("http://127.0.0.1:1/a")));
    answer(urls(1, QStringLiteral("http://127.0.0.1:1/b")));
    QCOMPARE(m_storage->jobs.size(), 2);
    QVERIFY(m_storage->jobs.at(0)->id != m_storage->jobs.at(1)->id);
    m_storage->finish(1);
    QTRY_COMPARE(processed.size(), 1);
    QCOMPARE(processed.at(0).at(0).value<RestoreJob*>(), b);
    m_storage->finish(0);
    QTRY_COMPARE(processed.size(), 2);
    QCOMPARE(processed.at(1).at(0).value<RestoreJob*>(), a);
    QCOMPARE(a->error + b->error, 0u);
}

// Two jobs of one path restored to one target (two versions flattened), handed the same addresses:
// every local file of one job differs from every one of the other, so no download overwrites another.
void TestRestoreVersionGetter::oneTargetTwiceKeepsDownloadsApart()
{
    RestoreJob* a = makeJob(QStringLiteral("/same.txt"));
    RestoreJob* b = makeJob(QStringLiteral("/same.txt"));
    QCOMPARE(a->targetFileName, b->targetFileName);
    answer(urls(3));
    answer(urls(3));
    QCOMPARE(a->versions.size(), 3);
    QCOMPARE(b->versions.size(), 3);
    QSet<QString> names;
    for (const RestoreJob* job : {a, b}) {
        for (const RestoreFileVersion& v : job->versions)
            names.insert(v.deltaName);
    }
    QCOMPARE(names.size(), 6);
    QSet<QString> downloads;
    for (const FSDownloadJob* d : qAsConst(m_storage->jobs))
        downloads.insert(d->fileName);
    QCOMPARE(downloads.size(), m_storage->jobs.size());
    QCOMPARE(m_storage->jobs.size(), 5);
}

// Files of one part: a few requests are handed over ahead, each keeps a download slot for its
// answer, so every file is asked for once and downloaded from its own answer.
void TestRestoreVersionGetter::partListsHandedAhead()
{
    constexpr int ahead = RestoreVersionGetter::PART_LISTS_AHEAD;
    constexpr int downloadSlots = RestoreVersionGetter::MAX_DOWNLOADS;
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    QList<RestoreJob*> jobs;
    for (int i = 0; i < 8; ++i)
        jobs.append(makeJob(QStringLiteral("/many/f%1.txt").arg(i)));
    m_getter->update();
    QTRY_COMPARE(m_backend->calls.size(), ahead);
    QCoreApplication::processEvents();
    QCOMPARE(m_backend->calls.size(), ahead);
    // Answered with no download ending: the downloads and the answers due fill the five slots.
    while (m_backend->calls.size() > m_replies) {
        answer(urls(1, QStringLiteral("http://127.0.0.1:1/f%1-").arg(m_replies)));
        QVERIFY(m_backend->calls.size() - m_replies <= ahead);
        QVERIFY(m_getter->downloadsInFlight() + m_backend->calls.size() - m_replies <= downloadSlots);
    }
    QCOMPARE(m_getter->downloadsInFlight(), downloadSlots);
    QCOMPARE(m_backend->calls.size(), downloadSlots);
    m_getter->update();
    QCoreApplication::processEvents();
    QCOMPARE(m_backend->calls.size(), downloadSlots);
    for (int done = 0; done < 8; ++done) {
        m_storage->finish(done);
        QTRY_COMPARE(processed.size(), done + 1);
        while (m_backend->calls.size() > m_replies)
            answer(urls(1, QStringLiteral("http://127.0.0.1:1/f%1-").arg(m_replies)));
    }
    QCOMPARE(m_backend->calls.size(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(m_backend->calls.at(i).path, jobs.at(i)->fileName);
        QCOMPARE(m_storage->jobs.at(i)->url, QStringLiteral("http://127.0.0.1:1/f%1-0").arg(i));
        QCOMPARE(jobs.at(i)->error, 0u);
    }
}

// A getter that ends with part lists still due gives them up, so that the next restore's getter
// never takes one of them for its own; one with none due leaves the back end alone.
void TestRestoreVersionGetter::endingWithAnswersDueDropsThem()
{
    makeJob(QStringLiteral("/a.txt"));
    makeJob(QStringLiteral("/b.txt"));
    answer(urls(1));
    QCOMPARE(m_backend->calls.size(), 2);
    delete m_getter;
    m_getter = nullptr;
    QCOMPARE(m_backend->drops, 1);
    m_getter = new RestoreVersionGetter(m_worker);
    delete m_getter;
    m_getter = nullptr;
    QCOMPARE(m_backend->drops, 1);
}

// The next part-list request is handed over as a download ends, before the job goes back to be
// put in place (which its receiver does at once), whether the job succeeded or failed; the slots
// of the downloads and of the answers due never pass five.
void TestRestoreVersionGetter::slotFreedBeforeTheJobIsHandedBack()
{
    QList<int> callsWhenHandedBack;
    connect(m_getter, &RestoreVersionGetter::jobProcessed, this,
            [&] { callsWhenHandedBack.append(m_backend->calls.size()); });
    for (int i = 0; i < 8; ++i)
        makeJob(QStringLiteral("/slots/f%1.txt").arg(i));
    while (m_getter->downloadsInFlight() < RestoreVersionGetter::MAX_DOWNLOADS)
        answer(urls(1));
    QCOMPARE(m_backend->calls.size(), 5);
    m_storage->finish(0);
    QTRY_COMPARE(callsWhenHandedBack.size(), 1);
    QCOMPARE(callsWhenHandedBack.at(0), 6);
    m_storage->finish(1, 99);
    QTRY_COMPARE(callsWhenHandedBack.size(), 2);
    QCOMPARE(callsWhenHandedBack.at(1), 7);
    QVERIFY(m_getter->downloadsInFlight() + m_backend->calls.size() - m_replies <= RestoreVersionGetter::MAX_DOWNLOADS);
}

// With the folders of the restore, a base's file is made in its target's folder and handed over
// open and empty; what is in the way and is not a plain file of its own is left alone and the
// file fails without a download, its slot free again. The folder held since the start is used
// without a look; one removed since is reached anew, and a link in its place is refused.
void TestRestoreVersionGetter::baseMadeOpenInItsFolder_data()
{
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<bool>("handed");
    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("stale file") << QStringLiteral("file") << true;
    QTest::newRow("link") << QStringLiteral("link") << false;
    QTest::newRow("hard link") << QStringLiteral("hardlink") << false;
    QTest::newRow("pipe") << QStringLiteral("pipe") << false;
    QTest::newRow("folder made anew") << QStringLiteral("new folder") << true;
    QTest::newRow("folder replaced by a link") << QStringLiteral("folder link") << false;
}

void TestRestoreVersionGetter::baseMadeOpenInItsFolder()
{
    QFETCH(QString, inTheWay);
    QFETCH(bool, handed);
    RestoreTargetFolders folders;
    QString local;
    RestoreJob* job = makeJobInFolders(&folders, QStringLiteral("/made/a.txt"), &local);
    QSignalSpy processed(m_getter, &RestoreVersionGetter::jobProcessed);
    const QString outside = m_dir.filePath(QStringLiteral("outside.txt"));
    QFile other(outside);
    QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate) && other.write("keep me") == 7);
    other.close();
    const QByteArray localName = QFile::encodeName(local);
    if (inTheWay == QLatin1String("file"))
        QVERIFY(QFile::copy(outside, local));
    else if (inTheWay == QLatin1String("link"))
        QVERIFY(QFile::link(outside, local));
    else if (inTheWay == QLatin1String("hardlink"))
        QCOMPARE(::link(QFile::encodeName(outside).constData(), localName.constData()), 0);
    else if (inTheWay == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(localName.constData(), 0600), 0);
    const QString folder = QFileInfo(local).absolutePath();
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    if (inTheWay.startsWith(QLatin1String("new folder")) || inTheWay == QLatin1String("folder link")) {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(inTheWay == QLatin1String("folder link") ? QFile::link(elsewhere, folder) : QDir().mkpath(folder));
    }
    // The next tests use the same folder.
    const auto plainFolderAgain = qScopeGuard([&] {
        if (QFileInfo(folder).isSymLink())
            QFile::remove(folder);
        QDir().mkpath(folder);
    });
    if (!handed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("download|Could not create|target refused")));
    answer(urls(1));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
    QCOMPARE(job->versions.size(), 1);
    QCOMPARE(job->versions.at(0).deltaName, local);
    QFile kept(outside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    if (!handed) {
        QCOMPARE(processed.size(), 1);
        QCOMPARE(job->error, RestoreResultCode::BadTarget);
        QVERIFY(m_storage->jobs.isEmpty());
        QCOMPARE(m_getter->downloadsInFlight(), 0);
        return;
    }
    QCOMPARE(m_storage->jobs.size(), 1);
    FSDownloadJob* download = m_storage->jobs.at(0);
    QCOMPARE(download->fileName, local);
    QVERIFY(download->fd >= 0);
    QCOMPARE(QFileInfo(local).size(), 0);
    QCOMPARE(::write(download->fd, "fresh", 5), ssize_t(5));
    download->closeFile();
    QFile written(local);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("fresh"));
}

// The base file is made as its part list is asked for, so the answer hands it over at once; when
// the file fails before (its answer an error) or the getter ends first, the file goes too.
void TestRestoreVersionGetter::baseMadeWhileItsPartListIsAsked_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("answered") << QStringLiteral("answered");
    QTest::newRow("back-end error") << QStringLiteral("error");
    QTest::newRow("getter ends") << QStringLiteral("ends");
}

void TestRestoreVersionGetter::baseMadeWhileItsPartListIsAsked()
{
    QFETCH(QString, then);
    RestoreTargetFolders folders;
    QString local;
    RestoreJob* job = makeJobInFolders(&folders, QStringLiteral("/ahead/b.txt"), &local);
    m_getter->update();
    QTRY_COMPARE(m_backend->calls.size(), 1);
    QVERIFY(QFileInfo(local).isFile());
    if (then == QLatin1String("ends")) {
        delete m_getter;
        m_getter = nullptr;
        QVERIFY(!QFileInfo::exists(local));
        return;
    }
    if (then == QLatin1String("error")) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Backup download file error")));
        answer("{}", 0x3000002);
        QCOMPARE(job->error, 0x3000002u);
        QVERIFY(!QFileInfo::exists(local));
        return;
    }
    answer(urls(1));
    QCOMPARE(m_storage->jobs.size(), 1);
    FSDownloadJob* download = m_storage->jobs.at(0);
    QVERIFY(download->fd >= 0);
    QCOMPARE(::write(download->fd, "base", 4), ssize_t(4));
    download->closeFile();
    QCOMPARE(QFileInfo(local).size(), 4);
}

QTEST_GUILESS_MAIN(TestRestoreVersionGetter)
#include "tst_restoreversiongetter.moc"
