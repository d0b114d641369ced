/*
 * Drives a JobsView and its pages with mouse events, job rows and a skin change, then checks
 * sizes, signals, tracking entries and the main window's current view. Every test starts from the
 * look, recorder and jobs manager that init() builds, and cleanup() takes them down, so rows and
 * log entries don't pass from one test to the next. Jobs go in through the manager's model, and
 * results come back as widget state, spied signals or recorded entries.
 */
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include "guitestapp.h"
#include "guitestlook.h"
#include "trackingrecorder.h"
#include "gui/delegates/ijobdelegate.h"
#include "gui/guiutils.h"
#include "gui/jobsview/jobsview.h"
#include "gui/jobsview/pagebackuprestore.h"
#include "gui/jobsview/pagedrivesync.h"
#include "gui/mainwindow.h"
#include "gui/models/backupjobsmodel.h"
#include "gui/models/jobsmodelfactory.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/skin/skinmanager.h"
#include "gui/states/norecenthistory.h"
#include "tracking/trackingmanager.h"
#include "gui/views/orvviewsstack.h"
#include "orvjobs/orvjobsmanager.h"
#include "testjob.h"
#include "../main_window/countingpage.h"

class TstJobsView : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;
    std::unique_ptr<gui_test::TrackingRecorder> m_recorder;
    // Set anew by init() before each test and each data row, so nothing may hold on to it beyond
    // cleanup().
    OrvJobsManager* m_jobs = nullptr;

    BackupJobsModel* model() const { return qobject_cast<BackupJobsModel*>(m_jobs->backupJobsModel()); }
    // 51 is the id under which the view knows this page, and its tab in the navigation bar has the
    // same id. The cast gives null if another kind of page sits there, and the callers use the
    // result unchecked.
    static PageBackupRestore* page(JobsView& view) { return qobject_cast<PageBackupRestore*>(view.page(51)); }

private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        // The recorder is built around the tracking manager just installed in the look, so it has
        // to exist before a test triggers an entry.
        m_recorder = std::make_unique<gui_test::TrackingRecorder>(m_look.install(new TrackingManager));
        m_jobs = m_look.install(new OrvJobsManager);
        // The factory is handed over before init(), so the manager has it from the start of its
        // set-up. model() relies on the backup model being a BackupJobsModel.
        m_jobs->setModelFactory(std::make_unique<JobsModelFactory>());
        m_jobs->init(nullptr, nullptr);
    }
    void cleanup()
    {
        // Takes things down in reverse: the manager first, then the recorder, and last the look in
        // which both managers were installed.
        m_jobs->cleanUp();
        m_recorder.reset();
        m_look.clear();
    }

    void sizeHints_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("tray") << 0;
        QTest::newRow("dashboard") << 1;
    }
    void sizeHints()
    {
        QFETCH(int, type);
        JobsView view(type, QStringLiteral("JobsViewTest"));
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.navBarHeight() > 0);
        // With no jobs the hint is a fixed 200 scaled units plus the bar, whatever the size set by
        // resize().
        QCOMPARE(view.sizeHint().height(), GuiUtils::scaled(200) + view.navBarHeight());
        QVERIFY(page(view)->emptyState()->isVisible());
        QCOMPARE(page(view)->emptyState()->text(), QStringLiteral("There's no recent history"));
        // Of the two types, 0 (tray) shows the buttons under the list and 1 (dashboard) hides
        // them.
        QCOMPARE(page(view)->buttonsBar()->isVisible(), type == 0);

        model()->prependJob(new TestJob(0, JobState::Completed));
        model()->prependJob(new TestJob(0, JobState::InProgress));
        // With two rows the hint comes from the content: at a scale of 1 that is 2 + 1 + 76 + 55 =
        // 134 plus the bar, less than the empty view's 200. Each part is scaled on its own, since
        // scaling the sum once could round differently.
        QCOMPARE(view.sizeHint().height(),
                 GuiUtils::scaled(2) + GuiUtils::scaled(1) + GuiUtils::scaled(76) + GuiUtils::scaled(55)
                     + view.navBarHeight());
        // The cover follows the rows at the next show only.
        QVERIFY(page(view)->emptyState()->isVisible());
        view.hide();
        view.show();
        QVERIFY(!page(view)->emptyState()->isVisible());
    }

    void moreInfoLeavesWithScreenRect()
    {
        // The job goes in before the first show, otherwise the empty-state cover would still lie
        // over the list when the mouse arrives.
        model()->prependJob(new TestJob(0, JobState::Failed));
        JobsView view(1, QStringLiteral("JobsViewDashboard"));
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy moreInfo(&view, &JobsView::moreInfoClicked);
        QListView* list = page(view)->jobsList();
        auto* delegate = qobject_cast<IJobDelegate*>(list->itemDelegate());
        // The delegate works out the button from the row's rectangle, which visualRect() gives in
        // viewport coordinates. The mouse events below therefore go to the viewport, where item
        // views take their input.
        const QRect button = delegate->hoverButtonRect(list->visualRect(model()->index(0)));
        QTest::mouseMove(list->viewport(), button.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
        QCOMPARE(moreInfo.count(), 1);
        const JobData data = moreInfo.first().at(0).value<JobData>();
        // The whole key list is compared, so a field added to or dropped from a failed job's
        // record shows up here.
        QCOMPARE(data.keys(), QList<int>({0, 1, 6, 9, 11, 12}));
        // The signal carries the button's rectangle in screen coordinates: the corner is mapped
        // through the list and the size stays as it was.
        QCOMPARE(moreInfo.first().at(1).toRect(), QRect(list->mapToGlobal(button.topLeft()), button.size()));
    }

    void trayButtonsOpenViews()
    {
        auto* window = m_look.install(new MainWindow);
        window->setupWindow();
        // The backup and restore views with the pages the buttons ask for.
        QStringList journal;
        // Pairs of view id and page id: view 12 gets page 11 and view 13 gets page 21. They must
        // be in place before the clicks below ask for them.
        for (const auto& entry : QList<QPair<int, int>>{{12, 11}, {13, 21}}) {
            IOrvView* target = window->viewsStack()->view(entry.first);
            target->addPage(new CountingPage(entry.second, true, &journal), "sub_navbar_item", OrvTrString("Page", "Test"),
                            QString());
        }
        window->showWindow(false); // its first show picks its own view
        JobsView view(0, QStringLiteral("JobsViewTray"));
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        OrvElidedButton* myBackups = page(view)->myBackupsButton();
        OrvElidedButton* newBackup = page(view)->newBackupButton();
        QVERIFY(myBackups->x() < newBackup->x());

        // Without a connection both buttons are disabled, and a click on one must leave no
        // tracking entry.
        view.setConnectionAvailable(false);
        QVERIFY(!myBackups->isButtonEnabled() && !newBackup->isButtonEnabled());
        QTest::mouseClick(myBackups, Qt::LeftButton, Qt::NoModifier, myBackups->rect().center());
        QCOMPARE(m_recorder->count(QStringLiteral("Btn Restore Files Clicked")), 0);
        view.setConnectionAvailable(true);

        QTest::mouseClick(myBackups, Qt::LeftButton, Qt::NoModifier, myBackups->rect().center());
        QVERIFY(m_recorder->waitFor(QStringLiteral("Btn Restore Files Clicked")));
        // My backups leads to view 13 and new backup to view 12, so the second click has to change
        // the view again.
        QCOMPARE(window->viewsStack()->currentView()->viewId(), 13);
        QTest::mouseClick(newBackup, Qt::LeftButton, Qt::NoModifier, newBackup->rect().center());
        QVERIFY(m_recorder->waitFor(QStringLiteral("Btn Select Files To Backup Clicked")));
        QCOMPARE(window->viewsStack()->currentView()->viewId(), 12);
        // Exactly one entry under the page's own category also shows that the click on the
        // disabled button added nothing later.
        QCOMPARE(m_recorder->find(QStringLiteral("JobsPageBackupRestore"), QStringLiteral("Btn Restore Files Clicked"))
                     .size(),
                 1);
    }

    void tabClickIsLoggedAndPassedOn()
    {
        JobsView view(1, QStringLiteral("JobsViewDashboard"));
        view.show();
        QSignalSpy nav(&view, &JobsView::navBtnClicked);
        OrvNavBtn* tab = view.navBar()->button(51);
        QVERIFY(tab);
        // In Qt button texts a doubled ampersand is drawn as a single one, a lone one would mark a
        // shortcut. Spaces around the text don't matter here.
        QCOMPARE(tab->text().trimmed(), QStringLiteral("Backup && Restore"));
        // The one tab is always current, so the bar reports it as it would a switch back.
        emit view.navBar()->navBtnClicked(51, 0);
        QCOMPARE(nav.count(), 1);
        QCOMPARE(nav.first().at(0).toInt(), 51);
        QVERIFY(m_recorder->waitFor(QStringLiteral("Item Activated: 51")));
        // The category starts with the name given to the view's constructor, so views with
        // different names can be told apart in the log.
        QCOMPARE(m_recorder->find(QStringLiteral("JobsViewDashboard View Navigation"),
                                  QStringLiteral("Item Activated: 51"))
                     .size(),
                 1);
    }

    void drivePageOverTheSyncRows()
    {
        // The page is built without a JobsView around it and still has to find the sync model
        // through the installed manager.
        PageDriveSync page;
        QCOMPARE(page.jobsList()->model(), m_jobs->syncJobsModel());
        QVERIFY(qobject_cast<IJobDelegate*>(page.jobsList()->itemDelegate()));
        QStringList texts;
        for (OrvElidedButton* button : page.buttonsBar()->findChildren<OrvElidedButton*>())
            texts << button->text();
        // Sorted so that the check depends on the texts and not on the order in which
        // findChildren() returns the buttons.
        texts.sort();
        QCOMPARE(texts, QStringList({QStringLiteral("Open Drive Folder"), QStringLiteral("View Files Online")}));
    }

    void skinChangeKeepsThePage()
    {
        JobsView view(1, QStringLiteral("JobsViewDashboard"));
        PageBackupRestore* before = page(view);
        QListView* list = before->jobsList();
        // Emptying the class first proves that the skin change writes it again, as an untouched
        // value would pass without any work done.
        GuiUtils::setCssClass(list, QString());
        OrvDeskCore::instance()->getSkinManager()->applyColorScheme(QStringLiteral("default"));
        // Same pointers before and after: the page and its list are restyled in place and not
        // rebuilt, so pointers held elsewhere stay valid.
        QCOMPARE(page(view), before);
        QCOMPARE(before->jobsList(), list);
        QCOMPARE(list->property("class").toString(), QStringLiteral("alternating_rows_view jobs_list jobs_view bg_white"));
        QCOMPARE(view.navBar()->property("class").toString(), QStringLiteral("jobs_nav_bar jobs_view"));
    }
};

ORV_GUI_TEST_MAIN(TstJobsView)
#include "tst_jobsview.moc"
