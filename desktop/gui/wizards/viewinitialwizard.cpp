/*
 * Runs the setup wizard's page flow together with a polled disk scan and the first backup. Showing
 * the scanning page creates the scanner and starts the timer; onScanTimeout() reads the progress,
 * stores the results in m_scanResults and moves on. The selection page receives these same shared
 * results, and what is checked in them becomes the backup job when the flow goes forward to the
 * finish page. Hiding the wizard leads to deactivate(), which drops the scanner and results, so
 * the next opening scans anew.
 */
#include "gui/wizards/viewinitialwizard.h"

#include "filesystem/orvscanner.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/tray/orvtray.h"
#include "gui/views/ipage.h"
#include "gui/wizards/pagefinish.h"
#include "gui/wizards/setup/pageconfirmaccount.h"
#include "gui/wizards/setup/pagecreateaccount.h"
#include "gui/wizards/setup/pagelogin.h"
#include "gui/wizards/setup/pagenameyourpc.h"
#include "gui/wizards/setup/pagenotenoughspacebackup.h"
#include "gui/wizards/setup/pagescanningfiles.h"
#include "gui/wizards/setup/pagesetupschedule.h"
#include "gui/wizards/setup/pagestartprotecting.h"
#include "gui/wizards/setup/pagewhatdoyouwanttobackup.h"
#include "gui/wizards/wizardinitial.h"
#include "orvjobs/backupgroupsmanager.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "orvjobs/orvscannerresults.h"
#include "startup/pageid.h"

// The timer is only set up here; showPage() starts it when a scan begins.
ViewInitialWizard::ViewInitialWizard(QWidget* parent) : IOrvView(parent)
{
    m_topMargin = 0;
    m_scanTimer.setInterval(SCAN_POLL_MS);
    connect(&m_scanTimer, &QTimer::timeout, this, &ViewInitialWizard::onScanTimeout);
}

// m_scanner is a raw pointer owned by this view. After deactivate() it is null, and deleting null
// does nothing.
ViewInitialWizard::~ViewInitialWizard()
{
    m_scanTimer.stop();
    delete m_scanner;
}

int ViewInitialWizard::viewId() const
{
    return ViewId::InitialWizard;
}

// Searches the parent chain on each call, so the view may be reparented inside the window. Null
// when no WizardInitial is above it; the callers then work on the view alone.
WizardInitial* ViewInitialWizard::wizard() const
{
    for (QObject* o = parent(); o; o = o->parent()) {
        if (auto* w = qobject_cast<WizardInitial*>(o))
            return w;
    }
    return nullptr;
}

// The pages are all built at once and none is added later: preparePage() simply skips an id that
// page() does not find.
void ViewInitialWizard::createPages()
{
    addWizardPage(new PageCreateAccount(this));
    addWizardPage(new PageConfirmAccount(this));
    addWizardPage(new PageLogin(this));
    addWizardPage(new PageNameYourPc(this));
    addWizardPage(new PageScanningFiles(this));
    addWizardPage(new PageSetupSchedule(this));
    addWizardPage(new PageNotEnoughSpaceBackup(this));
    addWizardPage(new PageStartProtecting(this));
    addWizardPage(new PageWhatDoYouWantToBackup(this));
    addWizardPage(new PageFinish(PageId::FinishBackup, this));
}

void ViewInitialWizard::addWizardPage(IPage* page)
{
    connect(page, &IPage::navigateToNextPage, this, &ViewInitialWizard::showNextPage);
    connect(page, &IPage::navigateToPrevPage, this, &ViewInitialWizard::showPrevPage);
    addPage(page, QByteArray(), OrvTrString(), QString());
}

OrvScanner* ViewInitialWizard::createScanner()
{
    return new OrvScanner(nullptr, OrvDeskCore::instance()->getExcludeItemsManager());
}

void ViewInitialWizard::showPage(int pageId, bool logView)
{
    IOrvView::showPage(pageId, logView);
    // An existing scanner, running or finished, blocks a second scan until deactivate() clears it.
    // This makes it harmless to show the scanning page again.
    if (pageId != PageId::ScanningFiles || m_scanner)
        return;
    m_scanner = createScanner();
    const BackupGroupsManager* groups = OrvDeskCore::instance()->getBackupGroupsManager();
    // Without a groups manager the scan still starts, with an empty group map.
    m_scanner->startScan(groups ? groups->getGroups() : QMap<quint8, BackupGroupData>());
    m_scanTimer.start();
}

// The timer stops first, so no further poll is due once the scanner is gone. A running scan is
// stopped before its scanner is deleted, and the pointer is set to null because showPage() takes a
// null scanner as the sign to start a new scan.
void ViewInitialWizard::deactivate()
{
    m_scanTimer.stop();
    m_scanResults.reset();
    if (m_scanner) {
        if (m_scanner->runningFlag())
            m_scanner->stop();
        delete m_scanner;
        m_scanner = nullptr;
    }
    if (auto* what = qobject_cast<PageWhatDoYouWantToBackup*>(page(PageId::WhatDoYouWantToBackup)))
        what->reset();
    IOrvView::deactivate();
}

int ViewInitialWizard::currentPageId() const
{
    return m_currentPage ? m_currentPage->pageId() : 0;
}

// Counts as automatic backup when the page cannot be found.
int ViewInitialWizard::selectedOption() const
{
    const auto* start = qobject_cast<PageStartProtecting*>(page(PageId::StartProtecting));
    return start ? start->selectedOption() : PageStartProtecting::AutomaticBackup;
}

int ViewInitialWizard::nextPageId() const
{
    switch (currentPageId()) {
    case PageId::CreateAccount:
    case PageId::Login:
        return PageId::ConfirmAccount;
    case PageId::ConfirmAccount:
        return PageId::NameYourPc;
    case PageId::NameYourPc:
        return PageId::StartProtecting;
    case PageId::ScanningFiles:
        return PageId::WhatDoYouWantToBackup;
    case PageId::NotEnoughSpaceBackup:
        return PageId::FinishBackup;
    case PageId::StartProtecting:
        // The other choices end the wizard here; onWizardClosed() then opens the backup or restore
        // view.
        if (selectedOption() != PageStartProtecting::AutomaticBackup)
            return 0;
        // A finished scan of this opening is shown again; one not yet taken is polled on 125.
        return m_scanner && !m_scanner->runningFlag() && m_scanResults ? PageId::WhatDoYouWantToBackup
                                                                      : PageId::ScanningFiles;
    case PageId::WhatDoYouWantToBackup: {
        const auto* what = qobject_cast<PageWhatDoYouWantToBackup*>(page(PageId::WhatDoYouWantToBackup));
        const quint64 selected = what ? what->selectedSize() : 0;
        // An exact fit is enough: 5 GB selected with 5 GB free goes to the finish page, one byte
        // more to the not-enough-space page. A missing selection page counts as 0 bytes.
        return selected > PageWhatDoYouWantToBackup::accountFreeSpace() ? PageId::NotEnoughSpaceBackup
                                                                       : PageId::FinishBackup;
    }
    default:
        return 0;
    }
}

int ViewInitialWizard::prevPageId() const
{
    switch (currentPageId()) {
    case PageId::CreateAccount:
        return PageId::Login;
    case PageId::Login:
        return PageId::CreateAccount;
    case PageId::ConfirmAccount:
        return PageId::Login;
    case PageId::NotEnoughSpaceBackup:
        return PageId::WhatDoYouWantToBackup;
    // Skips the start and scanning pages on the way back. Going forward again, the start page
    // leads straight to the selection, as the finished scan is still held.
    case PageId::WhatDoYouWantToBackup:
        return PageId::NameYourPc;
    default:
        return 0;
    }
}

void ViewInitialWizard::showNextPage()
{
    const int next = nextPageId();
    if (next == 0) {
        closeWizard();
        return;
    }
    // Must come before the switch, so the page appears with its figures. Only forward steps do
    // this: going back leaves a page as it was and cannot start a backup.
    preparePage(next);
    if (WizardInitial* w = wizard())
        w->switchToPage(next);
    else
        showPage(next, true);
}

void ViewInitialWizard::showPrevPage()
{
    const int prev = prevPageId();
    if (prev == 0) {
        closeWizard();
        return;
    }
    if (WizardInitial* w = wizard())
        w->switchToPage(prev);
    else
        showPage(prev, true);
}

// onWizardClosed() runs even if no WizardInitial surrounds the view.
void ViewInitialWizard::closeWizard()
{
    if (WizardInitial* w = wizard())
        w->close();
    onWizardClosed();
}

void ViewInitialWizard::preparePage(int pageId)
{
    IPage* target = page(pageId);
    if (!target)
        return;
    switch (pageId) {
    case PageId::NotEnoughSpaceBackup:
        static_cast<PageNotEnoughSpaceBackup*>(target)->setSpaceInfo(
            PageWhatDoYouWantToBackup::accountFreeSpace(), m_scanResults ? m_scanResults->getCheckedSize() : 0);
        break;
    case PageId::WhatDoYouWantToBackup:
        static_cast<PageWhatDoYouWantToBackup*>(target)->setScannerResults(m_scanResults);
        break;
    case PageId::FinishBackup:
        // The backup is queued on entering the page, not on leaving it. The figures are set even
        // when startFirstBackup() found nothing to do; without results they are 0 files and 0
        // bytes.
        startFirstBackup();
        static_cast<PageFinish*>(target)->setFilesInfo(
            m_scanResults ? uint(qMax(0, m_scanResults->getCheckedItemsCount())) : 0u,
            m_scanResults ? m_scanResults->getCheckedSize() : 0);
        break;
    default:
        break;
    }
}

void ViewInitialWizard::startFirstBackup()
{
    // Without results there is nothing to back up: no job.
    if (!m_scanResults)
        return;
    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    if (!jobs)
        return;
    // The job works from this list, as deactivate() lets go of the view's results when the wizard
    // hides. An empty selection creates no job.
    const OrvFsItemList items = m_scanResults->getCheckedItemsCopy();
    if (items.isEmpty())
        return;
    auto* job = new OrvBackupJob(jobs, items, true, false);
    // The finish page stands in for the backup-started notice and the tray pop-up.
    job->m_silent = true;
    jobs->addJob(job);
}

// Acts on the start and finish pages only; closing from another page opens nothing. On the start
// page the automatic choice matches neither branch, so no view is opened for it either.
void ViewInitialWizard::onWizardClosed()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    MainWindow* window = core->getMainWindow();
    switch (currentPageId()) {
    case PageId::StartProtecting:
        if (!window)
            return;
        if (selectedOption() == PageStartProtecting::CustomBackup)
            window->showView(ViewId::Backup, PageId::Backup, true);
        else if (selectedOption() == PageStartProtecting::Restore)
            window->showView(ViewId::Restore, PageId::Restore, true);
        break;
    case PageId::FinishBackup:
        if (window)
            window->showView(ViewId::Dashboard, 0, true);
        if (OrvTray* tray = core->getTray())
            tray->autoSpawnTray();
        break;
    default:
        break;
    }
}

void ViewInitialWizard::onScanTimeout()
{
    if (!m_scanner)
        return;
    QString path;
    double percent = 0.0;
    m_scanner->getProgress(path, percent);
    // The page matters only for display and for moving on. Results are collected whichever page is
    // current, and nextPageId() can use them later.
    const bool onScanPage = currentPageId() == PageId::ScanningFiles;
    if (onScanPage) {
        if (auto* scanning = qobject_cast<PageScanningFiles*>(page(PageId::ScanningFiles)))
            scanning->setProgress(percent, path);
    }
    if (percent < 100.0)
        return;
    // 100 may be read a moment before the results are handed out: poll on until they are.
    m_scanResults = m_scanner->takeResults();
    if (!m_scanResults)
        return;
    // Stopped before moving on, because another tick would take results again and overwrite
    // m_scanResults. They are stored by now, so showNextPage() can hand them to the selection
    // page.
    m_scanTimer.stop();
    if (onScanPage)
        showNextPage();
}
