// The working state on the test thread with stand-ins for the back end, storage and desktop.

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "lastjob/lastjobmanager.h"
#include "restore/restoremanagerworker.h"
#include "restore/restoreresultcode.h"
#include "restore/states/restorestateidle.h"
#include "restore/states/restorestateworking.h"
#include "restorefakes.h"

using S = IpcDataSerializator;
using T = IpcMessageType;

namespace {

QString sha(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

RestoreFileData file(const QString& path, quint64 size, const QString& digest, int action = 1)
{
    RestoreFileData f;
    f.insert(RestoreFileDataField::Action, action);
    f.insert(RestoreFileDataField::FilePath, path);
    f.insert(RestoreFileDataField::SnapshotDate, uint(1700000000));
    f.insert(RestoreFileDataField::Size, qulonglong(size));
    f.insert(RestoreFileDataField::Sha256, digest);
    return f;
}

// A notice as text: "24 n", "25 percent remaining finished", "26 completed error".
QString describe(const IpcMessage& m)
{
    quint32 a = 0, c = 0;
    qint64 b = 0;
    QDateTime when;
    switch (static_cast<T>(m.getType())) {
    case T::RestoreInProgress:
        return S::parseBackupInProgress(m.getPayload(), a) ? QStringLiteral("24 %1").arg(a) : QStringLiteral("24 ?");
    case T::RestoreProgress:
        return S::parseRestoreProgress(m.getPayload(), a, b, c) ? QStringLiteral("25 %1 %2 %3").arg(a).arg(b).arg(c)
                                                              : QStringLiteral("25 ?");
    case T::RestoreCompleted:
        return S::parseRestoreCompleted(m.getPayload(), a, when, c) && when.isValid()
                   ? QStringLiteral("26 %1 %2").arg(a).arg(c)
                   : QStringLiteral("26 ?");
    default:
        return QStringLiteral("other %1").arg(m.getType());
    }
}

} // namespace

class TestRestoreWorking : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void zeroSizesGoByFiles();
    void bytesDriveProgress();
    void failuresAreCounted();
    void nextStartRightAfterTheEndIsHeard();
    void noTickAtTheStartNorAtTheEnd();
    void oneTargetTwiceKeepsBoth();
    void manyFilesGoAsAnswersCome();

private:
    void start(const RestoreFileDataList& files);
    // Answers the next part-list request with one address and ends its download with data.
    void serveNext(const QByteArray& data, quint32 storageError = 0);
    // Writes a download's bytes and ends it with the digest taken as it downloaded, as the real
    // storage gives it.
    void endDownload(FSDownloadJob* job, const QByteArray& content);
    QStringList notices() const;
    bool idle() const { return dynamic_cast<RestoreStateIdle*>(m_worker->currentState()) != nullptr; }

    std::unique_ptr<QTemporaryDir> m_tmp;
    QDir m_dir;
    FakeClientCommunicator* m_client = nullptr;
    FakeBackend* m_backend = nullptr;
    FakeStorage* m_storage = nullptr;
    LastJobManager* m_lastJob = nullptr;
    RestoreManagerWorker* m_worker = nullptr;
    int m_served = 0;
};

void TestRestoreWorking::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_dir = QDir(m_tmp->path());
    m_client = new FakeClientCommunicator;
    m_backend = new FakeBackend;
    m_storage = new FakeStorage;
    m_lastJob = new LastJobManager;
    RestoreServices services;
    services.clientCommunicator = m_client;
    services.backendCommunicator = m_backend;
    services.fileStorage = m_storage;
    services.lastJobManager = m_lastJob;
    m_worker = new RestoreManagerWorker(services);
    m_worker->onThreadStarted();
    m_served = 0;
}

void TestRestoreWorking::cleanup()
{
    m_worker->onThreadFinished();
    delete m_worker;
    delete m_lastJob;
    delete m_storage;
    delete m_backend;
    delete m_client;
}

void TestRestoreWorking::start(const RestoreFileDataList& files)
{
    emit m_client->restoreStart(m_dir.path(), QStringLiteral("dev"), QStringLiteral("Laptop"), 77, files, false);
    QTRY_VERIFY(!idle());
}

void TestRestoreWorking::serveNext(const QByteArray& data, quint32 storageError)
{
    QTRY_VERIFY(m_backend->calls.size() > m_served);
    emit m_backend->backupDownloadFileResponse(0, QByteArray(R"(["http://127.0.0.1:1/part"])"));
    QTRY_VERIFY(m_storage->jobs.size() > m_served);
    QFile out(m_storage->jobs.at(m_served)->fileName);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(data);
    out.close();
    m_storage->finish(m_served, storageError);
    ++m_served;
}

void TestRestoreWorking::endDownload(FSDownloadJob* job, const QByteArray& content)
{
    QCOMPARE(::write(job->fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    job->closeFile();
    FileStorageJobData data;
    data.insert(FileStorageJobDataField::Type, int(job->type));
    data.insert(FileStorageJobDataField::Id, job->id);
    data.insert(FileStorageJobDataField::StatusCode, 200u);
    data.insert(FileStorageJobDataField::ErrorCode, 0u);
    data.insert(FileStorageJobDataField::FileName, job->fileName);
    data.insert(FileStorageJobDataField::Sha256, sha(content));
    data.insert(FileStorageJobDataField::WrittenSize, qulonglong(content.size()));
    emit m_storage->jobFinished(data);
}

QStringList TestRestoreWorking::notices() const
{
    QStringList out;
    for (const IpcMessage& m : qAsConst(m_client->messages))
        out << describe(m);
    return out;
}

void TestRestoreWorking::zeroSizesGoByFiles()
{
    start({file(QStringLiteral("/a/one.txt"), 0, sha("one")), file(QStringLiteral("/b/two.txt"), 0, sha("two"))});
    QCOMPARE(notices(), QStringList{"24 2"});
    QCOMPARE(m_lastJob->getLastJobData().value(6).toInt(), 4);
    QCOMPARE(m_lastJob->getLastJobData().value(1).toUInt(), 2u);
    serveNext("one");
    QTRY_COMPARE(notices().size(), 3);
    serveNext("two");
    QTRY_VERIFY(idle());
    QCOMPARE(notices(), QStringList({"24 2", "25 0 -1 1", "25 50 -1 1", "25 100 0 2", "26 2 0"}));
    QCOMPARE(m_backend->calls.at(0).deviceId, QStringLiteral("dev"));
    const JobData last = m_lastJob->getLastJobData();
    QCOMPARE(last.value(6).toInt(), 0);   // state
    QCOMPARE(last.value(7).toUInt(), 0u); // errors
    QCOMPARE(last.value(3).toUInt(), 2u); // finished files
    QCOMPARE(last.value(12).toLongLong(), 77LL);
    QCOMPARE(last.value(11).toInt(), 1);
    QVERIFY(last.value(9).toDateTime().isValid());
    QCOMPARE(QFile(m_dir.absoluteFilePath(QStringLiteral("one.txt"))).size(), 3);
    QCOMPARE(QFile(m_dir.absoluteFilePath(QStringLiteral("two.txt"))).size(), 3);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 2); // no ".tmp" left
}

void TestRestoreWorking::oneTargetTwiceKeepsBoth()
{
    // Two files of one name from two folders go to one target: placed one after the other, the
    // first is kept under a numbered name, whichever thread puts them in place.
    start({file(QStringLiteral("/a/same.txt"), 3, sha("one"), 0), file(QStringLiteral("/b/same.txt"), 3, sha("two"), 0)});
    serveNext("one");
    serveNext("two");
    QTRY_VERIFY(idle());
    QCOMPARE(m_lastJob->getLastJobData().value(7).toUInt(), 0u); // errors
    // Which of them ends first is up to the integrity check's thread.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"same(1).txt", "same.txt"}));
    QStringList contents;
    for (const QString name : {"same(1).txt", "same.txt"}) {
        QFile f(m_dir.absoluteFilePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        contents << QString::fromUtf8(f.readAll());
    }
    contents.sort();
    QCOMPARE(contents, QStringList({"one", "two"}));
}

void TestRestoreWorking::bytesDriveProgress()
{
    start({file(QStringLiteral("/a/big.bin"), 1000, sha("data"))});
    // Neither the percentage nor the time changes: the next report, handled after it, is the
    // first notice.
    emit m_storage->dataDownloaded(1);
    emit m_storage->dataDownloaded(499);
    QTRY_COMPARE(notices().size(), 2);
    QCOMPARE(notices(), QStringList({"24 1", "25 50 -1 0"}));
    // A rate exists once a whole second has passed on the clock the state reads since its
    // first report, which was handled before now.
    const QDateTime counted = QDateTime::currentDateTimeUtc();
    QTRY_VERIFY(counted.secsTo(QDateTime::currentDateTimeUtc()) >= 1);
    emit m_storage->dataDownloaded(2000); // more than the total: nothing remains
    QTRY_COMPARE(notices().size(), 3);
    QCOMPARE(notices().at(2), QStringLiteral("25 100 0 0"));
    serveNext("data");
    QTRY_VERIFY(idle());
    QCOMPARE(notices().mid(3), QStringList({"25 100 0 1", "26 1 0"}));
}

void TestRestoreWorking::failuresAreCounted()
{
    const QString keep = m_dir.absoluteFilePath(QStringLiteral("bad.txt"));
    {
        QFile f(keep);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Retore job failed integrity check: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restore job failed while downloading: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Skipped: Unrecognized action for file: /c")));
    start({file(QStringLiteral("/a/bad.txt"), 10, sha("expected")), file(QStringLiteral("/b/lost.txt"), 10, sha("x")),
           file(QStringLiteral("/c"), 10, sha("x"), 5)});
    QCOMPARE(notices(), QStringList{"24 2"});
    serveNext("tampered");
    QTRY_COMPARE(m_lastJob->getLastJobData().value(3).toUInt(), 1u); // checked before the next one fails
    serveNext("x", 203);
    QTRY_VERIFY(idle());
    QCOMPARE(notices().last(), QStringLiteral("26 0 2")); // the first failure's code
    QFile f(keep);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mine"));
    const JobData last = m_lastJob->getLastJobData();
    QCOMPARE(last.value(7).toUInt(), 2u);
    QCOMPARE(last.value(6).toInt(), 0);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bad.txt"});
}

// A desktop may send its next restore the moment it reads that one ended.
void TestRestoreWorking::nextStartRightAfterTheEndIsHeard()
{
    bool sentNext = false;
    m_client->onSent = [&](const IpcMessage& m) {
        if (m.getType() != toCode(IpcMessageType::RestoreCompleted) || sentNext)
            return;
        sentNext = true;
        emit m_client->restoreStart(m_dir.path(), QStringLiteral("dev"), QStringLiteral("Laptop"), 78,
                                    {file(QStringLiteral("/b/two.txt"), 0, sha("two"))}, false);
    };
    start({file(QStringLiteral("/a/one.txt"), 0, sha("one"))});
    serveNext("one");
    QTRY_VERIFY(sentNext);
    QTRY_COMPARE(m_backend->calls.size(), 2);
    QVERIFY(!idle());
    m_client->onSent = nullptr;
}

// The first part lists leave as the request is taken in and the last file ends the restore,
// without a tick of the state's timer at either end: only posted events run here, no timer.
void TestRestoreWorking::noTickAtTheStartNorAtTheEnd()
{
    emit m_client->restoreStart(m_dir.path(), QStringLiteral("dev"), QStringLiteral("Laptop"), 79,
                                {file(QStringLiteral("/a/one.txt"), 3, sha("one")), file(QStringLiteral("/b/two.txt"), 3, sha("two"))},
                                false);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!idle());
    QCOMPARE(m_backend->calls.size(), 2);
    const QByteArray contents[] = {"one", "two"};
    for (int i = 0; i < 2; ++i) {
        emit m_backend->backupDownloadFileResponse(0, QByteArray(R"(["http://127.0.0.1:1/part"])"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_storage->jobs.size(), i + 1);
        endDownload(m_storage->jobs.at(i), contents[i]);
    }
    QCoreApplication::sendPostedEvents();
    // The files go in place on the file maker's thread, whose codes are posted here: waited for
    // with the timers left out, so no tick can end the restore.
    while (!idle())
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::X11ExcludeTimers);
    QCOMPARE(notices().last(), QStringLiteral("26 2 0"));
    QCOMPARE(QFile(m_dir.absoluteFilePath(QStringLiteral("two.txt"))).size(), 3);
}

// More files than are made into jobs ahead: the rest are made as part lists are answered, with
// no tick; the number announced first, the names given and the counts at the end are those of
// the whole list, a refused record past the first jobs included.
void TestRestoreWorking::manyFilesGoAsAnswersCome()
{
    const int total = RestoreStateWorking::JOBS_AHEAD * 2 + 5;
    const int refusedAt = RestoreStateWorking::JOBS_AHEAD + 10;
    const QByteArray content("same");
    RestoreFileDataList files;
    for (int i = 0; i < total; ++i)
        files << file(QStringLiteral("/d%1/f%1.txt").arg(i), 4, sha(content));
    files[refusedAt] = file(QStringLiteral("/bad/na") + QChar(0) + QStringLiteral("me.txt"), 4, sha(content));
    files[refusedAt + 1] = file(QStringLiteral("/skipped.txt"), 4, sha(content), 5);
    files[total - 1] = file(QStringLiteral("/other/f0.txt"), 4, sha(content)); // flattened beside the first
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restore target refused for file: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Skipped: Unrecognized action for file: /skipped.txt")));
    emit m_client->restoreStart(m_dir.path(), QStringLiteral("dev"), QStringLiteral("Laptop"), 80, files, false);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!idle());
    QCOMPARE(notices().first(), QStringLiteral("24 %1").arg(total - 1));
    const int served = total - 2;
    for (int i = 0; i < served; ++i) {
        QVERIFY2(m_backend->calls.size() > i, qPrintable(QStringLiteral("part list %1 never asked for").arg(i)));
        emit m_backend->backupDownloadFileResponse(0, QByteArray(R"(["http://127.0.0.1:1/part"])"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_storage->jobs.size(), i + 1);
        endDownload(m_storage->jobs.at(i), content);
        QCoreApplication::sendPostedEvents();
    }
    while (!idle())
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::X11ExcludeTimers);
    QCOMPARE(m_backend->calls.size(), served);
    QCOMPARE(notices().last(), QStringLiteral("26 %1 %2").arg(served).arg(RestoreResultCode::BadTarget));
    const QStringList placed = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(placed.size(), served);
    QVERIFY(placed.contains(QStringLiteral("f0.txt")));
    QVERIFY(placed.contains(QStringLiteral("f0(1).txt")));
}

QTEST_GUILESS_MAIN(TestRestoreWorking)
#include "tst_restoreworking.moc"
