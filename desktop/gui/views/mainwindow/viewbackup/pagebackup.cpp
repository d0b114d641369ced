/*
 * Lets the user select files in a browser over the mounted volumes and start a backup job from
 * them, with one overlay while the browser is busy and another while the job indexes. The
 * browser's tree hangs from a root item that the page builds once the exclude list is loaded;
 * later path and volume signals add or remove single entries. m_backupJob marks the job the
 * indexing overlay stands for, until it is indexed or cancelled. The page owns the root, so the
 * browser must let go of it before it is deleted, on sign-out as well as on destruction.
 */
#include "gui/views/mainwindow/viewbackup/pagebackup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "device/deviceinfo.h"
#include "filesystem/excludeitemsmanager.h"
#include "filesystem/orvfsitem.h"
#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/skin/skinmanager.h"
// Before the strip: its inline accessor converts a guarded state pointer.
#include "gui/states/iorvstate.h"
#include "gui/states/backuppagestateswidget.h"
#include "gui/states/guistatesmanagers.h"
#include "gui/states/headerstatesmanager.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "startup/pageid.h"
#include "states/stateids.h"

namespace {

constexpr int kStatesHeight = 53;
constexpr int kStartButtonHeight = 45;
constexpr int kBottomSpacing = 9;
constexpr int kBottomSideMargin = 20;
constexpr int kBottomVerticalMargin = 10;
constexpr int kAbortIconSize = 15;

// The classes differ only in the background: red for an error, orange for a pause, and blue for
// every other state.
QByteArray tabCssClass(int stateId)
{
    switch (stateId) {
    case HeaderStateId::BackupError:
        return QByteArrayLiteral("sub_navbar_item bg_lighter_red sub_navbar_item_first");
    case HeaderStateId::BackupPaused:
        return QByteArrayLiteral("sub_navbar_item bg_paused_orange sub_navbar_item_first");
    default:
        return QByteArrayLiteral("sub_navbar_item bg_blue sub_navbar_item_first");
    }
}

} // namespace

PageBackup::PageBackup(QWidget* parent) : IPage(parent), m_volumeSource(&DeviceInfo::getMountedVolumes)
{
    setupUi();

    // Nothing is selected yet; the browser's selectedFilesEmpty signal enables the button later.
    m_ui.m_btnStartBackup->setEnabled(false);
    m_ui.m_btnStartBackup->setButtonType(0);
    m_ui.m_btnStartBackup->setIcon(OrvButton::IconRight, QStringLiteral(":/pagebackup/backup_white_32_32.svg"));

    // Both overlays are children of m_wContent, so the states strip above it stays uncovered, and
    // they are deleted together with the content.
    m_processingScreen = new OrvLoadingScreen(m_ui.m_wContent);
    m_processingScreen->setObjectName(QStringLiteral("m_processingScreen"));
    m_btnAbortIndexing = new OrvButtonWidget;
    m_btnAbortIndexing->setObjectName(QStringLiteral("m_btnAbortIndexing"));
    m_btnAbortIndexing->setFont(GuiUtils::createFont(13, false, true));
    m_btnAbortIndexing->textLabel()->setFont(GuiUtils::createFont(13, false, true));
    m_btnAbortIndexing->setCursor(Qt::PointingHandCursor);
    m_btnAbortIndexing->setIconPosition(OrvButtonWidget::IconLeft);
    m_btnAbortIndexing->setIcon(QStringLiteral(":/common/abort_15_15.svg"),
                                QSize(GuiUtils::scaled(kAbortIconSize), GuiUtils::scaled(kAbortIconSize)));
    m_indexingScreen = new OrvLoadingScreen(m_ui.m_wContent);
    m_indexingScreen->setObjectName(QStringLiteral("m_indexingScreen"));
    m_indexingScreen->setTitle(OrvTrString(QT_TRANSLATE_NOOP("PageBackup", "Indexing Files..."), "PageBackup"));
    m_indexingScreen->addButton(m_btnAbortIndexing);

    BackupSplitterWithHeader* browser = m_ui.m_wBackupSplitterWithHeader;
    browser->setTrackingName(trackingName());
    browser->setHeaderMode(0);

    m_ui.m_wStatesWidget->setFixedHeight(GuiUtils::scaled(kStatesHeight));
    m_ui.m_btnStartBackup->setFixedHeight(GuiUtils::scaled(kStartButtonHeight));
    m_ui.m_hlBottom->setSpacing(GuiUtils::scaled(kBottomSpacing));
    m_ui.m_hlBottom->setContentsMargins(GuiUtils::scaled(kBottomSideMargin), GuiUtils::scaled(kBottomVerticalMargin),
                                        GuiUtils::scaled(kBottomSideMargin), GuiUtils::scaled(kBottomVerticalMargin));
    setCssStyles();

    OrvDeskCore* core = OrvDeskCore::instance();
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageBackup::setCssStyles);
    connect(m_ui.m_btnStartBackup, &QPushButton::clicked, this, &PageBackup::onBtnStartBackupClicked);
    // Show and hide are wired straight to the overlay, so the page keeps no busy flag of its own.
    connect(browser, &BackupSplitterWithHeader::loadingScreenNeeded, m_processingScreen, &QWidget::show);
    connect(browser, &BackupSplitterWithHeader::loadingScreenNotNeeded, m_processingScreen, &QWidget::hide);
    connect(browser, &BackupSplitterWithHeader::fileTypesOperationStarted, m_processingScreen, &QWidget::show);
    connect(browser, &BackupSplitterWithHeader::fileTypesOperationFinished, m_processingScreen, &QWidget::hide);
    connect(browser, &BackupSplitterWithHeader::selectedFilesEmpty, this, &PageBackup::onSelectedFilesEmpty);
    connect(m_btnAbortIndexing, &OrvButtonWidget::clicked, this, &PageBackup::onBtnAbortIndexingClicked);
    if (ExcludeItemsManager* excludes = core->getExcludeItemsManager()) {
        connect(excludes, &ExcludeItemsManager::excludeItemsLoaded, this, &PageBackup::onExcludeItemsLoaded);
        // Crossed on purpose: a newly excluded path leaves the sources, a path let back in returns.
        connect(excludes, &ExcludeItemsManager::excludePathAdded, this, &PageBackup::onPathRemoved);
        connect(excludes, &ExcludeItemsManager::excludePathRemoved, this, &PageBackup::onPathAdded);
    }
    // A mounted volume is handled like a path let back in, and an unmounted one like a newly
    // excluded path.
    if (MainWindow* window = core->getMainWindow()) {
        connect(window, &IMainWindowBase::volumeAdded, this, &PageBackup::onPathAdded);
        connect(window, &IMainWindowBase::volumeRemoved, this, &PageBackup::onPathRemoved);
    }
    // Must follow the creation of the abort button, whose text it sets.
    retranslate();

    if (HeaderStatesManager* header = gui_states::headerStatesManager(core->getStatesManagersHolder()))
        header->addStatesWidget(m_ui.m_wStatesWidget);
    // The strip's state also colours this page's button in the sub-navigation bar.
    connect(m_ui.m_wStatesWidget, &IStatesWidget::currentStateChanged, this, &PageBackup::onCurrentStateChanged);
}

PageBackup::~PageBackup()
{
    // The browser's model borrows the root's children until it goes: it goes first, and
    // without reporting to slots of a page being destroyed.
    disconnect(m_ui.m_wBackupSplitterWithHeader, nullptr, this, nullptr);
    delete m_ui.m_wContent;
    m_ui.m_wContent = nullptr;
    // Null when the exclude list was never loaded or the user has signed out; the delete then does
    // nothing.
    delete m_rootItem;
}

// Builds the fixed widget tree: the states strip on top, and below it the content with the browser
// over a bottom row. The overlays are added by the constructor, since they need m_wContent as
// their parent.
void PageBackup::setupUi()
{
    setObjectName(QStringLiteral("PageBackupClass"));
    m_ui.m_vlPageContent = new QVBoxLayout(this);
    m_ui.m_vlPageContent->setObjectName(QStringLiteral("m_vlPageContent"));
    m_ui.m_vlPageContent->setSpacing(0);
    m_ui.m_vlPageContent->setContentsMargins(0, 0, 0, 0);

    m_ui.m_wStatesWidget = new BackupPageStatesWidget(this);
    m_ui.m_wStatesWidget->setObjectName(QStringLiteral("m_wStatesWidget"));
    m_ui.m_vlPageContent->addWidget(m_ui.m_wStatesWidget);

    m_ui.m_wContent = new QWidget(this);
    m_ui.m_wContent->setObjectName(QStringLiteral("m_wContent"));
    m_ui.m_vlContent = new QVBoxLayout(m_ui.m_wContent);
    m_ui.m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_ui.m_vlContent->setSpacing(0);
    m_ui.m_vlContent->setContentsMargins(0, 0, 0, 0);
    m_ui.m_wBackupSplitterWithHeader = new BackupSplitterWithHeader(m_ui.m_wContent);
    m_ui.m_wBackupSplitterWithHeader->setObjectName(QStringLiteral("m_wBackupSplitterWithHeader"));
    m_ui.m_vlContent->addWidget(m_ui.m_wBackupSplitterWithHeader);

    m_ui.m_wBottom = new QWidget(m_ui.m_wContent);
    m_ui.m_wBottom->setObjectName(QStringLiteral("m_wBottom"));
    m_ui.m_hlBottom = new QHBoxLayout(m_ui.m_wBottom);
    m_ui.m_hlBottom->setObjectName(QStringLiteral("m_hlBottom"));
    // The expanding spacer takes the free width and pushes the start button to the end of the row.
    m_ui.m_hlBottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui.m_btnStartBackup = new OrvButton(m_ui.m_wBottom);
    m_ui.m_btnStartBackup->setObjectName(QStringLiteral("m_btnStartBackup"));
    m_ui.m_hlBottom->addWidget(m_ui.m_btnStartBackup);
    m_ui.m_vlContent->addWidget(m_ui.m_wBottom);
    m_ui.m_vlPageContent->addWidget(m_ui.m_wContent);
}

int PageBackup::pageId() const
{
    return PageId::Backup;
}

QString PageBackup::trackingName() const
{
    return QStringLiteral("PageBackup");
}

void PageBackup::retranslate()
{
    m_ui.m_btnStartBackup->setText(tr("Start Backup"));
    m_btnAbortIndexing->setText(tr("Cancel"));
    m_ui.m_wBackupSplitterWithHeader->retranslate();
}

void PageBackup::setCssStyles()
{
    GuiUtils::setCssClass(this, QStringLiteral("page_content"));
    GuiUtils::setCssClass(m_ui.m_btnStartBackup, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnAbortIndexing, QStringLiteral("orv_lighter_red"));
}

void PageBackup::setVolumeSource(VolumeSource source)
{
    // An empty source brings back the device's own volume list. The page reads the source only
    // while building the root, so a root that already exists is not rebuilt by this call.
    m_volumeSource = source ? source : VolumeSource(&DeviceInfo::getMountedVolumes);
    m_ui.m_wBackupSplitterWithHeader->setVolumeSource(m_volumeSource);
}

void PageBackup::resetOnLogout()
{
    BackupSplitterWithHeader* browser = m_ui.m_wBackupSplitterWithHeader;
    // A loop of the browser running inside this call's event processing ends at its next step.
    browser->m_stopRequested = true;
    // The browser is reset while the root is still alive, because its model borrows the root's
    // children.
    browser->reset();
    m_processingScreen->hide();
    m_indexingScreen->hide();
    delete m_rootItem;
    // Null makes onPathAdded() and onPathRemoved() ignore their signals and lets the next
    // excludeItemsLoaded build a new tree.
    m_rootItem = nullptr;
}

void PageBackup::initOnLogin()
{
    // Cleared before updateViews(), because the flag left from the sign-out would still tell the
    // browser's loops to stop.
    m_ui.m_wBackupSplitterWithHeader->m_stopRequested = false;
    m_ui.m_wBackupSplitterWithHeader->updateViews();
}

void PageBackup::onBtnStartBackupClicked()
{
    BackupSplitterWithHeader* browser = m_ui.m_wBackupSplitterWithHeader;
    // Checked again here, so the slot does not rely on the button having been disabled in time.
    if (!browser->hasSelectedItems())
        return;
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Start Backup button clicked."));
    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    if (!jobs)
        return;
    // Refreshed before the items are handed over, so that the job starts from current information.
    browser->refreshSelectedItemsInfo();
    auto* job = new OrvBackupJob(jobs, browser->getSelectedItemsCopy(), false, true);
    // Set, and the signals connected, before addJob(): the job may run and even end inside that
    // call, and onBackupJobIndexed() must then be able to clear the pointer.
    m_backupJob = job;
    connect(job, &OrvBackupJob::jobIndexed, this, &PageBackup::onBackupJobIndexed);
    connect(job, &OrvBackupJob::enumerationProgress, this, &PageBackup::onBackupJobEnumerationProgress);
    // Started at once: it indexes now. Queued behind a running job: no overlay, now or later.
    if (jobs->addJob(job)) {
        // Removes the last file name left by an earlier run.
        m_indexingScreen->setSubtitle(QString());
        // A job that ended inside addJob (nothing left to back up) reported it already.
        if (m_backupJob == job)
            m_indexingScreen->show();
    }
    // Runs for a queued job as well as a started one, so the next selection begins empty in both
    // cases.
    browser->clearSelectedItems();
}

// May run inside addJob(); the cleared pointer then tells onBtnStartBackupClicked() not to raise
// the overlay.
void PageBackup::onBackupJobIndexed()
{
    m_indexingScreen->hide();
    m_backupJob = nullptr;
}

void PageBackup::onBackupJobEnumerationProgress(QString absFileName)
{
    // Only sets the text and never shows the overlay, so a queued job that starts indexing later
    // does not cover the page.
    m_indexingScreen->setSubtitle(absFileName);
}

void PageBackup::onBtnAbortIndexingClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Cancel Indexing button clicked."));
    if (OrvBackupJob* job = m_backupJob) {
        // Cleared before cancel(), so that signals sent during the call find no current job and a
        // second click cannot cancel it again.
        m_backupJob = nullptr;
        job->cancel();
    }
    // Hidden here too, so the overlay goes even when there is no job or the cancelled one reports
    // nothing.
    m_indexingScreen->hide();
}

void PageBackup::onSelectedFilesEmpty(bool isEmpty)
{
    // The signal says "empty", the button wants "enabled", hence the negation.
    m_ui.m_btnStartBackup->setEnabled(!isEmpty);
}

void PageBackup::onCurrentStateChanged(int stateId)
{
    // The tab belongs to the main window's backup view, so it is addressed by view id and page id;
    // without a window there is nothing to colour.
    if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
        window->setSubNavBtnCssStyle(ViewId::Backup, pageId(), tabCssClass(stateId));
}

void PageBackup::onExcludeItemsLoaded()
{
    // Only the first load after start or sign-out builds the tree; from then on changes come one
    // path at a time.
    if (m_rootItem)
        return;
    // The root has an empty path: it only groups the volumes and stands for no folder itself.
    m_rootItem = new OrvFsItem(QString(), OrvFsItem::Folder);
    const ExcludeItemsManager* excludes = OrvDeskCore::instance()->getExcludeItemsManager();
    // Without an exclude manager no volume is left out.
    const QStringList excluded = excludes ? excludes->excludedPaths() : QStringList();
    for (const OrvVolumeInfo& volume : m_volumeSource()) {
        // Compares whole paths exactly: with "/mnt/a" excluded, the volume "/mnt/a" is skipped,
        // while "/mnt/A" and "/mnt/a/b" are kept.
        if (!excluded.contains(volume.getPath(), Qt::CaseSensitive))
            m_rootItem->appendChild(new OrvFsItem(volume.getPath(), OrvFsItem::Folder));
    }
    // Handed over only after it is filled, so the browser gets the whole volume list at once. The
    // page remains the one that deletes it.
    m_ui.m_wBackupSplitterWithHeader->setRootItem(m_rootItem);
}

void PageBackup::onPathAdded(QString path)
{
    // A path that arrives before the root exists needs no record, since onExcludeItemsLoaded()
    // reads the volumes and the exclude list afresh.
    if (m_rootItem)
        m_ui.m_wBackupSplitterWithHeader->addSourcePath(path, m_rootItem);
}

void PageBackup::onPathRemoved(QString path)
{
    // Serves newly excluded paths and removed volumes alike; before the root is built there is
    // nothing to take out.
    if (m_rootItem)
        m_ui.m_wBackupSplitterWithHeader->removeSourcePath(path, m_rootItem);
}
