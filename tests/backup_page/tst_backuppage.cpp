// The backup page offscreen: starting a job from the selection, following and cancelling its
// indexing, the sources following volumes and exclusions, the tab colour and sign-out.

#include <QPointer>

#include <memory>
#include <QtTest>

#include "../jobs_queue/fakejob.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/states/iorvstate.h"
#include "gui/states/backuppagestateswidget.h"
#include "gui/states/guistatesmanagers.h"
#include "gui/states/headerstatesmanager.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "guitestapp.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/orvbackupjob.h"
#include "pagefixture.h"
#include "startup/pageid.h"
#include "states/stateids.h"
#include "states/statesmanagersholder.h"

using page_fixture::PageFixture;

// One fixture serves the whole run: initTestCase() sets it up once and cleanup() puts its jobs,
// exclusions and mounted volumes back after each test. Most tests make a page of their own with
// makePage(), while the tab tests use the page and tab inside the main window. The signals of
// jobs, volumes and exclusions are largely emitted by hand, so each test decides when a thing is
// reported.
class TestBackupPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void startWithoutSelectionDoesNothing();
    void startedOrQueued_data();
    void startedOrQueued();
    void twoStartsInARowBothClearTheReference();
    void progressIsTheSubtitleUntilIndexed();
    void cancel_data();
    void cancel();
    void rootWaitsForTheExclusionsAndSkipsExcludedVolumes();
    void sourcesFollowVolumesAndExclusions_data();
    void sourcesFollowVolumesAndExclusions();
    void tabColourFollowsHeaderState_data();
    void tabColourFollowsHeaderState();
    void headerManagerDrivesStripAndTab();
    void signOutStopsLoopsFirstAndRebuildsFromVolumesMountedThen();

private:
    // A job of the fake kind runs, so the next one waits.
    FakeJob* occupyQueue();
    // Selects the path and clicks the start button. Null when the selection is not taken, when the
    // click does not add exactly one job, or when the job at the front of the list is not a backup
    // job.
    OrvBackupJob* startFrom(PageBackup& page, const QString& path);

    PageFixture m_fx;
    // Handed by pointer to the fake jobs, so it has to outlive them.
    QStringList m_log;
};

void TestBackupPage::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which rely on the fixture's pointers
    // being set.
    QVERIFY(m_fx.setUpPage());
}

void TestBackupPage::cleanupTestCase()
{
    m_fx.tearDown();
}

// Qt Test calls this after each test function and each data row, failed ones included. A page held
// in a test's local variable is destroyed by then.
void TestBackupPage::cleanup()
{
    m_fx.jobs->reset();
    for (const QString& path : m_fx.excludes->excludedPaths())
        m_fx.excludes->removeExcludedPath(path);
    // Assigned whole, as tests append to the list and take from its end. The removable volume must
    // come last again, because removeLast() in the tests counts on it.
    m_fx.mounted = {OrvVolumeInfo(OrvVolumeInfo::TypeHome, 0, 0, m_fx.home),
                    OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, m_fx.usb)};
    m_log.clear();
}

FakeJob* TestBackupPage::occupyQueue()
{
    // In an empty queue the fake job starts at once when added, so a backup job started after it
    // stays Queued until this one is completed.
    auto* running = new FakeJob(QStringLiteral("running"), &m_log);
    running->m_manager = m_fx.jobs;
    m_fx.jobs->addJob(running);
    return running;
}

OrvBackupJob* TestBackupPage::startFrom(PageBackup& page, const QString& path)
{
    if (!PageFixture::select(page, path))
        return nullptr;
    // Counted after the selection and just before the click, so the difference is the click's own
    // doing.
    const int before = m_fx.jobs->jobList().size();
    QTest::mouseClick(page.ui().m_btnStartBackup, Qt::LeftButton);
    if (m_fx.jobs->jobList().size() != before + 1)
        return nullptr;
    // The newest job is at the front. With the fake job running and two starts made, the list
    // holds three jobs and the second start returns the second backup job, not the first.
    return qobject_cast<OrvBackupJob*>(m_fx.jobs->jobList().first());
}

void TestBackupPage::startWithoutSelectionDoesNothing()
{
    auto page = m_fx.makePage();
    QVERIFY(page);
    QVERIFY(!page->ui().m_btnStartBackup->isEnabled());
    // A click on a disabled button would not reach the slot, so it is invoked by name.
    // invokeMethod() returns false when there is no such slot, which fails the test instead of
    // passing it unnoticed.
    QVERIFY(QMetaObject::invokeMethod(page.get(), "onBtnStartBackupClicked"));
    QVERIFY(m_fx.jobs->jobList().isEmpty());
    QVERIFY(!page->backupJob());
    QVERIFY(!page->indexingScreen()->isVisible());
}

void TestBackupPage::startedOrQueued_data()
{
    QTest::addColumn<bool>("queued");
    QTest::newRow("started") << false;
    QTest::newRow("queued") << true;
}

void TestBackupPage::startedOrQueued()
{
    QFETCH(bool, queued);
    auto page = m_fx.makePage();
    QVERIFY(page);
    // The queue has to be occupied before the start: a job added to an empty queue goes straight
    // to Indexing.
    FakeJob* running = queued ? occupyQueue() : nullptr;

    const QString file = m_fx.home + QStringLiteral("/F/a");
    OrvBackupJob* job = startFrom(*page, file);
    QVERIFY(job);
    // Turns null if the job is deleted while the queue moves on below.
    QPointer<OrvBackupJob> guard(job);
    // Copies of the selection, to enumerate, sizes taken from the items.
    QCOMPARE(job->items().size(), 1);
    QCOMPARE(job->items().first()->getPath(), file);
    QVERIFY(!job->itemsAreFileList());
    QVERIFY(job->useItemSizes());
    QCOMPARE(job->m_state, int(queued ? JobState::Queued : JobState::Indexing));
    QCOMPARE(page->backupJob(), job);
    // The overlay belongs to a job that starts with the click; a job that has to wait leaves the
    // page usable.
    QCOMPARE(page->indexingScreen()->isVisible(), !queued);
    // Starting empties the selection, which in turn disables the button until something is
    // selected again.
    QCOMPARE(page->ui().m_wBackupSplitterWithHeader->selectedItemsModel()->rowCount(), 0);
    QVERIFY(!page->ui().m_btnStartBackup->isEnabled());

    if (queued) {
        // Its turn comes: it indexes without the overlay.
        m_fx.jobs->completeBackupJob(running->m_jobId);
        // Moves the waiting job from Queued to Indexing. The page still refers to it, yet keeps
        // the overlay hidden.
        m_fx.jobs->startNextJob();
        QCOMPARE(guard->m_state, int(JobState::Indexing));
        QVERIFY(!page->indexingScreen()->isVisible());
    }
    // Emitted by hand for the end of the indexing. In both rows the page then lets go of the job.
    emit guard->jobIndexed();
    QVERIFY(!page->backupJob());
    QVERIFY(!page->indexingScreen()->isVisible());
}

void TestBackupPage::twoStartsInARowBothClearTheReference()
{
    auto page = m_fx.makePage();
    QVERIFY(page);
    occupyQueue();
    OrvBackupJob* first = startFrom(*page, m_fx.home + QStringLiteral("/F/a"));
    OrvBackupJob* second = startFrom(*page, m_fx.home + QStringLiteral("/F/b"));
    QVERIFY(first && second && first != second);
    // The page keeps a single reference, so the later start replaces the earlier one although both
    // jobs are still queued.
    QCOMPARE(page->backupJob(), second);
    // The first one's report clears the reference to the second, as the page is meant to.
    emit first->jobIndexed();
    QVERIFY(!page->backupJob());
    QVERIFY(!page->indexingScreen()->isVisible());
}

void TestBackupPage::progressIsTheSubtitleUntilIndexed()
{
    auto page = m_fx.makePage();
    QVERIFY(page);
    OrvBackupJob* job = startFrom(*page, m_fx.home + QStringLiteral("/F"));
    QVERIFY(job);
    QVERIFY(page->indexingScreen()->isVisible());
    QCOMPARE(page->indexingScreen()->subtitle(), QString());
    // Each report replaces the subtitle: after the second one it is the path of /F/c alone.
    for (const char* name : {"/F/a", "/F/c"}) {
        emit job->enumerationProgress(m_fx.home + QLatin1String(name));
        QCOMPARE(page->indexingScreen()->subtitle(), m_fx.home + QLatin1String(name));
    }
    emit job->jobIndexed();
    QVERIFY(!page->indexingScreen()->isVisible());
    QVERIFY(!page->backupJob());
    // The next job that starts does not show the last job's path.
    m_fx.jobs->reset();
    // The reset emptied the queue, so this job starts at once and brings the overlay up; behind
    // another job it would stay hidden and the subtitle could not be judged on screen.
    job = startFrom(*page, m_fx.home + QStringLiteral("/F/b"));
    QVERIFY(job);
    QVERIFY(page->indexingScreen()->isVisible());
    QCOMPARE(page->indexingScreen()->subtitle(), QString());
}

void TestBackupPage::cancel_data()
{
    // Names what happens to the job between its start and the click on the abort button.
    QTest::addColumn<QString>("before");
    QTest::newRow("live job") << QString();
    QTest::newRow("job removed by its manager") << QStringLiteral("remove");
    QTest::newRow("jobs reset at sign-out") << QStringLiteral("reset");
    QTest::newRow("job already indexed") << QStringLiteral("indexed");
}

void TestBackupPage::cancel()
{
    QFETCH(QString, before);
    auto page = m_fx.makePage();
    QVERIFY(page);
    // Two of the rows delete the job before the click, so it is watched through a QPointer.
    QPointer<OrvBackupJob> job = startFrom(*page, m_fx.home + QStringLiteral("/F/a"));
    QVERIFY(job);
    // Read now, as the job may be gone when the id is needed.
    const qint64 id = job->m_jobId;
    if (before == QLatin1String("remove"))
        m_fx.jobs->removeJob(id);
    else if (before == QLatin1String("reset"))
        m_fx.jobs->reset();
    else if (before == QLatin1String("indexed"))
        emit job->jobIndexed();
    // Removing and resetting delete the job before they return; the report of being indexed leaves
    // it alive.
    QCOMPARE(job.isNull(), before == QLatin1String("remove") || before == QLatin1String("reset"));
    // The link stays reachable in the test even where the overlay hid already.
    page->indexingScreen()->show();

    // The click must hide the overlay in each row, also when the page's job has been deleted or
    // let go already.
    QTest::mouseClick(page->abortIndexingButton(), Qt::LeftButton);
    QVERIFY(!page->indexingScreen()->isVisible());
    QVERIFY(!page->backupJob());
    if (before.isEmpty()) {
        // The job left the queue and is gone.
        QVERIFY(job.isNull());
        // A row of -1 means that the manager no longer lists the id.
        QCOMPARE(m_fx.jobs->findJobRow(id), -1);
    } else if (before == QLatin1String("indexed")) {
        // Not the page's any more: untouched.
        QVERIFY(!job.isNull());
        // Nothing works on the job in this fixture, so a changed state could only come from the
        // cancel.
        QCOMPARE(job->m_state, int(JobState::Indexing));
    }
}

void TestBackupPage::rootWaitsForTheExclusionsAndSkipsExcludedVolumes()
{
    // Excluded before the page exists, so the first build has to leave the volume out by itself.
    m_fx.excludes->addExcludedPath(m_fx.usb);
    auto page = m_fx.makePage(false);
    QVERIFY(page);
    // Before the exclusions are loaded, nothing is built or changed.
    emit m_fx.window->volumeAdded(m_fx.usb2);
    emit m_fx.excludes->excludePathRemoved(m_fx.usb);
    QVERIFY(!page->rootItem());

    m_fx.mounted.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, m_fx.usb2));
    emit m_fx.excludes->excludeItemsLoaded();
    OrvFsItem* root = page->rootItem();
    QVERIFY(root);
    // Of the three mounted volumes, home, usb and usb2, the excluded usb is dropped and the order
    // of the list is kept.
    QCOMPARE(PageFixture::rootNames(*page), QStringList({m_fx.home, m_fx.usb2}));
    // The browser's model is asked as well, since the root item and the model have to agree.
    QVERIFY(page->ui().m_wBackupSplitterWithHeader->sourceModel()->findItemByPath(m_fx.usb2));
    QVERIFY(!page->ui().m_wBackupSplitterWithHeader->sourceModel()->findItemByPath(m_fx.usb));

    // Loaded again: the same root, the same sources.
    m_fx.mounted.removeLast();
    // A second load does not read the mounted list again: usb2 has just left it and stays a
    // source, because no volumeRemoved was emitted.
    emit m_fx.excludes->excludeItemsLoaded();
    QCOMPARE(page->rootItem(), root);
    QCOMPARE(PageFixture::rootNames(*page), QStringList({m_fx.home, m_fx.usb2}));
}

void TestBackupPage::sourcesFollowVolumesAndExclusions_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("usbListedBefore");
    QTest::addColumn<bool>("usbListedAfter");
    // QTestData stores a plain literal as a QString, which is why these rows fit the QString
    // column.
    QTest::newRow("volume mounted adds") << "volumeAdded" << false << true;
    QTest::newRow("volume unmounted removes") << "volumeRemoved" << true << false;
    QTest::newRow("path excluded removes") << "excludePathAdded" << true << false;
    QTest::newRow("path let back in adds") << "excludePathRemoved" << false << true;
}

void TestBackupPage::sourcesFollowVolumesAndExclusions()
{
    QFETCH(QString, signal);
    QFETCH(bool, usbListedBefore);
    QFETCH(bool, usbListedAfter);
    // Listed before: mounted and not excluded; else away for the reason the signal ends.
    if (!usbListedBefore && signal == QLatin1String("volumeAdded"))
        m_fx.mounted.removeLast();
    // Done before the page is made, so that its first build already leaves the volume out.
    if (!usbListedBefore && signal == QLatin1String("excludePathRemoved"))
        m_fx.excludes->addExcludedPath(m_fx.usb);
    // Making the page also reports the exclusions as loaded, which builds the sources from the
    // state prepared above.
    auto page = m_fx.makePage();
    QVERIFY(page);
    QCOMPARE(PageFixture::rootNames(*page).contains(m_fx.usb), usbListedBefore);

    // The platform and the settings report after the fact.
    if (signal == QLatin1String("volumeAdded")) {
        // The list changes before the signal, so a page that looks the volume up on the signal
        // finds it there.
        m_fx.mounted.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, m_fx.usb));
        emit m_fx.window->volumeAdded(m_fx.usb);
    } else if (signal == QLatin1String("volumeRemoved")) {
        m_fx.mounted.removeLast();
        emit m_fx.window->volumeRemoved(m_fx.usb);
    } else if (signal == QLatin1String("excludePathAdded")) {
        // No signal is emitted by hand here: the page has to follow the change made to the
        // exclusions object itself.
        m_fx.excludes->addExcludedPath(m_fx.usb);
    } else {
        m_fx.excludes->removeExcludedPath(m_fx.usb);
    }
    QCOMPARE(PageFixture::rootNames(*page).contains(m_fx.usb), usbListedAfter);
    QCOMPARE(page->ui().m_wBackupSplitterWithHeader->sourceModel()->findItemByPath(m_fx.usb) != nullptr,
             usbListedAfter);
    // A change to one volume leaves the other source in place.
    QVERIFY(PageFixture::rootNames(*page).contains(m_fx.home));
}

void TestBackupPage::tabColourFollowsHeaderState_data()
{
    QTest::addColumn<int>("stateId");
    QTest::addColumn<QString>("cssClass");
    const QString blue = QStringLiteral("sub_navbar_item bg_blue sub_navbar_item_first");
    QTest::newRow("in progress") << 0 << blue;
    QTest::newRow("indexing") << 1 << blue;
    QTest::newRow("paused") << 2 << QStringLiteral("sub_navbar_item bg_paused_orange sub_navbar_item_first");
    QTest::newRow("error") << 3 << QStringLiteral("sub_navbar_item bg_lighter_red sub_navbar_item_first");
    QTest::newRow("idle") << 4 << blue;
    // An id without a state of its own falls back to blue, like idle.
    QTest::newRow("unknown") << 99 << blue;
}

void TestBackupPage::tabColourFollowsHeaderState()
{
    QFETCH(int, stateId);
    QFETCH(QString, cssClass);
    // The window's own backup view makes the page and its tab, once.
    if (!m_fx.window->viewsStack()->view(ViewId::Backup))
        m_fx.window->setupWindow();
    IOrvView* view = m_fx.window->viewsStack()->view(ViewId::Backup);
    auto* page = qobject_cast<PageBackup*>(view->page(PageId::Backup));
    QVERIFY(page);
    QCOMPARE(view->currentPage(), page);
    OrvNavBtn* tab = view->navBar()->button(PageId::Backup);
    QVERIFY(tab);
    // From a colour other than the expected one.
    emit page->ui().m_wStatesWidget->currentStateChanged(cssClass.contains(QLatin1String("red")) ? 2 : 3);
    // Proves that the start differs from the goal. The error row starts from 2, orange, and the
    // others from 3, red, so a tab that ignored the second signal would fail.
    QVERIFY(QString::fromLatin1(tab->cssClass()) != cssClass);
    emit page->ui().m_wStatesWidget->currentStateChanged(stateId);
    QCOMPARE(QString::fromLatin1(tab->cssClass()), cssClass);
}

void TestBackupPage::headerManagerDrivesStripAndTab()
{
    // The window is set up before the holder goes into the core, so its own page is made without
    // this header manager.
    if (!m_fx.window->viewsStack()->view(ViewId::Backup))
        m_fx.window->setupWindow();
    OrvNavBtn* tab = m_fx.window->viewsStack()->view(ViewId::Backup)->navBar()->button(PageId::Backup);
    QVERIFY(tab);
    // In the core for this test only: the pages made later register with it.
    auto holder = std::make_unique<StatesManagersHolder>();
    gui_states::installManagers(holder.get(), m_fx.settings);
    holder->initialize();
    // Puts the holder into the core's slot and puts the former one back at the end of the scope,
    // also when a failed QVERIFY returns early. Locals go in reverse order: the page first, then
    // this guard, then the holder, so the core never keeps a pointer to a freed holder.
    struct Installed
    {
        // The former holder is saved in the initializer, before the body overwrites the slot.
        explicit Installed(StatesManagersHolder* h) : previous(OrvDeskCoreTestAccess::slotOf<StatesManagersHolder>())
        {
            OrvDeskCoreTestAccess::slotOf<StatesManagersHolder>() = h;
        }
        ~Installed() { OrvDeskCoreTestAccess::slotOf<StatesManagersHolder>() = previous; }
        StatesManagersHolder* previous;
    } installed(holder.get());
    HeaderStatesManager* header = gui_states::headerStatesManager(holder.get());
    QVERIFY(header);
    // A page made now registers its strip with the header manager.
    auto page = m_fx.makePage();
    QVERIFY(page);
    auto* strip = static_cast<IPageStatesWidget*>(page->ui().m_wStatesWidget);
    // The order matters: each step starts from the colour the last one left. RestoreError comes
    // right after BackupPaused, so the tab has to stay orange, and red would show that the wrong
    // id was taken.
    const QList<QPair<int, QString>> steps = {
        {HeaderStateId::BackupError, QStringLiteral("sub_navbar_item bg_lighter_red sub_navbar_item_first")},
        {HeaderStateId::BackupPaused, QStringLiteral("sub_navbar_item bg_paused_orange sub_navbar_item_first")},
        // The restore page's id is not the backup strip's: nothing changes.
        {HeaderStateId::RestoreError, QStringLiteral("sub_navbar_item bg_paused_orange sub_navbar_item_first")},
        {HeaderStateId::BackupIdle, QStringLiteral("sub_navbar_item bg_blue sub_navbar_item_first")}};
    for (const auto& step : steps) {
        header->setState(step.first);
        QCOMPARE(QString::fromLatin1(tab->cssClass()), step.second);
        // Checked first, as two missing states would pass the comparison below.
        QVERIFY(strip->currentState());
        // For RestoreError the strip must still hold the paused state, the one from the step
        // before.
        QCOMPARE(strip->currentState(), strip->state(step.first == HeaderStateId::RestoreError
                                                         ? int(HeaderStateId::BackupPaused) : step.first));
    }
}

void TestBackupPage::signOutStopsLoopsFirstAndRebuildsFromVolumesMountedThen()
{
    auto page = m_fx.makePage();
    QVERIFY(page);
    BackupSplitterWithHeader* browser = page->ui().m_wBackupSplitterWithHeader;
    QVERIFY(PageFixture::select(*page, m_fx.home + QStringLiteral("/F/a")));
    // Both overlays are shown by hand, so that their being hidden afterwards is the reset's work.
    page->processingScreen()->show();
    page->indexingScreen()->show();

    // Gets the stop flag's value at each emission. The expected list of one true means that the
    // signal came once and that the stop had been requested before it.
    QList<bool> stopFlagAtReset;
    connect(browser, &BackupSplitterWithHeader::loadingScreenNotNeeded, this,
            [&] { stopFlagAtReset << browser->m_stopRequested; });
    page->resetOnLogout();
    QCOMPARE(stopFlagAtReset, QList<bool>{true});
    QVERIFY(!page->rootItem());
    QVERIFY(!browser->hasSelectedItems());
    QVERIFY(!page->processingScreen()->isVisible());
    QVERIFY(!page->indexingScreen()->isVisible());
    // Signed out: the platform's reports change nothing.
    emit m_fx.window->volumeAdded(m_fx.usb2);
    QVERIFY(!page->rootItem());

    page->initOnLogin();
    // Signing in takes the stop request back; otherwise the browser's loops would still be told to
    // stop.
    QVERIFY(!browser->m_stopRequested);
    m_fx.mounted = {OrvVolumeInfo(OrvVolumeInfo::TypeHome, 0, 0, m_fx.home),
                    OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, m_fx.usb2)};
    // Signing in alone does not fill the sources; the root is built when the exclusions are loaded
    // again.
    emit m_fx.excludes->excludeItemsLoaded();
    // The volumes are those mounted now: usb, a source before the sign-out, is gone and usb2 has
    // taken its place.
    QCOMPARE(PageFixture::rootNames(*page), QStringList({m_fx.home, m_fx.usb2}));
    QVERIFY(browser->sourceModel()->findItemByPath(m_fx.usb2));
}

ORV_GUI_TEST_MAIN(TestBackupPage)
#include "tst_backuppage.moc"
