/*
 * Steers a disaster recovery from the warning to the finish page. A page's forward signal reaches
 * showNextPage(), which asks nextPageId() for the target, builds that page if it is missing, hands
 * it the wizard's figures and has the wizard switch to it. Device, sizes and space results stay in
 * the wizard; the view reads them when a page needs them. Going forward to the finish page also
 * queues the restore job, so that step is more than a display change.
 */
#include "gui/wizards/viewdisasterrecovery.h"

#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/tray/orvtray.h"
#include "gui/views/ipage.h"
#include "gui/wizards/pageestimatingrecovery.h"
#include "gui/wizards/pagefinish.h"
#include "gui/wizards/pagenotenoughspacerestore.h"
#include "gui/wizards/pagerecoverydetails.h"
#include "gui/wizards/pageselectrecoverylocation.h"
#include "gui/wizards/pagewarning.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "orvjobs/orvjobsmanager.h"
#include "orvjobs/orvrestorejob.h"
#include "pathtags/tagmanager.h"
#include "selection/restoreitemdata.h"
#include "startup/pageid.h"

ViewDisasterRecovery::ViewDisasterRecovery(WizardDisasterRecovery* wizard) : IOrvView(wizard), m_wizard(wizard)
{
    m_topMargin = 0;
}

int ViewDisasterRecovery::viewId() const
{
    return ViewId::DisasterRecovery;
}

void ViewDisasterRecovery::createPages()
{
    addWizardPage(new PageWarning(this));
}

// Builds a new page on each call for a known id, so callers look for an existing one with page()
// first.
IPage* ViewDisasterRecovery::createPage(int pageId)
{
    IPage* page = nullptr;
    switch (pageId) {
    case PageId::Warning:
        page = new PageWarning(this);
        break;
    case PageId::RecoveryDetails:
        page = new PageRecoveryDetails(this);
        break;
    case PageId::EstimatingRecovery:
        page = new PageEstimatingRecovery(this);
        break;
    case PageId::FinishRestore:
        page = new PageFinish(PageId::FinishRestore, this);
        break;
    case PageId::SelectRecoveryLocation:
        page = new PageSelectRecoveryLocation(this);
        break;
    case PageId::NotEnoughSpaceRestore:
        page = new PageNotEnoughSpaceRestore(this);
        break;
    default:
        return nullptr;
    }
    addWizardPage(page);
    return page;
}

void ViewDisasterRecovery::addWizardPage(IPage* page)
{
    connect(page, &IPage::navigateToNextPage, this, &ViewDisasterRecovery::showNextPage);
    connect(page, &IPage::navigateToPrevPage, this, &ViewDisasterRecovery::showPrevPage);
    addPage(page, QByteArray(), OrvTrString(), QString());
}

int ViewDisasterRecovery::currentPageId() const
{
    return m_currentPage ? m_currentPage->pageId() : 0;
}

int ViewDisasterRecovery::nextPageId() const
{
    switch (currentPageId()) {
    case PageId::Warning:
        return PageId::EstimatingRecovery;
    case PageId::EstimatingRecovery:
        return PageId::RecoveryDetails;
    case PageId::RecoveryDetails:
        return PageId::SelectRecoveryLocation;
    case PageId::SelectRecoveryLocation:
        // Uses the space results as they were last computed, normally when the location was set;
        // nothing is measured here.
        return m_wizard->hasEnoughSpace() ? PageId::FinishRestore : PageId::NotEnoughSpaceRestore;
    case PageId::NotEnoughSpaceRestore:
        // Although this method is const, the call renews the wizard's space list, so merely asking
        // for the next page measures again. If space is still short the same id comes back, and
        // showNextPage() refreshes the figures on the page already shown.
        m_wizard->updateRecoverySpace();
        return m_wizard->hasEnoughSpace() ? PageId::FinishRestore : PageId::NotEnoughSpaceRestore;
    default:
        return 0;
    }
}

// Only the not-enough-space page has a way back; from the others a step back closes the wizard.
int ViewDisasterRecovery::prevPageId() const
{
    return currentPageId() == PageId::NotEnoughSpaceRestore ? PageId::SelectRecoveryLocation : 0;
}

void ViewDisasterRecovery::showNextPage()
{
    // Read before closeWizard(), because closing hides the window and that deactivates this view.
    const bool wasFinish = currentPageId() == PageId::FinishRestore;
    const int nextId = nextPageId();
    if (nextId == 0) {
        closeWizard();
        if (wasFinish)
            onWizardClosed();
        return;
    }
    IPage* next = page(nextId);
    if (!next)
        next = createPage(nextId);
    // The page gets its figures before it becomes visible. For the finish page this call also
    // creates the restore job, so it must run once per forward step.
    initializeNextPageShow(next);
    m_wizard->switchToPage(nextId);
}

void ViewDisasterRecovery::showPrevPage()
{
    const bool wasFinish = currentPageId() == PageId::FinishRestore;
    const int prevId = prevPageId();
    if (prevId == 0) {
        closeWizard();
        if (wasFinish)
            onWizardClosed();
        return;
    }
    // A step back does not call initializeNextPageShow(): the earlier page keeps what it had, and
    // no job can start on this path.
    if (!page(prevId))
        createPage(prevId);
    m_wizard->switchToPage(prevId);
}

void ViewDisasterRecovery::initializeNextPageShow(IPage* page)
{
    if (!page)
        return;
    switch (page->pageId()) {
    case PageId::RecoveryDetails: {
        auto* details = static_cast<PageRecoveryDetails*>(page);
        // The time is a whole number of seconds: 1,000,000 bytes at 300,000 bytes per second give
        // 3.
        const quint64 speed = m_wizard->getBytesPerSec();
        // Without a measured speed the time is unknown; the size still stands.
        if (speed > 0)
            details->setRecoveryDetails(m_wizard->getTotalSize(), m_wizard->getTotalSize() / speed);
        else
            details->setRecoverySizeOnly(m_wizard->getTotalSize());
        break;
    }
    // A negative file count is raised to 0 first, since converting -1 to uint would show
    // 4294967295 files.
    case PageId::FinishRestore:
        static_cast<PageFinish*>(page)->setFilesInfo(uint(qMax(0, m_wizard->getTotalFilesCount())),
                                                     m_wizard->getTotalSize());
        startRecoveryJob();
        break;
    case PageId::SelectRecoveryLocation:
        static_cast<PageSelectRecoveryLocation*>(page)->setOriginalLocationEnabled(
            m_wizard->isOriginalLocationAvailable());
        break;
    case PageId::NotEnoughSpaceRestore: {
        quint64 available = 0;
        quint64 required = 0;
        // Shows the first volume that is short, not a sum over the volumes. If C:/ fits and D:/
        // needs 20 with 5 free, the page gets 5 and 20; when nothing is short both figures stay 0.
        for (const RecoverySpaceData& data : m_wizard->recoverySpace()) {
            if (!data.enoughSpace) {
                available = data.availableSpace;
                required = data.requiredSpace;
                break;
            }
        }
        static_cast<PageNotEnoughSpaceRestore*>(page)->setSpaceInfo(available, required);
        break;
    }
    default:
        break;
    }
}

// Without a core or a jobs manager no job is created, and the finish page is shown all the same.
void ViewDisasterRecovery::startRecoveryJob()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    OrvJobsManager* jobs = core ? core->getJobsManager() : nullptr;
    if (!jobs)
        return;
    // `core` cannot be null here, because `jobs` could only come from it. The caller of
    // recoveryTree() owns the tree, and the shared pointer takes that over for the job.
    RestoreItemData* root = recoveryTree(m_wizard->getCloudSpace(), core->getTagManager());
    auto* job = new OrvRestoreJob(jobs, m_wizard->getDeviceName(), RestoreItemDataSPtr(root),
                                  m_wizard->getDeviceId(), m_wizard->recoveryLocation(), 0,
                                  RestoreFileDataList(), true);
    // The finish page stands in for the restore-started notice and the tray pop-up.
    job->m_silent = true;
    jobs->addJob(job);
}

RestoreItemData* ViewDisasterRecovery::recoveryTree(const QMap<QString, quint64>& cloudSpace, const TagManager* tags)
{
    auto* root = new RestoreItemData();
    for (auto it = cloudSpace.cbegin(); it != cloudSpace.cend(); ++it) {
        QString name = it.key();
        // Ends each root with one slash, so the tag manager gets them in the same form: "/data"
        // becomes "/data/", while "/" stays as it is. Only the keys count here; the sizes in the
        // map are not used.
        if (!name.endsWith(QLatin1Char('/')))
            name += QLatin1Char('/');
        if (tags)
            tags->collapseToTag(name);
        auto* child = new RestoreItemData(name, true, 0, false, 0, 0, 0, QString(), 0);
        child->setCheckState(Qt::Checked);
        // Each root goes in front: the children end in reverse key order.
        root->insertChild(0, child);
    }
    return root;
}

void ViewDisasterRecovery::closeWizard()
{
    m_wizard->close();
}

// Called after closeWizard(), once the wizard's hide event has brought the main window and tray
// icon back; it then chooses the dashboard as the view.
void ViewDisasterRecovery::onWizardClosed()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    if (MainWindow* window = core ? core->getMainWindow() : nullptr)
        window->showView(ViewId::Dashboard, 0, true);
    if (OrvTray* tray = core ? core->getTray() : nullptr)
        tray->autoSpawnTray();
}
