/*
 * Checks two ways of listing a folder away from the calling thread: a one-shot scan that the
 * caller waits for, and an enumerator thread that serves queued folder requests. Requests name a
 * folder by a persistent index into a small model, and finished tasks come back through
 * takeResult() on the test thread. Some tests let the thread run in short bursts and join it
 * before reading, which makes the serving order checkable. Model rows are added and removed on the
 * test thread, and indexes are turned back into items there too.
 */
#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "filesystem/basicfsscanner.h"
#include "filesystem/orvasyncenumerator.h"
#include "filesystem/orvfsitem.h"

namespace {

void writeFile(const QString& path, int size)
{
    // The file is closed when f goes out of scope, so its bytes are on disk by the time the helper
    // returns.
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(QByteArray(size, 'x'));
}

// One level of folder rows over a root item, as the backup tree's model holds them.
class FolderModel : public QAbstractItemModel
{
public:
    explicit FolderModel(const QString& rootPath)
        : m_root(rootPath, OrvFsItem::Folder)
    {
    }
    OrvFsItem* root() { return &m_root; }
    void addFolder(const QString& name)
    {
        beginInsertRows({}, m_root.childCount(), m_root.childCount());
        m_root.appendChild(new OrvFsItem(name, OrvFsItem::Folder));
        endInsertRows();
    }
    void removeFolder(int row)
    {
        // The item must leave the list before endRemoveRows(), which invalidates persistent
        // indexes to this row and moves later ones up. Removing row 1 of F1, F2, F3 makes F2's
        // index invalid and turns F3's from row 2 into row 1.
        beginRemoveRows({}, row, row);
        delete m_root.takeChild(row);
        endRemoveRows();
    }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (parent.isValid() || row < 0 || row >= m_root.childCount() || column != 0)
            return {};
        // The item pointer travels inside the index; folderOf() reads it back from there.
        return createIndex(row, column, m_root.child(row));
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : m_root.childCount();
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    OrvFsItem m_root;
};

QString folderOf(const FsEnumerationTask& task)
{
    // Needs a valid index, since an invalid one carries a null pointer. The item belongs to the
    // model, so its row must still exist at this moment.
    return static_cast<OrvFsItem*>(task.getFolderIndex().internalPointer())->getName();
}

// Holds each listed entry until the gate opens, so that the caller's wait is certain to spin.
class SlowScanner : public BasicFsScanner
{
public:
    // Starts with no permits, so the first processItem() blocks until someone releases one.
    QSemaphore gate;
    bool processItem(OrvFsItem* item, const QString& path) override
    {
        Q_UNUSED(item)
        Q_UNUSED(path)
        gate.acquire();
        // Passing the permit on lets a single release from the test open the gate for each
        // following entry.
        gate.release();
        return true;
    }
};

} // namespace

class TstFsScannerThreads : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;

    // Lets the enumerator run until it has served at least one request; returns what it
    // served, in serving order. Requests it did not reach stay queued.
    static QStringList serveSome(OrvAsyncEnumerator& enumerator)
    {
        QStringList served;
        QElapsedTimer timer;
        timer.start();
        // A slow machine may serve nothing in one burst, so bursts repeat until something arrives
        // or a minute has passed.
        while (served.isEmpty() && timer.elapsed() < 60000) {
            enumerator.setRunningFlag(true);
            enumerator.start();
            QTest::qWait(100);
            // The flag is cleared before the join, and results are read after it, so no new result
            // can appear while they are drained.
            enumerator.setRunningFlag(false);
            enumerator.wait();
            bool found = true;
            while (true) {
                const FsEnumerationTask task = enumerator.takeResult(&found);
                if (!found)
                    break;
                served.prepend(folderOf(task)); // results come out newest first
            }
        }
        return served;
    }

private slots:
    void init()
    {
        // Runs before each test function; replacing the pointer deletes the previous test's
        // directory, so no test sees another's files.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path();
        for (const char* name : {"F1", "F2", "F3"}) {
            QVERIFY(QDir(m_root).mkpath(name));
            writeFile(m_root + "/" + name + "/file.txt", 3);
        }
    }

    void basicScanListsOneLevel()
    {
        QVERIFY(QDir(m_root).mkpath("F1/sub"));
        writeFile(m_root + "/F1/sub/deep.txt", 1);
        BasicFsScanner scanner;
        QVERIFY(!scanner.scan(nullptr));

        OrvFsItem root(m_root, OrvFsItem::Folder);
        QVERIFY(scanner.scan(&root));
        QCOMPARE(root.childCount(), 3);
        QCOMPARE(root.child(0)->childCount(), 0); // not descended

        OrvFsItem f1(m_root + "/F1", OrvFsItem::Folder);
        QVERIFY(scanner.scan(&f1)); // the scanner can be used again
        // These are sub and file.txt; deep.txt lies one level further down and is not counted.
        QCOMPARE(f1.childCount(), 2);
        QCOMPARE(f1.child(0)->getName(), QString("sub"));

        OrvFsItem missing(m_root + "/none", OrvFsItem::Folder);
        QVERIFY(!scanner.scan(&missing));
    }

    void basicScanRefusesReentry()
    {
        SlowScanner scanner;
        OrvFsItem root(m_root, OrvFsItem::Folder);
        OrvFsItem other(m_root + "/F2", OrvFsItem::Folder);
        // Three outcomes stay distinct: -1 means the timer never fired, 0 that the nested scan was
        // refused, 1 that it was accepted.
        int nested = -1;
        // Runs inside the first scan's wait, while its thread is held at the gate.
        QTimer::singleShot(0, this, [&] {
            nested = scanner.scan(&other) ? 1 : 0;
            // Released after the nested attempt, because an open gate could let the first scan end
            // before the second one is tried.
            scanner.gate.release();
        });
        QVERIFY(scanner.scan(&root));
        QCOMPARE(nested, 0);
        QCOMPARE(root.childCount(), 3);
        QCOMPARE(other.childCount(), 0);
    }

    void takeResultWithNone()
    {
        OrvAsyncEnumerator enumerator;
        // Starts as true so that the check below proves the call wrote false itself.
        bool found = true;
        const FsEnumerationTask task = enumerator.takeResult(&found);
        QVERIFY(!found);
        QVERIFY(!task.getFolderIndex().isValid());
        QVERIFY(task.getRecords().isEmpty());
    }

    void newestRequestIsServedFirst()
    {
        FolderModel model(m_root);
        for (const char* name : {"F1", "F2", "F3"})
            model.addFolder(name);
        OrvAsyncEnumerator enumerator;
        // All three requests are queued before the thread first runs; otherwise F1 could be served
        // before F3 had been added.
        for (int row = 0; row < 3; ++row)
            enumerator.addRequest(FsEnumerationTask(QPersistentModelIndex(model.index(row, 0, {}))));

        QStringList served;
        while (served.size() < 3) {
            const QStringList some = serveSome(enumerator);
            // A burst that served nothing fails the test here instead of leaving the loop spinning
            // for ever.
            QVERIFY(!some.isEmpty());
            served += some;
        }
        QCOMPARE(served, (QStringList{"F3", "F2", "F1"}));
    }

    void resultsCarryTheChanges()
    {
        FolderModel model(m_root);
        model.addFolder("F1");
        OrvFsItem* f1 = model.root()->child(0);
        // The item lists a file that is gone and lacks the one on disk.
        f1->appendChild(new OrvFsItem("old.txt", OrvFsItem::File));

        OrvAsyncEnumerator enumerator;
        enumerator.restart();
        enumerator.addRequest(FsEnumerationTask(QPersistentModelIndex(model.index(0, 0, {}))));
        bool found = false;
        FsEnumerationTask task;
        QElapsedTimer timer;
        timer.start();
        while (!found && timer.elapsed() < 60000) {
            task = enumerator.takeResult(&found);
            if (!found)
                QTest::qWait(10);
        }
        QVERIFY(found);
        QCOMPARE(task.getFolderIndex(), QPersistentModelIndex(model.index(0, 0, {})));
        const FsChangeRecordList& records = task.getRecords();
        // One record adds file.txt and one removes old.txt, with the addition first.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).value(FsChange::Kind).toInt(), int(FsChange::Added));
        QCOMPARE(records.at(0).value(FsChange::Name).toString(), QString("file.txt"));
        QCOMPARE(records.at(1).value(FsChange::Kind).toInt(), int(FsChange::Removed));
        // The tree itself is the model's to change.
        QCOMPARE(f1->childCount(), 1);

        enumerator.stop();
        // stop() has to return with the thread already finished, not merely asked to end.
        QVERIFY(enumerator.isFinished());
        enumerator.stop(); // twice is harmless
    }

    void folderRowDeletedWhileQueued()
    {
        FolderModel model(m_root);
        for (const char* name : {"F1", "F2", "F3"})
            model.addFolder(name);
        OrvAsyncEnumerator enumerator;
        for (int row = 0; row < 3; ++row)
            enumerator.addRequest(FsEnumerationTask(QPersistentModelIndex(model.index(row, 0, {}))));
        // The two surviving requests now point at row 0 (F1) and row 1 (F3), and still have to be
        // served newest first.
        model.removeFolder(1); // F2's item is deleted while its request waits

        QStringList served;
        while (served.size() < 2) {
            const QStringList some = serveSome(enumerator);
            QVERIFY(!some.isEmpty());
            served += some;
        }
        QCOMPARE(served, (QStringList{"F3", "F1"}));

        // A request whose row is already gone is not taken at all.
        const QPersistentModelIndex gone(model.index(1, 0, {}));
        // The index was valid when it was made, pointing at F3 in row 1; this removal is what
        // invalidates it before the request is added.
        model.removeFolder(1);
        enumerator.addRequest(FsEnumerationTask(gone));
        enumerator.addRequest(FsEnumerationTask());
        QVERIFY(serveSomeOrNothing(enumerator).isEmpty());
    }

    void rowsDeletedWhileTheThreadRuns()
    {
        // Under the sanitizers: the scanner thread must never touch the model's items.
        FolderModel model(m_root);
        OrvAsyncEnumerator enumerator;
        enumerator.restart();
        for (int i = 0; i < 200; ++i) {
            // The names cycle through F1, F2 and F3, so each request names a folder that exists on
            // disk even though its row vanishes at once.
            model.addFolder(QStringLiteral("F%1").arg(i % 3 + 1));
            // Row 0 is the right one in each round, because the round before removed its own row
            // and left the model empty.
            enumerator.addRequest(FsEnumerationTask(QPersistentModelIndex(model.index(0, 0, {}))));
            model.removeFolder(0);
            bool found = true;
            while (found)
                enumerator.takeResult(&found);
        }
        enumerator.stop();
        bool found = true;
        enumerator.takeResult(&found);
        QVERIFY(!found); // stop() empties the results
    }

private:
    // Unlike serveSome(), this runs one fixed burst and accepts an empty result, which is the
    // outcome its caller expects.
    static QStringList serveSomeOrNothing(OrvAsyncEnumerator& enumerator)
    {
        enumerator.setRunningFlag(true);
        enumerator.start();
        QTest::qWait(200);
        enumerator.setRunningFlag(false);
        enumerator.wait();
        QStringList served;
        bool found = true;
        while (true) {
            const FsEnumerationTask task = enumerator.takeResult(&found);
            if (!found)
                break;
            served.prepend(folderOf(task));
        }
        return served;
    }
};

// The tests need an event loop for timers and qWait(), but no display.
QTEST_GUILESS_MAIN(TstFsScannerThreads)
#include "tst_fsscannerthreads.moc"
