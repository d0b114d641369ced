/*
 * Tests the drive watcher at two depths: DriveWatcherPrivate with event batches made by hand, and
 * DriveWatcher with real inotify events. An event only points to a folder; what gets reported is
 * the difference between a rescan of that folder and the stored snapshot, sent through newChanges.
 * All tests share one temporary folder, which is rebuilt before each of them. Tests with real
 * events wait in the event loop for the records they expect before they make the next change.
 */
#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>

#include "drive/drivewatcher.h"
#include "drivetestfixture.h"
#include "platform/drivewatcherprivate.h"

using namespace drive_test;
using platform_linux::DriveWatcherPrivate;

namespace {

// The change list is the first argument of newChanges, held by the spy as a QVariant.
QStringList recordsFrom(const QList<QVariant>& signalArgs)
{
    return records(signalArgs.at(0).value<OrvFsChangeList>());
}

} // namespace

class TestDriveWatcher : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Path of the shared folder without a trailing slash, as the records show it.
    QString r;

    // Collects records from newChanges until every expected one has come (or 10 s passed);
    // the caller compares what came.
    static QStringList waitForRecords(QSignalSpy& spy, const QStringList& expected)
    {
        QStringList seen;
        // qWaitFor keeps the event loop running, so signals queued to this thread can arrive
        // during the wait.
        const bool complete = QTest::qWaitFor(
            [&] {
                // Takes the signals out of the spy, so the next wait on it starts with what came
                // after.
                while (!spy.isEmpty())
                    seen += recordsFrom(spy.takeFirst());
                // Only missing records prolong the wait. Unexpected and repeated ones stay in the
                // result, where an exact comparison by the caller fails on them.
                for (const QString& e : expected) {
                    if (!seen.contains(e))
                        return false;
                }
                return true;
            },
            10000);
        if (!complete)
            qWarning() << "records missing; seen:" << seen;
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        r = m_dir.path();
        // The spy stores signal arguments as QVariant, which needs both types registered before
        // the first spy is made.
        qRegisterMetaType<OrvFsChangeList>("OrvFsChangeList");
        qRegisterMetaType<IDriveWatcher::Error>("IDriveWatcher::Error");
    }

    void init()
    {
        // This removes the shared folder itself as well; writeFile makes it again with the three
        // subfolders.
        QVERIFY(QDir(r).removeRecursively());
        QVERIFY(writeFile(r + "/docs/a.txt", "a"));
        QVERIFY(writeFile(r + "/other/c.txt", "c"));
        QVERIFY(writeFile(r + "/same/s.txt", "s"));
    }

    // Batches fed through the seam, after docs/b.txt appeared, other/c.txt changed and
    // same/s.txt was rewritten with the same content.
    void batches_data()
    {
        QTest::addColumn<QStringList>("folders"); // "path" or "path!" for the lost-events bit
        QTest::addColumn<QStringList>("expected"); // records of each newChanges, joined by ", "
        QTest::newRow("trailing separator") << QStringList{"/docs/"} << QStringList{"C /docs/b.txt"};
        QTest::newRow("no trailing separator") << QStringList{"/docs"} << QStringList{"C /docs/b.txt"};
        // Neither path is in the snapshot, so no signal is sent, even though docs/b.txt is on disk
        // by then.
        QTest::newRow("outside the snapshot") << QStringList{"/elsewhere", "/docs/b.txt"} << QStringList();
        // One signal per folder, in batch order. The record for c.txt is a modification although
        // the event said IN_CREATE: the kind comes from the comparison, not from the event.
        QTest::newRow("two folders in order")
            << QStringList{"/other", "/docs"} << QStringList{"M /other/c.txt", "C /docs/b.txt"};
        // The rescan finds no difference but still sends a signal with an empty list, which joins
        // to one empty string; the row above with no signal at all expects an empty list.
        QTest::newRow("unchanged content") << QStringList{"/same"} << QStringList{""};
        // One lost-events entry turns the whole batch into a single rescan of the root, so both
        // changes come in one signal and docs is not reported again.
        QTest::newRow("lost events rescan the root")
            << QStringList{"/docs", "/other!", "/docs"} << QStringList{"C /docs/b.txt, M /other/c.txt"};
    }
    void batches()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, expected);
        DriveWatcherPrivate watcher;
        // Takes the snapshot without starting to watch, so the batch below is the only source of
        // events. It has to come before the writes, or there would be no difference to find.
        watcher.takeSnapshot(r);
        QVERIFY(!watcher.isWatching());
        QVERIFY(writeFile(r + "/docs/b.txt", "b"));
        QVERIFY(writeFile(r + "/other/c.txt", "changed"));
        QVERIFY(writeFile(r + "/same/s.txt", "s"));

        QSignalSpy spy(static_cast<IDriveWatcher*>(&watcher), &IDriveWatcher::newChanges);
        DriveWatcherPrivate::EventBatch batch;
        for (QString folder : folders) {
            const bool lost = folder.endsWith('!');
            if (lost)
                folder.chop(1);
            batch.append({r + folder, quint32(lost ? IN_Q_OVERFLOW : IN_CREATE)});
        }
        // The spy is read straight afterwards without an event loop, so the signals have to be
        // sent before this returns.
        watcher.processBatch(batch);
        QStringList got;
        for (const QList<QVariant>& args : qAsConst(spy))
            got << recordsFrom(args).join(", ").replace(r, QString());
        QCOMPARE(got, expected);
    }

    void startAndStop()
    {
        DriveWatcherPrivate watcher;
        QSignalSpy errors(static_cast<IDriveWatcher*>(&watcher), &IDriveWatcher::error);
        // With no folder set there is nothing to start, and this is no error: the count of one
        // further down includes this call. cleanUp without a start is allowed too.
        watcher.startUp();
        QVERIFY(!watcher.isWatching());
        QVERIFY(!watcher.isRunning());
        watcher.cleanUp();

        watcher.addFolder(r);
        QVERIFY(watcher.isWatching());
        QVERIFY(watcher.isRunning());
        // The path given does not matter. removeFolder goes by the state: while watching, it stops
        // the thread and drops the snapshot, whatever folder is named.
        watcher.removeFolder("/not/the/folder");
        QVERIFY(!watcher.isWatching());
        QVERIFY(!watcher.isRunning());
        QVERIFY(!watcher.snapshot());

        // A folder that is not there yet: the start fails once, removeFolder tries again.
        const QString later = r + "/later";
        watcher.addFolder(later);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().value<IDriveWatcher::Error>(), IDriveWatcher::StartUpFailed);
        QVERIFY(!watcher.isWatching());
        // The snapshot outlives the failed start, and so the later call has a folder to start
        // with.
        QVERIFY(watcher.snapshot());
        QVERIFY(QDir().mkdir(later));
        watcher.removeFolder(QString());
        QVERIFY(watcher.isWatching());
        QCOMPARE(errors.size(), 1);
        watcher.cleanUp();
        QVERIFY(!watcher.isRunning());
    }

    // Folders that cannot be watched are reported once; the rest is watched.
    void unwatchableFoldersReportedOnce()
    {
        // Two locked folders, because one alone could not show that the report comes once rather
        // than per folder.
        QVERIFY(QDir().mkpath(r + "/locked1"));
        QVERIFY(QDir().mkpath(r + "/locked2"));
        for (const char* name : {"/locked1", "/locked2"})
            QVERIFY(QFile::setPermissions(r + name, QFileDevice::Permissions()));
        DriveWatcherPrivate watcher;
        QSignalSpy errors(static_cast<IDriveWatcher*>(&watcher), &IDriveWatcher::error);
        {
            // The rights are lowered for this thread only, so the watches have to be added inside
            // addFolder itself for this to have an effect.
            NoReadOverride asUser;
            if (QDir(r + "/locked1").isReadable())
                QSKIP("cannot make a folder unreadable here");
            watcher.addFolder(r);
        }
        QCOMPARE(errors.size(), 1);
        QVERIFY(watcher.isWatching());
        watcher.cleanUp();
        // Gives the rights back so that the folders can be listed and removed again.
        for (const char* name : {"/locked1", "/locked2"})
            QVERIFY(QFile::setPermissions(r + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner));
    }

    // The drive folder may itself be a link; it is watched through it.
    void linkedDriveFolder()
    {
        QTemporaryDir elsewhere;
        const QString link = elsewhere.filePath("drive");
        QVERIFY(QFile::link(r, link));
        DriveWatcher watcher;
        QSignalSpy spy(&watcher, &IDriveWatcher::newChanges);
        // The change is made through the real path, but the record carries the path of the link,
        // since names start from the folder as it was given.
        watcher.addFolder(link);
        QVERIFY(writeFile(r + "/docs/x.txt", "x"));
        QCOMPARE(waitForRecords(spy, {"C " + link + "/docs/x.txt"}), QStringList{"C " + link + "/docs/x.txt"});
        watcher.removeFolder(link);
    }

    // A folder gone before its watch is added is no failure: the parent's rescan covers it.
    void vanishingFoldersAreNoError()
    {
        DriveWatcher watcher;
        QSignalSpy spy(&watcher, &IDriveWatcher::newChanges);
        QSignalSpy errors(&watcher, &IDriveWatcher::error);
        watcher.addFolder(r);
        for (int i = 0; i < 50; ++i) {
            const QString path = QStringLiteral("%1/gone%2/inner").arg(r).arg(i);
            QVERIFY(QDir().mkpath(path));
            // Removes the outer folder together with inner, right after both were made, so adding
            // a watch often races with the removal.
            QVERIFY(QDir(QFileInfo(path).path()).removeRecursively());
        }
        // Written last: its events queue behind those of the vanished folders, so once its record
        // is here the error count covers them. Records for the gone folders may or may not appear,
        // hence contains.
        QVERIFY(writeFile(r + "/marker", "m"));
        QVERIFY(waitForRecords(spy, {"C " + r + "/marker"}).contains("C " + r + "/marker"));
        QCOMPARE(errors.size(), 0);
        watcher.removeFolder(r);
    }

    void realEvents()
    {
        DriveWatcher watcher;
        QSignalSpy spy(&watcher, &IDriveWatcher::newChanges);
        watcher.addFolder(r);

        QVERIFY(writeFile(r + "/new.txt", "one"));
        QCOMPARE(waitForRecords(spy, {"C " + r + "/new.txt"}), QStringList{"C " + r + "/new.txt"});
        // Each change waits for the record of the one before; made together, creation and rewrite
        // could show as a single "C". The content must differ too, as an equal checksum gives no
        // record.
        QVERIFY(writeFile(r + "/new.txt", "two"));
        QCOMPARE(waitForRecords(spy, {"M " + r + "/new.txt"}), QStringList{"M " + r + "/new.txt"});
        QVERIFY(QFile::remove(r + "/new.txt"));
        QCOMPARE(waitForRecords(spy, {"R " + r + "/new.txt"}), QStringList{"R " + r + "/new.txt"});

        // Written at once after the mkdir: the parent's rescan covers what came before the watch.
        QVERIFY(QDir().mkpath(r + "/n1/n2"));
        QVERIFY(writeFile(r + "/n1/a", "a"));
        QVERIFY(writeFile(r + "/n1/n2/b", "b"));
        const QStringList nested{"C " + r + "/n1", "C " + r + "/n1/a", "C " + r + "/n1/n2", "C " + r + "/n1/n2/b"};
        QCOMPARE(waitForRecords(spy, nested), nested);
        // A file in the inner new folder shows that folders made after the start have watches of
        // their own.
        QVERIFY(writeFile(r + "/n1/n2/c", "c"));
        QCOMPARE(waitForRecords(spy, {"C " + r + "/n1/n2/c"}), QStringList{"C " + r + "/n1/n2/c"});

        QVERIFY(QDir(r).rename("n1", "m1"));
        const QStringList renamed{"R " + r + "/n1", "C " + r + "/m1", "C " + r + "/m1/a", "C " + r + "/m1/n2",
                                  "C " + r + "/m1/n2/b", "C " + r + "/m1/n2/c"};
        QStringList got = waitForRecords(spy, renamed);
        // The records may come from more than one rescan, so only the set is compared, not the
        // order.
        std::sort(got.begin(), got.end());
        QStringList sorted = renamed;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(got, sorted);
        // The watches follow the renamed folder.
        QVERIFY(writeFile(r + "/m1/n2/d", "d"));
        QCOMPARE(waitForRecords(spy, {"C " + r + "/m1/n2/d"}), QStringList{"C " + r + "/m1/n2/d"});

        QVERIFY(QDir(r + "/m1").removeRecursively());
        // Removal works from the inside out, so a rescan on the way may report single files below
        // m1 before m1 itself. The test asks for the record of m1 and allows others only if they
        // are removals whose path starts with it.
        got = waitForRecords(spy, {"R " + r + "/m1"});
        QVERIFY2(got.contains("R " + r + "/m1"), qPrintable(got.join('\n')));
        for (const QString& record : qAsConst(got))
            QVERIFY2(record.startsWith("R " + r + "/m1"), qPrintable(record));

        // removeFolder already stops the watching; the cleanUp after it has to cope with a stopped
        // watcher.
        watcher.removeFolder(r);
        watcher.cleanUp();
    }
};

QTEST_GUILESS_MAIN(TestDriveWatcher)
#include "tst_drivewatcher.moc"
