// A whole backup through the real orvservice against the back-end double: the desktop's request
// over IPC, the notices that come back, and every backed-up file downloaded again.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "backup/backupfiledata.h"
#include "doubleinstance.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "logrecordreader.h"
#include "logsecretscanner.h"
#include "orvconstants.h"

using namespace double_test;
using S = IpcDataSerializator;
using T = IpcMessageType;

namespace {

constexpr int kPartSize = 65536;
constexpr int kFiles = 12;

struct Completed
{
    quint32 files = 0;
    quint32 error = 0;
};

// The double, the service between it and a test client, and a file tree under the service's HOME.
class Road
{
public:
    bool start(const QStringList& doubleFlags)
    {
        if (!m_home.isValid() || !m_double.start(QStringList{QStringLiteral("--part-size"), QString::number(kPartSize)} + doubleFlags))
            return false;
        return startService();
    }

    // (Re)starts the service on the same HOME and signs in through it.
    bool startService()
    {
        m_ipcName = m_home.filePath(QStringLiteral("orv-ipc"));
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(m_double.port());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("ORV_CORE_CONFIG"), m_home.filePath(QStringLiteral("no-such.ini")));
        env.insert(QStringLiteral("ORV_IPC_NAME"), m_ipcName);
        env.insert(QStringLiteral("ORV_BACKEND_URL"), url);
        env.insert(QStringLiteral("ORV_SUPPORT_URL"), url);
        env.insert(QStringLiteral("ORV_TRACKING_URL"), QString());
        env.remove(QStringLiteral("ORV_LOGS_KEY"));
        m_service.setProcessEnvironment(env);
        m_service.setProcessChannelMode(QProcess::ForwardedChannels);
        m_service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
        if (!m_service.waitForStarted(30000))
            return false;
        m_received.clear();
        m_client = std::make_unique<IpcClientQt>();
        QObject::connect(m_client.get(), &IIpcClient::messageReceived, [this](IpcMessage m) { m_received << m; });
        QSignalSpy connected(m_client.get(), &IIpcClient::connected);
        // The endpoint of a killed service may still be on disk: retry until the new one answers.
        const bool up = QTest::qWaitFor(
            [&] {
                if (!QFileInfo::exists(m_ipcName))
                    return false;
                m_client->connect(m_ipcName);
                return connected.wait(2000);
            },
            60000);
        if (!up)
            return false;
        send(T::ClientInfo, S::makeClientInfo(kDevice));
        send(T::Login, S::makeLogin(kEmail, kPassword));
        IpcMessage m;
        return take(T::Login, m) && m.getStatus() == 0 && m_double.login();
    }

    void killService()
    {
        m_service.kill(); // SIGKILL: no clean-up of any kind
        m_service.waitForFinished(60000);
    }

    ~Road()
    {
        if (m_service.state() != QProcess::NotRunning) {
            m_service.terminate();
            if (!m_service.waitForFinished(60000))
                m_service.kill();
        }
    }

    int stopService()
    {
        m_service.terminate();
        if (!m_service.waitForFinished(60000))
            return -1;
        return m_service.exitStatus() == QProcess::NormalExit ? m_service.exitCode() : -1;
    }

    void send(T type, const QByteArray& payload = QByteArray()) { m_client->sendMessage(IpcMessage(toCode(type), payload)); }

    bool take(T type, IpcMessage& out, int timeoutMs = 120000)
    {
        return QTest::qWaitFor(
            [&] {
                for (int i = 0; i < m_received.size(); ++i) {
                    if (m_received.at(i).getType() == toCode(type)) {
                        out = m_received.takeAt(i);
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
    }

    QString addFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_home.filePath(QStringLiteral("tree/") + name);
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, content);
        m_sources.insert(path, content);
        return path;
    }

    BackupFileDataList records() const
    {
        BackupFileDataList list;
        for (const QString& path : m_order)
            list.append(BackupFileData{{BackupFileDataField::AbsFileName, path},
                                       {BackupFileDataField::Size, qulonglong(m_sources.value(path).size())}});
        return list;
    }

    // Runs one backup; the notices 20-23 it produced, in order of arrival, stay in `notices`.
    bool backup(qint64 jobId, Completed& done, QList<IpcMessage>& notices)
    {
        m_received.clear();
        send(T::BackupStartSnapshot, S::makeBackupStartSnapshot(records(), jobId));
        IpcMessage m;
        if (!take(T::BackupCompleted, m, 240000))
            return false;
        for (const IpcMessage& r : qAsConst(m_received))
            if (r.getType() >= toCode(T::BackupIndexingStarted) && r.getType() <= toCode(T::BackupUploadProgress))
                notices.append(r);
        notices.append(m);
        QDateTime when;
        return S::parseBackupCompleted(m.getPayload(), done.files, when, done.error);
    }

    JobData lastJob()
    {
        send(T::GetLastJobData);
        IpcMessage m;
        JobData job;
        if (take(T::GetLastJobData, m))
            S::parseLastJobData(m.getPayload(), job);
        return job;
    }

    // The file as the back end rebuilds it: base version, then each delta patched on; empty
    // when the back end has no version of it.
    QByteArray download(const QString& path, bool* hadDelta = nullptr)
    {
        const QString tagged = QStringLiteral(":home:/") + QDir(m_home.path()).relativeFilePath(path);
        if (!m_double.login()) // a fresh session each time: some runs give tokens a 2 s life
            return QByteArray("<no login>");
        const Reply list = m_double.call(orv_http::API_BACKUP_DOWNLOAD_FILE,
                                         form({{orv_http::POST_DEVICE_ID, kDevice},
                                               {orv_http::POST_ABS_ITEM_NAME, tagged},
                                               {orv_http::POST_SNAPSHOT_DATE, QStringLiteral("0")}}));
        if (list.status != 200)
            return QByteArray("<no version>");
        const QJsonArray chain = list.array();
        QByteArray data;
        for (int i = 0; i < chain.size(); ++i) {
            httplib::Headers h;
            const QByteArray body = m_double.get(address(chain.at(i), h), h).body;
            data = i == 0 ? body : rsPatch(m_home.path(), data, body);
        }
        if (hadDelta)
            *hadDelta = chain.size() > 1;
        return data;
    }

    // The service's warnings, for failure messages.
    QString warnings()
    {
        QList<QByteArray> texts;
        LogRecordReader reader;
        reader.readFolder(m_home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH, texts);
        QStringList out;
        for (const QByteArray& t : qAsConst(texts))
            if (t.startsWith("Warning") || t.startsWith("WARN") || t.contains("rror"))
                out.append(QString::fromUtf8(t.left(400)));
        return out.mid(qMax(0, out.size() - 15)).join(QLatin1Char('\n'));
    }

    QTemporaryDir m_home;
    DoubleInstance m_double;
    QProcess m_service;
    QString m_ipcName;
    std::unique_ptr<IpcClientQt> m_client;
    QList<IpcMessage> m_received;
    QMap<QString, QByteArray> m_sources;
    QStringList m_order;
};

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

} // namespace

class TestBackupService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerIpcMetaTypes(); }
    void wholeTreeThenDelta();
    void faultyBackEnd_data();
    void faultyBackEnd();
    void killedMidUpload();
};

void TestBackupService::wholeTreeThenDelta()
{
    Road road;
    QVERIFY(road.start({}));
    const QString large = road.addFile(QStringLiteral("large.bin"), patternBytes(5 * kPartSize - 1000, 1));
    road.m_order << large << road.addFile(QStringLiteral("empty"), QByteArray());
    road.m_order << road.addFile(QStringLiteral("same-1"), "same content") << road.addFile(QStringLiteral("same-2"), "same content");
    // Kept to one batch: the double's HTTP library refuses form bodies over 8 KiB, and a
    // begin_upload of 50 files is larger. Batching itself is covered by the state tests.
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
void TestBackupService::killedMidUpload()
{
    Road road;
    QVERIFY(road.start({QStringLiteral("--slow-ms=4000"), QStringLiteral("--slow-path=complete_upload")}));
    road.m_order << road.addFile(QStringLiteral("large.bin"), patternBytes(4 * kPartSize + 10, 5));
    for (int i = 0; road.m_order.size() < 8; ++i)
        road.m_order << road.addFile(QStringLiteral("k%1").arg(i), patternBytes(3000 + i, 70 + i));
    road.send(T::BackupStartSnapshot, S::makeBackupStartSnapshot(road.records(), 1));
    IpcMessage m;
    QVERIFY(road.take(T::BackupInProgress, m));
    QTRY_VERIFY_WITH_TIMEOUT(road.m_double.state().value(QStringLiteral("parts")).toDouble() > 0, 60000);
    road.killService();
    QCOMPARE(road.m_double.state().value(QStringLiteral("open_snapshots")).toInt(), 1);

    QVERIFY(road.startService());
    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(2, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    QCOMPARE(done.files, 8u);
    QCOMPARE(road.m_double.state().value(QStringLiteral("open_snapshots")).toInt(), 0);
    for (const QString& path : qAsConst(road.m_order)) {
        QVERIFY(readFile(path) == road.m_sources.value(path));
        QVERIFY2(road.download(path) == road.m_sources.value(path), qPrintable(path));
    }
}

QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_backupservice.moc"
