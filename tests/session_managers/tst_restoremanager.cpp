// The session-based restore manager: destinations, at most ten jobs at once, progress totals,
// and whole restores against the back-end double.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

#include "../restore/doubleversions.h"
#include "ipc/ipcrecordkeys.h"
#include "restore/restoremanager_refactor.h"
#include "restorerig.h"
#include "servicetempdir.h"

using namespace restore_rig;

namespace {

// Tests RestoreManager at three levels: the mapping from backed-up path to destination, the limit
// on concurrent jobs, and whole restores from a back-end double on a local port. For the limit,
// GatedManager overrides createJob so that the manager's own queue hands out GatedJobs, which do
// no work and end only when the shared Gate lets them. The other two use the plain manager. The
// end of a restore is recognised by its log line, so a LogCollector has to exist before
// startRestore is called, and its counts run on over several restores.
RestoreFileData record(const QString& path, quint32 date, qint64 size = 0, int action = 0)
{
    RestoreFileData r;
    r.insert(RestoreFileDataField::Action, action);
    r.insert(RestoreFileDataField::FilePath, path);
    r.insert(RestoreFileDataField::SnapshotDate, date);
    r.insert(RestoreFileDataField::Size, size);
    return r;
}

// A job that does nothing until the test lets it end; counts how many exist at once.
struct Gate
{
    // Also supplies the next job's number, starting at 0.
    std::atomic<int> created{0};
    std::atomic<int> working{0}; // made and not yet ended
    // Highest value that working has reached; it is never lowered, so a brief excess over the
    // limit is still seen at the end.
    std::atomic<int> mostWorking{0};
    // Job n may end once this is greater than n: with 3, jobs 0, 1 and 2 end and job 3 goes on
    // waiting.
    std::atomic<int> release{0}; // jobs allowed to end, in order of creation
};

// Gives the base class empty services and paths, which is enough because update() is overridden
// and never calls the base version.
class GatedJob : public RestoreJob
{
public:
    GatedJob(Gate& gate, int number)
        : RestoreJob({}, 0, 0, QString(), QString()), m_gate(gate), m_number(number)
    {
        const int working = ++m_gate.working;
        int most = m_gate.mostWorking;
        // Raises the peak without a lock. If another job changes it first, the failed exchange
        // reloads most and the loop compares again: with working 10 and a peak already raised to
        // 10, it stops.
        while (working > most && !m_gate.mostWorking.compare_exchange_weak(most, working)) {
        }
    }
    void update() override
    {
        // m_finished keeps later passes from lowering the count or emitting finished a second
        // time.
        if (!m_finished && m_number < m_gate.release) {
            // Lowered before finished is emitted. Otherwise a replacement created in answer to the
            // signal would be counted beside this job and push the peak to 11.
            --m_gate.working;
            m_finished = true;
            emit finished();
        }
    }

private:
    Gate& m_gate;
    int m_number;
};

class GatedManager : public RestoreManager
{
public:
    explicit GatedManager(Gate& gate) : RestoreManager({}), m_gate(gate) {}
    // Shuts down while the createJob override and m_gate still exist; by the time the base
    // destructor runs, both are gone.
    ~GatedManager() override { shutDown(); }

protected:
    QSharedPointer<RestoreJob> createJob(quint8, quint32, const QString&, const QString&) override
    {
        // The post-increment numbers jobs in order of creation, which is the order in which
        // Gate::release lets them go.
        return QSharedPointer<RestoreJob>(new GatedJob(m_gate, m_gate.created++));
    }

private:
    Gate& m_gate;
};

// Paths are relative and sorted, so results compare the same whatever order the file system lists
// them in. Hidden files are included, so a leftover with a leading dot would be noticed.
QStringList filesBelow(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(dir).relativeFilePath(it.next()));
    found.sort();
    return found;
}

} // namespace

class TstRestoreManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_home = m_tmp.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(m_home));
        QVERIFY(QDir().mkpath(m_tmp.filePath(QStringLiteral("tmp"))));
        // Restores without a folder go below the home folder, so it is pointed into the temporary
        // folder before anything asks for QDir::homePath().
        qputenv("HOME", QFile::encodeName(m_home));
        qputenv("TMPDIR", QFile::encodeName(m_tmp.filePath(QStringLiteral("tmp"))));
    }

    // (structure kept, restore folder, path, names taken) -> destination, or refused.
    void destinations_data()
    {
        QTest::addColumn<bool>("structure");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        // An empty folder with structure kept means "back in place": the tag is replaced by the
        // home folder itself.
        QTest::newRow("home tag back in place") << true << QString() << ":home:/Docs/a.txt" << QStringList()
                                               << home + "/Docs/a.txt";
        // Below a chosen folder the tag turns into a plain folder named home.
        QTest::newRow("tag removed below the folder") << true << "/r" << ":home:/Docs/a.txt" << QStringList()
                                                     << "/r/home/Docs/a.txt";
        QTest::newRow("folder without separator") << true << "/r/" << ":home:/b" << QStringList() << "/r/home/b";
        // The path is appended after a separator, giving a double slash, so an absolute path still
        // ends up below the folder.
        QTest::newRow("leading slash stays inside") << true << "/r" << "/etc/passwd" << QStringList()
                                                   << "/r//etc/passwd";
        QTest::newRow("flat") << false << "/r" << ":home:/Docs/a.txt" << QStringList() << "/r/a.txt";
        QTest::newRow("flat, name taken") << false << "/r" << ":home:/x/a.txt" << QStringList{"/r/a.txt"}
                                          << "/r/a(1).txt";
        // Numbers are tried upwards until one is free: a.txt and a(1).txt are taken, so a(2).txt
        // is next.
        QTest::newRow("flat, two taken") << false << "/r" << ":home:/x/a.txt" << QStringList{"/r/a.txt", "/r/a(1).txt"}
                                         << "/r/a(2).txt";
        // Without an extension the number goes at the very end.
        QTest::newRow("flat, no extension") << false << "/r" << ":home:/x/Makefile" << QStringList{"/r/Makefile"}
                                            << "/r/Makefile(1)";
        // Paths with ".." are refused as a whole instead of being shortened; the empty expected
        // value stands for a refusal.
        QTest::newRow("dot-dot with folder") << true << "/r" << ":home:/../../etc/passwd" << QStringList() << QString();
        QTest::newRow("dot-dot in place") << true << QString() << ":home:/a/../../x" << QStringList() << QString();
        QTest::newRow("dot-dot flat") << false << "/r" << ":home:/a/.." << QStringList() << QString();
        QTest::newRow("flat without folder") << false << QString() << ":home:/a.txt" << QStringList() << QString();
        // With neither a tag nor a folder there is nothing to anchor a relative path to, so it is
        // refused.
        QTest::newRow("untagged relative in place") << true << QString() << "a/b.txt" << QStringList() << QString();
        QTest::newRow("relative folder") << true << "restore" << ":home:/a" << QStringList() << QString();
    }

    void destinations()
    {
        QFETCH(bool, structure);
        QFETCH(QString, location);
        QFETCH(QString, path);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        RestoreManager manager({});
        manager.setLocation(location, structure);
        // Names taken are passed in as a set of full paths, so the rows need no files on disk.
        QCOMPARE(manager.getAbsFileName(path, QSet<QString>(taken.begin(), taken.end())), expected);
    }

    // 25 files: ten jobs at once, topped up as jobs end, then the end of the restore.
    void tenJobsAtOnce()
    {
        LogCollector log;
        // Declared before the manager, since the manager and its jobs hold references to it and
        // must be gone first.
        Gate gate;
        GatedManager manager(gate);
        manager.startUp();
        RestoreFileDataList files;
        // Each size is 4294967296, one more than 32 bits can hold, so a narrower sum would show up
        // in the total at the end.
        for (int i = 0; i < 25; ++i)
            files.append(record(QStringLiteral(":home:/f%1").arg(i), 1, qint64(1) << 32));
        manager.startRestore(m_tmp.filePath(QStringLiteral("gated")), QStringLiteral("d"), QStringLiteral("n"), 1, files,
                             true);
        // With release at 0 no job can end, so the manager has filled its ten places and holds
        // back the other 15 files.
        QTRY_COMPARE_WITH_TIMEOUT(gate.created.load(), 10, 30000);
        // A second start while this one runs changes nothing.
        manager.startRestore(QString(), QStringLiteral("d"), QStringLiteral("n"), 2, files, true);
        // Jobs 0 to 2 end and three more are created: 13 in all, with 10 still working.
        gate.release = 3;
        QTRY_COMPARE_WITH_TIMEOUT(gate.created.load(), 13, 30000);
        QCOMPARE(gate.working.load(), 10);
        gate.release = 25;
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("Restore is complete!")), 1, 30000);
        // Waited for rather than checked at once, as the log line may appear before the manager
        // has become idle.
        QTRY_VERIFY(!manager.isWorking());
        QCOMPARE(gate.created.load(), 25);
        QCOMPARE(gate.mostWorking.load(), 10);
        QCOMPARE(gate.working.load(), 0);
        // After the end a new start works, and the totals run on (in 64 bits).
        gate.release = 26;
        manager.startRestore(QString(), QStringLiteral("d"), QStringLiteral("n"), 3, {files.first()}, true);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("Restore is complete!")), 2, 30000);
        QCOMPARE(gate.created.load(), 26);
        QVERIFY(manager.shutDown());
        // 25 files from the first restore and one from the last, 26 times 4294967296, or
        // 111669149696. The start that was turned away added nothing.
        QCOMPARE(manager.totalSize(), quint64(26) << 32);
        QCOMPARE(log.count(QStringLiteral("Restore job failed:")), 0);
    }

    // Whole restores against the double: byte-identical to the tool's patches, nothing left behind.
    void restoresFromTheDouble()
    {
        using namespace double_test;
        DoubleInstance backend;
        // Makes the double send its addresses as objects, so this form is covered from end to end
        // as well.
        QVERIFY(backend.start({QStringLiteral("--url-form=object")}));
        QVERIFY(backend.login());
        Chain chain;
        QVERIFY(chain.make(m_tmp.path(), 21));
        const QByteArray single = randomBytes(5000, 3);
        // storeSnapshot returns the snapshot's date, with 0 meaning failure.
        QVERIFY(restore_test::storeSnapshot(backend, m_tmp.path(), {{":home:/docs/chain.bin", chain.base},
                                                                      {":home:/docs/single.txt", single},
                                                                      {":home:/other/single.txt", "other"}}) != 0);
        // Two more versions of the chained file, made by the tool's deltas on the double's side.
        const QByteArray second = RdiffTestFiles::readFile(m_tmp.filePath(QStringLiteral("v1")));
        QVERIFY(restore_test::storeSnapshot(backend, m_tmp.path(), {{":home:/docs/chain.bin", second}}) != 0);
        // This last date is used for every record below. single.txt was stored only in the first
        // snapshot and still has to come back for it.
        const quint32 date = restore_test::storeSnapshot(backend, m_tmp.path(), {{":home:/docs/chain.bin", chain.patched}});
        QVERIFY(date != 0);

        Services services(QStringLiteral("http://127.0.0.1:%1").arg(backend.port()), kEmail, kPassword, kDevice);
        QVERIFY(services.signedIn());
        LogCollector log;
        RestoreManager manager(services.services());
        manager.startUp();

        // With structure, into a folder.
        const QString into = m_tmp.filePath(QStringLiteral("into"));
        QVERIFY(QDir().mkpath(into));
        // The third record tries to climb out with "..". It has to fail by itself, while the other
        // two files are restored and the run still completes.
        manager.startRestore(into, kDevice, QStringLiteral("pc"), 1,
                             {record(":home:/docs/chain.bin", date, chain.patched.size()),
                              record(":home:/docs/single.txt", date, single.size()),
                              record(":home:/../escape.txt", date, 1)},
                             true);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("Restore is complete!")), 1, 60000);
        QCOMPARE(filesBelow(into), (QStringList{"home/docs/chain.bin", "home/docs/single.txt"}));
        QCOMPARE(RdiffTestFiles::readFile(into + "/home/docs/chain.bin"), chain.patched);
        QCOMPARE(RdiffTestFiles::readFile(into + "/home/docs/single.txt"), single);
        QCOMPARE(log.count(QStringLiteral("Restore job failed: 1009")), 1);
        // An escape of one level from the home folder would show in the listing above; this looks
        // one level higher, beside the restore folder.
        QVERIFY(!QFileInfo::exists(m_tmp.filePath(QStringLiteral("escape.txt"))));
        QCOMPARE(QDir(ServiceTempDir::serviceTempDir()).entryList({QStringLiteral("*_delta")}, QDir::Files),
                 QStringList());

        // Flat: two files of one name.
        const QString flat = m_tmp.filePath(QStringLiteral("flat"));
        QVERIFY(QDir().mkpath(flat));
        // Both records end in single.txt. The first in the list keeps the plain name and the
        // second gets the number.
        manager.startRestore(flat, kDevice, QStringLiteral("pc"), 2,
                             {record(":home:/docs/single.txt", date), record(":home:/other/single.txt", date)}, false);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("Restore is complete!")), 2, 60000);
        // "(" sorts before ".", so the numbered file comes first.
        QCOMPARE(filesBelow(flat), (QStringList{"single(1).txt", "single.txt"}));
        QCOMPARE(RdiffTestFiles::readFile(flat + "/single.txt"), single);
        QCOMPARE(RdiffTestFiles::readFile(flat + "/single(1).txt"), QByteArray("other"));

        // With structure and no folder: back under the home folder.
        manager.startRestore(QString(), kDevice, QStringLiteral("pc"), 3, {record(":home:/docs/chain.bin", date)}, true);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("Restore is complete!")), 3, 60000);
        QCOMPARE(RdiffTestFiles::readFile(QDir::homePath() + "/docs/chain.bin"), chain.patched);
        // Counted over all three restores: the one failure is the refused path of the first.
        QCOMPARE(log.count(QStringLiteral("Restore job failed:")), 1);
        // Covers the restore folders, the home folder and the work folder at once, as all of them
        // lie below m_tmp.
        QCOMPARE(tempFilesIn(m_tmp.path()), QStringList());

        // No storage address reaches the log.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("/storage/")), qPrintable(line));
    }

private:
    QTemporaryDir m_tmp;
    QString m_home;
};

QTEST_GUILESS_MAIN(TstRestoreManager)
#include "tst_restoremanager.moc"
