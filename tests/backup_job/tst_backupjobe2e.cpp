// "Backup Now" on the desktop side, without a main window, through the real service to the
// back-end double, twice: every file, then only the changed one as a delta.

#include <QCryptographicHash>
#include <QJsonObject>
#include <QPointer>
#include <QtTest>

#include "../database/dbtestsupport.h"
#include "backupjobrig.h"
#include "backuproad.h"
#include "desktopipc.h"
#include "orvhttpconstants.h"
#include "orvjobs/orvbackupjob.h"
#include "pathtags/tagmanager.h"
#include "settings/settingsmanager.h"
#include "startup/startupmanager.h"

using namespace backup_test;
using namespace backup_job_test;
namespace F = JobDataField;

namespace {

// In milliseconds, so four minutes, and given to each wait separately. The waits return as soon as
// their condition holds, so only a failing run takes this long.
constexpr int kWait = 240000;
const QString USER = QStringLiteral("backupjob-e2e@b.c");

// Content that differs from block to block, so a delta of a small change stays small.
QByteArray bigContent(int size)
{
    QByteArray data;
    data.reserve(size);
    quint32 x = 12345;
    while (data.size() < size) {
        // The multiplication wraps modulo 2^32, and the fixed start value gives the same bytes in
        // each run. The top byte is taken because the low byte of such a generator repeats after
        // at most 256 steps, which would make the blocks alike.
        x = x * 1103515245u + 12345u;
        data.append(char(x >> 24));
    }
    return data;
}

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The SHA-256 of each version the double holds of the file, newest first.
QStringList versions(Road& road, const QString& path)
{
    // The double knows files by tag: a file at tree/a.txt under the home folder is asked for as
    // ":home:/tree/a.txt".
    const QString tagged = QStringLiteral(":home:/") + QDir(road.m_home.path()).relativeFilePath(path);
    // A failed login or request comes back as a one-item list that no hash can equal, so the
    // caller's QCOMPARE fails and prints the reason.
    if (!road.m_double.login())
        return {QStringLiteral("<no login>")};
    const Reply reply = road.m_double.call(orv_http::API_BACKUP_FILE_VERSIONS_URL,
                                           form({{orv_http::POST_DEVICE_ID, kDevice},
                                                 {orv_http::POST_ABS_FILE_NAME, tagged},
                                                 {orv_http::POST_TOKEN, QString()},
                                                 {orv_http::POST_PAGE_SIZE, QStringLiteral("100")}}));
    if (reply.status != 200)
        return {QStringLiteral("<status %1>").arg(reply.status)};
    QStringList out;
    // Each row is an array with the hash at index 3. An unknown path gives an empty list.
    for (const QJsonValue& row : reply.object().value(VALUE_DATA).toObject().value(tagged).toArray())
        out.append(row.toArray().at(3).toString());
    return out;
}

} // namespace

class TestBackupJobE2e : public QObject
{
    Q_OBJECT
private slots:
    void backupNowTwice();

private:
    // Runs one "Backup Now" job over the folder until it is recorded; the job's row state.
    bool runJob(JobsRig& rig, const QString& folder, qint64* id);
};

// True says only that no job is current any more, not that the backup succeeded, so the caller
// still checks the job's state and error count.
bool TestBackupJobE2e::runJob(JobsRig& rig, const QString& folder, qint64* id)
{
    auto* job = new OrvBackupJob(&rig.manager, {new OrvFsItem(folder, OrvFsItem::Folder)}, false, true);
    *id = job->m_jobId;
    // The id is stored before this call because a job can end, and be deleted, inside addJob().
    rig.manager.addJob(job);
    // Recorded and handed over once the account's space is in: no job is current then.
    return QTest::qWaitFor([&] { return rig.manager.currentJobId() == -1; }, kWait);
}

void TestBackupJobE2e::backupNowTwice()
{
    QTemporaryDir local;
    QVERIFY(local.isValid());
    dbtest::isolate(local);
    registerJobDataMetaTypes();
    SettingsManager settings;
    settings.loadUserSettings(USER);
    DatabaseManager db;
    // An answer without arguments gives an invalid QVariant here, which reads as false and fails
    // the check.
    QVERIFY(dbtest::answer(&db, &DatabaseManager::connected, [&] { db.connect(USER); }).value(0).toBool());

    Road road;
    QVERIFY(road.start({}, false)); // the double's own 5 MiB parts
    const QString small1 = road.addFile(QStringLiteral("a.txt"), QByteArray("first small file\n"));
    const QString small2 = road.addFile(QStringLiteral("docs/b.txt"), QByteArray(3000, 'b'));
    const QString small3 = road.addFile(QStringLiteral("docs/deep/c.txt"), QByteArray("third\n"));
    // 12 MiB, more than two parts of 5 MiB, so the upload of this file has to deal with several
    // parts.
    const QString big = road.addFile(QStringLiteral("big.bin"), bigContent(12 << 20));
    const QString folder = road.m_home.filePath(QStringLiteral("tree"));

    const std::unique_ptr<IpcCommunicator> ipc = takeOverIpc(road, kWait);
    QVERIFY(ipc);
    // The rig holds a plain pointer to the communicator, so it is declared after it and destroyed
    // before it.
    JobsRig rig(ipc.get(), &db, &settings);
    QSignalSpy login(&rig.account, &UserAccount::loginCompleted);
    rig.account.login(kEmail, kPassword);
    QVERIFY(login.wait(kWait));
    QCOMPARE(login.first().first().toUInt(), 0u);
    // The job checks its size against the account's free space, so the figures are fetched, and
    // seen to leave room, before it starts.
    QSignalSpy space(&rig.account, &UserAccount::userSpaceUpdated);
    rig.account.updateUserSpace();
    QVERIFY(space.wait(kWait));
    QCOMPARE(space.first().first().toUInt(), 0u);
    QVERIFY(rig.account.getTotalSpace() > rig.account.getUsedSpace());

    qint64 id = 0;
    QVERIFY2(runJob(rig, folder, &id), qPrintable(road.warnings()));
    QCOMPARE(rig.manager.jobList().size(), 1);
    const IOrvJob* first = rig.manager.jobList().first();
    QCOMPARE(first->m_state, int(JobState::Completed));
    QCOMPARE(first->m_numErrors, 0);
    QCOMPARE(first->m_numFiles, 4);
    QCOMPARE(rig.ui.m_log, QStringList{QStringLiteral("started 4 %1").arg(first->m_totalSize)});
    const JobData stored = dbtest::storedJob(&db, id);
    QCOMPARE(stored.value(F::State).toInt(), int(JobState::Completed));
    QCOMPARE(stored.value(F::NumErrors).toInt(), 0);
    // The item list is kept only while the job still has to run; a recorded job has none.
    QVERIFY(stored.value(F::Items).value<QList<JobData>>().isEmpty());
    for (const QString& path : {small1, small2, small3, big}) {
        QCOMPARE(versions(road, path), QStringList{QString::fromLatin1(sha256(road.m_sources.value(path)))});
        // Starts at the opposite of the expected value, so a download that leaves the flag alone
        // fails the check below.
        bool delta = true;
        QCOMPARE(sha256(road.download(path, &delta)), sha256(road.m_sources.value(path)));
        QVERIFY(!delta);
    }

    // The device's backup roots: the standard folders and the home folder, by tag.
    QVERIFY(road.m_double.login());
    const Reply roots = road.m_double.call(orv_http::API_BACKUP_GET_SHORTCUTS_URL,
                                           form({{orv_http::POST_DEVICE_ID, SettingsManager::getDeviceId()}}));
    QCOMPARE(roots.status, 200);
    const QJsonObject map = roots.object();
    QVERIFY(map.contains(QStringLiteral(":home:")));
    for (const BackupShortcutData& shortcut : StartUpManager::defaultBackupShortcuts(TagManager()))
        QVERIFY2(map.contains(shortcut.value(BackupShortcutDataKey::Tag).toString()),
                 qPrintable(shortcut.value(BackupShortcutDataKey::Tag).toString()));

    // One file changes: a second job sends only it, as a delta on the stored version.
    const QByteArray original = road.m_sources.value(big);
    QByteArray changed = original;
    // The new text is 11 bytes, as long as what it replaces, so the file keeps its size and
    // nothing after the change shifts. Offset 6 MiB lies inside the file's second 5 MiB.
    changed.replace(6 << 20, 11, QByteArray("changed! :)"));
    road.addFile(QStringLiteral("big.bin"), changed);
    rig.ui.m_log.clear();
    qint64 second = 0;
    QVERIFY2(runJob(rig, folder, &second), qPrintable(road.warnings()));
    QCOMPARE(rig.manager.jobList().size(), 2);
    // The newest job comes first in the list, so this is the second one.
    QCOMPARE(rig.manager.jobList().first()->m_state, int(JobState::Completed));
    QCOMPARE(rig.manager.jobList().first()->m_numErrors, 0);
    QCOMPARE(dbtest::storedJob(&db, second).value(F::State).toInt(), int(JobState::Completed));
    // Newest first: the changed content sits above the original, which must still be there.
    const QStringList bigVersions{QString::fromLatin1(sha256(changed)), QString::fromLatin1(sha256(original))};
    QCOMPARE(versions(road, big), bigVersions);
    bool delta = false;
    QCOMPARE(sha256(road.download(big, &delta)), sha256(changed));
    QVERIFY(delta);
    // Still one version each, which shows that the second job did not send the unchanged files
    // again.
    for (const QString& path : {small1, small2, small3})
        QCOMPARE(versions(road, path), QStringList{QString::fromLatin1(sha256(road.m_sources.value(path)))});
}

QTEST_GUILESS_MAIN(TestBackupJobE2e)
#include "tst_backupjobe2e.moc"
