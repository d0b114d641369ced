/*
 * Runs the background units that turn a backup selection into a flat list of files, and that list
 * into upload records with a path, a size and a total. A test builds selected items, hands them to
 * a unit, lets the pool run and delete it, and reads the result from the unit's signal. Files
 * found by an enumeration belong to the test afterwards and can be fed to the upload list. The
 * pool, the settings, the exclusions and the tree on disk are shared by the tests, so exclusions
 * and captured warnings are reset before each one. Searchers that count or pause the walk make the
 * timing of starts and stops predictable.
 */
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWeakPointer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <unistd.h>

#include "filesystem/excludeitemsmanager.h"
#include "filesystem/orvfilesearcher.h"
#include "filesystem/orvfsitem.h"
#include "processingunits/processingmanager.h"
#include "processingunits/unideepenumeratefiles.h"
#include "processingunits/uniprepareuploadfileslist.h"
#include "searchfilters/searchfiltercondition.h"
#include "selectionfixture.h"
#include "settings/settingsmanager.h"

using namespace selection_fixture;

namespace {

// In milliseconds. It also bounds the held walk, so a stop that never comes ends in a failure and
// not in a hang.
constexpr int kWait = 60000;

// Warnings from any thread, for the upload list's missing-file messages.
QMutex g_logMutex;
// Filled on whichever thread logs and emptied by the test thread, so it is touched only under
// g_logMutex.
QStringList g_warnings;
// What qInstallMessageHandler returned in initTestCase; captureWarnings needs it to pass messages
// on, and cleanupTestCase puts it back.
QtMessageHandler g_previousHandler = nullptr;

// Keeps warnings and forwards every message, so the test output stays complete. The lock ends with
// the if block, before the forwarding, so the mutex is not held while the earlier handler runs.
void captureWarnings(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (type == QtWarningMsg) {
        QMutexLocker locker(&g_logMutex);
        g_warnings << msg;
    }
    g_previousHandler(type, context, msg);
}

// Swapping empties the shared list under the lock, so each call returns only what was logged since
// the one before.
QStringList takeWarnings()
{
    QMutexLocker locker(&g_logMutex);
    QStringList taken;
    taken.swap(g_warnings);
    return taken;
}

// Counts the searchers the unit asks for.
class CountingUnit : public UniDeepEnumerateFiles
{
public:
    // The counter belongs to the test and must outlive the unit, which the pool deletes.
    CountingUnit(const OrvFsItemList& selection, std::atomic_int* created)
        : UniDeepEnumerateFiles(selection)
        , m_created(created)
    {
    }

protected:
    // The count goes up before the real searcher is made, so a zero shows that the unit never
    // asked for one.
    OrvFileSearcher* createSearcher() override
    {
        ++*m_created;
        return UniDeepEnumerateFiles::createSearcher();
    }

private:
    std::atomic_int* m_created;
};

// Holds the walk at its n-th file until it is stopped, so a stop lands mid-walk.
class HoldingSearcher : public OrvFileSearcher
{
public:
    // holdAt counts files from 1; folders do not count.
    HoldingSearcher(std::atomic_int* files, int holdAt)
        : m_files(files)
        , m_holdAt(holdAt)
    {
    }
    // The base class handles the item first, so the file at which the walk pauses is already dealt
    // with. The counter only grows, so it equals m_holdAt once and the walk pauses once.
    bool processItem(OrvFsItem* item, const QString& path) override
    {
        const bool keep = OrvFileSearcher::processItem(item, path);
        if (!item->isFolder() && ++*m_files == m_holdAt) {
            QElapsedTimer held;
            held.start();
            // Polls the running flag, which a stop clears; the time limit is the way out if no
            // stop comes.
            while (runningFlag() && held.elapsed() < kWait)
                QThread::msleep(1);
        }
        return keep;
    }

private:
    std::atomic_int* m_files;
    int m_holdAt;
};

// Pauses its walk at the 100th file, so the tree must hold at least that many for a stop to land
// mid-walk.
class HoldingUnit : public UniDeepEnumerateFiles
{
public:
    HoldingUnit(const OrvFsItemList& selection, std::atomic_int* files)
        : UniDeepEnumerateFiles(selection)
        , m_files(files)
    {
    }

protected:
    OrvFileSearcher* createSearcher() override { return new HoldingSearcher(m_files, 100); }

private:
    std::atomic_int* m_files;
};

// Keeps the order of the items, which matters where selected files must come first.
QStringList paths(const OrvFsItemList& items)
{
    QStringList list;
    for (const OrvFsItem* item : items)
        list << item->getPath();
    return list;
}

// Takes a copy, so the caller's list keeps its order. Walk results are sorted before comparing
// because directory order is not fixed.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Files made by one test can stay on disk for the later ones, so each test works with names of its
// own or with the tree from initTestCase.
class TestSelectionUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void enumerationOfFixtureTree();
    void filesAtBothLimitsAreKept();
    void folderWithItsSubfolderListsEachFileOnce();
    void unreadableFolderAddsNothing();
    void selectionWithoutFoldersNeedsNoSearcher();
    void searcherRefusesBadStarts();
    void stopDuringWalkEmitsNothing();
    void foundFilesOfAGoneReceiverFreed();

    void uploadListSizes_data();
    void uploadListSizes();
    void uploadListSkipsVanishedFiles();
    void uploadListOfNoItems();
    void stoppedUploadListEmitsNothing();

private:
    QString at(const QString& relative) const { return m_dir.filePath(relative); }
    // A selected item named with its full path (relative ones below the fixture folder),
    // held until dropItems() or the end of the test.
    OrvFsItem* item(const QString& path, bool folder, quint64 size = 0);
    // The job letting go of its items.
    void dropItems();
    // Runs the unit on the pool and waits until the pool has deleted it.
    void runToEnd(IProcessingUnit* unit);
    OrvFsItemList runEnumeration(UniDeepEnumerateFiles* unit);
    BackupFileDataList runUploadList(UniPrepareUploadFilesList* unit, qulonglong* total, int* emitted);

    // Members are destroyed in reverse order: the exclusions go before the settings they point to,
    // and the two folders go last.
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    // Owns what item() creates, so a test must not delete those items itself.
    OrvFsItemList m_items;
    // Created in initTestCase and not with the object, because the settings may only be opened
    // once the temporary home is set.
    std::unique_ptr<ProcessingManager> m_pool;
    std::unique_ptr<SettingsManager> m_settings;
    std::unique_ptr<ExcludeItemsManager> m_exclusions;
};

// The exclusions manager is built before the user is loaded, so that it takes part in the load.
void TestSelectionUnits::initTestCase()
{
    QVERIFY(m_home.isValid() && m_dir.isValid());
    useTemporaryHome(m_home);
    g_previousHandler = qInstallMessageHandler(captureWarnings);
    m_pool = std::make_unique<ProcessingManager>();
    m_settings = std::make_unique<SettingsManager>();
    m_exclusions = std::make_unique<ExcludeItemsManager>(m_settings.get());
    m_settings->loadUserSettings(QStringLiteral("units@example.com"));

    // Covers hidden files and folders, an empty file and nested folders. The capitals in Excl and
    // Other serve the tests of letter case.
    for (const auto& file : QList<QPair<const char*, int>>{{"root/a.txt", 100},
                                                          {"root/.hidden", 10},
                                                          {"root/zero.bin", 0},
                                                          {"root/sub/b.txt", 200},
                                                          {"root/sub/.hidsub/c.txt", 5},
                                                          {"root/Excl/x.txt", 7},
                                                          {"root/Excl/deep/y.txt", 7},
                                                          {"outside/o.txt", 3},
                                                          {"same/s.txt", 3},
                                                          {"Other/t.txt", 4},
                                                          {"Other/inner/u.txt", 4},
                                                          {"sel.txt", 50}})
        QVERIFY(writeFile(at(file.first), file.second));
    // A link inside root to a folder outside it: a walk that followed it would list outside/o.txt.
    QVERIFY(QFile::link(at("outside"), at("root/link")));
}

void TestSelectionUnits::cleanupTestCase()
{
    m_pool->stopAll();
    qInstallMessageHandler(g_previousHandler);
}

// Removes the default paths the user got on load and whatever an earlier test added. The size
// indexes are not reset, so a test that turns a limit on has to choose its size as well.
void TestSelectionUnits::init()
{
    for (const QString& path : m_exclusions->excludedPaths())
        m_exclusions->removeExcludedPath(path);
    m_exclusions->setExcludeSmallerFilesEnabled(false);
    m_exclusions->setExcludeLargerFilesEnabled(false);
    takeWarnings();
}

// QtTest calls this after a failed test too, so the items are freed even when a check returned
// early.
void TestSelectionUnits::cleanup()
{
    dropItems();
}

// The size is the one the caller claims and is not read from disk, so a test can tell an item's
// size from the file's. An absolute path is taken as it is.
OrvFsItem* TestSelectionUnits::item(const QString& path, bool folder, quint64 size)
{
    auto* node = new OrvFsItem(QDir::isAbsolutePath(path) ? path : at(path),
                               folder ? OrvFsItem::Folder : OrvFsItem::File);
    node->setSize(size);
    node->setCheckState(2);
    m_items.append(node);
    return node;
}

// Clearing the list after the deletion lets a test call this early and cleanup() call it again
// without a double delete.
void TestSelectionUnits::dropItems()
{
    qDeleteAll(m_items);
    m_items.clear();
}

// The guard turns null when the pool deletes the unit, so the unit must not be used after this
// call. Events are handled while waiting. On a timeout the macro leaves only this helper, and the
// test goes on with its failure recorded.
void TestSelectionUnits::runToEnd(IProcessingUnit* unit)
{
    const QPointer<IProcessingUnit> guard = m_pool->addUnit(unit);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kWait);
}

// The spy is connected before the unit reaches the pool, or a quick unit could emit unseen. Its
// recorded arguments outlive the unit. The caller owns the returned files and deletes them.
OrvFsItemList TestSelectionUnits::runEnumeration(UniDeepEnumerateFiles* unit)
{
    QSignalSpy ready(unit, &UniDeepEnumerateFiles::fileEnumerationReady);
    runToEnd(unit);
    // QCOMPARE returns without a value on failure, so in a function with a result it needs a void
    // lambda.
    [&] { QCOMPARE(ready.count(), 1); }();
    return ready.isEmpty() ? OrvFsItemList() : takeHanded(ready.first().first().value<OrvFsItemBatch>());
}

// The number of emissions is handed back unchecked, because a stopped unit is expected to emit
// none. In that case *total keeps the value the caller gave it.
BackupFileDataList TestSelectionUnits::runUploadList(UniPrepareUploadFilesList* unit, qulonglong* total,
                                                     int* emitted)
{
    QSignalSpy ready(unit, &UniPrepareUploadFilesList::listReady);
    runToEnd(unit);
    *emitted = ready.count();
    if (ready.isEmpty())
        return {};
    *total = ready.first().at(1).toULongLong();
    return ready.first().first().value<BackupFileDataList>();
}

// One run over selected files, folders, exclusions and things that vanish before the unit starts.
void TestSelectionUnits::enumerationOfFixtureTree()
{
    QVERIFY(writeFile(at("gone.txt"), 1));
    QVERIFY(writeFile(at("gonedir/g.txt"), 1));
    // Differs from root/Excl in case, yet nothing below that folder may be listed: during the
    // walk, exclusions ignore case.
    m_exclusions->addExcludedPath(at("root/EXCL"));
    m_exclusions->addExcludedPath(at("same/"));
    // A selected root is compared with its case, so "other" does not drop Other and t.txt is
    // listed. Below the root case is ignored, so "other/inner" does cut Other/inner.
    m_exclusions->addExcludedPath(at("other"));
    m_exclusions->addExcludedPath(at("other/inner"));

    // sel.txt has 50 bytes on disk; the claimed 12345 shows later that a selected file keeps the
    // size of its item.
    OrvFsItemList selection{item("sel.txt", false, 12345), item("gone.txt", false, 1), item("root", true),
                            item("same", true), item("Other", true), item("gonedir", true)};
    auto* unit = new UniDeepEnumerateFiles(selection, m_exclusions.get());
    // The job may drop its items and the files may go while the unit waits for a thread.
    dropItems();
    QVERIFY(QFile::remove(at("gone.txt")));
    QVERIFY(QDir(at("gonedir")).removeRecursively());

    const OrvFsItemList found = runEnumeration(unit);
    const QStringList list = paths(found);
    QVERIFY(!list.isEmpty());
    // Selected files come before anything the walk finds. The rest is sorted, as its order depends
    // on the file system.
    QCOMPARE(list.first(), at("sel.txt"));
    QCOMPARE(found.first()->getSize(), quint64(12345));
    // root/link is listed as a file of its own and outside/o.txt is missing, so the walk does not
    // follow links to folders.
    QCOMPARE(sorted(list.mid(1)), sorted({at("root/a.txt"), at("root/.hidden"), at("root/zero.bin"),
                                          at("root/sub/b.txt"), at("root/sub/.hidsub/c.txt"), at("root/link"),
                                          at("Other/t.txt")}));
    for (const OrvFsItem* file : found) {
        // Every result stands alone, without parent or children, so deleting them one by one
        // cannot free anything twice.
        QVERIFY2(!file->isFolder() && !file->getParent() && file->childCount() == 0, qPrintable(file->getPath()));
        const QFileInfo info(file->getPath());
        // A link is listed with its own length, not its target's.
        if (!info.isSymLink())
            QCOMPARE(file->getSize(), file->getPath() == at("sel.txt") ? 12345 : quint64(info.size()));
        if (file->getPath() == at("root/a.txt"))
            QCOMPARE(file->getModificationTime(), quint64(info.lastModified().toSecsSinceEpoch()));
    }
    qDeleteAll(found);
    // Vanished and excluded items are left out without a word.
    QVERIFY(takeWarnings().isEmpty());
}

// A file of exactly 10240 or 5368709120 bytes is kept, while 10239 and 5368709121 fall out. Index
// 2 is the 10 KB minimum and index 0 the 5 GB maximum.
void TestSelectionUnits::filesAtBothLimitsAreKept()
{
    for (const auto& file : QList<QPair<const char*, qint64>>{{"lim/at.bin", 10240},
                                                             {"lim/below.bin", 10239},
                                                             {"lim/max.bin", 5368709120},
                                                             {"lim/over.bin", 5368709121}})
        QVERIFY(writeFile(at(file.first), file.second));
    m_exclusions->setExcludeSmallerFilesSizeIndex(2);
    m_exclusions->setExcludeSmallerFilesEnabled(true);
    m_exclusions->setExcludeLargerFilesSizeIndex(0);
    m_exclusions->setExcludeLargerFilesEnabled(true);

    const OrvFsItemList found = runEnumeration(new UniDeepEnumerateFiles({item("lim", true)}, m_exclusions.get()));
    QCOMPARE(sorted(paths(found)), sorted({at("lim/at.bin"), at("lim/max.bin")}));
    qDeleteAll(found);
}

// Overlapping roots are walked separately, and the upload list is the step that drops the repeats.
void TestSelectionUnits::folderWithItsSubfolderListsEachFileOnce()
{
    const OrvFsItemList found = runEnumeration(
        new UniDeepEnumerateFiles({item("root/sub", true), item("root", true)}, m_exclusions.get()));
    // The walk itself lists the subfolder's files twice.
    QCOMPARE(paths(found).count(at("root/sub/b.txt")), 2);

    qulonglong total = 0;
    int emitted = 0;
    const BackupFileDataList list = runUploadList(new UniPrepareUploadFilesList(found, true), &total, &emitted);
    QCOMPARE(emitted, 1);
    QStringList listed;
    quint64 sum = 0;
    for (const BackupFileData& record : list) {
        // A record has two entries: key 0 holds the path and key 3 the size.
        QCOMPARE(record.keys().size(), 2);
        listed << record.value(0).toString();
        sum += record.value(3).toULongLong();
    }
    QCOMPARE(listed.count(at("root/sub/b.txt")), 1);
    QCOMPARE(listed.count(at("root/sub/.hidsub/c.txt")), 1);
    QCOMPARE(listed.size(), QSet<QString>(listed.begin(), listed.end()).size());
    // b.txt and .hidsub/c.txt are each found once more through root/sub. With 10 files found, 8
    // records remain.
    QCOMPARE(listed.size(), found.size() - 2);
    // The total covers the records kept, so a repeated file is not counted twice.
    QCOMPARE(total, sum);
    qDeleteAll(found);
}

// A folder that cannot be read is passed over silently, and its readable neighbours are still
// listed.
void TestSelectionUnits::unreadableFolderAddsNothing()
{
    if (::geteuid() == 0)
        QSKIP("Running as root: permission bits do not stop reads (the vanished folder of "
              "enumerationOfFixtureTree stands in)");
    QVERIFY(writeFile(at("locked/open.txt"), 2));
    QVERIFY(writeFile(at("locked/inner/secret.txt"), 2));
    // An empty permission set takes all access away, from the owner too.
    QVERIFY(QFile::setPermissions(at("locked/inner"), QFileDevice::Permissions()));
    const OrvFsItemList found = runEnumeration(new UniDeepEnumerateFiles({item("locked", true)}, m_exclusions.get()));
    // Given back before the checks, because a failed one returns at once and the temporary folder
    // could not be cleared with this folder still locked.
    QFile::setPermissions(at("locked/inner"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(paths(found), QStringList{at("locked/open.txt")});
    QVERIFY(takeWarnings().isEmpty());
    qDeleteAll(found);
}

void TestSelectionUnits::selectionWithoutFoldersNeedsNoSearcher()
{
    std::atomic_int searchers{0};
    const OrvFsItemList found = runEnumeration(
        new CountingUnit({item("sel.txt", false, 50), item("missing.txt", false, 1)}, &searchers));
    QCOMPARE(paths(found), QStringList{at("sel.txt")});
    QCOMPARE(searchers.load(), 0);
    qDeleteAll(found);

    // A root that was excluded as a whole leaves a walk with nothing to do.
    m_exclusions->addExcludedPath(at("same"));
    // The unit still reports once, with an empty list; runEnumeration checks for that one signal.
    const OrvFsItemList none = runEnumeration(new UniDeepEnumerateFiles({item("same", true)}, m_exclusions.get()));
    QVERIFY(none.isEmpty());
}

// A start is refused without a filter, without roots and while a walk is running. The later parts
// show which findings a walk hands over.
void TestSelectionUnits::searcherRefusesBadStarts()
{
    // Makes a new filter for every call, since startSearch takes it over even when it refuses to
    // start.
    auto folders = [] { return new SearchFilterCondition(SearchFilterCondition::IsFolder, true); };
    std::atomic_int files{0};
    // Pausing at the first file keeps the searcher running for sure when the second start is
    // tried.
    HoldingSearcher held(&files, 1);
    QSignalSpy heldCompleted(&held, &OrvFileSearcher::searchCompleted);
    QVERIFY(!held.startSearch({at("root")}, nullptr, {}));
    // Refused filters are deleted; LeakSanitizer reports them otherwise.
    QVERIFY(!held.startSearch({}, folders(), {}));
    QVERIFY(held.startSearch({at("root")}, new SearchFilterCondition(SearchFilterCondition::IsFolder, false), {}));
    // The counter reaches 1 once the walk is inside its pause and stays there until the stop.
    QTRY_COMPARE_WITH_TIMEOUT(files.load(), 1, kWait);
    QVERIFY(!held.startSearch({at("Other")}, folders(), {}));
    // The next line checks without waiting, so stopSearch has to have ended the walk by the time
    // it returns.
    held.stopSearch();
    QVERIFY(!held.isRunning());
    // A stopped walk does not complete, and what it found went with the stop.
    QCOMPARE(heldCompleted.count(), 0);
    QVERIFY(held.takeResults().isEmpty());

    OrvFileSearcher searcher;
    QSignalSpy completed(&searcher, &OrvFileSearcher::searchCompleted);
    // Folders only: the searcher hands out whatever matches its filter.
    QVERIFY(searcher.startSearch({at("root")}, folders(), {at("root/sub")}));
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, kWait);
    // Completion alone is not enough: a start is refused while the searcher still counts as
    // running.
    QTRY_VERIFY_WITH_TIMEOUT(!searcher.isRunning(), kWait);
    // The root itself is not among the findings, and neither is root/link, although it points to a
    // folder.
    const OrvFsItemList found = searcher.takeResults();
    // Without an exclusions manager the extra path is not applied.
    QCOMPARE(sorted(paths(found)), sorted({at("root/sub"), at("root/sub/.hidsub"), at("root/Excl"),
                                           at("root/Excl/deep")}));
    qDeleteAll(found);

    // Findings of an earlier walk that were never taken do not leak into the next one.
    QVERIFY(searcher.startSearch({at("Other")}, folders(), {}));
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 2, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!searcher.isRunning(), kWait);
    QVERIFY(searcher.startSearch({at("root/sub")}, folders(), {}));
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 3, kWait);
    // Had the earlier findings leaked, Other/inner would be listed here too.
    const OrvFsItemList next = searcher.takeResults();
    QCOMPARE(paths(next), QStringList{at("root/sub/.hidsub")});
    qDeleteAll(next);

    // init() emptied the manager's own list, so only the extra path has an effect. It cuts
    // root/sub and, with it, root/sub/.hidsub.
    OrvFileSearcher withExclusions(nullptr, m_exclusions.get());
    QVERIFY(withExclusions.startSearch({at("root")}, folders(), {at("root/sub")}));
    QTRY_VERIFY_WITH_TIMEOUT(!withExclusions.isRunning(), kWait);
    const OrvFsItemList excluded = withExclusions.takeResults();
    QCOMPARE(sorted(paths(excluded)), sorted({at("root/Excl"), at("root/Excl/deep")}));
    qDeleteAll(excluded);
}

// The walk pauses at its 100th file, progress keeps coming meanwhile, and the second report stops
// the unit. No result and no further progress may follow.
void TestSelectionUnits::stopDuringWalkEmitsNothing()
{
    // 20,000 files in 200 folders.
    QTemporaryDir big;
    for (int folder = 0; folder < 200; ++folder) {
        const QString dir = big.filePath(QStringLiteral("d%1").arg(folder));
        QVERIFY(QDir().mkpath(dir));
        for (int file = 0; file < 100; ++file)
            QVERIFY(writeFile(dir + QStringLiteral("/f%1").arg(file), 1));
    }

    std::atomic_int walked{0};
    std::atomic_int progressCount{0};
    std::atomic_int readyCount{0};
    // A plain list is enough: it is filled on the unit's thread and read only after the unit is
    // gone.
    QStringList reported;
    auto* unit = new HoldingUnit({item(big.path(), true)}, &walked);
    // Direct connections count on the unit's thread, as the signals are emitted.
    connect(unit, &UniDeepEnumerateFiles::progress, unit, [&, unit](const QString& path) {
        reported << path;
        // Stopping from inside the signal handler means that stop() must work while the unit is in
        // the middle of emitting.
        if (++progressCount == 2)
            unit->stop();
    }, Qt::DirectConnection);
    connect(unit, &UniDeepEnumerateFiles::fileEnumerationReady, unit, [&] { ++readyCount; }, Qt::DirectConnection);
    runToEnd(unit);

    QCOMPARE(readyCount.load(), 0);
    QCOMPARE(progressCount.load(), 2);
    // While the walk is held the last file found is reported again.
    QCOMPARE(reported.at(0), reported.at(1));
    QVERIFY(reported.at(0).startsWith(big.path()));
    // Fewer than all 20,000 files shows that the stop cut the walk short.
    QVERIFY2(walked.load() < 20000, qPrintable(QString::number(walked.load())));
}

// The files go queued to the job's side, which may be gone before they arrive (the jobs manager
// closed while the walk ended): the dropped delivery frees them.
void TestSelectionUnits::foundFilesOfAGoneReceiverFreed()
{
    // The queued connection to the receiver stands for the job's side. The test holds back event
    // handling so that the delivery is still pending when the receiver goes.
    auto* unit = new UniDeepEnumerateFiles({item("root", true)}, m_exclusions.get());
    auto receiver = std::make_unique<QObject>();
    bool arrived = false;
    connect(unit, &UniDeepEnumerateFiles::fileEnumerationReady, receiver.get(), [&arrived] { arrived = true; },
            Qt::QueuedConnection);
    // On the pool thread, as the unit sends.
    QWeakPointer<OrvFsItemList> sent;
    int sentFiles = 0;
    // Without a context object the lambda runs directly as the unit emits. It keeps only a weak
    // pointer, so the test itself does not keep the files alive.
    connect(unit, &UniDeepEnumerateFiles::fileEnumerationReady, [&](const OrvFsItemBatch& files) {
        sent = files;
        sentFiles = files ? files->size() : 0;
    });
    // Events are not handled meanwhile, so the delivery waits.
    QSemaphore gone;
    // A semaphore and not a QTRY macro: the macro would handle events and so deliver the queued
    // call.
    connect(unit, &QObject::destroyed, [&gone] { gone.release(); });
    m_pool->addUnit(unit);
    QVERIFY(gone.tryAcquire(1, kWait));
    QVERIFY(sentFiles > 0);
    // The unit is gone, so the pending delivery is what still holds the files.
    QVERIFY(!sent.isNull());
    // Qt discards the events still posted to an object when it is destroyed, and the last
    // reference to the files goes with them.
    receiver.reset();
    QVERIFY(sent.isNull());
    QCoreApplication::processEvents();
    QVERIFY(!arrived);
}

// The file has 10 bytes when the unit is built and 30 when it runs. The first row expects the size
// of the item, the second the size on disk.
void TestSelectionUnits::uploadListSizes_data()
{
    QTest::addColumn<bool>("useItemSizes");
    QTest::addColumn<qulonglong>("expected");
    QTest::newRow("item sizes") << true << qulonglong(10);
    QTest::newRow("file system sizes") << false << qulonglong(30);
}

void TestSelectionUnits::uploadListSizes()
{
    QFETCH(bool, useItemSizes);
    QFETCH(qulonglong, expected);
    QVERIFY(writeFile(at("grows.txt"), 10));
    QVERIFY(writeFile(at("empty.txt"), 0));
    OrvFsItemList items{item("grows.txt", false, 10), item("empty.txt", false, 0)};
    auto* unit = new UniPrepareUploadFilesList(items, useItemSizes);
    dropItems();
    // Grown after the unit was built, so 30 can only come from a size read during the run.
    QVERIFY(writeFile(at("grows.txt"), 30));

    qulonglong total = 0;
    int emitted = 0;
    const BackupFileDataList list = runUploadList(unit, &total, &emitted);
    QCOMPARE(emitted, 1);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0), (BackupFileData{{0, at("grows.txt")}, {3, expected}}));
    // An empty file is still a record, with size 0, and is not dropped.
    QCOMPARE(list.at(1), (BackupFileData{{0, at("empty.txt")}, {3, qulonglong(0)}}));
    // QVariants of different number types can compare equal, so the type of the size is checked
    // separately.
    QCOMPARE(list.at(0).value(3).userType(), int(QMetaType::ULongLong));
    QCOMPARE(total, expected);
    QVERIFY(takeWarnings().isEmpty());
}

// Existence is checked when the unit runs, as the file is removed only after the unit was built.
// vanishes.txt is selected twice but warned about once, so repeats are dropped before the warning.
void TestSelectionUnits::uploadListSkipsVanishedFiles()
{
    QVERIFY(writeFile(at("stays.txt"), 6));
    QVERIFY(writeFile(at("vanishes.txt"), 9));
    // A link to nothing is something the user selected: it stays, for the service to name as
    // not backed up.
    QVERIFY(QFile::link(at("no-such-target"), at("dangling")));
    OrvFsItemList items{item("vanishes.txt", false, 9), item("stays.txt", false, 6), item("dangling", false, 14),
                        item("vanishes.txt", false, 9)};
    auto* unit = new UniPrepareUploadFilesList(items, true);
    QVERIFY(QFile::remove(at("vanishes.txt")));

    qulonglong total = 0;
    int emitted = 0;
    const BackupFileDataList list = runUploadList(unit, &total, &emitted);
    QVERIFY(QFile::remove(at("dangling")));
    QCOMPARE(emitted, 1);
    QCOMPARE(list, (BackupFileDataList{{{0, at("stays.txt")}, {3, qulonglong(6)}}, {{0, at("dangling")}, {3, qulonglong(14)}}}));
    // 6 for stays.txt plus the 14 claimed for the link; the vanished file adds nothing.
    QCOMPARE(total, qulonglong(20));
    QCOMPARE(takeWarnings(), QStringList{QStringLiteral("File does not exist: ") + at("vanishes.txt")});
}

// An empty selection still emits its list, so a receiver is not left waiting. The total starts at
// 1 to prove that the 0 was really sent.
void TestSelectionUnits::uploadListOfNoItems()
{
    qulonglong total = 1;
    int emitted = 0;
    const BackupFileDataList list = runUploadList(new UniPrepareUploadFilesList({}, false), &total, &emitted);
    QCOMPARE(emitted, 1);
    QVERIFY(list.isEmpty());
    QCOMPARE(total, qulonglong(0));
}

// A unit stopped before it is queued still passes through the pool and is deleted there, but sends
// no list.
void TestSelectionUnits::stoppedUploadListEmitsNothing()
{
    auto* unit = new UniPrepareUploadFilesList({item("sel.txt", false, 50)}, true);
    unit->stop();
    qulonglong total = 0;
    int emitted = 0;
    runUploadList(unit, &total, &emitted);
    QCOMPARE(emitted, 0);
}

QTEST_GUILESS_MAIN(TestSelectionUnits)
#include "tst_selectionunits.moc"
