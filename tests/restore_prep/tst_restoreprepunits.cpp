/*
 * Drives the enumeration, prepare, version and expansion units on a real pool, with the test
 * playing the service. A run helper connects to a unit's result signal before adding it to the
 * pool, and the queued result arrives on the test's thread while a wait handles events. Units that
 * list folders are fed page by page, in step with the requests they send; prepare units given
 * plain files need no client and work against temporary folders. Each test gets a new Rig in
 * init(), and cleanup() stops the pool before that Rig is destroyed.
 */
#include <QtTest>

#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <functional>
#include <memory>

#include "ipc/ipcrecordkeys.h"
#include "preprig.h"
#include "processingunits/resenumfilesunit.h"
#include "processingunits/resexpandselectedfilesunit.h"
#include "processingunits/resgetfileversionsunit.h"
#include "processingunits/respreparefilesunit.h"

using namespace prep_test;
using F = RestoreFileDataField::Field;

namespace {

// Filled in one go by the queued callback on the test's thread. The entries of sizes match those
// of files by index.
struct EnumResult
{
    bool arrived = false;
    uint error = 0;
    QStringList files;
    QList<quint64> sizes;
    QStringList progress;
};

// Runs an enumeration unit on the pool and collects what it reports on this thread.
class EnumRun : public QObject
{
public:
    // Both connections are made before the unit is added, since it may finish on a pool thread
    // before this returns. The returned pointer turns null when the unit is deleted.
    QPointer<IProcessingUnit> start(Rig& rig, ResEnumFilesUnit* unit)
    {
        connect(unit, &ResEnumFilesUnit::done, this, [this](uint error, RestoreItemBatch batch) {
            const RestoreItemDataList files = takeHanded(batch);
            result.arrived = true;
            result.error = error;
            result.files = paths(files);
            for (const RestoreItemData* f : files)
                result.sizes.append(f->getSize());
            // Taking the batch makes this callback the owner of the items. Paths and sizes have
            // been copied out by now, so they can go.
            qDeleteAll(files);
        }, Qt::QueuedConnection);
        connect(unit, &ResEnumFilesUnit::progress, this, [this](QString path) { result.progress << path; },
                Qt::QueuedConnection);
        return rig.pool.addUnit(unit);
    }
    // The wait runs the event loop, and the queued result can only be delivered there. It returns
    // false on a timeout.
    bool wait() { return QTest::qWaitFor([this] { return result.arrived; }, kWait); }
    EnumResult result;
};

// Exchange of one listing: the request expected and the page sent back.
struct Exchange
{
    // Compared exactly, trailing slash included.
    QString parent;
    QString token;
    QByteArray reply;
    qint32 replyId = -1;
    quint32 error = 0;
};

// One scripted walk: the tree, the requests expected in order with their replies, and the file
// paths expected in order. An empty exchange list states that the unit must not ask the service at
// all.
struct WalkCase
{
    const char* name;
    // Builds the tree under root and the unit to run.
    std::function<ResEnumFilesUnit*(Rig&, RestoreItemDataSPtr&, QList<RestoreItemData*>&)> make;
    // walk() also checks the final number of requests against this list's size, so a surplus
    // request fails the case.
    QList<Exchange> exchanges;
    QStringList files;
};

// The form that walks a whole tree and goes by check states. The other form takes a list of chosen
// items. No tag manager is passed, so cases built on this do not look at progress paths.
ResEnumFilesUnit* rootForm(Rig& rig, const RestoreItemDataSPtr& root)
{
    return new ResEnumFilesUnit(root, QStringLiteral("dev"), 1700000000, rig.ipc.get(), nullptr);
}

// The test rows carry just an index into this list, which spares registering the case type with
// Qt. The list is built once, while each tree is built when its row runs, against that row's Rig.
const QList<WalkCase>& walkCases()
{
    using RD = RestoreItemData;
    static const QList<WalkCase> cases{
        {"nothing to list",
         [](Rig& rig, RestoreItemDataSPtr& root, QList<RD*>&) {
             // Every folder here is already loaded, so the walk finishes in memory.
             RD* home = add(root.get(), QStringLiteral(":home:"), true, 2);
             add(home, QStringLiteral("a.txt"), false, 2);
             add(home, QStringLiteral("b.txt"), false, 2);
             return rootForm(rig, root);
         },
         {},
         {QStringLiteral(":home:/a.txt"), QStringLiteral(":home:/b.txt")}},
        {"loaded folder walked in memory, unloaded sub-folder listed, '/' joined",
         [](Rig& rig, RestoreItemDataSPtr& root, QList<RD*>&) {
             // State 1 is a partly checked folder: the walk goes in and tests each child, so
             // "skip.txt" and "q.txt" with state 0 are left out.
             RD* home = add(root.get(), QStringLiteral(":home:"), true, 1);
             add(home, QStringLiteral("a.txt"), false, 2);
             add(home, QStringLiteral("skip.txt"), false, 0);
             RD* part = add(home, QStringLiteral("Part"), true, 1);
             add(part, QStringLiteral("p.txt"), false, 2);
             add(part, QStringLiteral("q.txt"), false, 0);
             // Fully checked but not loaded, so its content has to come from the service. The page
             // brings back a file and the folder "Deep", which leads to the second request.
             add(home, QStringLiteral("Sub"), true, 2, RD::ContentNotLoaded);
             return rootForm(rig, root);
         },
         {{QStringLiteral(":home:/Sub/"), QString(), page(QJsonArray{fileRow(QStringLiteral("x.txt"), 7), folderRow(QStringLiteral("Deep"))}, true)},
          {QStringLiteral(":home:/Sub/Deep"), QString(), page(QJsonArray{fileRow(QStringLiteral("y.txt"), 8)}, true)}},
         {QStringLiteral(":home:/a.txt"), QStringLiteral(":home:/Part/p.txt"), QStringLiteral(":home:/Sub/x.txt"),
          QStringLiteral(":home:/Sub/Deep/y.txt")}},
        {"shortcut items skipped in the root form",
         [](Rig& rig, RestoreItemDataSPtr& root, QList<RD*>&) {
             RD* home = add(root.get(), QStringLiteral(":home:"), true, 2);
             add(home, QStringLiteral("a.txt"), false, 2);
             // A second top-level entry showing the same folder. If the walk entered it, "a.txt"
             // would be reported twice, under two paths.
             RD* shortcut = add(root.get(), QStringLiteral("Home"), true, 2);
             add(shortcut, QStringLiteral("a.txt"), false, 2);
             shortcut->setLinkedCopy(home);
             return rootForm(rig, root);
         },
         {},
         {QStringLiteral(":home:/a.txt")}},
        {"root form: the expanded selection's files taken, not listed as folders",
         [](Rig& rig, RestoreItemDataSPtr& root, QList<RD*>&) {
             // As the selection's expansion makes them: full paths, content not loaded.
             add(root.get(), QStringLiteral(":home:/Docs/a.txt"), false, 2)->setContentState(RD::ContentNotLoaded);
             // State 0 keeps this file out, although it sits directly under the root.
             add(root.get(), QStringLiteral(":home:/Docs/b.txt"), false, 0)->setContentState(RD::ContentNotLoaded);
             add(root.get(), QStringLiteral(":home:/Pics/"), true, 2, RD::ContentNotLoaded);
             return rootForm(rig, root);
         },
         {{QStringLiteral(":home:/Pics/"), QString(), page(QJsonArray{fileRow(QStringLiteral("p.jpg"))}, true)}},
         {QStringLiteral(":home:/Docs/a.txt"), QStringLiteral(":home:/Pics/p.jpg")}},
        {"list form: an unchecked file taken, an unchecked folder not",
         [](Rig& rig, RestoreItemDataSPtr& root, QList<RD*>& items) {
             // Being in the list is enough for a file, so state 0 does not matter. The folder with
             // state 0 is neither listed nor requested.
             items << add(root.get(), QStringLiteral(":home:/f.txt"), false, 0)
                   << add(root.get(), QStringLiteral(":home:/D/"), true, 0, RD::ContentNotLoaded);
             return new ResEnumFilesUnit(items, QStringLiteral("dev"), 0, rig.ipc.get(), nullptr);
         },
         {},
         {QStringLiteral(":home:/f.txt")}},
        {"token forwarded, cleared per folder; other ids ignored",
         [](Rig& rig, RestoreItemDataSPtr& root, QList<RD*>& items) {
             // Folder A takes two pages: the first names "t1" as the next token, and the second
             // request must carry it. The first request for B must have an empty token again, or
             // the service would be asked to go on from A's position.
             items << add(root.get(), QStringLiteral(":home:/A/"), true, 2, RD::ContentNotLoaded)
                   << add(root.get(), QStringLiteral(":home:/B/"), true, 2, RD::ContentNotLoaded);
             return new ResEnumFilesUnit(items, QStringLiteral("dev"), 0, rig.ipc.get(), nullptr);
         },
         {{QStringLiteral(":home:/A/"), QString(), page(QJsonArray{fileRow(QStringLiteral("a1"))}, false, QStringLiteral("t1"))},
          {QStringLiteral(":home:/A/"), QStringLiteral("t1"), page(QJsonArray{fileRow(QStringLiteral("a2"))}, true)},
          {QStringLiteral(":home:/B/"), QString(), page(QJsonArray{fileRow(QStringLiteral("b1"))}, true)}},
         {QStringLiteral(":home:/A/a1"), QStringLiteral(":home:/A/a2"), QStringLiteral(":home:/B/b1")}},
        {"rows of the wrong form and refused names skipped",
         [](Rig& rig, RestoreItemDataSPtr& root, QList<RD*>& items) {
             // Each of the rows below but the last breaks one rule: too few values, not an array,
             // a number as name, a text as size, or a name that is empty, ".", ".." or holds a
             // slash. The folder named ".." must not cause a request either, and one bad row must
             // not end the page.
             items << add(root.get(), QStringLiteral(":home:/A/"), true, 2, RD::ContentNotLoaded);
             return new ResEnumFilesUnit(items, QStringLiteral("dev"), 0, rig.ipc.get(), nullptr);
         },
         {{QStringLiteral(":home:/A/"), QString(),
           page(QJsonArray{QJsonArray{QStringLiteral("short"), 1, true}, QStringLiteral("not a row"),
                           QJsonArray{5, 1, true, 1, QStringLiteral("ab"), false, 1, 1, 1, 1},
                           QJsonArray{QStringLiteral("t"), 1, true, QStringLiteral("big"), QStringLiteral("ab"), false, 1, 1, 1, 1},
                           fileRow(QString()), fileRow(QStringLiteral(".")), fileRow(QStringLiteral("..")),
                           fileRow(QStringLiteral("a/b")), folderRow(QStringLiteral("..")), fileRow(QStringLiteral("ok.txt"), 42)},
                true)}},
         {QStringLiteral(":home:/A/ok.txt")}},
    };
    return cases;
}

struct PrepResult
{
    bool arrived = false;
    uint error = 0;
    RestoreFileDataList files;
    RestoreFileDataList conflicts;
    // Starts at -1, so a reported count of 0 can be told from no report.
    int count = -1;
    qulonglong total = 0;
};

// The restore setting and the local digest come from the test.
class TestPrepareUnit : public ResPrepareFilesUnit
{
public:
    using ResPrepareFilesUnit::ResPrepareFilesUnit;
    // As the rows of existence_data() use it: 0 prompts, 1 keeps the newer file, 2 keeps both, 3
    // replaces. Other values act like 0.
    int choice = 0;
    // Makes a local file count as unreadable without touching its permissions, which would have no
    // effect for a privileged user.
    bool digestFails = false;
    bool stopWhileChecking = false;
    QStringList* hashed = nullptr; // written on the pool thread, read after the result

protected:
    int existingFileChoice() const override { return choice; }
    // The path is noted before anything can fail, so the list holds each file whose digest was
    // asked for, not just those that got one. Stopping from in here hits the unit in the middle of
    // its check; the cast is needed because the overridden method is const.
    bool localSha256(const QString& path, QByteArray& digest) const override
    {
        if (hashed)
            hashed->append(path);
        if (stopWhileChecking)
            const_cast<TestPrepareUnit*>(this)->stop();
        return !digestFails && ResPrepareFilesUnit::localSha256(path, digest);
    }
};

class PrepRun : public QObject
{
public:
    // The records in this signal are values, so unlike in EnumRun there is nothing to free.
    void start(Rig& rig, ResPrepareFilesUnit* unit)
    {
        connect(unit, &ResPrepareFilesUnit::restoreFilesListReady, this,
                [this](uint error, RestoreFileDataList files, RestoreFileDataList conflicts, int count, qulonglong total) {
                    result = {true, error, files, conflicts, count, total};
                }, Qt::QueuedConnection);
        rig.pool.addUnit(unit);
    }
    bool wait() { return QTest::qWaitFor([this] { return result.arrived; }, kWait); }
    PrepResult result;
};

// Lower-case hex, the form the tests expect in the Sha256 field of a record.
QString sha(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Writes a file and, when mtime is not 0, sets its modification time in seconds since the epoch.
// With 0 the file keeps the time of writing.
bool writeFile(const QString& path, const QByteArray& data, qint64 mtime = 0)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return false;
    // Closing flushes the buffered data. Were the time set before that, the late write would move
    // it to now again.
    f.close();
    if (mtime == 0)
        return true;
    // ReadWrite keeps the content, while WriteOnly alone would truncate the file to nothing. An
    // open file is required for setting its time.
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return f.setFileTime(QDateTime::fromSecsSinceEpoch(mtime), QFileDevice::FileModificationTime);
}

// The node's name is the whole tagged path, as in an expanded selection. Its size and digest come
// from the content, so a local file with the same bytes counts as identical. No check state is
// set, which is fine for the list form.
RestoreItemData* backedUpFile(RestoreItemData* root, const QString& path, const QByteArray& content, uint mtime = 1700000000)
{
    auto* node = new RestoreItemData(path, false, quint64(content.size()), false, 1650000000, 1630000000, mtime,
                                     sha(content), quint64(content.size()));
    root->appendChild(node);
    return node;
}

QStringList recordPaths(const RestoreFileDataList& list)
{
    QStringList out;
    for (const RestoreFileData& r : list)
        out << r.value(F::FilePath).toString();
    return out;
}

// A unit whose answer carries owned items, how to make it answer, and a view of the holder it
// sent: the items it held and whether the holder still stands.
struct HandedCase
{
    // Becomes part of the row names, followed by the moment at which the receiver goes.
    const char* name;
    T request;
    // Creates the unit with two connections to its result: a queued one to the receiver, which
    // would set arrived, and a direct one that looks at the holder as it is emitted.
    std::function<IProcessingUnit*(Rig&, RestoreItemDataSPtr&, QObject* receiver, bool* arrived,
                                   std::function<int()>* sent, std::function<bool()>* held)>
        make;
    std::function<void(Rig&)> answer;
};

// Watches a holder from the emitting thread, before anyone takes from it.
template <typename T>
void watchHolder(const QSharedPointer<QList<T*>>& holder, std::function<int()>* sent, std::function<bool()>* held)
{
    // The count is copied and the holder is kept as a weak pointer. A strong one would keep the
    // items alive and hide the release that the test looks for.
    const int count = holder ? holder->size() : 0;
    const QWeakPointer<QList<T*>> weak = holder;
    *sent = [count] { return count; };
    *held = [weak] { return !weak.isNull(); };
}

// Both answers carry two items, which is the number the test expects to see in the holder.
const QList<HandedCase>& handedCases()
{
    static const QList<HandedCase> cases{
        {"folder listing", T::BackupGetFiles,
         [](Rig& rig, RestoreItemDataSPtr& root, QObject* receiver, bool* arrived, std::function<int()>* sent,
            std::function<bool()>* held) -> IProcessingUnit* {
             add(root.data(), QStringLiteral(":home:"), true, 2, RestoreItemData::ContentNotLoaded);
             auto* unit = new ResEnumFilesUnit(root, QStringLiteral("dev"), 0, rig.ipc.get(), nullptr);
             QObject::connect(unit, &ResEnumFilesUnit::done, receiver, [arrived] { *arrived = true; },
                              Qt::QueuedConnection);
             // Without a receiver object the function runs directly on the emitting thread. It has
             // therefore stored sent and held before the unit can be destroyed.
             QObject::connect(unit, &ResEnumFilesUnit::done,
                              [sent, held](uint, const RestoreItemBatch& files) { watchHolder(files, sent, held); });
             return unit;
         },
         [](Rig& rig) {
             // The enumeration unit listens for id -1; a reply with another id would leave it
             // waiting.
             rig.replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("a")), fileRow(QStringLiteral("b"))}, true), -1);
         }},
        {"file versions", T::BackupFileVersions,
         [](Rig& rig, RestoreItemDataSPtr&, QObject* receiver, bool* arrived, std::function<int()>* sent,
            std::function<bool()>* held) -> IProcessingUnit* {
             auto* unit = new ResGetFileVersionsUnit(QStringLiteral(":home:/f"), QStringLiteral("dev"), false,
                                                     QPersistentModelIndex(), rig.ipc.get());
             QObject::connect(unit, &ResGetFileVersionsUnit::done, receiver, [arrived] { *arrived = true; },
                              Qt::QueuedConnection);
             QObject::connect(unit, &ResGetFileVersionsUnit::done,
                              [sent, held](uint, QPersistentModelIndex, const FileVersionsBatch& versions, qulonglong) {
                                  watchHolder(versions, sent, held);
                              });
             return unit;
         },
         [](Rig& rig) {
             // The versions are looked up by the file's path, so this key has to equal the path
             // the unit was created with.
             QJsonObject data;
             data.insert(QStringLiteral(":home:/f"), QJsonArray{QJsonArray{0, 100, 10, QStringLiteral("d1"), 101},
                                                               QJsonArray{0, 200, 20, QStringLiteral("d2"), 201}});
             rig.replyVersions(0, page(data, true));
         }},
    };
    return cases;
}

} // namespace

// The units run on pool threads, while the client, the scripted service and all checks belong to
// the test's thread. A test must therefore wait by running the event loop; a plain blocking wait
// would hold up the messages it is waiting for.
class TestRestorePrepUnits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void walk_data();
    void walk();
    void progressEveryTenthFile();
    void badPages_data();
    void badPages();
    void lateReplyAfterStop();
    void stopBeforeRunLeavesCallerLoop();
    void linkLost_data();
    void linkLost();
    void answerOfAGoneReceiverFreed_data();
    void answerOfAGoneReceiverFreed();

    void existence_data();
    void existence();
    void targets_data();
    void targets();
    void hostileNamesNeverHashed();
    void flatClashes();
    void stopWhileChecking();

    void expand();
    void expandStopped();

private:
    // One per test row, so recorded requests start at index 0 each time.
    std::unique_ptr<Rig> m_rig;
};

void TestRestorePrepUnits::init()
{
    m_rig = std::make_unique<Rig>();
    QVERIFY(m_rig->start());
}

void TestRestorePrepUnits::cleanup()
{
    // The units hold a raw pointer to the Rig's client, so they have to end before it is
    // destroyed. This also covers a test that returned early with a unit still waiting.
    m_rig->pool.stopAll();
    m_rig.reset();
}

void TestRestorePrepUnits::walk_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < walkCases().size(); ++i)
        QTest::newRow(walkCases().at(i).name) << i;
}

// Plays the service in step with the unit: wait for request i, compare it, reply, go on. The unit
// sends request i + 1 only after it has taken reply i, so the order is fixed.
void TestRestorePrepUnits::walk()
{
    QFETCH(int, row);
    const WalkCase& c = walkCases().at(row);
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    QList<RestoreItemData*> items;
    EnumRun run;
    run.start(*m_rig, c.make(*m_rig, root, items));
    for (int i = 0; i < c.exchanges.size(); ++i) {
        // Waits for a total of i + 1 requests, since the record is never cleared within a row.
        QVERIFY2(m_rig->waitRequests(T::BackupGetFiles, i + 1), qPrintable(QStringLiteral("request %1").arg(i)));
        const FilesRequest r = m_rig->filesRequest(i);
        QCOMPARE(r.parent, c.exchanges.at(i).parent);
        QCOMPARE(r.token, c.exchanges.at(i).token);
        // The id that tells this unit's listings from others; the reply has to carry the same one.
        QCOMPARE(r.id, -1);
        QCOMPARE(r.pageSize, 1000u);
        QCOMPARE(r.device, QStringLiteral("dev"));
        // Another unit's reply first, an error included: nothing changes.
        m_rig->replyFiles(0x7000006, QByteArray("{}"), 3);
        m_rig->replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("foreign"))}, true), 0);
        m_rig->replyFiles(0, c.exchanges.at(i).reply, -1);
    }
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, 0u);
    QCOMPARE(run.result.files, c.files);
    // Equal counts show that neither the last page nor the foreign replies led to a further
    // request.
    QCOMPARE(m_rig->requests(T::BackupGetFiles).size(), c.exchanges.size());
}

// With 25 files, progress is due after the 10th and the 20th; the remaining 5 give none. The
// reported paths are local ones, so ":home:/A/f10" appears as "A/f10" inside the home folder,
// which is why this test needs a tag manager.
void TestRestorePrepUnits::progressEveryTenthFile()
{
    QTemporaryDir home;
    const TagManager tags = homeTags(home.path());
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    QList<RestoreItemData*> items{add(root.get(), QStringLiteral(":home:/A/"), true, 2, RestoreItemData::ContentNotLoaded)};
    QJsonArray rows;
    for (int i = 1; i <= 25; ++i)
        rows.append(fileRow(QStringLiteral("f%1").arg(i)));
    EnumRun run;
    run.start(*m_rig, new ResEnumFilesUnit(items, QStringLiteral("dev"), 0, m_rig->ipc.get(), &tags));
    QVERIFY(m_rig->waitRequests(T::BackupGetFiles, 1));
    m_rig->replyFiles(0, page(rows, true), -1);
    QVERIFY(run.wait());
    QCOMPARE(run.result.files.size(), 25);
    // Keeps handling events until the list matches, so progress still queued behind the result is
    // not missed.
    QTRY_COMPARE(run.result.progress,
                 (QStringList{home.filePath(QStringLiteral("A/f10")), home.filePath(QStringLiteral("A/f20"))}));
}

// Malformed replies all end in 0xFFFFFFFF, while an error code from the service is passed on as it
// is. A page that is not the last but has no token counts as malformed, because the listing could
// not go on from it.
void TestRestorePrepUnits::badPages_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<quint32>("error");
    QTest::addColumn<uint>("expected");
    QTest::newRow("non-last page without a token") << page(QJsonArray{fileRow(QStringLiteral("a"))}, false) << 0u
                                                   << 0xFFFFFFFFu;
    QTest::newRow("reply not an object") << QByteArray("[1,2]") << 0u << 0xFFFFFFFFu;
    QTest::newRow("reply not JSON") << QByteArray("<html>") << 0u << 0xFFFFFFFFu;
    QTest::newRow("service error") << QByteArray("{}") << 0x7000006u << 0x7000006u;
}

// Uses the prepare unit, which must list the unloaded folder before it can check files. An error
// in that first stage has to end the whole run, with empty lists.
void TestRestorePrepUnits::badPages()
{
    QFETCH(QByteArray, reply);
    QFETCH(quint32, error);
    QFETCH(uint, expected);
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    add(root.get(), QStringLiteral(":home:"), true, 2, RestoreItemData::ContentNotLoaded);
    PrepRun run;
    QTemporaryDir home;
    const TagManager tags = homeTags(home.path());
    run.start(*m_rig, new ResPrepareFilesUnit(root, QStringLiteral("dev"), 0, QString(), true, m_rig->ipc.get(), &tags,
                                              nullptr));
    QVERIFY(m_rig->waitRequests(T::BackupGetFiles, 1));
    // The prepare unit marks its listings with id 0, the enumeration unit with -1, so the two can
    // share a client.
    QCOMPARE(m_rig->filesRequest(0).id, 0);
    m_rig->replyFiles(error, reply, 0);
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, expected);
    QVERIFY(run.result.files.isEmpty());
    QCOMPARE(run.result.count, 0);
    // A bad reply is final: the unit does not ask again.
    QCOMPARE(m_rig->requests(T::BackupGetFiles).size(), 1);
}

// Stops a unit that is waiting for its reply, then sends a valid page. The unit must still report,
// with the stopped error and without the file from that page.
void TestRestorePrepUnits::lateReplyAfterStop()
{
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    add(root.get(), QStringLiteral(":home:"), true, 2, RestoreItemData::ContentNotLoaded);
    EnumRun run;
    QPointer<IProcessingUnit> unit = run.start(*m_rig, rootForm(*m_rig, root));
    QVERIFY(m_rig->waitRequests(T::BackupGetFiles, 1));
    // The unit has an open request, so it cannot have finished and been deleted yet.
    QVERIFY(unit);
    unit->stop();
    m_rig->replyFiles(0, page(QJsonArray{fileRow(QStringLiteral("a"))}, true), -1);
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, IProcessingUnit::ERROR_UNIT_STOPPED);
    QVERIFY(run.result.files.isEmpty());
}

void TestRestorePrepUnits::stopBeforeRunLeavesCallerLoop()
{
    // A unit stopped before the pool has moved it still lives on this thread: the queued end of
    // its wait must not quit this thread's event loop.
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    add(root.get(), QStringLiteral(":home:"), true, 2, RestoreItemData::ContentNotLoaded);
    // Never added to the pool, so the test owns it and deletes it at the end.
    std::unique_ptr<IProcessingUnit> unit(rootForm(*m_rig, root));
    unit->stop();
    // Delivers whatever stop() has queued for this thread before the loop below is tried.
    QCoreApplication::processEvents();
    // A quit thread refuses every later event loop at once (-1).
    QEventLoop loop;
    // The exit is queued and takes effect once the loop runs. Getting 7 back shows that the loop
    // really ran, and did not return at once.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.exit(7); }, Qt::QueuedConnection);
    QCOMPARE(loop.exec(), 7);
}

void TestRestorePrepUnits::linkLost_data()
{
    QTest::addColumn<bool>("serviceGone");
    QTest::newRow("link dropped, client reconnects") << false;
    QTest::newRow("service gone, client gives up") << true;
}

// A request in flight is lost with its connection, even if the client connects again. The waiting
// units must therefore end with the link error and not hold their threads for good.
void TestRestorePrepUnits::linkLost()
{
    QFETCH(bool, serviceGone);
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    add(root.get(), QStringLiteral(":home:"), true, 2, RestoreItemData::ContentNotLoaded);
    // One waiting unit per pool thread, so that the pool is fully taken.
    EnumRun waiting[ProcessingManager::THREAD_COUNT];
    for (EnumRun& run : waiting)
        run.start(*m_rig, rootForm(*m_rig, root));
    QVERIFY(m_rig->waitRequests(T::BackupGetFiles, ProcessingManager::THREAD_COUNT));
    // A fourth unit needs no reply, but only gets a thread once one of the three lets go.
    RestoreItemDataSPtr loaded = RestoreItemDataSPtr::create();
    // Its folder is loaded and the file is checked, so this run completes without the service.
    add(add(loaded.get(), QStringLiteral(":home:"), true, 2), QStringLiteral("a.txt"), false, 2);
    EnumRun fourth;
    fourth.start(*m_rig, rootForm(*m_rig, loaded));
    QVERIFY(!fourth.result.arrived);

    // Created before the link is cut, so that a signal sent during the waits below is counted.
    QSignalSpy gone(m_rig->ipc.get(), &IpcCommunicator::disconnected);
    if (serviceGone)
        m_rig->service->stop();
    else
        m_rig->service->dropClient();
    for (EnumRun& run : waiting) {
        QVERIFY(run.wait());
        QCOMPARE(run.result.error, IpcReplyWaitUnit::LINK_LOST_ERROR);
    }
    QVERIFY(fourth.wait());
    QCOMPARE(fourth.result.error, 0u);
    QCOMPARE(fourth.result.files, QStringList{QStringLiteral(":home:/a.txt")});
    // The client reports a disconnect when it gives up, not when it manages to reconnect, yet the
    // units end with the same error in both cases.
    QCOMPARE(gone.isEmpty(), !serviceGone);
}

void TestRestorePrepUnits::answerOfAGoneReceiverFreed_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("goneBeforeAnswer");
    for (int i = 0; i < handedCases().size(); ++i) {
        // False lets the answer be queued first and then removes the receiver; true removes it
        // before the unit even starts.
        QTest::newRow(qPrintable(QStringLiteral("%1, receiver gone before delivery").arg(handedCases().at(i).name)))
            << i << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, receiver gone before the answer").arg(handedCases().at(i).name)))
            << i << true;
    }
}

// The answer goes queued to a page or dialog that may close before it arrives, or before the
// unit answers: the items it carried are freed all the same (LSan tells a leak), and only once.
void TestRestorePrepUnits::answerOfAGoneReceiverFreed()
{
    QFETCH(int, row);
    QFETCH(bool, goneBeforeAnswer);
    const HandedCase& c = handedCases().at(row);
    // A receiver on a thread that handles no events: its delivery waits until it goes.
    QThread idle;
    auto receiver = std::make_unique<QObject>();
    receiver->moveToThread(&idle);
    bool arrived = false;
    std::function<int()> sent;
    std::function<bool()> held;
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    IProcessingUnit* unit = c.make(*m_rig, root, receiver.get(), &arrived, &sent, &held);
    QSemaphore gone;
    // Called on whichever thread deletes the unit, hence a semaphore and not a plain flag.
    // Acquiring it also guarantees that the writes to sent and held are visible here.
    connect(unit, &QObject::destroyed, [&gone] { gone.release(); });
    // The connections were made by then; destroying the receiver removes its queued one, and the
    // direct watcher stays.
    if (goneBeforeAnswer)
        receiver.reset();
    m_rig->pool.addUnit(unit);
    QVERIFY(m_rig->waitRequests(c.request, 1));
    c.answer(*m_rig);
    // Polls without blocking, because the reply reaches the client through this thread's event
    // loop.
    QVERIFY(QTest::qWaitFor([&] { return gone.tryAcquire(); }, kWait));
    QVERIFY(sent);
    QCOMPARE(sent(), 2);
    // With the unit gone, the queued delivery is the last thing that can hold the items. If the
    // receiver went earlier there is no such delivery, and the holder must already be gone.
    QCOMPARE(held(), !goneBeforeAnswer);
    // Destroying the receiver discards its pending events and with them the last reference. In the
    // other case the pointer is already empty and this does nothing.
    receiver.reset();
    QVERIFY(!held());
    QVERIFY(!arrived);
}

// Crosses the setting for existing files with the state of the local file. "dropped" means in
// neither list, "conflict" in the conflict list, and "restore:1" in the restore list with action
// 1.
void TestRestorePrepUnits::existence_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("local"); // missing, same, other (same size), bigger, unreadable
    QTest::addColumn<qint64>("localMtime");
    QTest::addColumn<QString>("outcome"); // dropped, restore:<action>, conflict

    // One time on each side of the backed-up version, for the setting that keeps the newer file.
    // The other settings give the same outcome whatever the time.
    const qint64 older = 1600000000; // the backed-up version is from 1700000000
    const qint64 newer = 1800000000;
    QTest::newRow("missing") << 0 << "missing" << older << "restore:1";
    QTest::newRow("identical, prompt") << 0 << "same" << older << "dropped";
    QTest::newRow("identical, replace") << 3 << "same" << older << "dropped";
    QTest::newRow("different, prompt") << 0 << "other" << older << "conflict";
    QTest::newRow("other size, prompt") << 0 << "bigger" << older << "conflict";
    QTest::newRow("unreadable, prompt") << 0 << "unreadable" << older << "conflict";
    // Without a digest the file cannot be shown to be identical, so it is not dropped. It follows
    // the setting: a conflict when prompting, replaced here.
    QTest::newRow("unreadable, replace") << 3 << "unreadable" << older << "restore:1";
    QTest::newRow("keep newer, local newer") << 1 << "other" << newer << "dropped";
    QTest::newRow("keep newer, local older") << 1 << "other" << older << "restore:1";
    QTest::newRow("keep both") << 2 << "other" << older << "restore:0";
    QTest::newRow("replace") << 3 << "bigger" << older << "restore:1";
    // A value outside the known ones leads to a question, not to an overwritten file.
    QTest::newRow("unknown setting as prompt") << 7 << "other" << older << "conflict";
}

// Prepares two files: "a.txt", whose local state varies by row, and "new.txt", which never exists
// locally and so marks the end of the restore list.
void TestRestorePrepUnits::existence()
{
    QFETCH(int, choice);
    QFETCH(QString, local);
    QFETCH(qint64, localMtime);
    QFETCH(QString, outcome);

    QTemporaryDir location;
    const QByteArray backedUp = "backed-up content";
    const QString target = location.filePath(QStringLiteral("home/Docs/a.txt"));
    if (local == QLatin1String("same") || local == QLatin1String("unreadable"))
        QVERIFY(writeFile(target, backedUp, localMtime));
    else if (local == QLatin1String("other"))
        QVERIFY(writeFile(target, QByteArray(backedUp.size(), 'x'), localMtime));
    else if (local == QLatin1String("bigger"))
        QVERIFY(writeFile(target, backedUp + "more", localMtime));

    QTemporaryDir home;
    const TagManager tags = homeTags(home.path());
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    QList<RestoreItemData*> items{backedUpFile(root.get(), QStringLiteral(":home:/Docs/a.txt"), backedUp),
                                  backedUpFile(root.get(), QStringLiteral(":home:/Docs/new.txt"), "n")};
    // No client is passed: the list form gets two files and no folder, so there is nothing to ask
    // the service.
    auto* unit = new TestPrepareUnit(items, QStringLiteral("dev"), 0, location.path(), true, nullptr, &tags, nullptr);
    unit->choice = choice;
    // The file on disk is identical in this case; only the failing digest makes the outcome differ
    // from "same".
    unit->digestFails = local == QLatin1String("unreadable");
    PrepRun run;
    run.start(*m_rig, unit);
    QVERIFY(run.wait());
    const PrepResult& r = run.result;
    QCOMPARE(r.error, 0u);
    QCOMPARE(r.count, 2);
    // 17 + 1 = 18 bytes. The total covers both files even when "a.txt" is dropped.
    QCOMPARE(r.total, qulonglong(backedUp.size() + 1));
    // The file that is not on the computer is always restored, replacing nothing.
    QVERIFY(!r.files.isEmpty());
    QCOMPARE(r.files.last().value(F::FilePath).toString(), QStringLiteral(":home:/Docs/new.txt"));
    QCOMPARE(r.files.last().value(F::Action).toInt(), 1);

    // Everything before "new.txt", which leaves the outcome for "a.txt" alone: one record or none.
    const RestoreFileDataList checked = r.files.mid(0, r.files.size() - 1);
    if (outcome == QLatin1String("dropped")) {
        QVERIFY(checked.isEmpty());
        QVERIFY(r.conflicts.isEmpty());
    } else if (outcome == QLatin1String("conflict")) {
        QVERIFY(checked.isEmpty());
        QCOMPARE(r.conflicts.size(), 1);
        QCOMPARE(r.conflicts.first().value(F::Action).toInt(), 0);
    } else {
        QVERIFY(r.conflicts.isEmpty());
        QCOMPARE(checked.size(), 1);
        // "restore:" is 8 characters long, so mid(8) of "restore:1" is "1".
        QCOMPARE(checked.first().value(F::Action).toInt(), outcome.mid(8).toInt());
        QCOMPARE(checked.first().value(F::Sha256).toString(), sha(backedUp));
        // The snapshot date and the modification date are separate values in the node; comparing
        // both catches a mix-up.
        QCOMPARE(checked.first().value(F::SnapshotDate).toUInt(), 1650000000u);
        QCOMPARE(checked.first().value(F::ModificationDate).toUInt(), 1700000000u);
        QCOMPARE(checked.first().value(F::Size).toULongLong(), qulonglong(backedUp.size()));
    }
}

void TestRestorePrepUnits::targets_data()
{
    QTest::addColumn<bool>("withLocation");
    QTest::newRow(":home:/Docs/a.txt into /R goes to /R/home/Docs/a.txt") << true;
    QTest::newRow(":home:/Docs/a.txt without location goes to the home folder") << false;
}

// Finds out where the unit looks for the local file. The recorded digest path gives the place
// directly, and the dropped file confirms it.
void TestRestorePrepUnits::targets()
{
    QFETCH(bool, withLocation);
    QTemporaryDir location;
    QTemporaryDir home;
    const TagManager tags = homeTags(home.path());
    const QByteArray content = "same";
    // An identical file exactly at the expected target is dropped; elsewhere it would be restored.
    const QString expected = withLocation ? location.filePath(QStringLiteral("home/Docs/a.txt"))
                                          : home.filePath(QStringLiteral("Docs/a.txt"));
    QVERIFY(writeFile(expected, content));
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    // With a location the tag turns into the folder "home" below it; without one the tag stands
    // for the home folder itself, and no "home" level is added.
    QList<RestoreItemData*> items{backedUpFile(root.get(), QStringLiteral(":home:/Docs/a.txt"), content)};
    QStringList hashed;
    auto* unit = new TestPrepareUnit(items, QStringLiteral("dev"), 0, withLocation ? location.path() : QString(), true,
                                     nullptr, &tags, nullptr);
    unit->hashed = &hashed;
    PrepRun run;
    run.start(*m_rig, unit);
    QVERIFY(run.wait());
    QCOMPARE(hashed, QStringList{expected});
    QVERIFY(run.result.files.isEmpty());
    QVERIFY(run.result.conflicts.isEmpty());
    // The file was counted although it ended up in neither list.
    QCOMPARE(run.result.count, 1);
}

// Replies with names that would lead out of the listed folder and checks that none of them becomes
// a path to read, a record or a request.
void TestRestorePrepUnits::hostileNamesNeverHashed()
{
    QTemporaryDir base;
    const QString location = base.filePath(QStringLiteral("R"));
    QVERIFY(QDir().mkpath(location));
    const TagManager tags = homeTags(base.filePath(QStringLiteral("H")));
    // Files of the right size where a climbing name would lead.
    QVERIFY(writeFile(base.filePath(QStringLiteral("R/home/x")), "0123456789"));
    QVERIFY(writeFile(base.filePath(QStringLiteral("secret")), "0123456789"));
    // Ten bytes, the default size of fileRow, so the size matches and the digest is computed. It
    // differs from the row's "ab", which makes this file the one conflict.
    QVERIFY(writeFile(base.filePath(QStringLiteral("R/home/A/ok.txt")), "0123456789"));
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    QList<RestoreItemData*> items{add(root.get(), QStringLiteral(":home:/A/"), true, 2, RestoreItemData::ContentNotLoaded)};
    QStringList hashed;
    auto* unit = new TestPrepareUnit(items, QStringLiteral("dev"), 0, location, true, m_rig->ipc.get(), &tags, nullptr);
    unit->hashed = &hashed;
    PrepRun run;
    run.start(*m_rig, unit);
    QVERIFY(m_rig->waitRequests(T::BackupGetFiles, 1));
    m_rig->replyFiles(0, page(QJsonArray{fileRow(QString()), fileRow(QStringLiteral(".")), fileRow(QStringLiteral("..")),
                                         fileRow(QStringLiteral("../../secret")), folderRow(QStringLiteral("..")),
                                         folderRow(QStringLiteral("a/b")), fileRow(QStringLiteral("ok.txt"))},
                              true),
                      0);
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, 0u);
    // Refused names are left out of the count as well, not just out of the lists.
    QCOMPARE(run.result.count, 1);
    QCOMPARE(recordPaths(run.result.conflicts), QStringList{QStringLiteral(":home:/A/ok.txt")});
    QCOMPARE(hashed, QStringList{base.filePath(QStringLiteral("R/home/A/ok.txt"))});
    // Neither folder row, ".." or "a/b", was followed by a listing request.
    QCOMPARE(m_rig->requests(T::BackupGetFiles).size(), 1);
}

// Without the folder structure all files land in one folder, so files of the same name collide
// with each other. These become conflicts, whatever lies on the disk.
void TestRestorePrepUnits::flatClashes()
{
    QTemporaryDir location;
    QTemporaryDir home;
    const TagManager tags = homeTags(home.path());
    // Even an identical local file does not matter without the folder structure.
    QVERIFY(writeFile(location.filePath(QStringLiteral("once.txt")), "x"));
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    QList<RestoreItemData*> items;
    // "x.txt" occurs three times and all three must be reported, the first one included. "A.txt"
    // and "a.txt" differ in case alone and do not clash.
    for (const char* path : {":home:/A/x.txt", ":home:/B/x.txt", ":home:/once.txt", ":home:/C/D/x.txt",
                             ":home:/A.txt", ":home:/a.txt"})
        items << backedUpFile(root.get(), QString::fromLatin1(path), "x");
    QStringList hashed;
    auto* unit = new TestPrepareUnit(items, QStringLiteral("dev"), 0, location.path(), false, nullptr, &tags, nullptr);
    unit->hashed = &hashed;
    PrepRun run;
    run.start(*m_rig, unit);
    QVERIFY(run.wait());
    const PrepResult& r = run.result;
    QCOMPARE(r.error, 0u);
    QCOMPARE(r.count, 6);
    QCOMPARE(r.total, 6ull);
    // Both lists keep the order of the selection.
    QCOMPARE(recordPaths(r.conflicts), (QStringList{QStringLiteral(":home:/A/x.txt"), QStringLiteral(":home:/B/x.txt"),
                                                    QStringLiteral(":home:/C/D/x.txt")}));
    QCOMPARE(recordPaths(r.files), (QStringList{QStringLiteral(":home:/once.txt"), QStringLiteral(":home:/A.txt"),
                                                QStringLiteral(":home:/a.txt")}));
    // Action 0 throughout, also for "once.txt", whose identical local copy neither drops it nor
    // gets hashed.
    for (const RestoreFileData& rec : r.files + r.conflicts)
        QCOMPARE(rec.value(F::Action).toInt(), 0);
    QVERIFY(hashed.isEmpty());
}

// The stop comes from inside the digest of "a.txt", on the pool thread. The unit must throw away
// what it has gathered so far and report the stopped error with empty lists and zero totals.
void TestRestorePrepUnits::stopWhileChecking()
{
    QTemporaryDir location;
    QTemporaryDir home;
    const TagManager tags = homeTags(home.path());
    // The same size as the backed-up file; otherwise the digest might not be needed and the stop
    // would never be triggered.
    QVERIFY(writeFile(location.filePath(QStringLiteral("home/a.txt")), "a"));
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    QList<RestoreItemData*> items{backedUpFile(root.get(), QStringLiteral(":home:/a.txt"), "a"),
                                  backedUpFile(root.get(), QStringLiteral(":home:/b.txt"), "b")};
    auto* unit = new TestPrepareUnit(items, QStringLiteral("dev"), 0, location.path(), true, nullptr, &tags, nullptr);
    unit->stopWhileChecking = true;
    PrepRun run;
    run.start(*m_rig, unit);
    QVERIFY(run.wait());
    QCOMPARE(run.result.error, IProcessingUnit::ERROR_UNIT_STOPPED);
    QVERIFY(run.result.files.isEmpty());
    QVERIFY(run.result.conflicts.isEmpty());
    QCOMPARE(run.result.count, 0);
    QCOMPARE(run.result.total, 0ull);
}

namespace {

struct ExpandRun : public QObject
{
    // With stopFirst the unit is stopped before the pool gets it, so the stop surely comes before
    // any work.
    QPointer<IProcessingUnit> start(Rig& rig, const RestoreItemDataSPtr& root, const QList<RestoreItemData*>& selected,
                                    bool stopFirst = false)
    {
        auto* unit = new ResExpandSelectedFilesUnit(root, selected);
        // The result is a shared pointer, so storing it keeps the expanded tree alive after the
        // unit is deleted.
        connect(unit, &ResExpandSelectedFilesUnit::done, this, [this](RestoreItemDataSPtr expanded) { result = expanded; },
                Qt::QueuedConnection);
        if (stopFirst)
            unit->stop();
        return rig.pool.addUnit(unit);
    }
    RestoreItemDataSPtr result;
};

// Lists the paths of the top-level items. An item that has children, is marked as loaded or points
// to another parent adds a marker, so the comparison fails and shows the path it belongs to.
QStringList childPaths(const RestoreItemDataSPtr& root)
{
    QStringList out;
    for (const RestoreItemData* c : root->getChildren()) {
        out << c->getPath();
        if (c->childCount() != 0 || c->getContentState() != RestoreItemData::ContentNotLoaded || c->getParent() != root.get())
            out << QStringLiteral("<not a plain copy>");
    }
    return out;
}

} // namespace

// Expands selections from one shared tree. The result is a flat list of copies under a new root,
// in which a folder stays one item unless a file below it has a picked version.
void TestRestorePrepUnits::expand()
{
    RestoreItemDataSPtr tree = RestoreItemDataSPtr::create();
    RestoreItemData* home = add(tree.get(), QStringLiteral(":home:"), true, 1);
    RestoreItemData* f1 = add(home, QStringLiteral("f1"), false, 2);
    RestoreItemData* f2 = add(home, QStringLiteral("f2"), false, 2);
    RestoreItemData* f3 = add(home, QStringLiteral("f3"), false, 2);
    // Nothing is known about the content of this folder, so it can only be handed on as a whole.
    RestoreItemData* unloaded = add(home, QStringLiteral("Unloaded"), true, 2, RestoreItemData::ContentNotLoaded);
    // Same: its files keep their listed versions; A holds a re-versioned file two levels down.
    RestoreItemData* same = add(home, QStringLiteral("Same"), true, 2);
    add(same, QStringLiteral("s"), false, 2);
    add(add(same, QStringLiteral("Inner"), true, 2), QStringLiteral("i"), false, 2);
    RestoreItemData* a = add(home, QStringLiteral("A"), true, 2);
    add(a, QStringLiteral("a1"), false, 2);
    RestoreItemData* b = add(a, QStringLiteral("B"), true, 2);
    // The shown date is what makes this a re-versioned file. It affects B and A, the folders above
    // it, but not C beside them.
    add(b, QStringLiteral("b1"), false, 2)->setShownDate(1600000000);
    add(b, QStringLiteral("b2"), false, 2);
    add(add(a, QStringLiteral("C"), true, 2), QStringLiteral("c1"), false, 2);

    const struct {
        const char* name;
        QList<RestoreItemData*> selected;
        QStringList expected;
    } rows[] = {
        {"three files: copies in reverse order", {f1, f2, f3},
         {QStringLiteral(":home:/f3"), QStringLiteral(":home:/f2"), QStringLiteral(":home:/f1")}},
        {"unloaded folder: one item", {unloaded}, {QStringLiteral(":home:/Unloaded/")}},
        {"folder without re-versioned files: one item", {same}, {QStringLiteral(":home:/Same/")}},
        {"re-versioned file deep down: its folders replaced by their content",
         {a},
         {QStringLiteral(":home:/A/C/"), QStringLiteral(":home:/A/a1"), QStringLiteral(":home:/A/B/b2"),
          QStringLiteral(":home:/A/B/b1")}},
    };
    for (const auto& row : rows) {
        ExpandRun run;
        run.start(*m_rig, tree, row.selected);
        // The result pointer is null until the unit has reported, so it serves as the arrival
        // flag.
        QVERIFY2(QTest::qWaitFor([&] { return !run.result.isNull(); }, kWait), row.name);
        QCOMPARE(childPaths(run.result), row.expected);
        // The new root is a bare container. A name on it would show up in the path of every copy.
        QVERIFY(run.result->getName().isEmpty());
        QCOMPARE(run.result->getCheckState(), 0u);
    }
    // The re-versioned copy keeps its picked version; the page's tree is unchanged.
    ExpandRun run;
    run.start(*m_rig, tree, {a});
    QVERIFY(QTest::qWaitFor([&] { return !run.result.isNull(); }, kWait));
    // The last copy is b1, as in the row above. Losing its date would restore a different version
    // from the one picked.
    QCOMPARE(run.result->getChildren().last()->getShownDate(), 1600000000u);
    // The unit has to copy the nodes, not move them: A still has its three children and its
    // parent.
    QCOMPARE(a->childCount(), 3);
    QCOMPARE(a->getParent(), home);
}

// A unit stopped before it runs must not report at all, unlike the listing units, which report the
// stopped error.
void TestRestorePrepUnits::expandStopped()
{
    RestoreItemDataSPtr tree = RestoreItemDataSPtr::create();
    RestoreItemData* f = add(tree.get(), QStringLiteral(":home:/f"), false, 2);
    ExpandRun run;
    QPointer<IProcessingUnit> unit = run.start(*m_rig, tree, {f}, true);
    // There is no result to wait for, so the deletion of the unit marks the end.
    QVERIFY(QTest::qWaitFor([&] { return unit.isNull(); }, kWait));
    QCoreApplication::processEvents(); // a queued done would be delivered here
    QVERIFY(run.result.isNull());
}

QTEST_GUILESS_MAIN(TestRestorePrepUnits)
#include "tst_restoreprepunits.moc"
