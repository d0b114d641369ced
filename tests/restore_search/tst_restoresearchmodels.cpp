// The search results model and the file-type selection changer over the restore tree, against
// the real IPC client and a scripted service end.

#include <QtTest>

#include <QAbstractItemModelTester>

#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restoresearchmodel.h"
#include "gui/views/mainwindow/viewrestore/fileextselectionchanger.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "guitestapp.h"
#include "searchrig.h"

using namespace search_test;
using RD = RestoreItemData;

namespace {

// One scripted answer of the service end. An answer with a non-zero error carries an empty body in
// these tests.
struct Reply
{
    quint32 error;
    QByteArray json;
};

// A file node of 10 bytes with fixed dates. The tests hand it to the tree's insertItem() and do
// not delete it themselves.
RD* file(const QString& name)
{
    return new RD(name, false, 10, false, 1650000000, 1630000000, 1640000000, QStringLiteral("ab"), 10);
}

// A folder node that can claim files it does not hold: ownFiles sets the count while no child
// exists. The tests of a folder ticked as a whole start from this state, with the files known by
// number but not by name.
RD* folder(const QString& name, quint64 ownFiles = 0)
{
    auto* f = new RD(name, true, 0, false, 0, 0, 0, QString(), 0);
    f->setOwnFileCount(ownFiles);
    return f;
}

// Names in the order the tree holds them. They are not sorted here, so a comparison also checks
// the tree's own sorting.
QStringList names(const RD* node)
{
    QStringList out;
    for (const RD* c : node->getChildren())
        out << c->getName();
    return out;
}

} // namespace

// Lets a list of replies travel through a test data column. The macro has to stand at global
// scope, after the type is complete.
Q_DECLARE_METATYPE(QList<Reply>)

class TestRestoreSearchModels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pages_data();
    void pages();
    void hitsAreTreeNodes();
    void uncheckingUnderWholeFolderLoadsIt();
    void newSearchDropsTheOldOne();
    void treeResetEmptiesTheList();
    void selectThenDeselect();
    void changesWhileRunningOrEmptyAreIgnored();
    void deselectUnderWholeFolderLoadsIt();
    void errorEndsTheChange();

private:
    // The n-th search request (counted from 1), its id; 0 when it does not come.
    qint64 waitSearch(int n)
    {
        // Requests are counted over the whole test, so n goes on rising across pages and across
        // searches. Request n is at index n - 1. Zero can mark failure because a search's id is
        // above zero.
        return m_rig->waitRequests(T::SearchInBackupAndDrive, n) ? searchRequest(*m_rig, n - 1).id : 0;
    }
    int searches() const { return m_rig->requests(T::SearchInBackupAndDrive).size(); }

    // The rig owns the link and the pool that the tree works with. The models and testers below
    // are raw pointers, because cleanup() has to delete them in a set order.
    std::unique_ptr<Rig> m_rig;
    TagManager m_tags = homeTags(QDir::homePath());
    RestoreModel* m_tree = nullptr;
    RestoreSearchModel* m_search = nullptr;
    QAbstractItemModelTester* m_treeTester = nullptr;
    QAbstractItemModelTester* m_searchTester = nullptr;
};

// Runs before each test and each data row, so no tree or request count carries over. The order
// follows the dependencies: the rig first, then the tree on its link and pool, then the results
// list on the tree.
void TestRestoreSearchModels::init()
{
    m_rig = std::make_unique<Rig>();
    QVERIFY(m_rig->start());
    m_tree = new RestoreModel(m_rig->ipc.get(), &m_rig->pool, &m_tags);
    m_tree->clear();
    m_search = new RestoreSearchModel(m_tree);
    m_search->setDeviceId(QStringLiteral("dev"));
    // The testers watch both models through the whole test and turn a broken index, parent or row
    // signal into a test failure, even where the test itself checks none.
    m_treeTester = new QAbstractItemModelTester(m_tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_searchTester = new QAbstractItemModelTester(m_search, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// Takes things down in the reverse order of init(). The testers watch the models, the list's rows
// point at nodes of the tree, and the tree uses the rig's link and pool, so each user goes before
// what it uses.
void TestRestoreSearchModels::cleanup()
{
    delete m_searchTester;
    delete m_treeTester;
    delete m_search;
    delete m_tree;
    // Every test answers what it asked, so no unit is left waiting.
    m_rig->pool.stopAll();
    m_rig.reset();
}

// A report reads "count last error / rows". In "200 0 0 / 100" the signal announces 200 hits so
// far while the model still shows 100 rows, so the signal comes before the rows are inserted. Each
// page with hits makes one insertion, whatever its size.
void TestRestoreSearchModels::pages_data()
{
    QTest::addColumn<QList<Reply>>("replies");
    QTest::addColumn<QStringList>("reports"); // "count last error", with the rows listed at that moment
    QTest::addColumn<int>("insertions");
    const QString f = QStringLiteral(":home:/Docs");
    QTest::newRow("100, 100 and 7")
        << QList<Reply>{{0, page(hits(f, 100), false, QStringLiteral("t1"))},
                        {0, page(hits(f, 100, 100), false, QStringLiteral("t2"))}, {0, page(hits(f, 7, 200), true)}}
        << QStringList{QStringLiteral("100 0 0 / 0"), QStringLiteral("200 0 0 / 100"), QStringLiteral("207 1 0 / 200")}
        << 3;
    // An empty result is still reported once, with the last flag set, so a listener learns that
    // the search has ended. No row insertion is signalled.
    QTest::newRow("nothing found") << QList<Reply>{{0, page(QJsonArray(), true)}}
                                   << QStringList{QStringLiteral("0 1 0 / 0")} << 0;
    // The failure is reported as a last page with the error flag, and its count stays at 100. The
    // rows of the first page remain in the list.
    QTest::newRow("error on page 2")
        << QList<Reply>{{0, page(hits(f, 100), false, QStringLiteral("t1"))}, {0x7000006, QByteArray()}}
        << QStringList{QStringLiteral("100 0 0 / 0"), QStringLiteral("100 1 1 / 100")} << 1;
}

void TestRestoreSearchModels::pages()
{
    QFETCH(QList<Reply>, replies);
    QFETCH(QStringList, reports);
    QFETCH(int, insertions);
    QStringList seen;
    // The lambda runs inside the emission, so rowCount() is read at that very moment. A queued
    // connection would see the rows already inserted and change the last number of each report.
    connect(m_search, &RestoreSearchModel::searchResultsPageProcessed, this, [&](int count, bool last, bool error) {
        seen << QStringLiteral("%1 %2 %3 / %4").arg(count).arg(int(last)).arg(int(error)).arg(m_search->rowCount());
    });
    QSignalSpy inserted(m_search, &QAbstractItemModel::rowsInserted);
    m_search->search(QStringLiteral("f"), 0, 0, 0, 0);
    QVERIFY(m_search->isSearching());
    // A page is requested only after the one before it has been answered, so each reply has to
    // wait for its request.
    for (int i = 0; i < replies.size(); ++i) {
        const qint64 id = waitSearch(i + 1);
        QVERIFY(id != 0);
        replySearch(*m_rig, replies.at(i).error, replies.at(i).json, id);
    }
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), reports.size(), kWait);
    QCOMPARE(seen, reports);
    QCOMPARE(inserted.count(), insertions);
    QVERIFY(!m_search->isSearching());
    // Rows in key order, each the tree's node of that path.
    const RD* docs = m_tree->findItemByPath(QStringLiteral(":home:/Docs"));
    // When nothing was found the Docs folder was not created, so docs is null and the list has to
    // be empty.
    QCOMPARE(m_search->rowCount(), docs ? docs->childCount() : 0);
    // The pointers are compared, not the names: a row must be the tree's own node and not a copy.
    // Row and child numbers agree because all hits lie in one folder and both sides are sorted.
    for (int row = 0; row < m_search->rowCount(); ++row)
        QCOMPARE(m_search->index(row, 0).internalPointer(), static_cast<void*>(docs->child(row)));
}

// Four hits meet a tree that already holds one of them. The checks cover a hit on an existing
// node, hits below folders that are not there yet, two hits with one path, and a folder as a hit.
void TestRestoreSearchModels::hitsAreTreeNodes()
{
    // The folders on the way to the file are created by the insertion. The file is ticked on the
    // node itself, so its parents are brought up to date by a separate call.
    RD* loaded = m_tree->insertItem(QStringLiteral(":home:/Docs/a.txt"), file(QStringLiteral("a.txt")), false);
    loaded->setCheckState(Qt::Checked);
    loaded->updateParentsCheckState();
    m_tree->insertItem(QStringLiteral(":home:/Zed/z.txt"), file(QStringLiteral("z.txt")), false);
    m_search->search(QStringLiteral("txt"), 0, 0, 0, 0);
    // The same path as the first hit but with 30 bytes and several versions. The later row counts,
    // which is why the checks below expect 30 and not 20.
    QJsonArray twice = hit(QStringLiteral(":home:/New/Deep"), QStringLiteral("b.txt"), 30);
    twice[5] = true;
    // The rows are sent out of order on purpose. The list has to show them by key: Docs/a.txt,
    // New/Deep, New/Deep/b.txt, so four hits give three rows.
    replySearch(*m_rig, 0,
                page(QJsonArray{hit(QStringLiteral(":home:/New/Deep"), QStringLiteral("b.txt"), 20),
                                hit(QStringLiteral(":home:/Docs"), QStringLiteral("a.txt"), 99), twice,
                                hit(QStringLiteral(":home:/New"), QStringLiteral("Deep"), 0, false)},
                     true),
                waitSearch(1));
    QTRY_COMPARE_WITH_TIMEOUT(m_search->rowCount(), 3, kWait);

    const QModelIndex a = m_search->index(0, 0);
    QCOMPARE(a.internalPointer(), static_cast<void*>(loaded));
    QCOMPARE(loaded->getSize(), 10u); // the node as the tree holds it
    // CheckRole and getCheckState() count in opposite directions. The node is ticked, which is 2
    // on the node, and the role gives 0. An unticked node gives 2 through the role, and writing 0
    // through the role ticks it.
    QCOMPARE(a.data(RestoreModel::CheckRole).toInt(), 0);
    QCOMPARE(a.data(RestoreModel::DisplayNameRole).toString(), QStringLiteral("a.txt"));
    QCOMPARE(a.data(RestoreSearchModel::PathRole).toString(), QStringLiteral(":home:/Docs/a.txt"));
    QCOMPARE(a.data(RestoreModel::IsFolderRole).toBool(), false);
    QVERIFY(!a.data(RestoreModel::IconRole).value<QIcon>().isNull());
    // Roles the list does not serve must give an invalid value and not a default one. The message
    // names the role that failed.
    for (int role : {int(Qt::DisplayRole), Qt::UserRole + 2, Qt::UserRole + 8, Qt::UserRole + 10, Qt::UserRole + 12,
                     Qt::UserRole + 13, Qt::UserRole + 15})
        QVERIFY2(!a.data(role).isValid(), qPrintable(QString::number(role)));

    // Below unloaded folders: the chain made, in sorted order; one row for the two equal keys.
    const QModelIndex deep = m_search->index(1, 0);
    const QModelIndex b = m_search->index(2, 0);
    QCOMPARE(names(m_tree->findItemByPath(QStringLiteral(":home:"))),
             (QStringList{QStringLiteral("Docs"), QStringLiteral("New"), QStringLiteral("Zed")}));
    QCOMPARE(deep.internalPointer(), static_cast<void*>(m_tree->findItemByPath(QStringLiteral(":home:/New/Deep"))));
    // A folder's path ends in a slash, while findItemByPath() is given the path without one.
    QCOMPARE(deep.data(RestoreSearchModel::PathRole).toString(), QStringLiteral(":home:/New/Deep/"));
    QVERIFY(deep.data(RestoreModel::IsFolderRole).toBool());
    QCOMPARE(b.data(RestoreModel::SizeRole).toULongLong(), 30u);
    QVERIFY(b.data(RestoreModel::SeveralVersionsRole).toBool());
    QCOMPARE(b.data(RestoreModel::CheckRole).toInt(), 2);
    QCOMPARE(names(m_tree->findItemByPath(QStringLiteral(":home:/New/Deep"))), QStringList{QStringLiteral("b.txt")});

    // Ticking a hit ticks the tree's node; the hover mark is the model's own.
    QVERIFY(m_search->setData(b, 0, RestoreModel::CheckRole));
    QCOMPARE(m_tree->findItemByPath(QStringLiteral(":home:/New/Deep/b.txt"))->getCheckState(), 2u);
    // b.txt is the only file below New, so ticking it makes the whole chain of folders fully
    // ticked and not partly.
    QCOMPARE(m_tree->findItemByPath(QStringLiteral(":home:/New"))->getCheckState(), 2u);
    QCOMPARE(m_tree->findIndexByPath(QStringLiteral(":home:/New/Deep/b.txt")).data(RestoreModel::CheckRole).toInt(), 0);
    QVERIFY(m_search->setData(b, true, RestoreModel::HoveredRole));
    QVERIFY(b.data(RestoreModel::HoveredRole).toBool());
    QVERIFY(!a.data(RestoreModel::HoveredRole).toBool());
    // An invalid index and a role that cannot be set are both refused with false.
    QVERIFY(!m_search->setData(QModelIndex(), 0, RestoreModel::CheckRole));
    QVERIFY(!m_search->setData(a, 0, Qt::UserRole + 8));
    // Placing hits in the tree and ticking them needs no listing of their folders.
    QCOMPARE(m_rig->requests(T::BackupGetFiles).size(), 0);
}

// A whole-folder tick covers files the tree does not know yet. When one hit below it is unticked,
// the others can keep their tick only as nodes of their own, so the folder has to be listed. The
// test follows that from the tick to the listing's reply.
void TestRestoreSearchModels::uncheckingUnderWholeFolderLoadsIt()
{
    // Pics was ticked as a whole while only its file count was known.
    RD* pics = folder(QStringLiteral("Pics"), 3);
    m_tree->insertItem(QStringLiteral(":home:/Pics"), pics, false);
    // Ticked through the model, as a view would do it: 0 means ticked for this role. The next
    // check confirms that the folder itself carries the selection.
    m_tree->setData(m_tree->indexOfItem(pics), 0, RestoreModel::CheckRole);
    QVERIFY(pics->isOwnSelected());
    m_search->search(QStringLiteral("p"), 0, 0, 0, 0);
    replySearch(*m_rig, 0, page(QJsonArray{hit(QStringLiteral(":home:/Pics"), QStringLiteral("p.jpg"))}, true),
                waitSearch(1));
    QTRY_COMPARE_WITH_TIMEOUT(m_search->rowCount(), 1, kWait);
    const QModelIndex p = m_search->index(0, 0);
    QCOMPARE(p.data(RestoreModel::CheckRole).toInt(), 0); // took its folder's state

    QVERIFY(m_search->setData(p, 2, RestoreModel::CheckRole));
    QCOMPARE(p.data(RestoreModel::CheckRole).toInt(), 2);
    // The folder turns to partly ticked at once, before the listing has been answered.
    QCOMPARE(pics->getCheckState(), 1u);
    QVERIFY(m_rig->waitRequests(T::BackupGetFiles, 1));
    QCOMPARE(m_rig->filesRequest(0).parent, QStringLiteral(":home:/Pics/"));
    // The listing repeats p.jpg, which is already a node, and brings q.jpg as a new one. The tick
    // of the first must not be overwritten by the folder's earlier state.
    m_rig->replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("p.jpg")), fileRow(QStringLiteral("q.jpg"))}, true), 3);
    QTRY_COMPARE_WITH_TIMEOUT(pics->getContentState(), 2u, kWait);
    // The folder's other files keep their tick; the hit stays unticked.
    QCOMPARE(m_tree->findItemByPath(QStringLiteral(":home:/Pics/q.jpg"))->getCheckState(), 2u);
    QCOMPARE(m_tree->findItemByPath(QStringLiteral(":home:/Pics/p.jpg"))->getCheckState(), 0u);
}

// A second search() replaces the first while that one still waits for its reply. The id tells the
// replies apart, so what comes for the old id must change neither the list nor the tree.
void TestRestoreSearchModels::newSearchDropsTheOldOne()
{
    QSignalSpy reports(m_search, &RestoreSearchModel::searchResultsPageProcessed);
    m_search->search(QStringLiteral("old"), 0, 0, 0, 0);
    // Waiting here makes sure the old search has sent its request. Stopped any earlier it might
    // send none, and the count of two requests below would not hold.
    const qint64 oldId = waitSearch(1);
    m_search->search(QStringLiteral("new"), 0, 0, 0, 0);
    const qint64 newId = waitSearch(2);
    QVERIFY(oldId != 0 && newId != 0 && oldId != newId);
    QCOMPARE(searchRequest(*m_rig, 1).data.value(SearchFileDataKey::BaseItemName).toString(), QStringLiteral("new"));
    // The stopped unit takes its reply and ends; none of it arrives here, nor a late one.
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:/Old"), 4), false, QStringLiteral("t1")), oldId);
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:/Old"), 4), true), oldId);
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:/New"), 2), true), newId);
    // Replies are read in the order sent, so once the new search has reported, both old ones have
    // been dealt with. The first of them was not a last page, yet the request count stays at two:
    // the stopped search asked for no further page.
    QTRY_COMPARE_WITH_TIMEOUT(reports.count(), 1, kWait);
    QCOMPARE(reports.at(0), (QList<QVariant>{2, true, false}));
    QCOMPARE(m_search->rowCount(), 2);
    QVERIFY(!m_tree->findItemByPath(QStringLiteral(":home:/Old")));
    QCOMPARE(searches(), 2);
    // A clear while nothing runs only empties the list; the nodes stay in the tree.
    m_search->clear();
    QCOMPARE(m_search->rowCount(), 0);
    QVERIFY(m_tree->findItemByPath(QStringLiteral(":home:/New/f001.txt")));
}

// The list's rows point at nodes the tree owns, so a reset of the tree would leave them dangling.
// The reset comes here while a second page is still awaited, the moment when both the rows and the
// running search have to go.
void TestRestoreSearchModels::treeResetEmptiesTheList()
{
    m_search->search(QStringLiteral("f"), 0, 0, 0, 0);
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:/Docs"), 3), false, QStringLiteral("t1")), waitSearch(1));
    QTRY_COMPARE_WITH_TIMEOUT(m_search->rowCount(), 3, kWait);
    // The id is kept because the request is answered only after the reset, as a late reply.
    const qint64 id = waitSearch(2);
    QSignalSpy reset(m_search, &QAbstractItemModel::modelReset);
    QSignalSpy reports(m_search, &RestoreSearchModel::searchResultsPageProcessed);
    // The tree's nodes are freed: the list lets go of them first, and its search stops.
    m_tree->setDeviceId(QStringLiteral("dev"));
    // No event loop runs between setDeviceId() and these checks, so the list must have been
    // emptied and the search ended within that call.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m_search->rowCount(), 0);
    QVERIFY(!m_search->isSearching());
    // The late page is sent ahead of the tree's own replies. When refreshFinished arrives it has
    // been read already, so the final checks for no rows and no reports include it.
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:/Docs"), 3, 3), true), id);
    QVERIFY(m_rig->waitRequests(T::BackupDirStruct, 1));
    m_rig->service->send(IpcMessage(toCode(T::BackupDirStruct), page(QJsonArray{QJsonArray{QStringLiteral(":home:"), 0, 0}}, true), 0));
    QVERIFY(m_rig->waitRequests(T::BackupGetShortcuts, 1));
    QSignalSpy refreshed(m_tree, &RestoreModel::refreshFinished);
    m_rig->service->send(IpcMessage(toCode(T::BackupGetShortcuts), QByteArray("{}"), 0));
    QVERIFY(refreshed.wait(kWait));
    QCOMPARE(m_search->rowCount(), 0);
    QCOMPARE(reports.count(), 0);
}

// One change with both kinds of extension runs as two searches in a row: jpg over two pages, then
// png over one. It makes three requests, but started and finished are each emitted once. The
// tree's ticks and the list of selected items are checked together, as both must follow each page.
void TestRestoreSearchModels::selectThenDeselect()
{
    SelectedFilesRestoreModel selected;
    FileExtSelectionChanger changer(m_tree, &selected);
    changer.setDeviceId(QStringLiteral("dev"));
    // old.png is ticked and listed; Pics also holds an unticked note.
    RD* old = m_tree->insertItem(QStringLiteral(":home:/Pics/old.png"), file(QStringLiteral("old.png")), false);
    m_tree->insertItem(QStringLiteral(":home:/Pics/note.txt"), file(QStringLiteral("note.txt")), false);
    // The tick and the list entry are both set by hand, so that tree and list agree before the
    // change starts.
    old->setCheckState(Qt::Checked);
    old->updateParentsCheckState();
    selected.addItem(old);
    QSignalSpy started(&changer, &FileExtSelectionChanger::started);
    QSignalSpy finished(&changer, &FileExtSelectionChanger::finished);

    changer.changeSelection({QStringLiteral("jpg")}, {QStringLiteral("png")});
    QCOMPARE(started.count(), 1);
    QCOMPARE(changer.state(), FileExtSelectionChanger::Selecting);
    const qint64 jpg = waitSearch(1);
    const SearchRequest first = searchRequest(*m_rig, 0);
    QCOMPARE(first.data.value(SearchFileDataKey::FileExtensions).toStringList(), QStringList{QStringLiteral("jpg")});
    QCOMPARE(first.data.value(SearchFileDataKey::BaseItemName).toString(), QString());
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:/Pics"), 2, 0, QStringLiteral("jpg")), false, QStringLiteral("t1")), jpg);
    QVERIFY(m_rig->waitRequests(T::SearchInBackupAndDrive, 2));
    // The second page is asked for with the token of the first reply and with the same extensions.
    QCOMPARE(searchRequest(*m_rig, 1).token(), QStringLiteral("t1"));
    QCOMPARE(searchRequest(*m_rig, 1).data.value(SearchFileDataKey::FileExtensions).toStringList(),
             QStringList{QStringLiteral("jpg")});
    // The second jpg page in a folder the tree has not loaded.
    replySearch(*m_rig, 0, page(QJsonArray{hit(QStringLiteral(":home:/Trip/Day 1"), QStringLiteral("sea.jpg"))}, true), jpg);
    // The third request opens a new search: its token is empty and its id is read from the request
    // itself. The change has moved on to deselecting without emitting finished in between.
    QVERIFY(m_rig->waitRequests(T::SearchInBackupAndDrive, 3));
    QCOMPARE(changer.state(), FileExtSelectionChanger::Deselecting);
    QCOMPARE(searchRequest(*m_rig, 2).data.value(SearchFileDataKey::FileExtensions).toStringList(),
             QStringList{QStringLiteral("png")});
    QCOMPARE(searchRequest(*m_rig, 2).token(), QString());
    QCOMPARE(finished.count(), 0);
    replySearch(*m_rig, 0,
                page(QJsonArray{hit(QStringLiteral(":home:/Pics"), QStringLiteral("old.png")),
                                hit(QStringLiteral(":home:/Other"), QStringLiteral("new.png"))}, true),
                searchRequest(*m_rig, 2).id);
    // wait() sees only emissions made after it starts. The count covers a signal that was recorded
    // before.
    QVERIFY(finished.wait(kWait) || finished.count() == 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(changer.state(), FileExtSelectionChanger::Idle);

    const QStringList jpgs{QStringLiteral(":home:/Pics/f000.jpg"), QStringLiteral(":home:/Pics/f001.jpg"),
                           QStringLiteral(":home:/Trip/Day 1/sea.jpg")};
    for (const QString& path : jpgs)
        QCOMPARE(m_tree->findItemByPath(path)->getCheckState(), 2u);
    QCOMPARE(old->getCheckState(), 0u);
    // A hit that was not ticked is still put in the tree, and stays unticked.
    QCOMPARE(m_tree->findItemByPath(QStringLiteral(":home:/Other/new.png"))->getCheckState(), 0u);
    // Pics now holds two ticked jpg files beside the unticked old.png and note.txt, so it is
    // partly ticked.
    QCOMPARE(m_tree->findItemByPath(QStringLiteral(":home:/Pics"))->getCheckState(), 1u);
    // Trip holds ticked files only: its highest such folder stands for them.
    QStringList listed;
    // Pics is partly ticked, so its files are listed one by one. The paths are sorted because the
    // order in the list is not what is tested.
    for (const RD* item : selected.items())
        listed << item->getPath();
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral(":home:/Pics/f000.jpg"), QStringLiteral(":home:/Pics/f001.jpg"),
                                  QStringLiteral(":home:/Trip/")}));
    QCOMPARE(m_rig->requests(T::BackupGetFiles).size(), 0);
    QCOMPARE(searches(), 3);
}

// An empty change does nothing at all: no signal and no change of state. A change that comes while
// another runs is dropped and not queued, which shows in the single request, for gif, after the
// first has finished.
void TestRestoreSearchModels::changesWhileRunningOrEmptyAreIgnored()
{
    SelectedFilesRestoreModel selected;
    FileExtSelectionChanger changer(m_tree, &selected);
    QSignalSpy started(&changer, &FileExtSelectionChanger::started);
    QSignalSpy finished(&changer, &FileExtSelectionChanger::finished);
    changer.changeSelection({}, {});
    QCOMPARE(started.count(), 0);
    QCOMPARE(changer.state(), FileExtSelectionChanger::Idle);

    // Only deselecting: that phase at once.
    changer.changeSelection({}, {QStringLiteral("gif")});
    QCOMPARE(changer.state(), FileExtSelectionChanger::Deselecting);
    const qint64 id = waitSearch(1);
    changer.changeSelection({QStringLiteral("jpg")}, {});
    QCOMPARE(started.count(), 1);
    replySearch(*m_rig, 0, page(QJsonArray(), true), id);
    QVERIFY(finished.wait(kWait) || finished.count() == 1);
    QCOMPARE(searches(), 1);
    QCOMPARE(searchRequest(*m_rig, 0).data.value(SearchFileDataKey::FileExtensions).toStringList(),
             QStringList{QStringLiteral("gif")});
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
}

// Deselecting a type below a folder ticked as a whole, of which only the count of four files is
// known. The hit is unticked at once and the change finishes without waiting for the folder's
// listing. That listing is requested as well and gives the other files their ticks later.
void TestRestoreSearchModels::deselectUnderWholeFolderLoadsIt()
{
    SelectedFilesRestoreModel selected;
    FileExtSelectionChanger changer(m_tree, &selected);
    RD* pics = folder(QStringLiteral("Pics"), 4);
    m_tree->insertItem(QStringLiteral(":home:/Pics"), pics, false);
    m_tree->setData(m_tree->indexOfItem(pics), 0, RestoreModel::CheckRole);
    selected.addItem(pics);
    QSignalSpy finished(&changer, &FileExtSelectionChanger::finished);
    changer.changeSelection({}, {QStringLiteral("png")});
    replySearch(*m_rig, 0, page(QJsonArray{hit(QStringLiteral(":home:/Pics"), QStringLiteral("x.png"))}, true),
                waitSearch(1));
    QVERIFY(finished.wait(kWait) || finished.count() == 1);
    // The pointer is taken before the listing arrives and used again after it, so loading the
    // folder has to keep this node and not replace it.
    const RD* x = m_tree->findItemByPath(QStringLiteral(":home:/Pics/x.png"));
    QCOMPARE(x->getCheckState(), 0u);
    QCOMPARE(pics->getCheckState(), 1u);
    QVERIFY(selected.items().isEmpty()); // the listed :home: gave way; Pics' other files are not in the tree yet
    QVERIFY(m_rig->waitRequests(T::BackupGetFiles, 1));
    QCOMPARE(m_rig->filesRequest(0).parent, QStringLiteral(":home:/Pics/"));
    // y.jpg is new and takes over the tick the folder had. x.png was unticked by the change and
    // stays so.
    m_rig->replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("x.png")), fileRow(QStringLiteral("y.jpg"))}, true), 3);
    QTRY_COMPARE_WITH_TIMEOUT(pics->getContentState(), 2u, kWait);
    QCOMPARE(m_tree->findItemByPath(QStringLiteral(":home:/Pics/y.jpg"))->getCheckState(), 2u);
    QCOMPARE(x->getCheckState(), 0u);
}

// A failure on the second jpg page ends the whole change. finished is still emitted, so a listener
// is not left waiting, and the state goes back to Idle.
void TestRestoreSearchModels::errorEndsTheChange()
{
    SelectedFilesRestoreModel selected;
    FileExtSelectionChanger changer(m_tree, &selected);
    QSignalSpy finished(&changer, &FileExtSelectionChanger::finished);
    changer.changeSelection({QStringLiteral("jpg")}, {QStringLiteral("png")});
    const qint64 id = waitSearch(1);
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:/Pics"), 1, 0, QStringLiteral("jpg")), false, QStringLiteral("t1")), id);
    QVERIFY(m_rig->waitRequests(T::SearchInBackupAndDrive, 2));
    // Has to be set before the reply is sent, since the warning is logged while the reply is
    // handled. 117440518 is 0x7000006 in decimal. The test also fails if the warning does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TODO: No error handling 117440518")));
    replySearch(*m_rig, 0x7000006, QByteArray(), id);
    QVERIFY(finished.wait(kWait) || finished.count() == 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(changer.state(), FileExtSelectionChanger::Idle);
    // The first page's change stays; no deselect phase.
    QCOMPARE(m_tree->findItemByPath(QStringLiteral(":home:/Pics/f000.jpg"))->getCheckState(), 2u);
    QCOMPARE(selected.items().size(), 1);
    // Both requests were for jpg, so png was not searched for.
    QCOMPARE(searches(), 2);
}

ORV_GUI_TEST_MAIN(TestRestoreSearchModels)
#include "tst_restoresearchmodels.moc"
