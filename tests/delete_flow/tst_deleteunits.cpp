/*
 * Runs the units that prepare and carry out a deletion on the rig's pool while the test plays the
 * service by hand. A typical test adds a unit, waits for the n-th request of a type, checks its
 * contents, sends the scripted reply and then waits for the unit's final signal. That order
 * matters: a reply answers a request already made, and request numbers count from the start of the
 * rig, so each test gets a new one. Results come back through queued connections, so waiting has
 * to run this thread's event loop. Counts of message types at the end show which requests were not
 * made.
 */
#include <QtTest>

#include <QPointer>
#include <QSemaphore>
#include <QWeakPointer>

#include <memory>

#include "deleterig.h"
#include "processingunits/resdeletefilesunit.h"
#include "processingunits/resfileversionsrunner.h"
#include "processingunits/resgetfileversionsunit.h"
#include "processingunits/respreparedeletefilesunit.h"

using namespace delete_test;

namespace {

const QString kDev = QStringLiteral("dev");
constexpr uint kLatest = 1700000500;

// Collects what a delete unit reports on this thread.
class DeleteRun : public QObject
{
public:
    // Connects and reads the ticket before the unit goes to the pool, because it may run, finish
    // and be destroyed there at any time afterwards. The queued connections run the lambdas on
    // this object's thread, so the fields need no lock.
    void start(Rig& rig, ResDeleteFilesUnit* unit)
    {
        connect(unit, &ResDeleteFilesUnit::done, this, [this](uint error) {
            ++doneCount;
            this->error = error;
        }, Qt::QueuedConnection);
        connect(unit, &ResDeleteFilesUnit::progress, this, [this](uint count) { progress << count; },
                Qt::QueuedConnection);
        ticket = unit->ticket();
        guard = rig.pool.addUnit(unit);
    }
    // Spins the event loop, which is what delivers the queued signals. Returns at once if the unit
    // has already reported, and false when kWait runs out first.
    bool wait() { return QTest::qWaitFor([this] { return doneCount > 0; }, kWait); }
    int doneCount = 0;
    // A starting value other than 0, so a run that never reported cannot pass for a success.
    uint error = 0xdead;
    QList<uint> progress;
    quint64 ticket = 0;
    // Turns null by itself when the unit is destroyed, so a test can see the unit go without
    // owning it.
    QPointer<IProcessingUnit> guard;
};

// With the defaults the listed and the shown date are equal, so the file counts as shown at its
// own version and is deleted whole. Giving different dates makes it a file shown at an older
// version.
FileVersionsTreeData* wholeFile(const QString& path, uint date = 100, uint shown = 100)
{
    return new FileVersionsTreeData(path, false, 1, 10, date, shown, nullptr);
}

// A file with versions loaded; marks as given, dates 300, 200, 100.
FileVersionsTreeData* versioned(const QString& path, const QList<bool>& marks)
{
    // Position i gets the date 300 - 100 * i, so marks {true, false, true} mark 300 and 100 and
    // leave 200. The fourth mark would already get date 0, so keep the lists to three.
    FileVersionsDataList versions;
    for (int i = 0; i < marks.size(); ++i)
        versions << new FileVersionsData(QDateTime::fromSecsSinceEpoch(300 - 100 * i), 5, i, QString(), marks.at(i),
                                         QString());
    auto* file = new FileVersionsTreeData(path, versions, nullptr);
    file->updateMarkState();
    return file;
}

// Keeps the order of the dates, so comparing the result also checks the order in which the unit
// sends them.
QList<uint> secs(const QList<QDateTime>& dates)
{
    QList<uint> out;
    for (const QDateTime& d : dates)
        out.append(uint(d.toSecsSinceEpoch()));
    return out;
}

} // namespace

// Every test works with the same two members: the rig, renewed for each test and each data row,
// and the list of prepared rows, which the test fills and cleanup() empties.
class TestDeleteUnits : public QObject
{
    Q_OBJECT
private slots:
    // A new rig makes request number 0 the first request of this test. If the start fails, the
    // test function is not run.
    void init()
    {
        m_rig = std::make_unique<Rig>();
        QVERIFY(m_rig->start());
    }
    // The pool is stopped first, while the IPC object handed to the units still exists, and the
    // rig that owns it goes last. Clearing the list after freeing the rows keeps the next test
    // from freeing them again.
    void cleanup()
    {
        m_rig->pool.stopAll();
        qDeleteAll(m_files);
        m_files.clear();
        m_rig.reset();
    }

    // The rows fix the order, nearest folder first, and the trailing slash on each entry. For a
    // tagged path the walk ends at the tag, ":home:/"; for an absolute one it ends at "/". A name
    // without a slash yields itself as a folder.
    void ancestors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("tagged") << ":home:/a/b.txt" << QStringList{":home:/a/", ":home:/"};
        QTest::newRow("absolute") << "/Users/a/b.txt" << QStringList{"/Users/a/", "/Users/", "/"};
        QTest::newRow("no slash") << "name" << QStringList{"name/"};
    }
    void ancestors()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, folders);
        QCOMPARE(ResDeleteFilesUnit::ancestorFolders(path), folders);
    }

    // With neither prepared files nor selected items the unit must still report, with error 0, or
    // its receiver would wait forever. The full list of types is compared, so any request at all
    // fails the test.
    void nothingPreparedEndsAtOnce()
    {
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit({}, {}, kDev, 0, kLatest, m_rig->ipc.get()));
        QVERIFY(run.wait());
        QCOMPARE(run.error, 0u);
        QCOMPARE(m_rig->typesUntilMarker(), QList<quint16>{});
    }

    // A large folder takes several requests for the same path. A reply that is not the last one
    // carries a token, and the next request has to hand that token back to continue.
    void folderWithoutPreparedFilesGoesWhole()
    {
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit({}, {selected(":home:/Old/")}, kDev, 0, kLatest, m_rig->ipc.get()));
        QVERIFY(m_rig->waitRequests(T::DeleteDirectory, 1));
        FolderDelete first = folderDelete(*m_rig, 0);
        QCOMPARE(first.path, QStringLiteral(":home:/Old/"));
        QCOMPARE(first.device, kDev);
        QCOMPARE(first.date, kLatest); // the latest snapshot's date when the latest is shown
        QVERIFY(first.token.isEmpty());
        reply(*m_rig, T::DeleteDirectory, folderReply(1000, 0, false, QStringLiteral("t1")));
        QVERIFY(m_rig->waitRequests(T::DeleteDirectory, 2));
        QCOMPARE(folderDelete(*m_rig, 1).token, QStringLiteral("t1"));
        reply(*m_rig, T::DeleteDirectory, folderReply(3));
        QVERIFY(run.wait());
        QCOMPARE(run.error, 0u);
        // Progress is a running total, not the count of one reply: 1000, then 1000 + 3 = 1003.
        QCOMPARE(run.progress, (QList<uint>{1000, 1003}));
        const QList<quint16> types = m_rig->typesUntilMarker();
        // No prepared file lies under the folder, so there is nothing to protect in it and no
        // reason to list it or to delete its files one by one.
        QCOMPARE(types.count(toCode(T::BackupGetFiles)), 0);
        QCOMPARE(types.count(toCode(T::DeleteBatchOfFiles)), 0);
    }

    // Deleting a folder whole would take the kept file along, so a folder that is an ancestor of
    // one has to be opened and its contents handled entry by entry.
    void keptFileBlocksItsFolders()
    {
        // A kept file inside: the folder is listed, the file skipped, its sibling by batch, the
        // sibling folder whole; a ".." entry never reaches a delete.
        m_files << versioned(":home:/A/keep.txt", {false, false});
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit(m_files, {selected(":home:/A/")}, kDev, 1700000100, kLatest,
                                                 m_rig->ipc.get()));
        QVERIFY(m_rig->waitRequests(T::BackupGetFiles, 1));
        const FilesRequest listing = m_rig->filesRequest(0);
        QCOMPARE(listing.parent, QStringLiteral(":home:/A/"));
        QCOMPARE(listing.id, qint32(ResEnumFilesUnit::DeleteFilesId));
        QCOMPARE(listing.date, 1700000100u);
        QCOMPARE(listing.pageSize, 1000u);
        // Another component's listing first: ignored.
        m_rig->replyFiles(0, page(QJsonArray{fileRow("stranger.txt")}, true), ResEnumFilesUnit::BrowserContentId);
        // The last row has two elements instead of a full entry. It must be passed over: the unit
        // still ends with error 0 and only go.txt reaches the batch.
        m_rig->replyFiles(0, page(QJsonArray{fileRow("keep.txt"), fileRow("go.txt"), folderRow("Sub"), folderRow(".."),
                                             QJsonArray{QStringLiteral("short"), 1}},
                                  true),
                          ResEnumFilesUnit::DeleteFilesId);
        QVERIFY(m_rig->waitRequests(T::DeleteDirectory, 1));
        QCOMPARE(folderDelete(*m_rig, 0).path, QStringLiteral(":home:/A/Sub/"));
        QCOMPARE(folderDelete(*m_rig, 0).date, 1700000100u); // an older snapshot shown: its own date
        reply(*m_rig, T::DeleteDirectory, folderReply(2));
        // Folders are deleted before files, so the batch shows up only after the reply for Sub.
        QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, 1));
        const BatchDelete batch = batchDelete(*m_rig, 0);
        QCOMPARE(batchPaths(batch), QStringList{":home:/A/go.txt"});
        // An entry without dates stands for the whole file. go.txt was found by the listing and
        // has no prepared row, so no single versions were chosen for it.
        QVERIFY(batch.files.at(0).snapshotDates.isEmpty());
        reply(*m_rig, T::DeleteBatchOfFiles, batchReply({0}));
        QVERIFY(run.wait());
        QCOMPARE(run.error, 0u);
        // Both kinds of delete add to one total: 2 from the folder reply, then 1 for the single
        // zero code of the batch, giving 3.
        QCOMPARE(run.progress, (QList<uint>{2, 3}));
        const QList<quint16> types = m_rig->typesUntilMarker();
        // The one folder delete is Sub, so neither A itself nor ".." was sent. The one listing is
        // A: Sub holds no kept file and need not be opened.
        QCOMPARE(types.count(toCode(T::DeleteDirectory)), 1);
        QCOMPARE(types.count(toCode(T::BackupGetFiles)), 1);
    }

    void versionsByMark()
    {
        // Some versions marked: those dates; a whole file shown at its own version: no dates and
        // no blocking (its folder goes whole); a file shown at an older version with versions
        // loaded: its marked dates.
        m_files << versioned(":home:/P/part.txt", {true, false, true}) << wholeFile(":home:/W/whole.txt");
        // All marked, but shown at 200 although listed at 300.
        auto* older = new FileVersionsTreeData(":home:/O/old2.txt", true, 3, 30, 300, 200, nullptr);
        m_files << older;
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit(m_files,
                                                 {selected(":home:/P/part.txt"), selected(":home:/W/"),
                                                  selected(":home:/O/old2.txt")},
                                                 kDev, 0, kLatest, m_rig->ipc.get()));
        // The folder comes first, then the versions still to be listed, and the batch last, since
        // it needs the dates that the listing brings.
        QVERIFY(m_rig->waitRequests(T::DeleteDirectory, 1));
        QCOMPARE(folderDelete(*m_rig, 0).path, QStringLiteral(":home:/W/"));
        reply(*m_rig, T::DeleteDirectory, folderReply(1));
        QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
        // Only old2.txt is listed. part.txt already has its versions loaded, and whole.txt is
        // covered by its folder.
        const VersionsRequest v = m_rig->versionsRequest(0);
        QCOMPARE(v.path, QStringLiteral(":home:/O/old2.txt"));
        QCOMPARE(v.pageSize, 100u);
        QJsonObject data{{QStringLiteral(":home:/O/old2.txt"),
                          QJsonArray{QJsonArray{0, 300, 10}, QJsonArray{0, 200, 10}, QJsonArray{0, 100, 10}}}};
        reply(*m_rig, T::BackupFileVersions, page(data, true));
        QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, 1));
        const BatchDelete batch = batchDelete(*m_rig, 0);
        QCOMPARE(batchPaths(batch), (QStringList{":home:/P/part.txt", ":home:/O/old2.txt"}));
        // The marks true, false, true on 300, 200, 100 leave 300 and 100.
        QCOMPARE(secs(batch.files.at(0).snapshotDates), (QList<uint>{300, 100}));
        // The listing returns 300, 200 and 100, but the file is shown at 200. The newer 300 is
        // left alone, and the shown version and the older one are deleted.
        QCOMPARE(secs(batch.files.at(1).snapshotDates), (QList<uint>{200, 100}));
        // Four codes for two files: each file was sent with two dates.
        reply(*m_rig, T::DeleteBatchOfFiles, batchReply({0, 0, 0, 0}));
        QVERIFY(run.wait());
        QCOMPARE(run.error, 0u);
    }

    // The file is shown at 200 and the service knows only a version of 300, so no date qualifies.
    // The file must then be dropped from the batch, because an entry with an empty date list would
    // mean deleting it whole.
    void noVersionUpToTheShownOneDeletesNothing()
    {
        m_files << new FileVersionsTreeData(":home:/O/f.txt", true, 2, 30, 300, 200, nullptr);
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit(m_files, {selected(":home:/O/f.txt")}, kDev, 0, kLatest,
                                                 m_rig->ipc.get()));
        QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
        QJsonObject data{{QStringLiteral(":home:/O/f.txt"), QJsonArray{QJsonArray{0, 300, 10}}}};
        reply(*m_rig, T::BackupFileVersions, page(data, true));
        QVERIFY(run.wait());
        QCOMPARE(run.error, 0u);
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::DeleteBatchOfFiles)), 0);
    }

    // 250 files are split into batches of 100, 100 and 50, with progress adding up after each
    // reply.
    void batchesOfAHundred()
    {
        QList<RestoreItemData*> items;
        for (int i = 0; i < 250; ++i)
            items << selected(QStringLiteral(":home:/f%1").arg(i));
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit({}, items, kDev, 0, kLatest, m_rig->ipc.get()));
        QList<int> sizes;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, i + 1));
            sizes << batchDelete(*m_rig, i).files.size();
            reply(*m_rig, T::DeleteBatchOfFiles, batchReply(QVector<quint32>(sizes.last(), 0).toList()));
        }
        QVERIFY(run.wait());
        QCOMPARE(sizes, (QList<int>{100, 100, 50}));
        QCOMPARE(run.progress, (QList<uint>{100, 200, 250}));
        // The names run from f0 to f249, so finding f249 at the end of the third batch shows that
        // the selection order is kept up to the last item.
        QCOMPARE(batchDelete(*m_rig, 2).files.last().absFileName, QStringLiteral(":home:/f249"));
    }

    // Zero codes count as deleted and a nonzero code becomes the unit's error. For 0 0 7 that
    // gives progress 2 and error 7, so a partial success is still reported. When all fail there is
    // no progress signal, and of 9 and 102205 the later one is reported. The number of codes need
    // not equal the number of files: the first row has three for two files.
    void batchCodes_data()
    {
        QTest::addColumn<QList<quint32>>("codes");
        QTest::addColumn<QList<uint>>("progress");
        QTest::addColumn<uint>("error");
        QTest::newRow("0 0 7") << QList<quint32>{0, 0, 7} << QList<uint>{2} << 7u;
        QTest::newRow("all fail") << QList<quint32>{9, 102205} << QList<uint>{} << 102205u;
    }
    void batchCodes()
    {
        QFETCH(QList<quint32>, codes);
        QFETCH(QList<uint>, progress);
        QFETCH(uint, error);
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit({}, {selected(":home:/a"), selected(":home:/b")}, kDev, 0, kLatest,
                                                 m_rig->ipc.get()));
        QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, 1));
        reply(*m_rig, T::DeleteBatchOfFiles, batchReply(codes));
        QVERIFY(run.wait());
        QCOMPARE(run.error, error);
        QCOMPARE(run.progress, progress);
    }

    // The failure comes as the status of the reply, with an empty body. The unit passes that
    // status on as its error and does not go on to the second folder.
    void replyErrorsEndTheUnit()
    {
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit({}, {selected(":home:/D/"), selected(":home:/E/")}, kDev, 0, kLatest,
                                                 m_rig->ipc.get()));
        QVERIFY(m_rig->waitRequests(T::DeleteDirectory, 1));
        reply(*m_rig, T::DeleteDirectory, QByteArray(), 0x7000006);
        QVERIFY(run.wait());
        QCOMPARE(run.error, 0x7000006u);
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::DeleteDirectory)), 1);
    }

    // Here the reply itself succeeds and the failure is a code inside its body. It has to end the
    // unit in the same way, before the second folder is requested.
    void folderCodeEndsTheUnit()
    {
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit({}, {selected(":home:/D/"), selected(":home:/E/")}, kDev, 0, kLatest,
                                                 m_rig->ipc.get()));
        QVERIFY(m_rig->waitRequests(T::DeleteDirectory, 1));
        reply(*m_rig, T::DeleteDirectory, folderReply(0, 102205));
        QVERIFY(run.wait());
        QCOMPARE(run.error, 102205u);
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::DeleteDirectory)), 1);
    }

    // The stop arrives while a versions request is unanswered. The unit reports only after that
    // reply is in, and must then send neither another listing nor a delete.
    void stopWhileVersionsAreListed()
    {
        m_files << new FileVersionsTreeData(":home:/O/f.txt", true, 2, 30, 300, 200, nullptr);
        DeleteRun run;
        run.start(*m_rig, new ResDeleteFilesUnit(m_files, {selected(":home:/O/f.txt"), selected(":home:/x")}, kDev, 0,
                                                 kLatest, m_rig->ipc.get()));
        QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
        QVERIFY(m_rig->pool.stopUnit(run.ticket));
        // The prepared rows may go at once: the unit keeps its own copy.
        qDeleteAll(m_files);
        m_files.clear();
        QJsonObject data{{QStringLiteral(":home:/O/f.txt"), QJsonArray{QJsonArray{0, 200, 10}}}};
        // The page says that more follow and carries a token, so a unit that missed the stop would
        // ask for the next page. The count of one versions request below rules that out.
        reply(*m_rig, T::BackupFileVersions, page(data, false, QStringLiteral("next")));
        QVERIFY(run.wait());
        QCOMPARE(run.error, quint32(IProcessingUnit::ERROR_UNIT_STOPPED));
        const QList<quint16> types = m_rig->typesUntilMarker();
        QCOMPARE(types.count(toCode(T::BackupFileVersions)), 1);
        QCOMPARE(types.count(toCode(T::DeleteBatchOfFiles)), 0);
        // The unit is destroyed some time after its report arrives, hence the retry. The reports
        // are counted once it is gone and can emit no more.
        QTRY_VERIFY(run.guard.isNull());
        QCOMPARE(run.doneCount, 1);
    }

    void versionsListingsAndDeletesTakeTurns()
    {
        // Neither reply carries an id: a delete waits for the listing in flight, later listings
        // wait for the delete.
        ResFileVersionsRunner runner(&m_rig->pool);
        int versionsDone = 0;
        auto listing = [&](const QString& path) {
            auto* unit = new ResGetFileVersionsUnit(path, kDev, false, QPersistentModelIndex(), m_rig->ipc.get());
            connect(unit, &ResGetFileVersionsUnit::done, this,
                    [&versionsDone](uint, QPersistentModelIndex, FileVersionsBatch versions, qulonglong) {
                        // This receiver takes the versions out of the shared batch and so has to
                        // free them.
                        qDeleteAll(takeHanded(versions));
                        ++versionsDone;
                    }, Qt::QueuedConnection);
            runner.add(unit);
        };
        listing(QStringLiteral(":home:/v1"));
        QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 1));
        auto* unit = new ResDeleteFilesUnit({}, {selected(":home:/gone")}, kDev, 0, kLatest, m_rig->ipc.get());
        int deleteDone = 0;
        connect(unit, &ResDeleteFilesUnit::done, this, [&deleteDone](uint) { ++deleteDone; }, Qt::QueuedConnection);
        // The listing of v1 is still unanswered, so the delete has to be held back, and the next
        // line finds no batch request.
        runner.addExclusive(unit);
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::DeleteBatchOfFiles)), 0);
        // An empty last page is enough to end the listing, which lets the waiting delete start.
        reply(*m_rig, T::BackupFileVersions, page(QJsonObject{{QStringLiteral(":home:/v1"), QJsonArray{}}}, true));
        QVERIFY(m_rig->waitRequests(T::DeleteBatchOfFiles, 1));
        QCOMPARE(versionsDone, 1);
        // Added while the delete is unanswered, so the number of versions requests stays at 1
        // until the batch reply below.
        listing(QStringLiteral(":home:/v2"));
        QCOMPARE(m_rig->typesUntilMarker().count(toCode(T::BackupFileVersions)), 1);
        reply(*m_rig, T::DeleteBatchOfFiles, batchReply({0}));
        QVERIFY(m_rig->waitRequests(T::BackupFileVersions, 2));
        QCOMPARE(deleteDone, 1);
        QCOMPARE(m_rig->versionsRequest(1).path, QStringLiteral(":home:/v2"));
        reply(*m_rig, T::BackupFileVersions, page(QJsonObject{{QStringLiteral(":home:/v2"), QJsonArray{}}}, true));
        QTRY_COMPARE(versionsDone, 2);
    }

    // ---- preparation

    void prepareNothingChecked()
    {
        // Both the folder and its file have state 0, so the receiver gets an empty list with error
        // 0 and the service is not asked for anything.
        RestoreItemDataSPtr root(new RestoreItemData());
        RestoreItemData* home = add(root.get(), QStringLiteral(":home:"), true, 0);
        add(home, QStringLiteral("a.txt"), false, 0);
        PrepRun run;
        run.start(*m_rig, new ResPrepareDeleteFilesUnit(root, kDev, 0, m_rig->ipc.get(), nullptr));
        QVERIFY(run.wait());
        QCOMPARE(run.error, 0u);
        QVERIFY(run.paths.isEmpty());
        QCOMPARE(m_rig->typesUntilMarker(), QList<quint16>{});
    }

    // Covers the three kinds of selected items: a file with one version, a file with several, and
    // a folder whose content is not loaded. Only the folder needs a request; the two files are
    // converted from what the tree already holds.
    void prepareListsAndConverts()
    {
        const TagManager tags = homeTags(QStringLiteral("/home/me"));
        RestoreItemDataSPtr root(new RestoreItemData());
        RestoreItemData* home = add(root.get(), QStringLiteral(":home:"), true, 1);
        RestoreItemData* one = add(home, QStringLiteral("one.txt"), false, 2, RestoreItemData::ContentLoaded, 7);
        one->setShownDate(1650000000);
        RestoreItemData* many = add(home, QStringLiteral("many.txt"), false, 2, RestoreItemData::ContentLoaded, 9);
        many->setSeveralVersions(true);
        many->setVersionCount(3);
        many->setTotalVersionsSize(27);
        many->setShownDate(1640000000);
        add(home, QStringLiteral("Closed"), true, 2, RestoreItemData::ContentNotLoaded);
        PrepRun run;
        run.start(*m_rig, new ResPrepareDeleteFilesUnit(root, kDev, 1650000000, m_rig->ipc.get(), &tags));
        QVERIFY(m_rig->waitRequests(T::BackupGetFiles, 1));
        const FilesRequest listing = m_rig->filesRequest(0);
        QCOMPARE(listing.parent, QStringLiteral(":home:/Closed/"));
        QCOMPARE(listing.id, qint32(ResEnumFilesUnit::DeletePreparationId));
        QCOMPARE(listing.date, 1650000000u);
        // A restore preparation's page is not ours.
        m_rig->replyFiles(0, page(QJsonArray{fileRow("restore.txt")}, true), ResEnumFilesUnit::RestorePreparationId);
        m_rig->replyFiles(0, page(QJsonArray{fileRow("inside.txt", 4)}, true), ResEnumFilesUnit::DeletePreparationId);
        QVERIFY(run.wait());
        QCOMPARE(run.error, 0u);
        // Files known from the tree come first, in tree order, and those found by the listing
        // follow.
        QCOMPARE(run.paths, (QStringList{":home:/one.txt", ":home:/many.txt", ":home:/Closed/inside.txt"}));
        const FileVersionsTreeData* single = run.files.at(0);
        QCOMPARE(single->getDisplayPath(), QStringLiteral("/home/me/one.txt"));
        // A file with a single version gets that version filled in and marked at once, dated with
        // the shown date, so no versions request is needed for it.
        QCOMPARE(single->getVersions().size(), 1);
        QVERIFY(single->getVersions().at(0)->isMarked());
        QCOMPARE(single->getVersions().at(0)->getDate().toSecsSinceEpoch(), qint64(1650000000));
        QCOMPARE(single->getTotalSize(), qint64(7));
        QCOMPARE(single->getMarkState(), 0);
        // For several versions the list stays empty and only the summary is carried over. The size
        // is the total of all versions, 27, not the item's own 9, and the shown date 1640000000
        // becomes the second date.
        const FileVersionsTreeData* several = run.files.at(1);
        QVERIFY(several->getVersions().isEmpty());
        QVERIFY(several->hasSeveralVersions());
        QCOMPARE(several->getVersionCount(), 3);
        QCOMPARE(several->getTotalSize(), qint64(27));
        QCOMPARE(several->getSecondDate(), 1640000000u);
        QCOMPARE(run.files.at(2)->getDisplayPath(), QStringLiteral("/home/me/Closed/inside.txt"));
    }

    // The rows go queued to the receiver, which may be gone before they arrive (a page closed
    // while the unit ended): the dropped delivery frees them.
    void preparedRowsOfAGoneReceiverFreed()
    {
        RestoreItemDataSPtr root(new RestoreItemData());
        RestoreItemData* home = add(root.get(), QStringLiteral(":home:"), true, 1);
        add(home, QStringLiteral("one.txt"), false, 2, RestoreItemData::ContentLoaded, 7);
        auto* unit = new ResPrepareDeleteFilesUnit(root, kDev, 0, m_rig->ipc.get(), nullptr);
        auto* receiver = new QObject;
        bool arrived = false;
        connect(unit, &ResPrepareDeleteFilesUnit::deleteFilesListReady, receiver, [&arrived] { arrived = true; },
                Qt::QueuedConnection);
        // On the pool thread, as the unit sends and as it goes.
        QWeakPointer<FileVersionsTreeDataList> sent;
        int sentRows = 0;
        // Connected without a context object, so it runs directly in the emitting thread. It keeps
        // only a weak pointer, since a strong one would itself hold the rows and hide what the
        // test looks for.
        connect(unit, &ResPrepareDeleteFilesUnit::deleteFilesListReady, [&](uint, FileVersionsTreeRows rows) {
            sent = rows;
            sentRows = rows ? rows->size() : 0;
        });
        QSemaphore gone;
        connect(unit, &QObject::destroyed, [&gone] { gone.release(); });
        m_rig->pool.addUnit(unit);
        // Blocks without running the event loop, so the queued delivery stays pending. A wait that
        // processes events would hand the rows to the receiver. Acquiring also ensures that the
        // values written on the pool thread are complete before they are read here.
        QVERIFY(gone.tryAcquire(1, kWait));
        QCOMPARE(sentRows, 1);
        QVERIFY(!sent.isNull());
        // The pending event holds the last reference to the rows. Deleting the receiver discards
        // its posted events and the rows with them.
        delete receiver;
        QVERIFY(sent.isNull());
        QCoreApplication::processEvents();
        QVERIFY(!arrived);
    }

private:
    // Collects the result of a preparation and owns the rows it received, which its destructor
    // frees. The paths are copied out as plain strings for comparison.
    class PrepRun : public QObject
    {
    public:
        ~PrepRun() override { qDeleteAll(files); }
        void start(Rig& rig, ResPrepareDeleteFilesUnit* unit)
        {
            connect(unit, &ResPrepareDeleteFilesUnit::deleteFilesListReady, this,
                    [this](uint error, FileVersionsTreeRows rows) {
                        arrived = true;
                        this->error = error;
                        // Takes the rows out of the shared handle, which from then on no longer
                        // frees them; otherwise they would be deleted twice.
                        const FileVersionsTreeDataList list = takeHanded(rows);
                        files = list;
                        for (const FileVersionsTreeData* f : list)
                            paths << f->getPath();
                    }, Qt::QueuedConnection);
            rig.pool.addUnit(unit);
        }
        bool wait() { return QTest::qWaitFor([this] { return arrived; }, kWait); }
        bool arrived = false;
        uint error = 0xdead;
        FileVersionsTreeDataList files;
        QStringList paths;
    };

    std::unique_ptr<Rig> m_rig;
    // Rows made by a test belong to it. Freeing them in cleanup() also covers a test that returns
    // early at a failed check.
    FileVersionsTreeDataList m_files;
};

// No widgets are needed, but the queued signals and timed waits need an application object and its
// event loop.
QTEST_GUILESS_MAIN(TestDeleteUnits)
#include "tst_deleteunits.moc"
