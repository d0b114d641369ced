/*
 * Checks the restore model and its folder proxy against a scripted service that answers only when
 * a test tells it to. A refresh runs in a fixed order: the folder structure is requested, then the
 * shortcuts, then the files of the folder that holds the shortcuts' targets, if there is one.
 * Tests wait for each request before replying, which lets them stop between two steps and start
 * another refresh or send an error. The rig is shared by the whole run, while the model, the proxy
 * and their testers are made anew for each test, and the received requests and the answer counter
 * are reset together.
 */
#include <QtTest>

#include <QAbstractItemModelTester>

#include "browserrig.h"
#include "gui/guiutils.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restoretreeproxy.h"
#include "guitestapp.h"

using namespace browser_test;
using RD = RestoreItemData;

namespace {

// A single last page of eight folders with one own file each. Music is among them although it gets
// no shortcut, and Work gives Documents a sub-folder.
QByteArray structure()
{
    QJsonArray rows;
    for (const char* p : {":home:", ":home:/Desktop", ":home:/Downloads", ":home:/Documents", ":home:/Documents/Work",
                          ":home:/Music", ":home:/Pictures", ":home:/Videos"})
        rows.append(dirRow(QString::fromLatin1(p), 1));
    return page(rows, true);
}

// The values are folder paths, except for :home:, whose value is the text to show for the home
// folder. Five shortcuts result from the six entries.
QByteArray shortcutsWithoutMusic()
{
    QJsonObject o;
    o.insert(QStringLiteral(":desktop:"), QStringLiteral(":home:/Desktop"));
    o.insert(QStringLiteral(":downloads:"), QStringLiteral(":home:/Downloads"));
    o.insert(QStringLiteral(":documents:"), QStringLiteral(":home:/Documents"));
    o.insert(QStringLiteral(":picture:"), QStringLiteral(":home:/Pictures"));
    o.insert(QStringLiteral(":videos:"), QStringLiteral(":home:/Videos"));
    o.insert(QStringLiteral(":home:"), QStringLiteral("Me"));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Returns a heap item for insertItem to take over, which deletes it when the name is already
// present. The state uses the item's own scale: 0 unchecked, 1 partly checked, 2 checked.
RD* file(const QString& name, int state = 0)
{
    auto* f = new RD(name, false, 10, false, 1650000000, 1630000000, 1640000000, QStringLiteral("ab"), 10);
    f->setCheckState(state);
    return f;
}

} // namespace

class TestRestoreBrowserModel : public QObject
{
    Q_OBJECT

private slots:
    // One started rig serves all the tests; if the start fails, QtTest skips them.
    void initTestCase() { QVERIFY(m_rig.start()); }
    void init();
    void cleanup();

    void refreshWithShortcuts();
    void checkingShortcutChecksItsFolder();
    void mergeBesideInsertedFiles();
    void listingOfPresentNames();
    void refreshDuringRefresh();
    void shortcutWithoutListingEndsRefresh();
    void errorsAreLoggedAndLeaveNoItems();
    void deviceResetsSnapshotDate();
    void lookupAndInsert();
    void shortcutsReplyOfAnEarlierTreeIsDropped();

private:
    // A refresh answered with the structure and shortcut replies above, the home folder's files
    // listed; the model is loaded when it returns.
    bool loadTree();
    int filesRequests() const { return m_rig.requests(T::BackupGetFiles).size(); }
    // Answers the oldest listing not answered yet. With one listing answered by loadTree(), for
    // example, it waits until two requests have arrived and then replies. The 3 passed to
    // replyFiles is the requester id the file listings go by; a reply with another id would not be
    // taken.
    bool replyNextFiles(const QByteArray& json, quint32 error = 0)
    {
        const int n = m_answered + 1;
        if (!m_rig.waitRequests(T::BackupGetFiles, n))
            return false;
        // Raised only once the request is there, so a timeout leaves the count in step with the
        // replies really sent.
        m_answered = n;
        m_rig.replyFiles(error, json, 3);
        return true;
    }

    Rig m_rig;
    TagManager m_tags = homeTags(QDir::homePath());
    RestoreModel* m_model = nullptr;
    RestoreTreeProxy* m_proxy = nullptr;
    QAbstractItemModelTester* m_tester = nullptr;
    QAbstractItemModelTester* m_proxyTester = nullptr;
    // Listings answered in the current test. It is compared with the rig's request count, so both
    // have to start from zero together.
    int m_answered = 0;
};

void TestRestoreBrowserModel::init()
{
    // Requests are counted from the start of each test; leftovers of the previous one would
    // satisfy waitRequests too early.
    m_rig.service->clearReceived();
    m_answered = 0;
    m_model = new RestoreModel(m_rig.ipc.get(), &m_rig.pool, &m_tags);
    m_proxy = new RestoreTreeProxy;
    m_proxy->setSourceModel(m_model);
    // The testers check indexes, parents and row signals at every change of the model, and report
    // a violation as a failure of the running test.
    m_tester = new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_proxyTester = new QAbstractItemModelTester(m_proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// Takes things down in reverse: the testers before the models they watch, and the proxy before its
// source model.
void TestRestoreBrowserModel::cleanup()
{
    delete m_proxyTester;
    delete m_tester;
    delete m_proxy;
    // Every test answers each request, so no unit outlives it and takes the next test's replies.
    delete m_model;
}

// Walks one refresh through its three requests and returns false at the first that does not
// arrive. It counts from zero requests, so it has to be the first refresh of a test. Afterwards
// one listing is answered, and the next file request has index 1.
bool TestRestoreBrowserModel::loadTree()
{
    QSignalSpy finished(m_model, &RestoreModel::refreshFinished);
    m_model->setDeviceId(QStringLiteral("dev"));
    if (!m_rig.waitRequests(T::BackupDirStruct, 1))
        return false;
    replyStruct(m_rig, 0, structure());
    if (!m_rig.waitRequests(T::BackupGetShortcuts, 1))
        return false;
    replyShortcuts(m_rig, 0, shortcutsWithoutMusic());
    // The shortcuts' ancestor: the home folder's files.
    if (!replyNextFiles(page(QJsonArray{fileRow(QStringLiteral("h.txt"))}, true)))
        return false;
    // wait() sees only signals emitted after it begins; the count covers a refresh that had ended
    // by then.
    return finished.wait(kWait) || finished.count() == 1;
}

void TestRestoreBrowserModel::refreshWithShortcuts()
{
    QSignalSpy started(m_model, &RestoreModel::refreshStarted);
    QSignalSpy finished(m_model, &RestoreModel::refreshFinished);
    QVERIFY(loadTree());
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    // The five shortcuts lead to folders with the same parent, so a single listing is enough for
    // them.
    QCOMPARE(filesRequests(), 1);
    QCOMPARE(m_rig.filesRequest(0).parent, QStringLiteral(":home:/"));

    // The row order is the model's own, not the reply's: QJsonObject sorts its keys, which puts
    // :documents: before :downloads:, while Downloads is the earlier row here.
    const QList<int> expected{QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation,
                              QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation,
                              QStandardPaths::MoviesLocation};
    const RD* root = m_model->rootItem().get();
    // Five shortcuts and the real home folder. Music is found only below the latter.
    QCOMPARE(root->childCount(), 6);
    for (int i = 0; i < expected.size(); ++i) {
        const RD* shortcut = root->child(i);
        QCOMPARE(shortcut->getStandardLocation(), expected.at(i));
        QVERIFY(shortcut->getLinkedCopy());
        // The link runs both ways: the shortcut knows its folder as linked copy, and the folder
        // knows the shortcut as source.
        QCOMPARE(shortcut->getLinkedCopy()->getSource(), shortcut);
        const QModelIndex index = m_model->index(i, 0);
        // A shortcut shows no rows of its own, even the one for Documents, whose folder contains
        // Work.
        QCOMPARE(m_model->rowCount(index), 0);
        QCOMPARE(index.data(RestoreModel::DisplayNameRole).toString(),
                 GuiUtils::getStandardLocationName(QStandardPaths::StandardLocation(expected.at(i))));
    }
    QCOMPARE(root->child(2)->getLinkedCopy(), m_model->findItemByPath(QStringLiteral(":home:/Documents")));
    // The home tag shows the reply's home text; the real Documents folder its shortcut's name.
    const QModelIndex home = m_model->index(5, 0);
    QCOMPARE(home.data(RestoreModel::DisplayNameRole).toString(), QStringLiteral("Me"));
    const QModelIndex docs = m_model->findIndexByPath(QStringLiteral(":home:/Documents"));
    QCOMPARE(docs.data(RestoreModel::DisplayNameRole).toString(),
             GuiUtils::getStandardLocationName(QStandardPaths::DocumentsLocation));
    QCOMPARE(m_model->findItemByPath(QStringLiteral(":home:/h.txt"))->getSize(), 10u);
    // -1 is the width of an invalid QSize, so the header offers no width hint.
    QCOMPARE(m_model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().width(), -1);

    // The folder pane: folders only, shortcut items without rows.
    const QModelIndex proxyHome = m_proxy->index(5, 0);
    QCOMPARE(proxyHome.data(RestoreModel::DisplayNameRole).toString(), QStringLiteral("Me"));
    // The source model has seven rows here, the seventh being h.txt. Work is not counted because
    // it sits below Documents.
    QCOMPARE(m_proxy->rowCount(proxyHome), 6); // the six folders, not h.txt
    QCOMPARE(m_proxy->rowCount(m_proxy->index(0, 0)), 0);
    QCOMPARE(m_proxy->rowCount(), 6);
}

// The check role runs opposite to the item's own state: role 0 stands for checked, which is state
// 2, role 2 for unchecked, which is state 0, and 1 is partly checked in both. Writing role 0 to
// the Documents shortcut therefore gives the folder state 2, and reading the folder's role gives 0
// again.
void TestRestoreBrowserModel::checkingShortcutChecksItsFolder()
{
    QVERIFY(loadTree());
    const QModelIndex shortcut = m_model->index(2, 0);
    QVERIFY(m_model->setData(shortcut, 0, RestoreModel::CheckRole));
    QCOMPARE(shortcut.data(RestoreModel::CheckRole).toInt(), 0);
    const RD* docs = m_model->findItemByPath(QStringLiteral(":home:/Documents"));
    QCOMPARE(docs->getCheckState(), 2u);
    // Checking goes down to the sub-folders, also when it starts at the shortcut.
    QCOMPARE(m_model->findItemByPath(QStringLiteral(":home:/Documents/Work"))->getCheckState(), 2u);
    QCOMPARE(m_model->findIndexByPath(QStringLiteral(":home:/Documents")).data(RestoreModel::CheckRole).toInt(), 0);
    // Only Documents is checked among the home folder's children, so the home folder is partly
    // checked.
    QCOMPARE(m_model->findIndexByPath(QStringLiteral(":home:")).data(RestoreModel::CheckRole).toInt(), 1);
    // Writing 2 unchecks, and the folder's state comes back to the shortcut.
    QVERIFY(m_model->setData(m_model->findIndexByPath(QStringLiteral(":home:/Documents")), 2, RestoreModel::CheckRole));
    QCOMPARE(shortcut.data(RestoreModel::CheckRole).toInt(), 2);
    QVERIFY(m_model->setData(shortcut, true, RestoreModel::HoveredRole));
    QVERIFY(shortcut.data(RestoreModel::HoveredRole).toBool());
    // Hovering belongs to the one row; the neighbouring shortcut stays as it was.
    QVERIFY(!m_model->index(1, 0).data(RestoreModel::HoveredRole).toBool());
}

void TestRestoreBrowserModel::mergeBesideInsertedFiles()
{
    QVERIFY(loadTree());
    // A search placed x.txt before the folder's listing arrived.
    RD* placed = m_model->insertItem(QStringLiteral(":home:/Documents/x.txt"), file(QStringLiteral("x.txt")), false);
    const QModelIndex docs = m_model->findIndexByPath(QStringLiteral(":home:/Documents"));
    m_model->processFilesParentDir(m_model->index(2, 0)); // the Documents shortcut: its folder is listed
    QVERIFY(m_rig.waitRequests(T::BackupGetFiles, 2));
    // Asking through the shortcut requests its folder's path, closed by a slash.
    QCOMPARE(m_rig.filesRequest(1).parent, QStringLiteral(":home:/Documents/"));
    m_model->processFilesParentDir(docs); // loading: nothing more
    // The reply contains x.txt, which is in the tree already, and b.txt twice. Before it the rows
    // are Work and x.txt; afterwards b.txt stands before x.txt and a.txt behind it, each name once
    // and the files in reply order.
    QVERIFY(replyNextFiles(page(QJsonArray{fileRow(QStringLiteral("b.txt")), fileRow(QStringLiteral("x.txt")),
                                           fileRow(QStringLiteral("a.txt")), fileRow(QStringLiteral("b.txt"))},
                                true)));
    const RD* folder = m_model->findItemByPath(QStringLiteral(":home:/Documents"));
    QTRY_COMPARE_WITH_TIMEOUT(folder->getContentState(), 2u, kWait);
    QCOMPARE(filesRequests(), 2);
    QCOMPARE(childNames(folder), (QStringList{QStringLiteral("Work"), QStringLiteral("b.txt"), QStringLiteral("x.txt"),
                                              QStringLiteral("a.txt")}));
    // The node placed earlier stays, rather than being replaced by the listing's item of the same
    // name, so pointers to it remain usable.
    QCOMPARE(folder->child(2), placed);
    // Rows were inserted on both sides of x.txt, so each index has to lead to the node now at that
    // row.
    for (int row = 0; row < m_model->rowCount(docs); ++row)
        QCOMPARE(m_model->index(row, 0, docs).internalPointer(), static_cast<void*>(folder->child(row)));
    // Loaded: no second listing.
    m_model->processFilesParentDir(docs);
    // Listing a single folder does not count as a refresh.
    QCOMPARE(m_model->isRefreshing(), false);
}

// Covers a listing that brings no new name. No row is inserted, yet the folder's check state has
// to be worked out again, because its files are now known one by one.
void TestRestoreBrowserModel::listingOfPresentNames()
{
    QVERIFY(loadTree());
    const QModelIndex pictures = m_model->findIndexByPath(QStringLiteral(":home:/Pictures"));
    QVERIFY(m_model->setData(pictures, 0, RestoreModel::CheckRole)); // its unloaded file selected
    // The last argument keeps the state passed in: p.txt stays unchecked although its folder is
    // checked.
    RD* p = m_model->insertItem(QStringLiteral(":home:/Pictures/p.txt"), file(QStringLiteral("p.txt"), 0), true);
    QCOMPARE(p->getCheckState(), 0u);
    const RD* folder = m_model->findItemByPath(QStringLiteral(":home:/Pictures"));
    // The selected files not loaded yet and the unchecked p.txt together make the folder partly
    // checked.
    QCOMPARE(folder->getCheckState(), 1u);

    // The spies start after the set-up, so they count only what the listing causes.
    QSignalSpy changed(m_model, &RestoreModel::dataChanged);
    QSignalSpy checked(m_model, &RestoreModel::itemChecked);
    QSignalSpy inserted(m_model, &RestoreModel::rowsInserted);
    m_model->processFilesParentDir(pictures);
    QVERIFY(replyNextFiles(page(QJsonArray{fileRow(QStringLiteral("p.txt"))}, true)));
    QTRY_COMPARE_WITH_TIMEOUT(folder->getContentState(), 2u, kWait);
    QCOMPARE(folder->getCheckState(), 0u); // only p.txt counts now, unchecked
    // The folder's own row is the only one reported: its state went from 1 to 0.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), QModelIndex(pictures));
    QCOMPARE(checked.count(), 1);
    QCOMPARE(inserted.count(), 0);
    // The mark for selected but unloaded files must end with the listing, or the folder would go
    // on counting a file that is not there.
    QVERIFY(!folder->isOwnSelected());
}

// Starts a second refresh while the first still waits for its structure. Each start is paired with
// one finish: the second start ends the first refresh at once, so two starts and one finish are
// seen before any reply is sent.
void TestRestoreBrowserModel::refreshDuringRefresh()
{
    QSignalSpy started(m_model, &RestoreModel::refreshStarted);
    QSignalSpy finished(m_model, &RestoreModel::refreshFinished);
    m_model->setDeviceId(QStringLiteral("dev"));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    m_model->refresh();
    QCOMPARE(started.count(), 2);
    QCOMPARE(finished.count(), 1);
    // The first unit still waits: the second does not ask yet, or their replies would mix.
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 1);
    // The name :old: marks the first unit's result. This reply frees the way for the second unit's
    // request, but must not reach the tree.
    replyStruct(m_rig, 0, page(QJsonArray{dirRow(QStringLiteral(":old:"))}, true));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 2));
    QCOMPARE(m_model->rootItem()->childCount(), 0); // the late result dropped
    replyStruct(m_rig, 0, page(QJsonArray{dirRow(QStringLiteral(":home:"))}, true));
    QVERIFY(m_rig.waitRequests(T::BackupGetShortcuts, 1));
    // Without shortcuts there is no folder to list, so the refresh ends with this reply.
    replyShortcuts(m_rig, 0, QByteArray("{}"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kWait);
    QCOMPARE(childNames(m_model->rootItem().get()), QStringList{QStringLiteral(":home:")});
    QCOMPARE(started.count(), 2);
}

void TestRestoreBrowserModel::shortcutWithoutListingEndsRefresh()
{
    // A shortcut to a top-level folder has no ancestor to list.
    QSignalSpy finished(m_model, &RestoreModel::refreshFinished);
    m_model->setDeviceId(QStringLiteral("dev"));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    replyStruct(m_rig, 0, page(QJsonArray{dirRow(QStringLiteral(":desk:"), 2)}, true));
    QVERIFY(m_rig.waitRequests(T::BackupGetShortcuts, 1));
    replyShortcuts(m_rig, 0, QByteArray("{\":desktop:\":\":desk:\"}"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWait);
    // The shortcut and the folder it leads to, both at top level.
    QCOMPARE(m_model->rootItem()->childCount(), 2);
    QCOMPARE(m_model->rootItem()->child(0)->getLinkedCopy(), m_model->findItemByPath(QStringLiteral(":desk:")));
    // loadTree() sees a listing at this stage; here the refresh has to end without one.
    QCOMPARE(filesRequests(), 0);
    // A reply with none asked for is dropped: it links nothing twice and sets no texts.
    QSignalSpy texts(m_model, &RestoreModel::dataChanged);
    replyShortcuts(m_rig, 0, QByteArray("{\":desktop:\":\":desk:\"}"));
    // Taken before the listing asked for after it, which comes over the same link.
    m_model->processFilesParentDir(m_model->findIndexByPath(QStringLiteral(":desk:")));
    QVERIFY(replyNextFiles(page(QJsonArray{fileRow(QStringLiteral("d.txt"))}, true)));
    const RD* desk = m_model->findItemByPath(QStringLiteral(":desk:"));
    QTRY_COMPARE_WITH_TIMEOUT(desk->getContentState(), 2u, kWait);
    QCOMPARE(m_model->rootItem()->childCount(), 2);
    // The listing may report changes of the :desk: folder itself, so only a change of row 0, the
    // shortcut, would show that the unrequested reply was used.
    for (const QList<QVariant>& change : qAsConst(texts))
        QVERIFY(change.at(0).toModelIndex() != m_model->index(0, 0));
    QCOMPARE(finished.count(), 1);
}

// Lets the shortcuts and then a listing fail with the same code. Either failure is logged, adds
// nothing to the tree and leaves the model able to go on.
void TestRestoreBrowserModel::errorsAreLoggedAndLeaveNoItems()
{
    QSignalSpy finished(m_model, &RestoreModel::refreshFinished);
    m_model->setDeviceId(QStringLiteral("dev"));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    replyStruct(m_rig, 0, structure());
    QVERIFY(m_rig.waitRequests(T::BackupGetShortcuts, 1));
    // Announced before the reply that triggers it; QtTest fails the test if the message does not
    // come. 117440518 is 0x7000006 in decimal, the code sent below.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Backup get shortcuts error! Error:  117440518")));
    replyShortcuts(m_rig, 0x7000006, QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWait);
    // The structure stays although the shortcuts failed: the home folder is there, without any
    // shortcut before it.
    QCOMPARE(m_model->rootItem()->childCount(), 1);
    QCOMPARE(filesRequests(), 0);

    const QModelIndex work = m_model->findIndexByPath(QStringLiteral(":home:/Documents/Work"));
    m_model->processFilesParentDir(work);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TODO: No error handling 117440518")));
    QVERIFY(replyNextFiles(QByteArray(), 0x7000006));
    const RD* folder = m_model->findItemByPath(QStringLiteral(":home:/Documents/Work"));
    // A failed listing puts the folder back to 0, not loaded. At 2 a further call would ask for
    // nothing, as for a folder already listed.
    QTRY_COMPARE_WITH_TIMEOUT(folder->getContentState(), 0u, kWait);
    // Loaded again on the next request.
    m_model->processFilesParentDir(work);
    QVERIFY(replyNextFiles(page(QJsonArray{fileRow(QStringLiteral("w.txt"))}, true)));
    QTRY_COMPARE_WITH_TIMEOUT(folder->getContentState(), 2u, kWait);
    QCOMPARE(childNames(folder), QStringList{QStringLiteral("w.txt")});
    // Neither the failed nor the repeated listing of Work reports the end of a refresh.
    QCOMPARE(finished.count(), 1);
}

// A date set for one device must not carry over to the next. Both the property and the date in the
// second structure request are checked, since the request is what decides the tree shown.
void TestRestoreBrowserModel::deviceResetsSnapshotDate()
{
    // Setting the date starts a refresh by itself, before any device is set.
    m_model->setSnapshotDate(1650000000);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    QCOMPARE(structRequest(m_rig, 0).date, 1650000000u);
    replyStruct(m_rig, 0, page(QJsonArray{}, true));
    QVERIFY(m_rig.waitRequests(T::BackupGetShortcuts, 1));
    replyShortcuts(m_rig, 0, QByteArray("{}"));
    // The first refresh is brought to its end, so the change of device below starts from an idle
    // model.
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isRefreshing(), kWait);
    m_model->setDeviceId(QStringLiteral("other"));
    QCOMPARE(m_model->snapshotDate(), 0u);
    // The requests add up within a test, so the new device's one is the second, at index 1.
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 2));
    QCOMPARE(structRequest(m_rig, 1).date, 0u);
    QCOMPARE(structRequest(m_rig, 1).device, QStringLiteral("other"));
    replyStruct(m_rig, 0, page(QJsonArray{}, true));
    QVERIFY(m_rig.waitRequests(T::BackupGetShortcuts, 2));
    replyShortcuts(m_rig, 0, QByteArray("{}"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isRefreshing(), kWait);
}

void TestRestoreBrowserModel::lookupAndInsert()
{
    // Works on a bare tree without any request: insertItem builds everything needed below.
    m_model->clear();
    const RD* root = m_model->rootItem().get();
    // The root has an item but no valid index, so the two lookups differ for an empty path.
    QVERIFY(!m_model->findIndexByPath(QString()).isValid());
    QCOMPARE(m_model->findItemByPath(QString()), root);
    // Empty path parts are skipped, so slashes alone lead to the root, and a leading or doubled
    // slash does no harm in a longer path.
    QCOMPARE(m_model->findItemByPath(QStringLiteral("///")), root);

    // Folders missing on the way are created: this call adds :home: and B, the next one A. Folders
    // are kept sorted by name, so A comes first although it was added later.
    RD* f = m_model->insertItem(QStringLiteral(":home:/B/f.txt"), file(QStringLiteral("f.txt")), false);
    m_model->insertItem(QStringLiteral(":home:/A/g.txt"), file(QStringLiteral("g.txt")), false);
    QCOMPARE(childNames(m_model->findItemByPath(QStringLiteral(":home:"))), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // A lookup creates nothing; an unknown folder gives null or an invalid index.
    QVERIFY(!m_model->findItemByPath(QStringLiteral(":home:/C/f.txt")));
    QVERIFY(!m_model->findIndexByPath(QStringLiteral(":home:/C")).isValid());
    QCOMPARE(m_model->findItemByPath(QStringLiteral("/:home://B/f.txt")), f);
    QCOMPARE(m_model->findIndexByPath(QStringLiteral(":home:/B/f.txt")).internalPointer(), static_cast<void*>(f));

    // The same name again: the node already there, the passed one deleted (the leak check sees it).
    QCOMPARE(m_model->insertItem(QStringLiteral(":home:/B/f.txt"), file(QStringLiteral("f.txt"), 2), true), f);
    // The node kept has taken over the state 2 of the deleted one. B holds just this file and
    // becomes checked; :home: also holds the unchecked A, so it is only partly checked.
    QCOMPARE(f->getCheckState(), 2u);
    QCOMPARE(m_model->findItemByPath(QStringLiteral(":home:/B"))->getCheckState(), 2u);
    QCOMPARE(m_model->findItemByPath(QStringLiteral(":home:"))->getCheckState(), 1u);
    // Without keeping its state, a new item takes its folder's.
    RD* h = m_model->insertItem(QStringLiteral(":home:/B/h.txt"), file(QStringLiteral("h.txt"), 0), false);
    // Passed in with state 0, it ends with the 2 of folder B.
    QCOMPARE(h->getCheckState(), 2u);
}

void TestRestoreBrowserModel::shortcutsReplyOfAnEarlierTreeIsDropped()
{
    // The shortcuts reply carries no id: after a quick refresh, the first tree's reply must not
    // be taken for the second tree and its home text.
    const QByteArray tree = page(QJsonArray{dirRow(QStringLiteral(":home:"), 1)}, true);
    QStringList homeTexts;
    // Collects the text at every change, so an "Old" shown for a moment would be caught even if
    // "New" replaced it later.
    connect(m_model, &RestoreModel::dataChanged, this, [&](const QModelIndex& index) {
        homeTexts << index.data(RestoreModel::DisplayNameRole).toString();
    });
    QSignalSpy finished(m_model, &RestoreModel::refreshFinished);
    m_model->setDeviceId(QStringLiteral("dev"));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    replyStruct(m_rig, 0, tree);
    QVERIFY(m_rig.waitRequests(T::BackupGetShortcuts, 1));
    // The first tree's shortcuts request is still unanswered here, so its reply will arrive in the
    // middle of the second refresh.
    m_model->refresh();
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 2));
    replyStruct(m_rig, 0, tree);
    // The second tree has to be in place before the old reply is sent; otherwise there would be no
    // home folder for that reply to be wrongly applied to.
    QTRY_COMPARE_WITH_TIMEOUT(m_model->rootItem()->childCount(), 1, kWait);

    replyShortcuts(m_rig, 0, QByteArray("{\":home:\":\"Old\"}")); // the first tree's
    QVERIFY(m_rig.waitRequests(T::BackupGetShortcuts, 2));
    // The old reply must not end the second refresh, which still waits for its own.
    QCOMPARE(m_model->isRefreshing(), true);
    replyShortcuts(m_rig, 0, QByteArray("{\":home:\":\"New\"}"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isRefreshing(), kWait);
    QCOMPARE(m_model->index(0, 0).data(RestoreModel::DisplayNameRole).toString(), QStringLiteral("New"));
    QCOMPARE(homeTexts, QStringList{QStringLiteral("New")});
    QCOMPARE(finished.count(), 2); // the first refresh ended by the second, the second by its reply
    // One request for each tree: dropping the old reply leads to no additional one.
    QCOMPARE(m_rig.typesUntilMarker().count(toCode(T::BackupGetShortcuts)), 2);
}

ORV_GUI_TEST_MAIN(TestRestoreBrowserModel)
#include "tst_restorebrowsermodel.moc"
