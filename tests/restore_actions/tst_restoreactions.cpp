// The restore page's actions in a main window, offscreen, against a scripted service end and a
// real job manager: the location selector and its settings, the road from "Restore Now" to a
// restore job, the indexing overlay and its Cancel, delete, file info and disaster recovery.

#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>

#include <atomic>

#include "dialogdriver.h"
#include "gui/dialogs/dlgfileinfo/dlgfileinfo.h"
#include "gui/dialogs/restorelocation/dlgrestorelocation.h"
#include "gui/dialogs/restorelocation/dlgrestorelocationcontent.h"
#include "gui/dialogs/restorelocation/preservefilestructwidget.h"
#include "gui/filebrowser/restoresplitterview.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restoretreeproxy.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/lineedits/orvlineedit.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/restore/resdeletemanager.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "guitestapp.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/orvjobsmanager.h"
#include "orvjobs/orvrestorejob.h"
#include "pagerig.h"
#include "processingunits/iprocessingunit.h"
#include "records/comboboxitem.h"
#include "screenshots.h"
#include "startup/pageid.h"
#include "testtranslator.h"

#include <QCheckBox>

using namespace page_test;

namespace {

// Serves as the account's device name and as the name of dev-1 in the devices reply. That reply
// lists another device first, so a page that simply took the first entry would not pass
// showDevice().
const QString kThisPc = QStringLiteral("This PC");
// The one snapshot date the service end reports, hence also the latest one and the date a job must
// carry.
constexpr quint64 kNewest = 1700000000;

// Holds a pool thread until opened, so the units added after it wait in the pool's queue.
class GateUnit : public IProcessingUnit
{
public:
    // The semaphore is borrowed and has to outlive the unit, which keeps polling it from a pool
    // thread.
    explicit GateUnit(QSemaphore* open) : m_open(open) {}
    void process() override
    {
        // Each gate takes one permit, so a release of n lets n gates go. The wait is cut into
        // steps of 50 ms so that a unit that is told to stop notices it through isRunning() even
        // if no permit ever comes.
        while (isRunning() && !m_open->tryAcquire(1, 50)) {
        }
    }
    bool needsEventLoop() const override { return false; }

private:
    QSemaphore* m_open;
};

// A gate that counts when it has taken a thread.
class CountedGateUnit : public GateUnit
{
public:
    CountedGateUnit(QSemaphore* open, QAtomicInt* started) : GateUnit(open), m_started(started) {}
    void process() override
    {
        // Counted before the wait begins, so a count of 1 means that the gate sits on a thread,
        // not that it has been opened.
        m_started->ref();
        GateUnit::process();
    }

private:
    QAtomicInt* m_started;
};

// A job that is current and does nothing, so the next one waits in the queue.
class IdleJob : public IOrvJob
{
public:
    JobData getJobData() const override { return JobData(); }
    // Starting the job has no effect and it emits nothing, so it does not finish by itself and
    // keeps its place as the current job.
    void start() override {}
    void stop() override {}
};

// The connections of a signal (QObject::receivers is protected).
struct Receivers : QObject
{
    // Naming the protected member through the derived class is permitted, and the resulting
    // pointer has the type of a QObject member. It can therefore be applied to any sender without
    // casting it to Receivers.
    static int of(const QObject* sender, const char* signal) { return (sender->*(&Receivers::receivers))(signal); }
};

} // namespace

class TestRestoreActions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshAccountShowsOriginalLocation();
    void browseAddsAndSelectsAFolderOnce();
    void keptLocationAcrossAReload();
    void restoreChain_data();
    void restoreChain();
    void originalLocationAfterALanguageChange();
    void queuedJobShowsNoOverlay();
    void indexingOverlayAndCancel();
    void cancelAfterTheManagerDeletedTheJob();
    void twoJobsInARowOneAbortConnection();
    void viewSwitchDuringExpansion();
    void deleteNeedsACheckedItem();
    void fileInfoForAMappedItemOnly();
    void disasterRecoveryOfTheShownDevice();
    void listingWaitsForTheExpansion();

private:
    bool showDevice();
    // Returns an index of the restore model itself. Callers that talk to the browser's tree have
    // to map it through the proxy first.
    QModelIndex treeIndex(const QString& path) const;
    bool openFolder(const QString& path);
    // Checks the item as the folder content would and lists it.
    bool select(const QString& path);
    // The restore job the page handed to the manager, once there.
    OrvRestoreJob* waitForJob(int count = 1);
    // Occupies every pool thread; the units added afterwards wait until openGates().
    void closeGates(int count = ProcessingManager::THREAD_COUNT);
    void openGates();
    // Restore Now with the job's preparation held in the pool's queue: the expansion runs, the
    // unit queued after it takes its thread, and the job stays indexing with the overlay up.
    bool restoreNowHeld();
    PageRestore* page() const { return m_rig->page; }
    QString folder(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Rebuilt for every test, with the window, the service end, the settings and the pool it
    // brings along.
    std::unique_ptr<PageRig> m_rig;
    // Installed through the rig and not owned here; cleanup() sets it to null before the rig goes.
    OrvJobsManager* m_jobs = nullptr;
    // Unlike the rig, this directory lasts for the whole run, so the folders A and B are shared by
    // all tests.
    QTemporaryDir m_dir;
    // One semaphore for all gates: it does not matter which gate takes a permit, since they are
    // interchangeable.
    QSemaphore m_gates;
    // Gates added and not yet given a permit. Whoever adds a gate or releases a permit by hand
    // must adjust it, or openGates() releases too few and leaves threads blocked, or too many and
    // lets later gates pass at once.
    int m_closedGates = 0;
};

void TestRestoreActions::init()
{
    QVERIFY(m_dir.isValid());
    m_rig = std::make_unique<PageRig>();
    QVERIFY(m_rig->start());
    m_rig->account->setDeviceName(kThisPc);
    // Standing replies answer however often the page asks, whereas the replies given to script()
    // in showDevice() are supplied anew for each activation.
    m_rig->standing(T::BackupGetShortcuts, {0, QByteArray("{}")});
    m_rig->standing(T::BackupDirStruct, {0, structReply({":home:", ":home:/Docs", "/data", "/data/Pics"})});
    // The key has to equal the folder path as the page requests it, with the slash at the end and,
    // for the data folder, without the one at the front. Docs gets two files and Pics one, which
    // matters for the compact selection list.
    m_rig->folderFiles.insert(QStringLiteral(":home:/Docs/"),
                              prep_test::page(QJsonArray{fileRow("a.txt", 30), fileRow("b.txt", 10)}, true));
    m_rig->folderFiles.insert(QStringLiteral("data/Pics/"), prep_test::page(QJsonArray{fileRow("p.jpg", 5)}, true));
    // The settings are cleaned before showDevice() runs at the end, because showing the page
    // already reads the restore locations and stores defaults.
    m_rig->settings->loadUserSettings(QStringLiteral("restore-actions@example.com"));
    for (SettingsKey key : {SettingsKey::RestorePaths, SettingsKey::SelectedPath, SettingsKey::RestoreDefaultPath,
                            SettingsKey::PreserveFileStructure})
        m_rig->settings->remove(SettingsGroup::Restore, key);
    for (const char* name : {"A", "B"})
        QVERIFY(QDir(m_dir.path()).mkpath(QLatin1String(name)));

    m_jobs = m_rig->look.install(new OrvJobsManager);
    OrvJobsManager::Context context;
    context.ipc = m_rig->ipc;
    context.account = m_rig->account;
    context.settings = m_rig->settings;
    context.processing = m_rig->pool;
    // A fixed answer keeps the tests independent of the disk they run on. The cast comes before
    // the shift because 1 << 40 does not fit into an int.
    context.freeSpace = [] { return QMap<QString, quint64>{{QDir::homePath(), quint64(1) << 40}}; };
    m_jobs->setContext(context);
    QVERIFY(showDevice());
}

// The order matters. The gates open first so that no pool thread is still blocked when things are
// taken down, then the manager drops its jobs while the rig they use is alive, and the rig goes
// last. The null check covers an init() that ended before the manager was made.
void TestRestoreActions::cleanup()
{
    openGates();
    if (m_jobs)
        m_jobs->reset();
    m_jobs = nullptr;
    m_rig->stop();
    m_rig.reset();
}

// Brings the page to dev-1 with its newest snapshot and tells whether it got there in time. Tests
// call it a second time as a reload, after changing settings or the language, since activate()
// makes the page build its location list again.
bool TestRestoreActions::showDevice()
{
    m_rig->script(T::UserDevices, {{0, devicesReply({{"Other", "dev-2"}, {kThisPc, "dev-1"}})}});
    m_rig->script(T::BackupGetSnapshotDates, {{0, datesReply({kNewest})}});
    page()->activate();
    RestoreModel* model = page()->restoreModel();
    return QTest::qWaitFor(
        [&] {
            // The device and the date alone are not enough: the tree must have its root and be
            // done refreshing, because the tests look up paths in it right away.
            return m_rig->count(T::BackupGetSnapshotDates) >= 1 && model->rootItem() && !model->isRefreshing()
                && page()->deviceId() == QLatin1String("dev-1") && page()->latestSnapshotDate() == kNewest;
        },
        kWait);
}

QModelIndex TestRestoreActions::treeIndex(const QString& path) const
{
    return page()->restoreModel()->findIndexByPath(path);
}

// Opens the folder in the browser as a user would and waits until its files are in the tree. Gives
// false for a path the tree does not know or when the listing does not arrive in time.
bool TestRestoreActions::openFolder(const QString& path)
{
    const QModelIndex index = treeIndex(path);
    if (!index.isValid())
        return false;
    // The browser shows the proxy, so the source index has to be mapped before it is handed over.
    page()->browser()->selectBrowseFolder(page()->restoreTreeProxy()->mapFromSource(index));
    auto* item = static_cast<RestoreItemData*>(index.internalPointer());
    return QTest::qWaitFor([item] { return item->getContentState() == RestoreItemData::ContentLoaded; }, kWait);
}

bool TestRestoreActions::select(const QString& path)
{
    // The slash stays with the folder part: ":home:/Docs/a.txt" has its last slash at index 11,
    // and left(12) gives ":home:/Docs/", the key the listing is served under.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (!openFolder(path.left(slash + 1)))
        return false;
    // Looked up after the folder was opened, because the file has no item in the tree before the
    // listing is merged.
    const QModelIndex file = treeIndex(path);
    if (!file.isValid())
        return false;
    auto* item = static_cast<RestoreItemData*>(file.internalPointer());
    // Setting the state on the item does not tell anyone. The parents are brought in line next,
    // and the signal then makes the page refill its list and enable the button, so it has to come
    // last.
    item->setCheckState(Qt::Checked);
    item->updateParentsCheckState();
    emit page()->browser()->folderCheckStateChanged(file);
    return page()->selectedFilesModel()->rowCount() > 0 && page()->restoreNowButton()->isEnabled();
}

// Waits until the manager holds at least count restore jobs and the page has finished expanding,
// then returns the one with the highest id, which is the newest. Jobs of other kinds, such as
// IdleJob, are not counted. The result is null after a timeout.
OrvRestoreJob* TestRestoreActions::waitForJob(int count)
{
    OrvRestoreJob* found = nullptr;
    const bool seen = QTest::qWaitFor(
        [&] {
            int jobs = 0;
            for (IOrvJob* job : m_jobs->jobList()) {
                if (auto* restore = qobject_cast<OrvRestoreJob*>(job)) {
                    ++jobs;
                    if (!found || job->m_jobId > found->m_jobId)
                        found = restore;
                }
            }
            return jobs >= count && !page()->isExpandingSelection();
        },
        kWait);
    return seen ? found : nullptr;
}

void TestRestoreActions::closeGates(int count)
{
    for (int i = 0; i < count; ++i)
        m_rig->pool->addUnit(new GateUnit(&m_gates));
    m_closedGates += count;
}

void TestRestoreActions::openGates()
{
    // One permit for each gate still closed. Calling it again is harmless because the count is
    // then 0, which is why cleanup() can do so after a test has opened the gates itself.
    m_gates.release(m_closedGates);
    m_closedGates = 0;
}

// With all threads taken, the click queues the expansion and one more gate is queued behind it.
// The single permit frees one thread, which runs the expansion and then picks up that gate. The
// job's own preparation comes after it and finds every thread taken. The sum is THREAD_COUNT + 1
// gates less one permit, so THREAD_COUNT stay closed.
bool TestRestoreActions::restoreNowHeld()
{
    closeGates();
    QTest::mouseClick(page()->restoreNowButton(), Qt::LeftButton);
    closeGates(1);
    m_gates.release(1);
    // Pairs with the permit released by hand just above, so that openGates() does not hand it out
    // a second time.
    --m_closedGates;
    return QTest::qWaitFor([this] { return page()->restoreJob() && !page()->isExpandingSelection(); }, kWait)
        && page()->restoreJob()->m_state == int(JobState::Indexing);
}

void TestRestoreActions::freshAccountShowsOriginalLocation()
{
    OrvComboBox* locations = page()->locationSelector();
    QCOMPARE(locations->count(), 1);
    QCOMPARE(locations->currentData(ComboBoxItem::TextRole).toString(), QString("Original Location"));
    // With the original location the box is locked but shown checked, and the default has already
    // been written to the settings.
    QVERIFY(!page()->preserveFileStructWidget()->isEnabled());
    QVERIFY(page()->preserveFileStructWidget()->isChecked());
    QCOMPARE(m_rig->settings->value(SettingsGroup::Restore, SettingsKey::PreserveFileStructure), QVariant(true));
    QVERIFY(!page()->restoreNowButton()->isEnabled());
    QVERIFY(!page()->restoreIndexingScreen()->isVisible());

    // The box's clicks are stored at once.
    page()->setFolderChooser([this](QWidget*, const QString&, const QString&) { return folder("A"); });
    // A folder has to be chosen first: the box is disabled for the original location, and click()
    // on a disabled button does nothing.
    QTest::mouseClick(page()->browseLocationButton(), Qt::LeftButton);
    page()->preserveFileStructWidget()->checkBox()->click();
    QCOMPARE(m_rig->settings->value(SettingsGroup::Restore, SettingsKey::PreserveFileStructure), QVariant(false));
}

void TestRestoreActions::browseAddsAndSelectsAFolderOnce()
{
    QStringList asked;
    // The chooser captures this by reference and reads it on each call, so the test changes the
    // answer later without installing a new chooser.
    QString answer = folder("A");
    page()->setFolderChooser([&](QWidget* parent, const QString& caption, const QString& start) {
        asked << caption << start << (parent == page() ? "page" : "other");
        return answer;
    });
    // Drops what was recorded while the page was being shown; the comparison below expects the
    // actions of this one click.
    m_rig->recorder->clear();
    QTest::mouseClick(page()->browseLocationButton(), Qt::LeftButton);
    QCOMPARE(asked, (QStringList{"Choose Restore Location", QDir::homePath(), "page"}));
    OrvComboBox* locations = page()->locationSelector();
    QCOMPARE(locations->count(), 2);
    QCOMPARE(locations->currentData(ComboBoxItem::TextRole).toString(), QDir::toNativeSeparators(folder("A")));
    QVERIFY(page()->preserveFileStructWidget()->isEnabled());
    QCOMPARE(page()->restorePaths(), QStringList{folder("A")});
    // Picking a folder by hand ends the state in which a reload goes back to the saved choice.
    QVERIFY(!page()->keepsSavedLocation());
    // The change carries the entry's text as its label.
    QCOMPARE(m_rig->recorder->userActions("PageRestore"),
             (QStringList{"Browse Location button clicked", "Restore Locations combobox index changed",
                          "bad level or label"}));
    QCOMPARE(m_rig->recorder->find("PageRestore", "Restore Locations combobox index changed").first().label,
             folder("A"));

    // The original location, then the same folder again: the existing entry is selected.
    locations->setCurrentData(QString("Original Location"), ComboBoxItem::TextRole, true);
    QVERIFY(!page()->preserveFileStructWidget()->isEnabled());
    // The chooser answers A once more. The count stays at 2, the original location and A, and
    // index 1 shows that the existing entry was selected instead of a second one being added.
    QTest::mouseClick(page()->browseLocationButton(), Qt::LeftButton);
    QCOMPARE(locations->count(), 2);
    QCOMPARE(locations->currentIndex(), 1);
    QCOMPARE(page()->restorePaths(), QStringList{folder("A")});
    // A cancelled chooser changes nothing.
    answer.clear();
    QTest::mouseClick(page()->browseLocationButton(), Qt::LeftButton);
    QCOMPARE(locations->count(), 2);
    QCOMPARE(locations->currentIndex(), 1);
}

void TestRestoreActions::keptLocationAcrossAReload()
{
    // A saved choice, a default folder, and a folder picked on the page.
    m_rig->settings->setValue(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath, folder("B"));
    // init() has already shown the page with empty settings, so these values take effect with the
    // reload that follows.
    m_rig->settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, QStringList{folder("A")});
    m_rig->settings->setValue(SettingsGroup::Restore, SettingsKey::SelectedPath, folder("A"));
    QVERIFY(showDevice());
    OrvComboBox* locations = page()->locationSelector();
    // Three entries: the original location, the default folder B and the saved folder A.
    QCOMPARE(locations->count(), 3);
    QCOMPARE(locations->currentData(ComboBoxItem::TextRole).toString(), folder("A"));
    QVERIFY(page()->preserveFileStructWidget()->isEnabled());

    // The default folder picked by the user does not outlive the reload; the saved choice wins.
    locations->setCurrentData(folder("B"), ComboBoxItem::TextRole, true);
    QVERIFY(showDevice());
    QCOMPARE(locations->currentData(ComboBoxItem::TextRole).toString(), folder("A"));
    // The original location picked by the user stays picked.
    locations->setCurrentData(QString("Original Location"), ComboBoxItem::TextRole, true);
    QVERIFY(showDevice());
    QCOMPARE(locations->currentData(ComboBoxItem::TextRole).toString(), QString("Original Location"));
    QVERIFY(!page()->preserveFileStructWidget()->isEnabled());
}

void TestRestoreActions::restoreChain_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("location");   // "" original, "A" folder A, "M" a folder that vanished
    QTest::addColumn<bool>("boxChecked");
    QTest::addColumn<int>("dialog");         // -1 not offered, 0 rejected, 1 accepted with B
    QTest::addColumn<bool>("dialogPreserve");
    // An empty text and "-" differ: the first is a job that restores to the original location, the
    // second means that no job may appear.
    QTest::addColumn<QString>("jobLocation"); // "-" no job
    QTest::addColumn<bool>("jobPreserve");

    // The box is off and the job still preserves the structure, because the box has no say when
    // files go back to where they came from.
    QTest::newRow("original, mounted home") << ":home:/Docs/a.txt" << "" << false << -1 << false << "" << true;
    // The path has no volume tag, so the original location cannot be matched to a mounted volume
    // and the dialog has to ask. Its own box, off here, replaces the page's box, which is on.
    QTest::newRow("original, unmounted volume, dialog accepted")
        << "data/Pics/p.jpg" << "" << true << 1 << false << "B" << false;
    QTest::newRow("original, unmounted volume, dialog rejected")
        << "data/Pics/p.jpg" << "" << true << 0 << false << "-" << false;
    QTest::newRow("folder, box off") << ":home:/Docs/a.txt" << "A" << false << -1 << false << "A" << false;
    QTest::newRow("folder, box on") << ":home:/Docs/a.txt" << "A" << true << -1 << false << "A" << true;
    QTest::newRow("vanished folder, dialog rejected")
        << ":home:/Docs/a.txt" << "M" << true << 0 << false << "-" << false;
    // The reverse of the other accepted row: the page's box is off, the dialog's is on, and the
    // job follows the dialog.
    QTest::newRow("vanished folder, dialog accepted")
        << ":home:/Docs/a.txt" << "M" << false << 1 << true << "B" << true;
}

void TestRestoreActions::restoreChain()
{
    QFETCH(QString, file);
    QFETCH(QString, location);
    QFETCH(bool, boxChecked);
    QFETCH(int, dialog);
    QFETCH(bool, dialogPreserve);
    QFETCH(QString, jobLocation);
    QFETCH(bool, jobPreserve);

    if (!location.isEmpty()) {
        // The folder must exist while it is being picked. For "M" it is removed again afterwards,
        // which leaves the page with a selected entry whose folder is gone by the time of Restore
        // Now.
        QVERIFY(QDir().mkpath(folder(location)));
        page()->setFolderChooser([&](QWidget*, const QString&, const QString&) { return folder(location); });
        QTest::mouseClick(page()->browseLocationButton(), Qt::LeftButton);
        if (location == QLatin1String("M"))
            QVERIFY(QDir(folder("M")).removeRecursively());
    }
    // Set directly and not by a click, since the box is disabled in the rows with the original
    // location.
    page()->preserveFileStructWidget()->setChecked(boxChecked);
    QVERIFY(select(file));
    // The compact list: a folder whose only file is chosen stands for it.
    const QString listed = page()->selectedFilesModel()->items().first()->getPath();

    int dialogs = 0;
    if (dialog >= 0) {
        DlgRestoreLocation* dlg = page()->restoreLocationDialog();
        // The handler is registered before the click because the dialog is answered from inside
        // it: the count is compared as soon as mouseClick() returns.
        gui_test::whenModal(dlg, [&, dlg] {
            ++dialogs;
            DlgRestoreLocationContent* content = dlg->locationContent();
            if (dialog == 0) {
                QTest::mouseClick(content->cancelButton(), Qt::LeftButton);
                return;
            }
            content->locationEdit()->setText(folder("B"));
            content->preserveFileStructWidget()->setChecked(dialogPreserve);
            QTest::mouseClick(content->doneButton(), Qt::LeftButton);
        });
    }
    // The browse click above was recorded too and would otherwise show up among the expected
    // actions.
    m_rig->recorder->clear();
    QTest::mouseClick(page()->restoreNowButton(), Qt::LeftButton);
    QCOMPARE(dialogs, dialog >= 0 ? 1 : 0);
    QStringList actions{"Restore Now button clicked"};
    if (dialog >= 0)
        actions << "Select Restore Location about to open";
    // Accepting the dialog makes B the current entry of the selector, which is recorded as a
    // change of location like one made on the page.
    if (dialog == 1)
        actions << "Restore Locations combobox index changed" << "bad level or label";
    QCOMPARE(m_rig->recorder->userActions("PageRestore"), actions);
    // A folder found missing is dropped from both the list of this run and the selector, whether
    // the dialog is then accepted or rejected.
    if (location == QLatin1String("M")) {
        QVERIFY(!page()->restorePaths().contains(folder("M")));
        for (int row = 0; row < page()->locationSelector()->count(); ++row)
            QVERIFY(page()->locationSelector()->itemData(row, ComboBoxItem::TextRole).toString() != folder("M"));
    }

    if (jobLocation == QLatin1String("-")) {
        // The chain ended: nothing expanded, the selection untouched.
        QVERIFY(!page()->isExpandingSelection());
        QVERIFY(!page()->processingScreen()->isVisible());
        QCOMPARE(page()->selectedFilesModel()->rowCount(), 1);
        QVERIFY(m_jobs->jobList().isEmpty());
        if (location == QLatin1String("M"))
            QCOMPARE(page()->locationSelector()->currentIndex(), 0);
        // No job was made, so the checks of a job do not apply and the row's jobPreserve value is
        // not looked at.
        return;
    }
    OrvRestoreJob* job = waitForJob();
    QVERIFY(job);
    // The job is told about the original location by an empty string, not by the label the
    // selector shows.
    QCOMPARE(job->restoreLocation(), jobLocation.isEmpty() ? QString() : folder(jobLocation));
    QCOMPARE(job->preserveFileStructure(), jobPreserve);
    QCOMPARE(job->deviceId(), QString("dev-1"));
    QCOMPARE(job->m_deviceName, kThisPc);
    QCOMPARE(job->snapshotDate(), kNewest);
    // The job may have no tree at this moment, so its content is compared when there is one,
    // without waiting for it.
    RestoreItemDataSPtr tree = job->itemsTree();
    if (tree) {
        QCOMPARE(tree->childCount(), 1);
        // Compared with the listed entry and not with the file of the row: p.jpg is the only file
        // of its folder, so the folder is listed in its place, while a.txt shares its folder with
        // b.txt and is listed itself.
        QCOMPARE(tree->child(0)->getName(), listed);
    }
    // The selection went with the job.
    QCOMPARE(page()->selectedFilesModel()->rowCount(), 0);
    QVERIFY(!page()->restoreNowButton()->isEnabled());
    // The check marks are gone from the whole tree, not just from the list, so the same files are
    // not restored again by the next click.
    QCOMPARE(page()->restoreModel()->rootItem()->getCheckState(), quint32(Qt::Unchecked));
    if (dialog == 1) {
        QCOMPARE(page()->locationSelector()->currentData(ComboBoxItem::TextRole).toString(), folder("B"));
        QVERIFY(page()->restorePaths().contains(folder("B")));
    }
}

void TestRestoreActions::originalLocationAfterALanguageChange()
{
    // The entry keeps the text it was written with until the next reload: it is still the
    // original location, not a folder that vanished.
    TestTranslator translator;
    translator.add("PageRestore", "Original Location", "Ursprünglicher Ort");
    translator.install();
    QCOMPARE(page()->locationSelector()->currentData(ComboBoxItem::TextRole).toString(), QString("Original Location"));
    QVERIFY(select(":home:/Docs/a.txt"));
    int dialogs = 0;
    DlgRestoreLocation* dlg = page()->restoreLocationDialog();
    // No dialog is expected. Should one open, it is counted and closed, so the test fails at the
    // comparison instead of hanging in a modal dialog.
    gui_test::whenModal(dlg, [&dialogs, dlg] {
        ++dialogs;
        dlg->reject();
    });
    QTest::mouseClick(page()->restoreNowButton(), Qt::LeftButton);
    OrvRestoreJob* job = waitForJob();
    QVERIFY(job);
    QCOMPARE(dialogs, 0);
    // An empty location proves that the entry was still taken for the original location although
    // its text no longer equals the translated one.
    QCOMPARE(job->restoreLocation(), QString());
    QCOMPARE(page()->locationSelector()->count(), 1);
    // The reload writes the entry anew, this time in the installed language.
    QVERIFY(showDevice());
    QCOMPARE(page()->locationSelector()->currentData(ComboBoxItem::TextRole).toString(), QString("Ursprünglicher Ort"));
    // Takes the translator out while the local object still exists, so the following tests see the
    // English texts again.
    translator.install(false);
}

void TestRestoreActions::queuedJobShowsNoOverlay()
{
    // Takes the place of the current job and does not give it up, which forces the restore job
    // into the queue.
    auto* running = new IdleJob;
    QVERIFY(m_jobs->addJob(running));
    QVERIFY(select(":home:/Docs/a.txt"));
    QTest::mouseClick(page()->restoreNowButton(), Qt::LeftButton);
    OrvRestoreJob* job = waitForJob();
    QVERIFY(job);
    QCOMPARE(job->m_state, int(JobState::Queued));
    QVERIFY(!page()->restoreIndexingScreen()->isVisible());
    QCOMPARE(page()->restoreJob(), job);
    // Its signals still reach the page once it runs.
    emit job->enumerationProgress(QStringLiteral("/somewhere/a.txt"));
    QCOMPARE(page()->restoreIndexingScreen()->subtitle(), QString("/somewhere/a.txt"));
    emit job->jobIndexed();
    // Once the job is indexed the page lets go of it and clears the path it displayed; the job
    // itself remains with the manager.
    QVERIFY(!page()->restoreJob());
    QVERIFY(page()->restoreIndexingScreen()->subtitle().isEmpty());
}

void TestRestoreActions::indexingOverlayAndCancel()
{
    QVERIFY(select(":home:/Docs/a.txt"));
    QVERIFY(restoreNowHeld());
    // A QPointer becomes null when its object is deleted, so after the Cancel click it tells
    // whether the job is really gone without touching freed memory.
    QPointer<OrvRestoreJob> job(page()->restoreJob());
    QVERIFY(page()->restoreIndexingScreen()->isVisible());
    QCOMPARE(job->m_state, int(JobState::Indexing));
    emit job->enumerationProgress(QDir::home().filePath("Docs/a.txt"));
    QCOMPARE(page()->restoreIndexingScreen()->subtitle(), QDir::home().filePath("Docs/a.txt"));
    QVERIFY(!gui_test::saveScreenshot(m_rig->window, "restore_indexing").isEmpty());

    // Cancel takes effect within the click: the job is deleted and out of the manager's list and
    // the overlay is down before the next line. The selection is not brought back.
    QTest::mouseClick(page()->abortIndexingLink(), Qt::LeftButton);
    QVERIFY(!job);
    QVERIFY(m_jobs->jobList().isEmpty());
    QVERIFY(!page()->restoreIndexingScreen()->isVisible());
    QVERIFY(page()->restoreIndexingScreen()->subtitle().isEmpty());
    QCOMPARE(page()->selectedFilesModel()->rowCount(), 0);
    QVERIFY(!page()->restoreNowButton()->isEnabled());
}

void TestRestoreActions::cancelAfterTheManagerDeletedTheJob()
{
    QVERIFY(select(":home:/Docs/a.txt"));
    QVERIFY(restoreNowHeld());
    QVERIFY(page()->restoreIndexingScreen()->isVisible());
    // Removed from the list (as a sign-out or the job list would) while indexing.
    QVERIFY(m_jobs->removeJob(page()->restoreJob()->m_jobId) >= 0);
    QVERIFY(!page()->restoreJob());
    // The removal does not take the overlay down. Cancel must therefore work without a job, since
    // it is the way out for the user.
    QVERIFY(page()->restoreIndexingScreen()->isVisible());
    QTest::mouseClick(page()->abortIndexingLink(), Qt::LeftButton);
    QVERIFY(!page()->restoreIndexingScreen()->isVisible());
}

void TestRestoreActions::twoJobsInARowOneAbortConnection()
{
    OrvButtonWidget* link = page()->abortIndexingLink();
    // The connection exists before there is any job. The same count after the second job shows
    // that starting a job does not add another one, which would make a single click abort more
    // than once.
    QCOMPARE(Receivers::of(link, SIGNAL(clicked())), 1);
    QVERIFY(select(":home:/Docs/a.txt"));
    QVERIFY(restoreNowHeld());
    QPointer<OrvRestoreJob> first(page()->restoreJob());
    // Indexed: the overlay goes, the job stays with the manager.
    emit first->jobIndexed();
    QVERIFY(!page()->restoreIndexingScreen()->isVisible());
    QVERIFY(first);
    // The first job is still in the manager's list after being indexed. It is removed so that the
    // second one starts indexing at once instead of waiting in the queue.
    QVERIFY(m_jobs->removeJob(first->m_jobId) >= 0);

    // The threads are still blocked from the first round, and restoreNowHeld() closes a full set
    // of its own.
    openGates();
    QVERIFY(select(":home:/Docs/b.txt"));
    QVERIFY(restoreNowHeld());
    QPointer<OrvRestoreJob> second(page()->restoreJob());
    QVERIFY(page()->restoreIndexingScreen()->isVisible());
    QCOMPARE(Receivers::of(link, SIGNAL(clicked())), 1);
    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(!second);
    QVERIFY(!page()->restoreIndexingScreen()->isVisible());
}

void TestRestoreActions::viewSwitchDuringExpansion()
{
    QVERIFY(select(":home:/Docs/a.txt"));
    // Gives the button the focus so that the check further down can tell whether locking the page
    // also took the keyboard away from it.
    page()->restoreNowButton()->setFocus();
    // The expansion waits in the pool while the tree it reads is cleared by a view switch.
    closeGates();
    QTest::mouseClick(page()->restoreNowButton(), Qt::LeftButton);
    QVERIFY(page()->isExpandingSelection());
    QVERIFY(page()->processingScreen()->isVisible());
    // Neither mouse nor keyboard reach the page's controls meanwhile.
    QVERIFY(!page()->restoreNowButton()->isEnabled());
    QVERIFY(!page()->deviceSelector()->isEnabled());
    QVERIFY(!page()->locationSelector()->isEnabled());
    QWidget* focus = QApplication::focusWidget();
    // Several outcomes are fine: no focus at all, a disabled widget, one outside the page, or the
    // processing screen. What fails is an enabled control of the page that could still take a key.
    QVERIFY(!focus || !focus->isEnabled() || !page()->isAncestorOf(focus) || focus == page()->processingScreen());
    m_rig->recorder->clear();
    QTest::keyClick(page()->restoreNowButton(), Qt::Key_Space);
    // Emitting the browser's signals goes past the disabled widgets, so the page itself has to
    // turn the requests down while it is expanding.
    emit page()->browser()->restoreFilesClicked();
    emit page()->browser()->deleteFilesClicked();
    QCOMPARE(m_rig->recorder->count("Restore Now button clicked"), 0);
    QCOMPARE(page()->deleteManager()->state(), ResDeleteManager::State::Idle);

    page()->deactivate();
    // The tree is empty before the expansion has had a thread, so a job with the right content
    // cannot have read the live tree.
    QCOMPARE(page()->restoreModel()->rootItem()->childCount(), 0);
    openGates();
    OrvRestoreJob* job = waitForJob();
    QVERIFY(job);
    QVERIFY(!page()->isExpandingSelection());
    QVERIFY(!page()->processingScreen()->isVisible());
    QVERIFY(page()->restoreNowButton()->isEnabled() == false);
    QVERIFY(page()->deviceSelector()->isEnabled());
    QCOMPARE(job->m_deviceName, kThisPc);
    QCOMPARE(job->deviceId(), QString("dev-1"));
    // The job's tree was built from the tree as it was when the user asked.
    QTRY_VERIFY_WITH_TIMEOUT(job->m_state != int(JobState::Indexing) || job->itemsTree(), kWait);
    // The wait above also ends when the job has left the indexing state, in which case it may have
    // no tree to compare.
    if (RestoreItemDataSPtr tree = job->itemsTree()) {
        QCOMPARE(tree->childCount(), 1);
        QCOMPARE(tree->child(0)->getName(), QString(":home:/Docs/a.txt"));
    }
}

void TestRestoreActions::deleteNeedsACheckedItem()
{
    m_rig->recorder->clear();
    emit page()->browser()->deleteFilesClicked();
    // The click is recorded even though nothing is checked; the delete manager stays idle and no
    // request for file versions goes out.
    QCOMPARE(m_rig->recorder->userActions("PageRestore"), QStringList{"Delete Selected option clicked"});
    QCOMPARE(page()->deleteManager()->state(), ResDeleteManager::State::Idle);
    QCOMPARE(m_rig->countUntilMarker(T::BackupFileVersions), 0);

    QVERIFY(select(":home:/Docs/a.txt"));
    emit page()->browser()->deleteFilesClicked();
    QVERIFY(page()->deleteManager()->isBusy());
    // The deletion was started just to see the manager become busy; the reset ends it before the
    // page is taken down.
    page()->deleteManager()->reset();
}

void TestRestoreActions::fileInfoForAMappedItemOnly()
{
    m_rig->recorder->clear();
    // An invalid index stands for a click without an item behind it: it is recorded like any
    // other, but no dialog may open.
    emit page()->browser()->fileInfoClicked(QPersistentModelIndex());
    QCOMPARE(m_rig->recorder->userActions("PageRestore"), QStringList{"File info option clicked"});
    QVERIFY(!gui_test::openDialog<DlgFileInfo>());

    // The file gets its item, and with it a valid index, when its folder has been listed.
    QVERIFY(openFolder(":home:/Docs/"));
    const QModelIndex file = treeIndex(":home:/Docs/a.txt");
    QVERIFY(file.isValid());
    emit page()->browser()->fileInfoClicked(QPersistentModelIndex(file));
    // Shown, not executed: the call has returned.
    QPointer<DlgFileInfo> dialog = gui_test::openDialog<DlgFileInfo>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(page()));
    dialog->close();
    // Closing also deletes the dialog. The check is retried because the deletion may come with a
    // later turn of the event loop.
    QTRY_VERIFY(!dialog);
}

void TestRestoreActions::disasterRecoveryOfTheShownDevice()
{
    // Installed before the click so that the page finds this instance; the test then reads from it
    // what the page passed on.
    auto* wizard = m_rig->look.install(new WizardDisasterRecovery);
    QVERIFY(page()->disasterRecoveryButton()->isEnabled());
    QTest::mouseClick(page()->disasterRecoveryButton(), Qt::LeftButton);
    QCOMPARE(wizard->getDeviceId(), QString("dev-1"));
    QCOMPARE(wizard->getDeviceName(), kThisPc);
    QCOMPARE(wizard->currentPage(), int(PageId::Warning));
    QVERIFY(wizard->isVisible());
    wizard->hide();
}

void TestRestoreActions::listingWaitsForTheExpansion()
{
    // The expansion walks the tree on a pool thread: a folder listing taken while it waits for
    // its thread is merged only once it is gone.
    QVERIFY(select(QStringLiteral(":home:/Docs/a.txt")));
    // From here on a listing unit keeps its thread until releaseListing() answers it. This comes
    // after select(), which needs its own listing to complete.
    m_rig->holdFolderListings = true;
    // One thread stays free on purpose, for the listing unit of the Pics folder.
    closeGates(ProcessingManager::THREAD_COUNT - 1);
    // select() has already caused a listing, so the wait counts from here and not from 0.
    const int listings = m_rig->count(T::BackupGetFiles);
    page()->restoreModel()->processFilesParentDir(treeIndex(QStringLiteral("data/Pics/")));
    QVERIFY(m_rig->waitCount(T::BackupGetFiles, listings + 1)); // its unit holds the last thread
    QAtomicInt gateStarted;
    // This gate is next in line for the thread the listing unit holds. When it reports its start,
    // that unit has finished, and the expansion, queued behind it, still has no thread.
    m_rig->pool->addUnit(new CountedGateUnit(&m_gates, &gateStarted));
    // Added without closeGates(), so it is counted here. With the THREAD_COUNT - 1 from above,
    // openGates() then releases THREAD_COUNT permits.
    ++m_closedGates;
    QTest::mouseClick(page()->restoreNowButton(), Qt::LeftButton);
    QVERIFY(page()->isExpandingSelection()); // queued behind the gate

    QVERIFY(m_rig->releaseListing(QStringLiteral("data/Pics/"), {0, m_rig->folderFiles.value("data/Pics/")}));
    // The listing unit's thread goes to the gate only after its listing has been taken here.
    QVERIFY(QTest::qWaitFor([&] { return gateStarted.loadAcquire() == 1; }, kWait));
    const auto* pics = static_cast<const RestoreItemData*>(treeIndex(QStringLiteral("data/Pics/")).internalPointer());
    // The listing has arrived, but the folder is still empty: adding children now would change the
    // tree the waiting expansion is about to walk.
    QCOMPARE(pics->childCount(), 0);
    openGates();
    QVERIFY(waitForJob());
    // With the expansion over, the listing that was put aside is merged and brings the one file of
    // the folder, p.jpg.
    QTRY_COMPARE_WITH_TIMEOUT(pics->getContentState(), quint32(RestoreItemData::ContentLoaded), kWait);
    QCOMPARE(pics->childCount(), 1);
}

ORV_GUI_TEST_MAIN(TestRestoreActions)
#include "tst_restoreactions.moc"
