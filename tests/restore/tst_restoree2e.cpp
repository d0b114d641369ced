// A whole restore: desktop-side test client -> real orvservice -> back-end double.

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "doubleversions.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "orvconstants.h"

using namespace double_test;
using namespace restore_test;
using S = IpcDataSerializator;
using T = IpcMessageType;

namespace {

// Each byte is (i * 31 + salt * 7 + i / 1000) % 251, so a given size and salt yield the same data
// on each run. With salt 1, byte 0 is 7 and byte 1 is 38. Without the i / 1000 term the data would
// repeat every 251 bytes; the term shifts the sequence at each thousand, so blocks from different
// places in a file differ.
QByteArray pattern(int size, int salt)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + salt * 7 + i / 1000) % 251);
    return data;
}

// The marker keeps a missing file apart from an empty one, so a failed comparison shows which of
// the two it was.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Size is taken from content even when a digest is passed in, so a caller can make the digest
// alone disagree with the stored version. In these tests action 0 expects a file already in the
// way to be kept under a numbered name, and action 1 expects it to be replaced.
RestoreFileData record(const QString& path, quint32 date, const QByteArray& content, int action, const QString& digest = QString())
{
    RestoreFileData f;
    f.insert(RestoreFileDataField::Action, action);
    f.insert(RestoreFileDataField::FilePath, path);
    f.insert(RestoreFileDataField::SnapshotDate, uint(date));
    f.insert(RestoreFileDataField::Size, qulonglong(content.size()));
    f.insert(RestoreFileDataField::Sha256,
             digest.isEmpty() ? QString::fromLatin1(hex(content, QCryptographicHash::Sha256)) : digest);
    return f;
}

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase before them and
// cleanupTestCase after. The tests share one service, one login and one restore folder, so files
// left by one test are still there for the next.
class TestRestoreE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void restoreFourFiles();
    void wrongDigestKeepsTheOriginal();
    void linksAndBadNamesStayInTheFolder();

private:
    // Sends a restore and collects every restore notice up to the completion one.
    bool runRestore(const RestoreFileDataList& files, QList<IpcMessage>& notices);
    bool runRestore(const QString& location, bool structure, const RestoreFileDataList& files, QList<IpcMessage>& notices);
    QStringList leftovers() const;

    // Declared first and so destroyed last: the client, the service process and the double are
    // gone before the directory holding their files is removed.
    QTemporaryDir m_home;
    QString m_ipcName;
    QString m_restoreDir;
    DoubleInstance m_double;
    QProcess m_service;
    IpcClientQt m_client;
    // Filled by the lambda connected in initTestCase whenever the event loop runs. Clear it before
    // sending a request, or an older message is taken for the answer.
    QList<IpcMessage> m_received;
    quint32 m_lastSnapshot = 0;
    // Expected content by stored path, as of m_lastSnapshot. chain.bin is overwritten here once
    // its last delta is stored.
    QMap<QString, QByteArray> m_latest;
};

void TestRestoreE2e::initTestCase()
{
    registerIpcMetaTypes();
    QVERIFY(m_home.isValid());
    // whole.txt, at 70000 bytes, is larger than the 65536 given here, while the 11 bytes of a.txt
    // are far below it, so the restore meets files on both sides of that size.
    QVERIFY(m_double.start({QStringLiteral("--url-form=mixed"), QStringLiteral("--part-size=65536")}));
    QVERIFY(m_double.login());

    // whole.txt once; chain.bin as a base and three deltas; a.txt and r.txt once.
    const QString work = m_home.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    QByteArray chain = pattern(300000, 1);
    m_latest[":home:/docs/whole.txt"] = pattern(70000, 2);
    m_latest[":home:/docs/a.txt"] = "restored a\n";
    m_latest[":home:/docs/r.txt"] = "restored r\n";
    m_latest[":home:/docs/chain.bin"] = chain;
    QList<QPair<QString, QByteArray>> first;
    for (auto it = m_latest.cbegin(); it != m_latest.cend(); ++it)
        first.append({it.key(), it.value()});
    // Stored for real but kept out of m_latest: linksAndBadNamesStayInTheFolder asks for it, and
    // its refusal must not come from the version being absent.
    first.append({QStringLiteral(":home:/lnk/victim.txt"), QByteArray("planted\n")});
    QVERIFY(storeSnapshot(m_double, work, first) != 0);
    for (int i = 1; i <= 3; ++i) {
        // Each round swaps 200 bytes for 300 + i, so everything behind the edit moves. Round 1
        // puts 301 'b' at 50000, round 2 puts 302 'c' at 100000 and round 3 puts 303 'd' at
        // 150000; the file grows from 300000 to 300306 bytes.
        chain.replace(i * 50000, 200, QByteArray(300 + i, char('a' + i)));
        m_lastSnapshot = storeSnapshot(m_double, work, {{QStringLiteral(":home:/docs/chain.bin"), chain}});
        QVERIFY(m_lastSnapshot != 0);
    }
    m_latest[":home:/docs/chain.bin"] = chain;
    // Asks the double directly, before the service is involved, to prove the fixture: one base and
    // three deltas make 4 entries. Otherwise the restore could pass without ever having to rebuild
    // a chain.
    const Reply parts = m_double.call(API_BACKUP_DOWNLOAD_FILE,
                                      form({{POST_DEVICE_ID, kDevice}, {POST_ABS_ITEM_NAME, QStringLiteral(":home:/docs/chain.bin")},
                                            {POST_SNAPSHOT_DATE, QString::number(m_lastSnapshot)}}));
    QCOMPARE(parts.array().size(), 4);

    m_restoreDir = m_home.filePath(QStringLiteral("Restored"));
    QVERIFY(QDir().mkpath(m_restoreDir));
    // Must exist before the service starts, since TMPDIR points to it; leftovers() searches it
    // too.
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("tmp"))));
    m_ipcName = m_home.filePath(QStringLiteral("orv-ipc"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME, TMPDIR and the XDG variables point into the temporary directory, so the service
    // neither reads nor changes the settings and data of the user running the test.
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("TMPDIR"), m_home.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("ORV_CORE_CONFIG"), m_home.filePath(QStringLiteral("no-such.ini")));
    env.insert(QStringLiteral("ORV_IPC_NAME"), m_ipcName);
    env.insert(QStringLiteral("ORV_BACKEND_URL"), QStringLiteral("http://127.0.0.1:%1").arg(m_double.port()));
    env.insert(QStringLiteral("ORV_TRACKING_URL"), QString());
    env.remove(QStringLiteral("ORV_LOGS_KEY"));
    m_service.setProcessEnvironment(env);
    m_service.setProcessChannelMode(QProcess::ForwardedChannels);
    m_service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
    QVERIFY(m_service.waitForStarted(30000));
    // waitForStarted tells that the process runs, not that it listens yet. The path appearing on
    // disk is the sign that a client can connect.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_ipcName), 60000);

    // Connected before the first request goes out, so that the login answer is collected as well.
    connect(&m_client, &IIpcClient::messageReceived, this, [this](IpcMessage m) { m_received << m; });
    QSignalSpy connected(&m_client, &IIpcClient::connected);
    m_client.connect(m_ipcName);
    QVERIFY(connected.wait(30000));
    m_client.sendMessage(IpcMessage(toCode(T::ClientInfo), S::makeClientInfo(kDevice)));
    m_client.sendMessage(IpcMessage(toCode(T::Login), S::makeLogin(kEmail, kPassword)));
    QTRY_VERIFY_WITH_TIMEOUT(!m_received.isEmpty(), 60000);
    QCOMPARE(m_received.first().getType(), toCode(T::Login));
    QCOMPARE(m_received.first().getStatus(), 0u);
    // Drops the login answer, leaving the list empty for the first test.
    m_received.clear();
}

void TestRestoreE2e::cleanupTestCase()
{
    // The state check covers a service that never started or has already exited. The service goes
    // down before the double, so its back end is still there while it shuts down.
    if (m_service.state() != QProcess::NotRunning) {
        m_service.terminate();
        if (!m_service.waitForFinished(60000))
            m_service.kill();
    }
    m_double.stop();
}

// Shorthand for a restore into m_restoreDir without the folder structure: ":home:/docs/a.txt" ends
// up as a.txt directly in that folder.
bool TestRestoreE2e::runRestore(const RestoreFileDataList& files, QList<IpcMessage>& notices)
{
    return runRestore(m_restoreDir, false, files, notices);
}

bool TestRestoreE2e::runRestore(const QString& location, bool structure, const RestoreFileDataList& files,
                                QList<IpcMessage>& notices)
{
    m_received.clear();
    m_client.sendMessage(IpcMessage(toCode(T::RestoreStart),
                                    S::makeRestoreStart(location, kDevice, QStringLiteral("Laptop"), 1234, files, structure)));
    // qWaitFor runs the event loop between checks, which is what lets m_received grow. It gives up
    // after three minutes.
    const bool done = QTest::qWaitFor(
        [&] {
            for (const IpcMessage& m : qAsConst(m_received))
                if (m.getType() == toCode(T::RestoreCompleted))
                    return true;
            return false;
        },
        180000);
    // Copied on a timeout too, so the caller can still look at what did arrive.
    notices = m_received;
    return done;
}

// Looks for working files, by the endings ".tmp" and "_delta", in the restore folder and the
// service's temporary folder. Hidden files are included, as a dot name would otherwise escape the
// search.
QStringList TestRestoreE2e::leftovers() const
{
    QStringList found;
    for (const QString& root : {m_restoreDir, m_home.filePath(QStringLiteral("tmp"))}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".tmp")) || path.endsWith(QLatin1String("_delta")))
                found << path;
        }
    }
    return found;
}

void TestRestoreE2e::restoreFourFiles()
{
    // Both names are taken before the restore starts: a.txt is requested with action 0 and r.txt
    // with action 1, so the two ways of handling a conflict run side by side.
    QFile a(m_restoreDir + QStringLiteral("/a.txt"));
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write("the user's a\n");
    a.close();
    QFile r(m_restoreDir + QStringLiteral("/r.txt"));
    QVERIFY(r.open(QIODevice::WriteOnly));
    r.write("the user's r\n");
    r.close();

    // whole.txt, a.txt and r.txt were stored in the first snapshot alone, yet are requested at the
    // date of the last one, so the version valid at that date has to be found.
    const RestoreFileDataList files{record(QStringLiteral(":home:/docs/whole.txt"), m_lastSnapshot, m_latest[":home:/docs/whole.txt"], 1),
                                    record(QStringLiteral(":home:/docs/chain.bin"), m_lastSnapshot, m_latest[":home:/docs/chain.bin"], 1),
                                    record(QStringLiteral(":home:/docs/a.txt"), m_lastSnapshot, m_latest[":home:/docs/a.txt"], 0),
                                    record(QStringLiteral(":home:/docs/r.txt"), m_lastSnapshot, m_latest[":home:/docs/r.txt"], 1)};
    QList<IpcMessage> notices;
    QVERIFY(runRestore(files, notices));

    quint32 count = 0;
    QVERIFY(!notices.isEmpty());
    QCOMPARE(notices.first().getType(), toCode(T::RestoreInProgress));
    QVERIFY(S::parseBackupInProgress(notices.first().getPayload(), count));
    QCOMPARE(count, 4u);
    QList<QPair<quint32, qint64>> progress;
    // Overwritten by each progress notice, so after the loop it holds the figure from the last
    // one.
    quint32 finished = 0;
    for (const IpcMessage& m : qAsConst(notices)) {
        quint32 percent = 0;
        qint64 remaining = 0;
        if (m.getType() == toCode(T::RestoreProgress) && S::parseRestoreProgress(m.getPayload(), percent, remaining, finished))
            progress.append({percent, remaining});
    }
    QVERIFY(progress.size() >= 4);
    QCOMPARE(progress.first().second, qint64(-1));
    QCOMPARE(progress.last().first, 100u);
    QCOMPARE(finished, 4u);
    // error starts at 99 so that the check for 0 cannot pass on a value the parser never set.
    quint32 completed = 0, error = 99;
    QDateTime when;
    QCOMPARE(notices.last().getType(), toCode(T::RestoreCompleted));
    QVERIFY(S::parseRestoreCompleted(notices.last().getPayload(), completed, when, error));
    QCOMPARE(completed, 4u);
    QCOMPARE(error, 0u);

    for (const char* name : {"whole.txt", "chain.bin", "a.txt", "r.txt"})
        QVERIFY2(readAll(m_restoreDir + QLatin1Char('/') + QLatin1String(name)) == m_latest[QStringLiteral(":home:/docs/") + QLatin1String(name)], name);
    // The restored file takes the plain name and the user's own moves to "a(1).txt". For r.txt no
    // such copy may appear.
    QCOMPARE(readAll(m_restoreDir + QStringLiteral("/a(1).txt")), QByteArray("the user's a\n"));
    QVERIFY(!QFileInfo::exists(m_restoreDir + QStringLiteral("/r(1).txt")));
    QCOMPARE(leftovers(), QStringList());

    // Emptied so that first() below is the answer to this request and not a restore notice.
    m_received.clear();
    m_client.sendMessage(IpcMessage(toCode(T::GetLastJobData), QByteArray()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_received.isEmpty(), 60000);
    JobData job;
    QVERIFY(S::parseLastJobData(m_received.first().getPayload(), job));
    QCOMPARE(job.value(6).toInt(), 0);
    QCOMPARE(job.value(1).toUInt(), 4u);
    QCOMPARE(job.value(7).toUInt(), 0u);
}

void TestRestoreE2e::wrongDigestKeepsTheOriginal()
{
    const QString target = m_restoreDir + QStringLiteral("/chain.bin");
    QFile mine(target);
    // WriteOnly truncates, so the target holds exactly the user's text whatever the previous test
    // left there.
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("the user's chain\n");
    mine.close();
    // 64 digits, the length of a SHA-256 in hex: well formed, but not the digest of the chain. The
    // mismatch can show only after the content has been rebuilt.
    const QString wrong = QString(64, QLatin1Char('0'));
    QList<IpcMessage> notices;
    QVERIFY(runRestore({record(QStringLiteral(":home:/docs/chain.bin"), m_lastSnapshot, m_latest[":home:/docs/chain.bin"], 1, wrong)},
                       notices));
    quint32 completed = 9, error = 0;
    QDateTime when;
    QVERIFY(S::parseRestoreCompleted(notices.last().getPayload(), completed, when, error));
    QCOMPARE(completed, 0u);
    QCOMPARE(error, 2u);
    // Action 1 asked for a replacement, so an original that is still intact shows that the digest
    // is checked before the target is touched.
    QCOMPARE(readAll(target), QByteArray("the user's chain\n"));
    QVERIFY(!QFileInfo::exists(m_restoreDir + QStringLiteral("/chain(1).bin")));
    QCOMPARE(leftovers(), QStringList());
}

// The chosen folder is a link to "Chosen"; inside it "home/lnk" leads elsewhere. Nothing may be
// written through that link, nor under a name that a NUL or an empty part would cut short; the
// other file of the restore is still restored, into the folder the link names.
void TestRestoreE2e::linksAndBadNamesStayInTheFolder()
{
    const QString chosen = m_home.filePath(QStringLiteral("Chosen"));
    const QString elsewhere = m_home.filePath(QStringLiteral("elsewhere"));
    const QString chosenLink = m_home.filePath(QStringLiteral("chosen-link"));
    QVERIFY(QDir().mkpath(chosen + QStringLiteral("/home")));
    QVERIFY(QDir().mkpath(elsewhere));
    // With the structure kept, ":home:/lnk/victim.txt" maps to home/lnk/victim.txt below the
    // chosen folder; following this link would put it in "elsewhere".
    QVERIFY(QFile::link(elsewhere, chosen + QStringLiteral("/home/lnk")));
    QVERIFY(QFile::link(chosen, chosenLink));

    const QByteArray a = m_latest[":home:/docs/a.txt"];
    // The valid record comes last, so it is restored only if the four refusals before it do not
    // end the job. The ".." record would climb from Chosen/home past Chosen into the directory
    // above it.
    const RestoreFileDataList files{record(QStringLiteral(":home:/lnk/victim.txt"), m_lastSnapshot, "planted\n", 1),
                                    record(QStringLiteral("/docs") + QChar(0) + QStringLiteral("/a.txt"), m_lastSnapshot, a, 1),
                                    record(QStringLiteral(":home:/docs/:/a.txt"), m_lastSnapshot, a, 1),
                                    record(QStringLiteral(":home:/../../etc/passwd"), m_lastSnapshot, a, 1),
                                    record(QStringLiteral(":home:/docs/a.txt"), m_lastSnapshot, a, 1)};
    QList<IpcMessage> notices;
    QVERIFY(runRestore(chosenLink, true, files, notices));
    quint32 completed = 9, error = 0;
    QDateTime when;
    QCOMPARE(notices.last().getType(), toCode(T::RestoreCompleted));
    QVERIFY(S::parseRestoreCompleted(notices.last().getPayload(), completed, when, error));

    QStringList written;
    // QDirIterator does not follow links to directories here, so "elsewhere" is listed as a root
    // of its own. mid() cuts the temporary path and its slash, leaving names such as
    // "Chosen/home/docs/a.txt".
    for (const QString& folder : {chosen, elsewhere}) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << it.next().mid(m_home.path().size() + 1);
    }
    // The iterator promises no order. Sorting and joining gives one stable string, and a failure
    // then names every unexpected file at once.
    written.sort();
    QCOMPARE(written.join(QStringLiteral(", ")), QStringLiteral("Chosen/home/docs/a.txt"));
    QCOMPARE(readAll(chosen + QStringLiteral("/home/docs/a.txt")), a);
    QCOMPARE(completed, 1u);
    // The job reports an error although one file of five was restored; the count and the error are
    // independent.
    QCOMPARE(error, 3002u);
    QCOMPARE(leftovers(), QStringList());
    // Refused here, never asked of the back end: the double refused no name.
    const QByteArray refused = m_double.stderrText();
    QVERIFY2(!refused.contains("orvbackend-double: 400"), refused.constData());
}

// The guiless main creates a QCoreApplication: enough event loop for the process and the IPC
// client, with no display needed.
QTEST_GUILESS_MAIN(TestRestoreE2e)
#include "tst_restoree2e.moc"
