// A whole backup through the real orvservice against the back-end double: the desktop's request
// over IPC, the notices that come back, and every backed-up file downloaded again.

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "backuproad.h"
#include "ipc/ipcrecordkeys.h"
#include "logsecretscanner.h"

using namespace backup_test;

namespace {

constexpr int kFiles = 12;

QList<quint32> inProgressCounts(const QList<IpcMessage>& notices)
{
    QList<quint32> counts;
    for (const IpcMessage& m : notices) {
        quint32 n = 0;
        if (m.getType() == toCode(T::BackupInProgress) && S::parseBackupInProgress(m.getPayload(), n))
            counts.append(n);
    }
    return counts;
}

// A socket file at the path, left behind by a bound socket.
bool makeSocketFile(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// The record the desktop's folder walk makes: a link's own size, never its target's.
BackupFileData listed(const QString& path)
{
    struct stat st;
    const qulonglong size = ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qulonglong(st.st_size) : 0;
    return BackupFileData{{BackupFileDataField::AbsFileName, path}, {BackupFileDataField::Size, size}};
}

} // namespace

class TestBackupService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerIpcMetaTypes(); }
    void wholeTreeThenDelta();
    void emptyRequestEndsAtOnce();
    void fullBatches();
    void faultyBackEnd_data();
    void faultyBackEnd();
    void killedMidUpload();
    void terminatedMidUploadLeaksNothing();
    void linksAndSpecialFiles();
    void idleConnectionsWhileBackingUp();

private:
    void startUploadThatHangs(Road& road);
};

void TestBackupService::wholeTreeThenDelta()
{
    Road road;
    QVERIFY(road.start({}));
    const QString large = road.addFile(QStringLiteral("large.bin"), patternBytes(5 * kPartSize - 1000, 1));
    road.m_order << large << road.addFile(QStringLiteral("empty"), QByteArray());
    road.m_order << road.addFile(QStringLiteral("same-1"), "same content") << road.addFile(QStringLiteral("same-2"), "same content");
    // Dots that do not climb; the double refuses ".." segments, so none may be sent.
    road.m_order << road.addFile(QStringLiteral("dots.../..x"), "dot name") << road.addFile(QStringLiteral("dots.../a..b"), "dot name 2");
    // Kept to one batch; batches of 50 are covered by fullBatches.
    for (int i = 0; road.m_order.size() < kFiles; ++i)
        road.m_order << road.addFile(QStringLiteral("d%1/f %2").arg(i % 2).arg(i), patternBytes(100 + 37 * i, 100 + i));

    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(4242, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    QCOMPARE(done.files, quint32(kFiles));
    QCOMPARE(notices.first().getType(), toCode(T::BackupIndexingStarted));
    QCOMPARE(notices.last().getType(), toCode(T::BackupCompleted));
    QCOMPARE(inProgressCounts(notices), (QList<quint32>{kFiles - 1, 1})); // the equal copy comes last
    qint32 percent = 0, finished = 0;
    qint64 remaining = 0;
    for (const IpcMessage& m : notices)
        if (m.getType() == toCode(T::BackupUploadProgress))
            QVERIFY(S::parseBackupUploadProgress(m.getPayload(), percent, remaining, finished));
    QCOMPARE(percent, 100);
    QCOMPARE(finished, kFiles);

    const JobData job = road.lastJob();
    QCOMPARE(job.value(12).toLongLong(), 4242);
    QCOMPARE(job.value(11).toInt(), 0);
    QCOMPARE(job.value(6).toInt(), 0);
    QCOMPARE(job.value(7).toInt(), 0);
    QCOMPARE(job.value(1).toInt(), kFiles);
    QVERIFY(job.value(9).toDateTime().isValid());

    for (const QString& path : qAsConst(road.m_order))
        QVERIFY2(road.download(path) == road.m_sources.value(path), qPrintable(path));
    const qint64 partsAfterFirst = (qint64)road.m_double.state().value(QStringLiteral("parts")).toDouble();

    // One per cent of the large file changes: only a delta goes up, and the file still comes back whole.
    QByteArray changed = road.m_sources.value(large);
    changed.replace(100000, changed.size() / 100, patternBytes(changed.size() / 100, 99));
    writeFile(large, changed);
    road.m_sources.insert(large, changed);
    notices.clear();
    QVERIFY(road.backup(4243, done, notices));
    QCOMPARE(done.error, 0u);
    QCOMPARE(done.files, quint32(kFiles));
    QCOMPARE(inProgressCounts(notices), QList<quint32>{1});
    const qint64 partsSecond = (qint64)road.m_double.state().value(QStringLiteral("parts")).toDouble() - partsAfterFirst;
    QVERIFY2(partsSecond < 5, qPrintable(QString::number(partsSecond))); // fewer than the 5 file parts of a whole upload
    bool delta = false;
    QVERIFY(road.download(large, &delta) == changed);
    QVERIFY(delta);

    // The user's tree is as it was, and no temporary file is left in it.
    for (const QString& path : qAsConst(road.m_order))
        QVERIFY(readFile(path) == road.m_sources.value(path));
    QCOMPARE(QDir(road.m_home.filePath(QStringLiteral("tree"))).entryList(QDir::Files).size(), 4);

    QCOMPARE(road.stopService(), 0);
    const QString logDir = road.m_home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH;
    const QStringList leaks = LogSecretScanner::scan(logDir, {kPassword, road.m_double.m_token});
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
    // The double refused nothing the service sent.
    const QByteArray refused = road.m_double.stderrText();
    QVERIFY2(!refused.contains("orvbackend-double: 400"), refused.constData());
}

// A tree larger than one batch: begin_upload goes in batches of 50, the equal copy is deferred
// to a last batch of its own, and every file comes back whole.
// A request that lists no file is over at once: no snapshot is opened, nothing is counted as
// failed, and the engine takes the next request.
void TestBackupService::emptyRequestEndsAtOnce()
{
    Road road;
    QVERIFY(road.start({}));
    Completed none;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(51, none, notices), qPrintable(road.warnings()));
    QCOMPARE(none.files, 0u);
    QCOMPARE(none.error, 0u);
    QCOMPARE(notices.size(), 1); // the end alone
    QCOMPARE(road.m_double.state().value(QStringLiteral("snapshot_starts")).toInt(), 0);

    road.m_order << road.addFile(QStringLiteral("one"), "one file");
    Completed done;
    notices.clear();
    QVERIFY2(road.backup(52, done, notices), qPrintable(road.warnings()));
    QCOMPARE(done.files, 1u);
    QCOMPARE(done.error, 0u);
    QCOMPARE(notices.first().getType(), toCode(T::BackupIndexingStarted));
    QCOMPARE(road.m_double.state().value(QStringLiteral("snapshot_starts")).toInt(), 1);
}

void TestBackupService::fullBatches()
{
    constexpr int files = 123;
    Road road;
    QVERIFY(road.start({}));
    road.m_order << road.addFile(QStringLiteral("large.bin"), patternBytes(5 * kPartSize - 1000, 2));
    road.m_order << road.addFile(QStringLiteral("empty"), QByteArray());
    road.m_order << road.addFile(QStringLiteral("same-1"), "equal content") << road.addFile(QStringLiteral("same-2"), "equal content");
    for (int i = 0; road.m_order.size() < files; ++i)
        road.m_order << road.addFile(QStringLiteral("d%1/file %2").arg(i % 3).arg(i), patternBytes(50 + 13 * i, 300 + i));

    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(515, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    QCOMPARE(done.files, quint32(files));
    QCOMPARE(notices.first().getType(), toCode(T::BackupIndexingStarted));
    QCOMPARE(notices.last().getType(), toCode(T::BackupCompleted));
    QCOMPARE(inProgressCounts(notices), (QList<quint32>{50, 50, 22, 1}));
    qint32 percent = 0, finished = 0;
    qint64 remaining = 0;
    for (const IpcMessage& m : notices)
        if (m.getType() == toCode(T::BackupUploadProgress))
            QVERIFY(S::parseBackupUploadProgress(m.getPayload(), percent, remaining, finished));
    QCOMPARE(percent, 100);
    QCOMPARE(finished, files);

    const JobData job = road.lastJob();
    QCOMPARE(job.value(12).toLongLong(), 515);
    QCOMPARE(job.value(11).toInt(), 0);
    QCOMPARE(job.value(6).toInt(), 0);
    QCOMPARE(job.value(7).toInt(), 0);
    QCOMPARE(job.value(1).toInt(), files);
    QVERIFY(job.value(9).toDateTime().isValid());

    for (const QString& path : qAsConst(road.m_order)) {
        const QByteArray back = road.download(path);
        QVERIFY2(QCryptographicHash::hash(back, QCryptographicHash::Sha256)
                     == QCryptographicHash::hash(road.m_sources.value(path), QCryptographicHash::Sha256),
                 qPrintable(path));
    }
    QCOMPARE(road.m_double.state().value(QStringLiteral("open_snapshots")).toInt(), 0);
    QCOMPARE(road.stopService(), 0);
}

void TestBackupService::faultyBackEnd_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::newRow("stale open snapshot") << QStringList{QStringLiteral("--open-snapshot")};
    QTest::newRow("failing parts") << QStringList{QStringLiteral("--fail-parts=30")};
    QTest::newRow("truncated parts") << QStringList{QStringLiteral("--truncate-parts=30")};
    QTest::newRow("short-lived token") << QStringList{QStringLiteral("--token-ttl=2")};
}

// No hang, every file counted once, and no file counted as done that does not come back whole.
void TestBackupService::faultyBackEnd()
{
    QFETCH(QStringList, flags);
    Road road;
    QVERIFY(road.start(flags));
    road.m_order << road.addFile(QStringLiteral("large.bin"), patternBytes(4 * kPartSize + 10, 3));
    for (int i = 0; road.m_order.size() < 12; ++i)
        road.m_order << road.addFile(QStringLiteral("f%1").arg(i), patternBytes(5000 + i, 50 + i));

    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(7, done, notices));
    const JobData job = road.lastJob();
    QCOMPARE(int(done.files) + job.value(7).toInt(), 12);
    int whole = 0;
    for (const QString& path : qAsConst(road.m_order)) {
        const QByteArray back = road.download(path);
        if (back == road.m_sources.value(path))
            ++whole;
        else
            QVERIFY2(back == "<no version>", qPrintable(path)); // a file either comes back whole or not at all
    }
    QCOMPARE(whole, int(done.files));
    QCOMPARE(road.m_double.state().value(QStringLiteral("open_snapshots")).toInt(), 0);
    if (flags.first() == QLatin1String("--open-snapshot")) {
        QCOMPARE(done.error, 0u);
        QCOMPARE(done.files, 12u);
    }
}

// Killed while a batch uploads, started again: the snapshot left open is completed first, the
// new one completes, and every file comes back as it is on disk.
// Eight files, completions held by the double: returns once parts are stored and the batch hangs.
void TestBackupService::startUploadThatHangs(Road& road)
{
    QVERIFY(road.start({QStringLiteral("--slow-ms=4000"), QStringLiteral("--slow-path=complete_upload")}));
    // Over a MiB: its signature is written to a file, which a stop mid-upload leaves behind.
    road.m_order << road.addFile(QStringLiteral("large.bin"), patternBytes(20 * kPartSize + 10, 5));
    for (int i = 0; road.m_order.size() < 8; ++i)
        road.m_order << road.addFile(QStringLiteral("k%1").arg(i), patternBytes(3000 + i, 70 + i));
    road.send(T::BackupStartSnapshot, S::makeBackupStartSnapshot(road.records(), 1));
    IpcMessage m;
    QVERIFY(road.take(T::BackupInProgress, m));
    QTRY_VERIFY_WITH_TIMEOUT(road.m_double.state().value(QStringLiteral("parts")).toDouble() > 0, 60000);
}

void TestBackupService::killedMidUpload()
{
    Road road;
    startUploadThatHangs(road);
    if (QTest::currentTestFailed())
        return;
    road.killService();
    const QJsonObject atKill = road.m_double.state();
    QCOMPARE(atKill.value(QStringLiteral("open_snapshots")).toInt(), 1);

    QVERIFY(road.startService());
    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(2, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    // A file short names the service's reason, and how far the first run had come: the jobs
    // the double still held open at the kill (the others' completions had landed).
    QVERIFY2(done.files == 8u, qPrintable(QStringLiteral("%1 files; %2 jobs open at the kill\n%3\n%4")
                                              .arg(done.files)
                                              .arg(atKill.value(QStringLiteral("jobs")).toInt())
                                              .arg(road.warnings(), QString::fromUtf8(road.m_double.stderrText()))));
    QCOMPARE(road.m_double.state().value(QStringLiteral("open_snapshots")).toInt(), 0);
    for (const QString& path : qAsConst(road.m_order)) {
        QVERIFY(readFile(path) == road.m_sources.value(path));
        QVERIFY2(road.download(path) == road.m_sources.value(path), qPrintable(path));
    }
}

// A clean stop (SIGTERM) while parts are out: the jobs the other threads still held when the
// backup thread ended are freed once those threads have stopped. Under the sanitizer build a leak
// would make the service exit with the leak checker's code instead of 0.
void TestBackupService::terminatedMidUploadLeaksNothing()
{
    Road road;
    startUploadThatHangs(road);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(road.stopService(), 0);

    // The signatures the stopped backup still needed are left; the next start clears them.
    QVERIFY(!QDir(road.serviceTempDir()).entryList(QDir::Files).isEmpty());
    QVERIFY(road.startService());
    QCOMPARE(QDir(road.serviceTempDir()).entryList(QDir::Files), QStringList());
}

// What a folder walk lists but cannot all be read as files: a link to a file is backed up with
// its target's content and restored as a plain file; a link to a folder, a link to nothing, a
// pipe, a socket and a file gone since the listing are each named as not backed up and counted
// as failed. A pipe without a writer holds nothing up.
void TestBackupService::linksAndSpecialFiles()
{
    Road road;
    QVERIFY(road.start({}));
    const QString tree = road.m_home.filePath(QStringLiteral("tree"));
    const QString outside = road.m_home.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(tree) && QDir().mkpath(outside + QStringLiteral("/folder")));
    const QByteArray plain("a plain file\n");
    const QByteArray target = patternBytes(3 * kPartSize + 77, 9); // several parts, unlike the link's length
    writeFile(tree + QStringLiteral("/plain.txt"), plain);
    writeFile(outside + QStringLiteral("/target.bin"), target);
    writeFile(outside + QStringLiteral("/folder/inside.txt"), "inside a linked folder");
    writeFile(tree + QStringLiteral("/removed.txt"), "gone before it is read");
    QVERIFY(QFile::link(outside + QStringLiteral("/target.bin"), tree + QStringLiteral("/file-link")));
    QVERIFY(QFile::link(outside + QStringLiteral("/folder"), tree + QStringLiteral("/folder-link")));
    QVERIFY(QFile::link(road.m_home.filePath(QStringLiteral("no-such")), tree + QStringLiteral("/dangling")));
    QCOMPARE(::mkfifo(QFile::encodeName(tree + QStringLiteral("/pipe")).constData(), 0600), 0);
    QVERIFY(makeSocketFile(tree + QStringLiteral("/socket")));

    const QStringList stored{QStringLiteral("plain.txt"), QStringLiteral("file-link")};
    const QStringList failed{QStringLiteral("folder-link"), QStringLiteral("dangling"), QStringLiteral("pipe"),
                             QStringLiteral("socket"), QStringLiteral("removed.txt")};
    BackupFileDataList records;
    for (const QString& name : stored + failed)
        records.append(listed(tree + QLatin1Char('/') + name));
    QVERIFY(QFile::remove(tree + QStringLiteral("/removed.txt")));

    road.m_received.clear();
    road.send(T::BackupStartSnapshot, S::makeBackupStartSnapshot(records, 31));
    IpcMessage m;
    QVERIFY2(road.take(T::BackupCompleted, m, 240000), qPrintable(road.warnings()));
    Completed done;
    QDateTime when;
    QVERIFY(S::parseBackupCompleted(m.getPayload(), done.files, when, done.error));
    QCOMPARE(done.error, 0u);
    QCOMPARE(done.files, quint32(stored.size()));
    const JobData job = road.lastJob();
    QCOMPARE(job.value(1).toInt(), stored.size() + failed.size());
    QCOMPARE(job.value(7).toInt(), failed.size());

    // The back end holds a version of exactly the files counted as backed up, as they read.
    QStringList announced;
    for (const QJsonValue& v : road.m_double.state().value(QStringLiteral("begin_upload_paths")).toArray())
        announced << v.toString();
    QStringList tagged;
    for (const QString& name : stored)
        tagged << QStringLiteral(":home:/tree/") + name;
    announced.sort();
    tagged.sort();
    QCOMPARE(announced, tagged);
    QCOMPARE(road.m_double.state().value(QStringLiteral("versions")).toInt(), stored.size());
    QVERIFY(road.download(tree + QStringLiteral("/plain.txt")) == plain);
    QVERIFY(road.download(tree + QStringLiteral("/file-link")) == target);
    for (const QString& name : failed)
        QCOMPARE(road.download(tree + QLatin1Char('/') + name), QByteArray("<no version>"));

    // Each file not backed up is named in the log with why.
    QList<QByteArray> texts;
    LogRecordReader reader;
    reader.readFolder(road.m_home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH, texts);
    const QString log = QString::fromUtf8(texts.join('\n'));
    const QList<QPair<QString, QString>> reasons{{QStringLiteral("folder-link"), QStringLiteral("a link to a folder")},
                                                 {QStringLiteral("dangling"), QStringLiteral("a link to nothing")},
                                                 {QStringLiteral("pipe"), QStringLiteral("a named pipe")},
                                                 {QStringLiteral("socket"), QStringLiteral("a socket")},
                                                 {QStringLiteral("removed.txt"), QStringLiteral("missing")}};
    for (const auto& reason : reasons)
        QVERIFY2(log.contains(tree + QLatin1Char('/') + reason.first + QStringLiteral(": ") + reason.second),
                 qPrintable(reason.first));

    // A restore of what the back end lists gives back exactly those files, as plain files.
    QVERIFY(road.m_double.login());
    const Reply list = road.m_double.call(orv_http::API_BACKUP_GET_FILES_URL,
                                          form({{orv_http::POST_DEVICE_ID, kDevice},
                                                {orv_http::POST_PARENT_DIR, QStringLiteral(":home:/tree")},
                                                {orv_http::POST_SNAPSHOT_DATE, QStringLiteral("0")},
                                                {orv_http::POST_PAGE_SIZE, QStringLiteral("1000")}}));
    QCOMPARE(list.status, 200);
    RestoreFileDataList files;
    for (const QJsonValue& row : list.object().value(VALUE_DATA).toArray()) {
        const QJsonArray r = row.toArray();
        RestoreFileData f;
        f.insert(RestoreFileDataField::Action, 1);
        f.insert(RestoreFileDataField::FilePath, QStringLiteral(":home:/tree/") + r.at(0).toString());
        f.insert(RestoreFileDataField::SnapshotDate, uint(r.at(1).toVariant().toUInt()));
        f.insert(RestoreFileDataField::Size, qulonglong(r.at(3).toVariant().toULongLong()));
        f.insert(RestoreFileDataField::Sha256, r.at(4).toString());
        files.append(f);
    }
    QCOMPARE(files.size(), stored.size());
    const QString into = road.m_home.filePath(QStringLiteral("restored"));
    QVERIFY(QDir().mkpath(into));
    road.m_received.clear();
    road.send(T::RestoreStart, S::makeRestoreStart(into, kDevice, QStringLiteral("Laptop"), 32, files, false));
    QVERIFY2(road.take(T::RestoreCompleted, m, 240000), qPrintable(road.warnings()));
    quint32 restored = 0, error = 99;
    QVERIFY(S::parseRestoreCompleted(m.getPayload(), restored, when, error));
    QCOMPARE(error, 0u);
    QCOMPARE(restored, quint32(stored.size()));
    QStringList names = QDir(into).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    QStringList expected = stored;
    expected.sort();
    QCOMPARE(names, expected);
    QVERIFY(!QFileInfo(into + QStringLiteral("/file-link")).isSymLink());
    QVERIFY(readFile(into + QStringLiteral("/file-link")) == target);
    QVERIFY(readFile(into + QStringLiteral("/plain.txt")) == plain);
}

// Local connections that never complete a handshake, more than the service lets wait at once,
// opened while a backup runs: the service closes every one of them (the oldest at once, the rest
// after the bound, shortened here) and the client that did its handshake is served throughout.
void TestBackupService::idleConnectionsWhileBackingUp()
{
    constexpr int kIdle = 200; // the service lets 64 wait
    qputenv("ORV_IPC_HANDSHAKE_TIMEOUT_MS", "3000");
    Road road;
    const bool started = road.start({});
    qunsetenv("ORV_IPC_HANDSHAKE_TIMEOUT_MS");
    QVERIFY(started);
    for (int i = 0; road.m_order.size() < kFiles; ++i)
        road.m_order << road.addFile(QStringLiteral("f%1").arg(i), patternBytes(3000 + 71 * i, 400 + i));

    // Connected without waiting: they go in while the backup below runs the event loop.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(road.m_ipcName);
    }
    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(31, done, notices));
    QCOMPARE(done.error, 0u);
    QCOMPARE(done.files, quint32(kFiles));
    const auto open = [&] {
        int n = 0;
        for (const auto& s : idle)
            n += s->state() != QLocalSocket::UnconnectedState ? 1 : 0;
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 60000);

    // Still served: a reply, and a backup that restores whole.
    const JobData job = road.lastJob();
    QCOMPARE(job.value(12).toLongLong(), 31);
    QCOMPARE(job.value(6).toInt(), 0);
    for (const QString& path : qAsConst(road.m_order))
        QVERIFY2(road.download(path) == road.m_sources.value(path), qPrintable(path));
    QCOMPARE(road.stopService(), 0);
    const QString logDir = road.m_home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH;
    QList<QByteArray> texts;
    LogRecordReader reader;
    QVERIFY(reader.readFolder(logDir, texts));
    bool logged = false;
    for (const QByteArray& text : qAsConst(texts))
        logged = logged || text.contains("that did not complete the handshake");
    QVERIFY(logged);
}

QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_backupservice.moc"
