// The existing-file choice of the restore settings page, end to end: chosen on the page, read by
// a restore job started as the restore page would, carried out by the real service from the
// back-end double.

#include <QRadioButton>
#include <QtTest>

#include "../database/dbtestsupport.h"
#include "../restore_job/restorejobrig.h"
#include "backuproad.h"
#include "desktopipc.h"
#include "gui/settings/pagerestoresettings.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvjobs/orvrestorejob.h"
#include "pathtags/tagmanager.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"

using namespace backup_test;
using namespace backup_job_test;
using restore_job_test::RestoreJobsUi;
using restore_job_test::sha256Hex;

namespace {

// In milliseconds, so four minutes; an upper limit for slow machines, since the wait for the job
// ends as soon as the job does.
constexpr int kWait = 240000;
const QString kUser = QStringLiteral("restore-settings-e2e@b.c");

// Gives empty content both for a file that cannot be read and for an empty one. The texts compared
// here are not empty, so a missing file still fails.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRestoreSettingsE2e : public QObject
{
    Q_OBJECT
private slots:
    void keepBothFilesKeepsTheLocalCopyBesideTheRestoredOne();
};

// Backs up one file, changes it locally, picks "keep both" on the page and restores the file to
// its original place. The page and the job share nothing but the settings manager, so the result
// shows that the stored choice reached the job.
void TestRestoreSettingsE2e::keepBothFilesKeepsTheLocalCopyBesideTheRestoredOne()
{
    Road road;
    QVERIFY(road.start({}, false));
    // ":home:" is the same folder for the service and this side.
    qputenv("HOME", road.m_home.path().toUtf8());
    QTemporaryDir local;
    QVERIFY(local.isValid());
    dbtest::isolate(local);
    registerJobDataMetaTypes();
    registerRestoreItemMetaTypes();

    const QByteArray backedUp("the version in the backup\n");
    const QByteArray localCopy("changed here since, and longer than the backed-up one\n");
    const QString path = road.addFile(QStringLiteral("docs/report.txt"), backedUp);
    road.m_order = road.m_sources.keys();
    Completed done;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(1700000000001, done, notices), qPrintable(road.warnings()));
    QCOMPARE(done.error, 0u);
    QCOMPARE(done.files, 1u);
    // Has to come after the backup: this is what makes the local file differ from the backed-up
    // one and gives the restore a conflict.
    QVERIFY(restore_job_test::writeFile(path, localCopy));

    gui_test::GuiTestLook look;
    look.installStandardLookWithSkin();
    look.install(new TrackingManager);
    SettingsManager* settings = look.install(new SettingsManager);
    // Made before the user's store is loaded, so the page takes its state from the load.
    PageRestoreSettings page;
    settings->loadUserSettings(kUser);
    QCOMPARE(page.checkedOption(), int(PageRestoreSettings::AlwaysPrompt));
    QRadioButton* keepBoth = page.optionButton(PageRestoreSettings::DontReplace);
    QCOMPARE(keepBoth->text(), QStringLiteral("Do Not Replace - Keep Both Files"));
    QTest::mouseClick(keepBoth, Qt::LeftButton, {}, QPoint(5, keepBoth->height() / 2));
    // The value the job will find; without the click the choice would still be to prompt.
    QCOMPARE(settings->value(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId), QVariant(2));

    DatabaseManager db;
    QVERIFY(dbtest::answer(&db, &DatabaseManager::connected, [&] { db.connect(kUser); }).value(0).toBool());
    const std::unique_ptr<IpcCommunicator> ipc = takeOverIpc(road, kWait);
    QVERIFY(ipc);
    JobsRig rig(ipc.get(), &db, settings);
    RestoreJobsUi ui;
    TagManager tags;
    // A copy of the rig's context: only the user interface and the tags are replaced, and the rest
    // goes back as it was.
    OrvJobsManager::Context context = rig.manager.context();
    context.ui = &ui;
    context.tags = &tags;
    rig.manager.setContext(context);

    // The file at its original place, with its folder structure, as "Original Location" gives.
    // The folder not opened yet, as the browser leaves it: the job lists it from the back end.
    auto root = RestoreItemDataSPtr::create();
    // Moves down with each new folder, so the three names form one chain and not three neighbours:
    // root, ":home:", "tree", "docs".
    RestoreItemData* parent = root.data();
    for (const char* name : {":home:", "tree", "docs"}) {
        auto* folder = new RestoreItemData(QLatin1String(name), true, 0, false, 0, 1630000000, 1640000000, QString(), 0);
        // Only "docs" counts as not loaded. Comparing with a QByteArray compares the characters;
        // two plain C strings would compare addresses.
        folder->setContentState(name == QByteArray("docs") ? RestoreItemData::ContentNotLoaded
                                                           : RestoreItemData::ContentLoaded);
        parent->appendChild(folder);
        parent = folder;
    }
    root->child(0)->setCheckState(2);
    auto* job = new OrvRestoreJob(&rig.manager, QStringLiteral("this laptop"), root, kDevice, QString(), 0,
                                  RestoreFileDataList(), true);
    rig.manager.addJob(job);
    // An id of -1 means that no job is current any more. The state and the error count are checked
    // separately, as a failed job would end the wait too.
    QVERIFY2(QTest::qWaitFor([&] { return rig.manager.currentJobId() == -1; }, kWait), qPrintable(road.warnings()));
    QCOMPARE(job->m_state, int(JobState::Completed));
    QCOMPARE(job->m_numErrors, 0);
    // No question: the stored choice answered it.
    for (const QString& shown : ui.m_log)
        QVERIFY2(!shown.startsWith(QLatin1String("conflicts")), qPrintable(shown));

    // Cuts off ".txt" and puts the number before it: "report.txt" becomes "report(1).txt". The
    // local copy takes the numbered name, and the restored file gets the original one.
    const QString numbered = path.chopped(4) + QStringLiteral("(1).txt");
    QCOMPARE(sha256Hex(contentOf(numbered)), sha256Hex(localCopy));
    QCOMPARE(contentOf(path), backedUp);
    // The full listing also shows that nothing else was left in the folder. In name order "("
    // sorts before ".", so the numbered file comes first.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("report(1).txt"), QStringLiteral("report.txt")}));
    // ui and tags are declared after rig and therefore destroyed before it, so the pool is stopped
    // while they still exist.
    rig.pool.stopAll();
}

ORV_GUI_TEST_MAIN(TestRestoreSettingsE2e)
#include "tst_restoresettingse2e.moc"
