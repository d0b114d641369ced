// Restores on the desktop side, without a main window, through the real service from the
// back-end double after a real backup: to the original places replacing a changed file and with
// an older version, flat into one folder with same-named files, and with one download failing.

#include <QtTest>

#include "../database/dbtestsupport.h"
#include "backuproad.h"
#include "desktopipc.h"
#include "orvhttpconstants.h"
#include "orvjobs/orvrestorejob.h"
#include "pathtags/tagmanager.h"
#include "restorejobrig.h"
#include "settings/settingsmanager.h"

using namespace backup_test;
using namespace backup_job_test;
using restore_job_test::RestoreJobsUi;
using restore_job_test::sha256Hex;
namespace F = JobDataField;

namespace {

// In milliseconds, so four minutes. It is an upper limit for the waits, which end as soon as their
// condition holds.
constexpr int kWait = 240000;
const QString USER = QStringLiteral("restorejob-e2e@b.c");

// The date of each version the double holds of the file, newest first.
QList<uint> versionDates(Road& road, const QString& tagged)
{
    // A failed login gives an empty list, which the caller notices through its check for two
    // versions.
    if (!road.m_double.login())
        return {};
    const Reply reply = road.m_double.call(orv_http::API_BACKUP_FILE_VERSIONS_URL,
                                           form({{orv_http::POST_DEVICE_ID, kDevice},
                                                 {orv_http::POST_ABS_FILE_NAME, tagged},
                                                 {orv_http::POST_TOKEN, QString()},
                                                 {orv_http::POST_PAGE_SIZE, QStringLiteral("100")}}));
    QList<uint> out;
    // Each version is an array with its date at index 1. A missing level in the reply reads as an
    // empty object or array, so the result is then an empty list.
    for (const QJsonValue& row : reply.object().value(VALUE_DATA).toObject().value(tagged).toArray())
        out.append(uint(row.toArray().at(1).toDouble()));
    return out;
}

// Builds one entry and hangs it below parent. Size and digest come from the given bytes, so the
// entry describes exactly that content. Folders have neither and may leave the date at 0.
RestoreItemData* node(RestoreItemData* parent, const QString& name, bool folder, const QByteArray& content = QByteArray(),
                      uint date = 0)
{
    const quint64 size = quint64(content.size());
    auto* item = new RestoreItemData(name, folder, size, false, date, 1630000000, 1640000000,
                                     folder ? QString() : sha256Hex(content), size);
    item->setShownDate(date);
    // Folders as the browser leaves them before they are opened: listed by the job.
    item->setContentState(folder ? RestoreItemData::ContentNotLoaded : RestoreItemData::ContentLoaded);
    parent->appendChild(item);
    return item;
}

// root, ":home:" and "tree" as loaded folders; the chosen items go below "tree".
RestoreItemData* treeFolder(const RestoreItemDataSPtr& root)
{
    RestoreItemData* home = node(root.data(), QStringLiteral(":home:"), true);
    // node marks folders as not loaded, and the job would then list them itself and take in
    // everything below. Marking both as loaded limits the restore to the children a test adds.
    home->setContentState(RestoreItemData::ContentLoaded);
    RestoreItemData* tree = node(home, QStringLiteral("tree"), true);
    tree->setContentState(RestoreItemData::ContentLoaded);
    return tree;
}

} // namespace

class TestRestoreJobE2e : public QObject
{
    Q_OBJECT
private slots:
    // One test for all three restores, because they share a single backup and each starts from the
    // files the one before left on disk.
    void restoreThreeWays();

private:
    // Selects everything below root's tag folder, adds a job restoring it and waits until the
    // job is recorded and no job is current.
    bool run(JobsRig& rig, const RestoreItemDataSPtr& root, const QString& location, bool preserve,
             OrvRestoreJob** job);
};

bool TestRestoreJobE2e::run(JobsRig& rig, const RestoreItemDataSPtr& root, const QString& location, bool preserve,
                            OrvRestoreJob** job)
{
    // child(0) is the ":home:" folder made by treeFolder, so the tree must be filled before run is
    // called.
    root->child(0)->setCheckState(2);
    *job = new OrvRestoreJob(&rig.manager, QStringLiteral("this laptop"), root, kDevice, location, 0,
                             RestoreFileDataList(), preserve);
    rig.manager.addJob(*job);
    // False means the time ran out with a job still current. The callers read state and counts
    // through the job pointer after this.
    return QTest::qWaitFor([&] { return rig.manager.currentJobId() == -1; }, kWait);
}

void TestRestoreJobE2e::restoreThreeWays()
{
    Road road;
    // The pattern makes the double fail each download of a path ending in "/failme.txt". Only part
    // (c) asks for that file, so (a) and (b) are not affected.
    QVERIFY(road.start({QStringLiteral("--fail-download=/failme\\.txt$")}, false));
    // The desktop side shares the service's home: ":home:" is the same folder for both.
    qputenv("HOME", road.m_home.path().toUtf8());
    QTemporaryDir local;
    QVERIFY(local.isValid());
    dbtest::isolate(local);
    registerJobDataMetaTypes();
    registerRestoreItemMetaTypes();
    SettingsManager settings;
    settings.loadUserSettings(USER);
    DatabaseManager db;
    // Connecting is answered by a signal; its first argument says whether it worked.
    QVERIFY(dbtest::answer(&db, &DatabaseManager::connected, [&] { db.connect(USER); }).value(0).toBool());

    const QByteArray oneData("first file of docs\n");
    const QByteArray twoData(3000, 't');
    const QByteArray threeData("deep third\n");
    const QByteArray oldV1("old.txt as it was first\n");
    // Differs from the first version in length as well as in text, so the two cannot be mistaken
    // for each other.
    const QByteArray oldV2("old.txt as it is now, longer than before\n");
    const QByteArray xa("x of folder a\n");
    const QByteArray xb("x of folder b, another one\n");
    const QByteArray failData("this one cannot be downloaded\n");
    const QString one = road.addFile(QStringLiteral("docs/one.txt"), oneData);
    const QString two = road.addFile(QStringLiteral("docs/two.txt"), twoData);
    const QString three = road.addFile(QStringLiteral("docs/sub/three.txt"), threeData);
    const QString old = road.addFile(QStringLiteral("old.txt"), oldV1);
    const QString ax = road.addFile(QStringLiteral("a/x.txt"), xa);
    road.addFile(QStringLiteral("b/x.txt"), xb);
    const QString failme = road.addFile(QStringLiteral("failme.txt"), failData);
    road.m_order = road.m_sources.keys();
    Completed done;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(1700000000001, done, notices), qPrintable(road.warnings()));
    QCOMPARE(done.error, 0u);
    QCOMPARE(done.files, 7u);
    // A second version of old.txt.
    road.addFile(QStringLiteral("old.txt"), oldV2);
    // Only old.txt goes into the second backup, so the other files keep a single version.
    road.m_order = QStringList{old};
    notices.clear();
    QVERIFY2(road.backup(1700000000002, done, notices), qPrintable(road.warnings()));
    QCOMPARE(done.error, 0u);
    const QList<uint> oldDates = versionDates(road, QStringLiteral(":home:/tree/old.txt"));
    QCOMPARE(oldDates.size(), 2);
    // The list is newest first, so index 1 is the version holding oldV1. The dates must differ, or
    // a date could not tell the two versions apart.
    QVERIFY(oldDates.at(1) < oldDates.at(0));

    const std::unique_ptr<IpcCommunicator> ipc = takeOverIpc(road, kWait);
    QVERIFY(ipc);
    JobsRig rig(ipc.get(), &db, &settings);
    RestoreJobsUi ui;
    TagManager tags;
    // Starts from the rig's own context and swaps in just the UI that answers the restore dialogs
    // and the tag manager. This has to happen before the first job is added.
    OrvJobsManager::Context context = rig.manager.context();
    context.ui = &ui;
    context.tags = &tags;
    rig.manager.setContext(context);

    // (a) docs/ as a whole and old.txt at its first version, to their places; one.txt changed
    // here, three.txt gone, two.txt as backed up.
    QVERIFY(double_test::writeFile(one, "changed here"));
    QVERIFY(QFile::remove(three));
    {
        auto root = RestoreItemDataSPtr::create();
        RestoreItemData* tree = treeFolder(root);
        // Left as not loaded, so the job has to list docs/ itself and find sub/three.txt in it.
        node(tree, QStringLiteral("docs"), true);
        node(tree, QStringLiteral("old.txt"), false, oldV1, oldDates.at(1));
        // Set ahead of run, as the conflicts dialog is answered while the job is running.
        ui.m_option = ReplaceRestore;
        OrvRestoreJob* job = nullptr;
        QVERIFY2(run(rig, root, QString(), true, &job), qPrintable(road.warnings()));
        const qint64 id = job->m_jobId;
        // The two conflicts are one.txt, changed on disk, and old.txt, whose second version lies
        // where the first is to go. The missing three.txt and the identical two.txt raise no
        // question.
        QCOMPARE(ui.m_log.value(0), QStringLiteral("conflicts tree 2"));
        QCOMPARE(job->m_state, int(JobState::Completed));
        // Of the four chosen files, one.txt, three.txt and old.txt are restored; two.txt already
        // has the right content and is counted as skipped instead.
        QCOMPARE(job->m_numFiles, 3);
        QCOMPARE(job->m_numErrors, 0);
        QCOMPARE(job->m_numSkippedFiles, 1);
        for (const auto& expected : {qMakePair(one, oneData), qMakePair(two, twoData), qMakePair(three, threeData),
                                     qMakePair(old, oldV1)}) {
            const QByteArray got = readFile(expected.first);
            QVERIFY2(got == expected.second, qPrintable(expected.first));
            QCOMPARE(sha256Hex(got), sha256Hex(expected.second));
        }
        // chopped(4) cuts off ".txt", so this looks for "one(1).txt". Replacing must not leave a
        // second copy beside the original.
        QVERIFY(!QFileInfo::exists(one.chopped(4) + QStringLiteral("(1).txt")));
        const JobData stored = dbtest::storedJob(&db, id);
        QCOMPARE(stored.value(F::State).toInt(), int(JobState::Completed));
        QVERIFY(stored.value(F::Items).value<QList<JobData>>().isEmpty());
    }

    // (b) a/x.txt and b/x.txt flat into one folder, both kept.
    QTemporaryDir into;
    QVERIFY(into.isValid());
    // Emptied so that entry 0 is the first window of this run.
    ui.m_log.clear();
    {
        auto root = RestoreItemDataSPtr::create();
        RestoreItemData* tree = treeFolder(root);
        node(tree, QStringLiteral("a"), true);
        node(tree, QStringLiteral("b"), true);
        ui.m_option = FlatStructureRestore;
        OrvRestoreJob* job = nullptr;
        QVERIFY2(run(rig, root, into.path(), false, &job), qPrintable(road.warnings()));
        // The target folder is empty, so the conflict is between the two chosen files, which share
        // a name once their folders are dropped.
        QCOMPARE(ui.m_log.value(0), QStringLiteral("conflicts flat 2"));
        QCOMPARE(job->m_state, int(JobState::Completed));
        QCOMPARE(job->m_numErrors, 0);
        // "(" sorts before ".", which puts x(1).txt first.
        QCOMPARE(QDir(into.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("x(1).txt"), QStringLiteral("x.txt")}));
        QList<QByteArray> contents{readFile(into.filePath(QStringLiteral("x.txt"))),
                                   readFile(into.filePath(QStringLiteral("x(1).txt")))};
        // Which file gets the plain name is left open. Sorting both lists checks only that each
        // content arrived once.
        std::sort(contents.begin(), contents.end());
        QList<QByteArray> expected{xa, xb};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(contents, expected);
    }

    // (c) replacing failme.txt, two.txt (both changed here) and a/x.txt (gone): the download of
    // failme.txt fails, its local copy stays as it was.
    QVERIFY(double_test::writeFile(failme, "local failme"));
    QVERIFY(double_test::writeFile(two, "local two"));
    QVERIFY(QFile::remove(ax));
    ui.m_log.clear();
    {
        auto root = RestoreItemDataSPtr::create();
        RestoreItemData* tree = treeFolder(root);
        // The date of old.txt's first version serves here, as failme.txt was stored by that same
        // backup.
        node(tree, QStringLiteral("failme.txt"), false, failData, oldDates.at(1));
        RestoreItemData* docs = node(tree, QStringLiteral("docs"), true);
        // Marked as loaded so that only two.txt is taken; listing docs/ would bring in one.txt and
        // sub/three.txt too.
        docs->setContentState(RestoreItemData::ContentLoaded);
        node(docs, QStringLiteral("two.txt"), false, twoData, oldDates.at(1));
        RestoreItemData* a = node(tree, QStringLiteral("a"), true);
        a->setContentState(RestoreItemData::ContentLoaded);
        node(a, QStringLiteral("x.txt"), false, xa, oldDates.at(1));
        ui.m_option = ReplaceRestore;
        OrvRestoreJob* job = nullptr;
        QVERIFY2(run(rig, root, QString(), true, &job), qPrintable(road.warnings()));
        const qint64 id = job->m_jobId;
        // failme.txt and two.txt exist here with other content; a/x.txt was removed and so does
        // not conflict.
        QCOMPARE(ui.m_log.value(0), QStringLiteral("conflicts tree 2"));
        QCOMPARE(job->m_numFiles, 3);
        // One failed download is enough to mark the whole job as failed, yet the other two files
        // are still restored, as the reads below show.
        QCOMPARE(job->m_state, int(JobState::Failed));
        QCOMPARE(job->m_numErrors, 1);
        // The failed download must not have touched the local file, even though replacing it was
        // chosen.
        QCOMPARE(readFile(failme), QByteArray("local failme"));
        QCOMPARE(readFile(two), twoData);
        QCOMPARE(readFile(ax), xa);
        // The database must tell the same story as the job object.
        QCOMPARE(dbtest::storedJob(&db, id).value(F::State).toInt(), int(JobState::Failed));
        QCOMPARE(dbtest::storedJob(&db, id).value(F::NumErrors).toInt(), 1);
    }
    rig.pool.stopAll();
}

QTEST_GUILESS_MAIN(TestRestoreJobE2e)
#include "tst_restorejobe2e.moc"
