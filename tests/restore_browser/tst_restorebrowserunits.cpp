/*
 * Runs the two listing units in the rig's pool, without the restore model, and checks what they
 * request and deliver. A unit asks for one page, waits for the reply and goes on with the page's
 * token until a page is marked as last; then it reports once through its done signal. A root is
 * delivered only on success: a service error or bad page gives its code and a null root, a stop
 * gives error 0 and a null root. The tests send every page themselves, so they can act between two
 * of them.
 */
#include <QtTest>

#include <QDir>

#include "browserrig.h"
#include "processingunits/restoredirstruct.h"
#include "processingunits/restorefilesparentdir.h"

using namespace browser_test;

namespace {

// Filled by the done signal of a structure unit. The count shows whether the signal came, and that
// it came only once; the root is null after an error or a stop.
struct StructResult
{
    int count = 0;
    uint error = 0;
    RestoreItemDataSPtr root;
};

// As above for a file listing, with the folder index the unit hands back so that the receiver
// knows which folder the files belong to.
struct FilesResult
{
    int count = 0;
    uint error = 0;
    QPersistentModelIndex index;
    RestoreItemDataSPtr root;
};

} // namespace

class TestRestoreBrowserUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_rig.start()); }
    void init() { m_rig.service->clearReceived(); }

    void structureOverThreePages();
    void structureEmptyLastPage();
    void structureRefusedPages_data();
    void structureRefusedPages();
    void structureStopBetweenPages();
    void stopWhileQueuedInPool();
    void contentFilesOnlyInReplyOrder();
    void contentTakesFolderState_data();
    void contentTakesFolderState();
    void contentStopAndError();

private:
    // The unit works in a pool thread; the queued connection with this object as context runs the
    // lambda in the test's thread, so the result needs no lock. It is captured by reference and
    // must live until done has come. The returned pointer turns null once the unit is deleted.
    QPointer<IProcessingUnit> runStruct(StructResult& result)
    {
        auto* unit = new RestoreDirStruct(QStringLiteral("dev"), 1700000000, m_rig.ipc.get(), &m_tags);
        connect(unit, &RestoreDirStruct::done, this, [&result](uint error, RestoreItemDataSPtr root) {
            ++result.count;
            result.error = error;
            result.root = root;
        }, Qt::QueuedConnection);
        return m_rig.pool.addUnit(unit);
    }
    // The index is persistent, so it follows its row if the model changes while the unit works.
    QPointer<IProcessingUnit> runFiles(const QPersistentModelIndex& index, FilesResult& result)
    {
        auto* unit = new RestoreFilesParentDir(index, QStringLiteral("dev"), 1700000000, m_rig.ipc.get());
        connect(unit, &RestoreFilesParentDir::done, this,
                [&result](uint error, QPersistentModelIndex selected, RestoreItemDataSPtr root) {
                    ++result.count;
                    result.error = error;
                    result.index = selected;
                    result.root = root;
                }, Qt::QueuedConnection);
        return m_rig.pool.addUnit(unit);
    }

    Rig m_rig;
    TagManager m_tags = homeTags(QDir::homePath());
};

void TestRestoreBrowserUnits::structureOverThreePages()
{
    StructResult result;
    runStruct(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    const StructRequest first = structRequest(m_rig, 0);
    QCOMPARE(first.device, QStringLiteral("dev"));
    QCOMPARE(first.date, 1700000000u);
    QCOMPARE(first.pageSize, 1000u);
    // The first page is asked for with an empty token.
    QCOMPARE(first.token, QString());
    // Rows of the wrong form and paths with refused names are skipped.
    replyStruct(m_rig, 0, page(QJsonArray{dirRow(QStringLiteral(":home:")), dirRow(QStringLiteral(":home:/B"), 3),
                                          QJsonArray{QStringLiteral(":home:/short")}, QStringLiteral("not a row"),
                                          QJsonArray{5, 1}, dirRow(QStringLiteral(":home:/../x"), 1)},
                                false, QStringLiteral("t1")));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 2));
    QCOMPARE(structRequest(m_rig, 1).token, QStringLiteral("t1"));
    // A is never listed itself; it has to be created as the parent of Deep.
    replyStruct(m_rig, 0, page(QJsonArray{dirRow(QStringLiteral(":home:/A/Deep"), 2)}, false, QStringLiteral("t2")));
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 3));
    QCOMPARE(structRequest(m_rig, 2).token, QStringLiteral("t2"));
    QCOMPARE(result.count, 0); // nothing before the last page
    replyStruct(m_rig, 0, page(QJsonArray{dirRow(QStringLiteral(":flash:/Stick"), 1)}, true));
    // Spins the event loop, without which the queued done call would not be delivered.
    QVERIFY(QTest::qWaitFor([&] { return result.count > 0; }, kWait));
    QCOMPARE(result.count, 1);
    QCOMPARE(result.error, 0u);
    QVERIFY(result.root);
    // Sorted by name, not in order of arrival: :flash: came with the last page.
    QCOMPARE(childNames(result.root.get()), (QStringList{QStringLiteral(":flash:"), QStringLiteral(":home:")}));
    const RestoreItemData* home = result.root->child(1);
    QCOMPARE(childNames(home), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // The second argument of dirRow arrives as the folder's own file count.
    QCOMPARE(home->child(1)->getOwnFileCount(), 3u);
    QCOMPARE(home->child(0)->child(0)->getOwnFileCount(), 2u);
    QVERIFY(home->child(0)->child(0)->isFolder());
    // The home tag shows the home folder's name and carries its special-folder id.
    QCOMPARE(home->getStandardLocation(), int(QStandardPaths::HomeLocation));
    QCOMPARE(home->getDisplayName(), QDir(QDir::homePath()).dirName());
    // -1 marks a folder that is no standard location.
    QCOMPARE(result.root->child(0)->getStandardLocation(), -1);
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 3);
}

// An empty backup is a valid result: a root without children, to be told apart from the null root
// of an error or a stop.
void TestRestoreBrowserUnits::structureEmptyLastPage()
{
    StructResult result;
    runStruct(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    replyStruct(m_rig, 0, page(QJsonArray{}, true));
    QVERIFY(QTest::qWaitFor([&] { return result.count > 0; }, kWait));
    QCOMPARE(result.error, 0u);
    QVERIFY(result.root);
    QCOMPARE(result.root->childCount(), 0);
}

void TestRestoreBrowserUnits::structureRefusedPages_data()
{
    QTest::addColumn<quint32>("error");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<uint>("expected");
    // The page itself is valid here, so the service's error has to win over the content.
    QTest::newRow("service error") << 0x7000006u << page(QJsonArray{dirRow(QStringLiteral(":home:"))}, true) << 0x7000006u;
    QTest::newRow("array, not an object") << 0u << QByteArray("[1,2]") << ListingPager::BAD_PAGE_ERROR;
    QTest::newRow("not JSON") << 0u << QByteArray("oops") << ListingPager::BAD_PAGE_ERROR;
    // Without a token the next page could not be asked for, so the listing cannot be completed.
    QTest::newRow("non-last page without token") << 0u << page(QJsonArray{}, false) << ListingPager::BAD_PAGE_ERROR;
}

void TestRestoreBrowserUnits::structureRefusedPages()
{
    QFETCH(quint32, error);
    QFETCH(QByteArray, reply);
    QFETCH(uint, expected);
    StructResult result;
    runStruct(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    replyStruct(m_rig, error, reply);
    QVERIFY(QTest::qWaitFor([&] { return result.count > 0; }, kWait));
    QCOMPARE(result.error, expected);
    QVERIFY(!result.root);
    // The unit gives up at the first refused page, with no second attempt.
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 1);
}

void TestRestoreBrowserUnits::structureStopBetweenPages()
{
    StructResult result;
    QPointer<IProcessingUnit> unit = runStruct(result);
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 1));
    // Still alive, because it is waiting for the reply.
    QVERIFY(unit);
    unit->stop();
    // Not the last page and with a token, so a unit that was not stopped would send a second
    // request.
    replyStruct(m_rig, 0, page(QJsonArray{dirRow(QStringLiteral(":home:"))}, false, QStringLiteral("t1")));
    QVERIFY(QTest::qWaitFor([&] { return result.count > 0; }, kWait));
    // A stop is not an error: done still comes, with code 0 and no tree.
    QCOMPARE(result.error, 0u);
    QVERIFY(!result.root);
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 1);
}

void TestRestoreBrowserUnits::stopWhileQueuedInPool()
{
    // Three units hold the pool's threads; a fourth waits in its queue and is stopped there.
    StructResult busy[3];
    for (StructResult& r : busy)
        runStruct(r);
    // Three requests show that all three units are running, so the next one has to queue.
    QVERIFY(m_rig.waitRequests(T::BackupDirStruct, 3));
    StructResult queued;
    QPointer<IProcessingUnit> unit = runStruct(queued);
    QVERIFY(unit);
    unit->stop();
    // The stop must not end this thread's event loop: the loop ends by the call posted after it.
    QEventLoop loop;
    // The 7 tells the two ways out apart: if stop() had quit this thread's loop, exec() would
    // return 0 before the posted call ran.
    QMetaObject::invokeMethod(this, [&loop] { loop.exit(7); }, Qt::QueuedConnection);
    QCOMPARE(loop.exec(), 7);
    for (int i = 0; i < 3; ++i)
        replyStruct(m_rig, 0, page(QJsonArray{}, true));
    // The stopped unit reports only after a busy one has made room, so the replies above have to
    // come first.
    QVERIFY(QTest::qWaitFor([&] { return queued.count > 0; }, kWait));
    QCOMPARE(queued.error, 0u);
    QVERIFY(!queued.root);
    // The queued unit ended without asking the service for anything.
    QCOMPARE(m_rig.requests(T::BackupDirStruct).size(), 3);
    for (const StructResult& r : busy)
        QCOMPARE(r.count, 1);
}

void TestRestoreBrowserUnits::contentFilesOnlyInReplyOrder()
{
    // The root is on the stack and owns the nodes appended to it, so home and docs are not deleted
    // here.
    RestoreItemData root;
    auto* home = new RestoreItemData(QStringLiteral(":home:"), true, 0, false, 0, 0, 0, QString(), 0);
    root.appendChild(home);
    auto* docs = new RestoreItemData(QStringLiteral("Docs"), true, 0, false, 0, 0, 0, QString(), 0);
    home->appendChild(docs);
    NodeModel model({docs});
    FilesResult result;
    runFiles(QPersistentModelIndex(model.index(0, 0)), result);
    QVERIFY(m_rig.waitRequests(T::BackupGetFiles, 1));
    const FilesRequest request = m_rig.filesRequest(0);
    // The path is put together from the names of the folder and its parents, with a slash at the
    // end.
    QCOMPARE(request.parent, QStringLiteral(":home:/Docs/"));
    QCOMPARE(request.id, 3);
    QCOMPARE(request.pageSize, 1000u);
    QCOMPARE(request.date, 1700000000u);
    // Another requester's reply is not this unit's.
    m_rig.replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("other"))}, true), 0);
    // Only z.txt and a.txt are to remain: the sub-folder, the row that is too short and the name
    // ".." are passed over. Z before a shows that files are not sorted.
    m_rig.replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("z.txt"), 5), folderRow(QStringLiteral("Sub")),
                                        QJsonArray{QStringLiteral("short"), 1, true}, fileRow(QStringLiteral("..")),
                                        fileRow(QStringLiteral("a.txt"), 7)},
                                 false, QStringLiteral("n1")),
                     3);
    QVERIFY(m_rig.waitRequests(T::BackupGetFiles, 2));
    QCOMPARE(m_rig.filesRequest(1).token, QStringLiteral("n1"));
    QCOMPARE(m_rig.filesRequest(1).parent, QStringLiteral(":home:/Docs/"));
    // The fields are read by position. Sizes, times and version count all have different values,
    // so two swapped columns would show in the checks below.
    m_rig.replyFiles(0, page(QJsonArray{QJsonArray{QStringLiteral("m.txt"), 1650000000, true, 9, QStringLiteral("cd"), true,
                                                   1630000000, 1640000000, 30, 3}},
                             true),
                     3);
    QVERIFY(QTest::qWaitFor([&] { return result.count > 0; }, kWait));
    QCOMPARE(result.count, 1);
    QCOMPARE(result.error, 0u);
    QCOMPARE(result.index, QPersistentModelIndex(model.index(0, 0)));
    QVERIFY(result.root);
    QCOMPARE(childNames(result.root.get()), (QStringList{QStringLiteral("z.txt"), QStringLiteral("a.txt"), QStringLiteral("m.txt")}));
    const RestoreItemData* m = result.root->child(2);
    QVERIFY(!m->isFolder());
    QCOMPARE(m->getSize(), 9u);
    QCOMPARE(m->getDate(), 1650000000u);
    QCOMPARE(m->getSha256(), QStringLiteral("cd"));
    QVERIFY(m->hasSeveralVersions());
    QCOMPARE(m->getCreationTime(), 1630000000u);
    QCOMPARE(m->getModificationTime(), 1640000000u);
    QCOMPARE(m->getTotalVersionsSize(), 30u);
    QCOMPARE(m->getVersionCount(), 3u);
}

// Files of a partly checked folder come in unchecked: the folder's state does not say which of
// them were meant.
void TestRestoreBrowserUnits::contentTakesFolderState_data()
{
    QTest::addColumn<int>("folderState");
    QTest::addColumn<int>("fileState");
    QTest::newRow("checked") << 2 << 2;
    QTest::newRow("partly checked") << 1 << 0;
    QTest::newRow("unchecked") << 0 << 0;
}

void TestRestoreBrowserUnits::contentTakesFolderState()
{
    QFETCH(int, folderState);
    QFETCH(int, fileState);
    RestoreItemData root;
    auto* folder = new RestoreItemData(QStringLiteral(":home:"), true, 0, false, 0, 0, 0, QString(), 0);
    root.appendChild(folder);
    // Set before the unit is created, so the state is there whenever the unit reads it.
    folder->setCheckState(folderState);
    NodeModel model({folder});
    FilesResult result;
    runFiles(QPersistentModelIndex(model.index(0, 0)), result);
    QVERIFY(m_rig.waitRequests(T::BackupGetFiles, 1));
    m_rig.replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("a")), fileRow(QStringLiteral("b"))}, true), 3);
    QVERIFY(QTest::qWaitFor([&] { return result.count > 0; }, kWait));
    QVERIFY(result.root);
    QCOMPARE(result.root->childCount(), 2);
    // The delivered files already carry their state, before any model takes them over.
    for (const RestoreItemData* file : result.root->getChildren())
        QCOMPARE(int(file->getCheckState()), fileState);
}

void TestRestoreBrowserUnits::contentStopAndError()
{
    RestoreItemData root;
    auto* folder = new RestoreItemData(QStringLiteral(":home:"), true, 0, false, 0, 0, 0, QString(), 0);
    root.appendChild(folder);
    NodeModel model({folder});
    {
        // Each part has its own result, so the second count starts at zero.
        FilesResult result;
        QPointer<IProcessingUnit> unit = runFiles(QPersistentModelIndex(model.index(0, 0)), result);
        QVERIFY(m_rig.waitRequests(T::BackupGetFiles, 1));
        QVERIFY(unit);
        unit->stop();
        // Another page is announced, so the single request counted below shows that the stop took
        // effect.
        m_rig.replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("a"))}, false, QStringLiteral("n1")), 3);
        QVERIFY(QTest::qWaitFor([&] { return result.count > 0; }, kWait));
        QCOMPARE(result.error, 0u);
        QVERIFY(!result.root);
        QCOMPARE(m_rig.requests(T::BackupGetFiles).size(), 1);
    }
    // Without this, the first part's request would satisfy the wait in the second, and the error
    // could be sent too early.
    m_rig.service->clearReceived();
    {
        FilesResult result;
        runFiles(QPersistentModelIndex(model.index(0, 0)), result);
        QVERIFY(m_rig.waitRequests(T::BackupGetFiles, 1));
        m_rig.replyFiles(0x7000006, QByteArray(), 3);
        QVERIFY(QTest::qWaitFor([&] { return result.count > 0; }, kWait));
        // The service's code reaches the receiver unchanged.
        QCOMPARE(result.error, 0x7000006u);
        QVERIFY(!result.root);
    }
}

QTEST_MAIN(TestRestoreBrowserUnits)
#include "tst_restorebrowserunits.moc"
