/*
 * Shows the categories of a scan in a grid and keeps the grid, the detailed tree in the side panel
 * and the space bar in step with the scan results. A tick in the grid runs
 * onGroupSelectionChanged(), which has the getter collect the selected items for the tree. A tick
 * in the tree goes the other way, through startSelectionChange() and the changer thread. Both
 * workers use the tree held by m_results, so they are stopped before the results are replaced or
 * dropped. The tree takes no listings while either is at work, and a running number tells a
 * current delivery from an outdated one.
 */
#include "gui/wizards/setup/pagewhatdoyouwanttobackup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

#include "account/useraccount.h"
#include "filesystem/backupgroupselectionchanger.h"
#include "gui/delegates/selectbackupgroupsdelegate.h"
#include "gui/dialogs/space/availablespacewidget.h"
#include "gui/filebrowser/addmorefileswidget.h"
#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/guiutils.h"
#include "gui/models/backupsourcemodel.h"
#include "gui/models/selectbackupgroupsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/skin/skinmanager.h"
#include "gui/wizards/wizardinitial.h"
#include "gui/wizards/wizardtitle.h"
#include "orvjobs/orvscannerresults.h"
#include "selection/backupgroupselecteditemsgetter.h"
#include "startup/pageid.h"

namespace {

// Translation context of the "Detailed View" text alone; the other texts use tr(), whose context
// is the class name without "Class". A lookup under the wrong context finds nothing and shows the
// English source text.
const char* const kForm = "PageWhatDoYouWantToBackupClass";
const QString kTracking = QStringLiteral("PageWhatDoYouWantToBackup");

} // namespace

PageWhatDoYouWantToBackup::PageWhatDoYouWantToBackup(QWidget* parent) : IPage(parent)
{
    // The getter's items arrive through a queued connection, and Qt can only store an argument for
    // later delivery if its type is registered.
    qRegisterMetaType<OrvFsItemSet>("OrvFsItemSet");
    setObjectName(QStringLiteral("PageWhatDoYouWantToBackupClass"));

    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(0, 0, 0, 0);

    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setTitleFont(GuiUtils::createFont(26, false, false));
    m_wTitle->setTopSpacing(GuiUtils::scaled(18));
    m_vlMain->addWidget(m_wTitle);

    m_groupsTableView = new QTableView(this);
    m_groupsTableView->setObjectName(QStringLiteral("m_groupsTableView"));
    m_groupsTableView->setFrameShape(QFrame::NoFrame);
    m_groupsTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_groupsTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_groupsTableView->setAutoScroll(false);
    m_groupsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_groupsTableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_groupsTableView->setShowGrid(false);
    m_groupsTableView->setWordWrap(false);
    m_groupsTableView->setCornerButtonEnabled(false);
    m_groupsTableView->horizontalHeader()->setVisible(false);
    m_groupsTableView->verticalHeader()->setVisible(false);
    m_groupsTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Without tracking, Qt reports mouse moves only while a button is held. The cells' active
    // state is cleared again in eventFilter() when the mouse leaves.
    m_groupsTableView->viewport()->setMouseTracking(true);
    m_vlMain->addWidget(m_groupsTableView, 1);

    m_hlAddFiles = new QHBoxLayout;
    m_hlAddFiles->setObjectName(QStringLiteral("m_hlAddFiles"));
    m_hlAddFiles->setSpacing(0);
    m_hlAddFiles->setContentsMargins(0, 0, GuiUtils::scaled(40), GuiUtils::scaled(12));
    m_hlAddFiles->addStretch(1);
    m_btnAddMoreFiles = new QPushButton(this);
    m_btnAddMoreFiles->setObjectName(QStringLiteral("m_btnAddMoreFiles"));
    // The checked state stands for "the side panel is open": hideEvent() reads it, and
    // onInfoContainerHidden() sets it back when the panel closes by another way.
    m_btnAddMoreFiles->setCheckable(true);
    m_btnAddMoreFiles->setFixedHeight(GuiUtils::scaled(30));
    m_btnAddMoreFiles->setFont(GuiUtils::createFont(12, true, false));
    m_btnAddMoreFiles->setFocusPolicy(Qt::NoFocus);
    m_hlAddFiles->addWidget(m_btnAddMoreFiles);
    m_lblAddFilesArrow = new QLabel(this);
    m_lblAddFilesArrow->setObjectName(QStringLiteral("m_lblAddFilesArrow"));
    m_hlAddFiles->addWidget(m_lblAddFilesArrow);
    m_vlMain->addLayout(m_hlAddFiles);

    m_vlAvailableSpace = new QVBoxLayout;
    m_vlAvailableSpace->setObjectName(QStringLiteral("m_vlAvailableSpace"));
    m_vlAvailableSpace->setContentsMargins(GuiUtils::scaled(40), 0, GuiUtils::scaled(40), 0);
    m_wAvailableSpace = new AvailableSpaceWidget(this);
    m_wAvailableSpace->setObjectName(QStringLiteral("m_wAvailableSpace"));
    m_vlAvailableSpace->addWidget(m_wAvailableSpace);
    m_vlMain->addLayout(m_vlAvailableSpace);
    m_vlMain->addItem(new QSpacerItem(20, GuiUtils::scaled(15), QSizePolicy::Minimum, QSizePolicy::Fixed));

    m_hlNavButtons = new QHBoxLayout;
    m_hlNavButtons->setObjectName(QStringLiteral("m_hlNavButtons"));
    m_hlNavButtons->setSpacing(GuiUtils::scaled(10));
    m_hlNavButtons->setContentsMargins(0, 0, 0, GuiUtils::scaled(20));
    m_hlNavButtons->addStretch(1);
    m_btnBack = new OrvButton(this);
    m_btnBack->setObjectName(QStringLiteral("m_btnBack"));
    m_btnBack->setFixedHeight(GuiUtils::scaled(30));
    m_btnBack->setIcon(OrvButton::IconLeft, QStringLiteral(":/wizards/arrow_left_blue_15_15.svg"));
    m_btnBack->setButtonType(1);
    m_hlNavButtons->addWidget(m_btnBack);
    m_btnNext = new OrvButton(this);
    m_btnNext->setObjectName(QStringLiteral("m_btnNext"));
    m_btnNext->setFixedHeight(GuiUtils::scaled(30));
    m_btnNext->setIcon(OrvButton::IconRight, QStringLiteral(":/common/arrow_right_15_15.svg"));
    m_btnNext->setButtonType(1);
    m_hlNavButtons->addWidget(m_btnNext);
    m_hlNavButtons->addStretch(1);
    m_vlMain->addLayout(m_hlNavButtons);
    // The flow never leads back from here by this page's own button.
    m_btnBack->hide();

    // Made without a parent and handed to the title below; the destructor deletes it.
    m_infoLabel = new QLabel;
    m_infoLabel->setWordWrap(true);
    m_infoLabel->setFont(GuiUtils::createFont(11, false, false));
    m_infoLabel->setFixedWidth(GuiUtils::scaled(250));

    // Both pixmaps are rendered once and must exist before the first setArrow() call further down.
    m_arrowLeft = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_left_16_16.svg"));
    m_arrowRight = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_right_16_16.svg"));

    m_model = new SelectBackupGroupsModel(this);
    m_delegate = new SelectBackupGroupsDelegate(this);
    m_groupsTableView->setModel(m_model);
    m_groupsTableView->setItemDelegate(m_delegate);

    // These calls use the title, the delegate and the info label without checking them, so they
    // come after all three are made.
    applyColorScheme();
    retranslate();
    setArrow(false);
    m_wTitle->setInfoWidget(m_infoLabel);
    m_groupsTableView->viewport()->installEventFilter(this);

    m_selectionChanger = new BackupGroupSelectionChanger(this);
    m_itemsGetter = new BackupGroupSelectedItemsGetter(this);

    m_pageLoading = new OrvLoadingScreen(this);
    m_pageLoading->setObjectName(QStringLiteral("m_pageLoadingScreen"));
    // The panel has no parent here because it is shown in the wizard's info container, not in this
    // page. It can therefore go before the page does, which is why it is held in a QPointer and
    // tested before use. Its loading overlay is its child and goes with it.
    m_addMoreFiles = new AddMoreFilesWidget(nullptr);
    m_addMoreFiles->setObjectName(QStringLiteral("m_wAddMoreFiles"));
    m_panelLoading = new OrvLoadingScreen(m_addMoreFiles);
    m_panelLoading->setObjectName(QStringLiteral("m_panelLoadingScreen"));

    OrvDeskCore* core = OrvDeskCore::instance();
    // The core's wizard is preferred; failing that, the parent chain is searched upwards. If
    // neither yields one, m_wizard stays null, the panel is not placed in a container and the
    // "Detailed View" button only logs its use.
    m_wizard = core->getWizardInitial();
    for (QObject* o = parent; !m_wizard && o; o = o->parent())
        m_wizard = qobject_cast<WizardInitial*>(o);
    if (m_wizard && m_wizard->infoContainer())
        m_wizard->infoContainer()->setContentWidget(m_addMoreFiles);

    connect(m_btnAddMoreFiles, &QPushButton::toggled, this, &PageWhatDoYouWantToBackup::onAddFilesToggled);
    connect(m_btnBack, &QPushButton::clicked, this, &PageWhatDoYouWantToBackup::onBtnBackClicked);
    connect(m_btnNext, &QPushButton::clicked, this, &PageWhatDoYouWantToBackup::onBtnNextClicked);
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageWhatDoYouWantToBackup::applyColorScheme);
    if (m_wizard)
        connect(m_wizard, &WizardInitial::infoContainerHidden, this, &PageWhatDoYouWantToBackup::onInfoContainerHidden);
    connect(m_model, &SelectBackupGroupsModel::groupSelectionChanged, this,
            &PageWhatDoYouWantToBackup::onGroupSelectionChanged);
    connect(m_addMoreFiles, &AddMoreFilesWidget::loadingScreenNeeded, this, &PageWhatDoYouWantToBackup::showLoadingScreen);
    connect(m_addMoreFiles, &AddMoreFilesWidget::loadingScreenNotNeeded, this,
            &PageWhatDoYouWantToBackup::hideLoadingScreen);
    connect(m_addMoreFiles, &AddMoreFilesWidget::itemSelectionChanged, this,
            &PageWhatDoYouWantToBackup::onItemSelectionChanged);
    connect(m_addMoreFiles, &AddMoreFilesWidget::itemsSelectionChanged, this,
            &PageWhatDoYouWantToBackup::onItemsSelectionChanged);
    connect(m_addMoreFiles, &AddMoreFilesWidget::itemsChanged, this, &PageWhatDoYouWantToBackup::onItemsChanged);
    // Queued, so the slot runs later from the page's event loop and not on the ending thread. By
    // then another run may have begun, which the slot checks first.
    connect(m_selectionChanger, &QThread::finished, this, &PageWhatDoYouWantToBackup::onBackupGroupSelectionFinished,
            Qt::QueuedConnection);

    m_groupsTableView->setStyleSheet(QStringLiteral("border: 1px solid transparent"));
}

PageWhatDoYouWantToBackup::~PageWhatDoYouWantToBackup()
{
    // The workers read the tree the results own: they end first.
    delete m_selectionChanger;
    delete m_itemsGetter;
    // Null if the panel has already been destroyed elsewhere, and deleting null does nothing.
    delete m_addMoreFiles.data();
    delete m_infoLabel;
    m_results.reset();
}

int PageWhatDoYouWantToBackup::pageId() const
{
    return PageId::WhatDoYouWantToBackup;
}

QString PageWhatDoYouWantToBackup::trackingName() const
{
    return kTracking;
}

void PageWhatDoYouWantToBackup::retranslate()
{
    m_btnAddMoreFiles->setText(QCoreApplication::translate(kForm, "Detailed View"));
    m_wTitle->setTitle(tr("What do you want to backup?"));
    m_btnBack->setText(tr("Back"));
    m_btnNext->setText(tr("Next"));
    m_infoLabel->setText(GuiUtils::withLineHeight(
        tr("The categories below identified for backup have been developed based on Orvane Backup's formulation of "
           "file extensions and excluded paths.<br><br>You may further restrict the extensions and path "
           "configuration with the Orvane Backup Settings feature."),
        125));
}

// Without an account the answer is also 0, so callers cannot tell "not signed in" from "full".
quint64 PageWhatDoYouWantToBackup::accountFreeSpace()
{
    const UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    return account ? account->getFreeSpace() : 0;
}

// Leaves no work under way and none waiting: check changes still in the queue are dropped, not
// carried in. The pause is worked out last because it depends on the states changed before it.
void PageWhatDoYouWantToBackup::stopWorkers()
{
    m_selectionChanger->stop();
    m_queuedSelectionChange.clear();
    m_itemsGetter->stopRetrieval();
    // Items the thread sent before it was stopped may still be on their way: they are dropped.
    ++m_retrieval;
    m_retrievalPending = false;
    updateTreePause();
}

bool PageWhatDoYouWantToBackup::startRetrieval()
{
    if (!m_results)
        return false;
    // One connection per retrieval, made before the thread can send: a delivery of an earlier
    // one finds its number outdated.
    const quint64 retrieval = ++m_retrieval;
    // On the first call the connection is still empty, and disconnecting that does nothing.
    // Disconnecting does not recall a delivery already in the event queue, so the number captured
    // by the lambda is needed as well. For example, a start makes the number 5 and a stop makes it
    // 6: items arriving for 5 no longer match and are ignored.
    disconnect(m_retrievalConnection);
    m_retrievalConnection = connect(
        m_itemsGetter, &BackupGroupSelectedItemsGetter::retrievalFinished, this,
        [this, retrieval](const OrvFsItemSet& items) {
            if (retrieval == m_retrieval)
                onGroupSelectedItemsRetrieved(items);
        },
        Qt::QueuedConnection);
    const bool started = m_itemsGetter->startRetrieval(m_results->groups());
    // Refused while one runs: that one's items are of these results and are taken.
    m_retrievalPending = started || m_itemsGetter->isRetrieving();
    updateTreePause();
    return started;
}

// Works the pause out afresh from both workers instead of switching it on and off, so the end of
// one cannot lift it while the other still needs it. It has to be called after every change to
// either state.
void PageWhatDoYouWantToBackup::updateTreePause()
{
    if (m_addMoreFiles)
        m_addMoreFiles->browser()->sourceModel()->setRecordsPaused(m_selectionChanger->isBusy()
                                                                   || m_retrievalPending);
}

bool PageWhatDoYouWantToBackup::setScannerResults(const QSharedPointer<OrvScannerResults>& results)
{
    // The workers and the panel read the tree of the results they were given, which may go with
    // them.
    if (m_results != results) {
        // This has to happen while m_results still holds the old results, since the assignment
        // below may free them. Being given the same results again leaves running workers and the
        // panel alone.
        stopWorkers();
        if (m_addMoreFiles)
            m_addMoreFiles->reset();
    }
    m_results = results;
    // Runs before the null check so that the bar falls back to a selected size of 0 when there are
    // no results.
    updateSpace();
    if (!m_results) {
        // Nothing was found: nothing to choose and nothing to go on with.
        m_model->clear();
        // Set directly because updateNextButton() leaves the button as it is when there are no
        // results.
        m_btnNext->setEnabled(false);
        return false;
    }
    updateNextButton();
    rebuildGroups();
    if (m_addMoreFiles)
        m_addMoreFiles->setRootItem(m_results->rootItem());
    // A retrieval still running here belongs to these same results, as a change of results would
    // have stopped it. Its items are awaited under the number it already has, so no second one is
    // started.
    if (m_itemsGetter->isRetrieving() || m_results->groups().isEmpty())
        return false;
    return startRetrieval();
}

// The workers, the panel and the table let go of the scan before the page gives up its share of
// the results, which may be the last one.
void PageWhatDoYouWantToBackup::reset()
{
    stopWorkers();
    if (m_addMoreFiles)
        m_addMoreFiles->reset();
    m_model->clear();
    m_results.reset();
}

int PageWhatDoYouWantToBackup::getBackupGroupsSize() const
{
    return m_model->groupsCount();
}

// Returns the size stored by the last updateSpace(), without asking the results again. The
// explicit type fixes what the receiver finds in the variant.
QVariant PageWhatDoYouWantToBackup::getTotalUsedSpaceVar() const
{
    return QVariant::fromValue<qulonglong>(m_selectedSize);
}

// With results, one checked item is enough to enable "Next" and none disables it.
void PageWhatDoYouWantToBackup::updateNextButton()
{
    if (m_results)
        m_btnNext->setEnabled(m_results->getCheckedItemsCount() > 0);
}

void PageWhatDoYouWantToBackup::updateSpace()
{
    m_selectedSize = m_results ? m_results->getCheckedSize() : 0;
    m_wAvailableSpace->setSpaceInfo(accountFreeSpace(), m_selectedSize);
}

void PageWhatDoYouWantToBackup::rebuildGroups()
{
    if (!m_results)
        return;
    m_model->setGroups(m_results->groups());
    // Row heights do not follow new contents by themselves, so they are measured again after each
    // change of the groups.
    m_groupsTableView->resizeRowsToContents();
}

void PageWhatDoYouWantToBackup::setArrow(bool open)
{
    m_lblAddFilesArrow->setPixmap(open ? m_arrowLeft : m_arrowRight);
}

void PageWhatDoYouWantToBackup::setLoadingVisible(bool visible)
{
    m_pageLoading->setVisible(visible);
    if (m_panelLoading)
        m_panelLoading->setVisible(visible);
}

// The overlays go up only if a retrieval really started, since its delivery is what takes them
// down. The button and the bar are brought up to date at once, without waiting for the items.
void PageWhatDoYouWantToBackup::onGroupSelectionChanged()
{
    if (m_addMoreFiles)
        m_addMoreFiles->updateViews();
    if (startRetrieval())
        setLoadingVisible(true);
    updateNextButton();
    updateSpace();
}

void PageWhatDoYouWantToBackup::onGroupSelectedItemsRetrieved(const OrvFsItemSet& selectedItems)
{
    // A check made in the panel while the items were collected started the changer: the
    // overlays are its until it ends, and the totals under them are not final before.
    if (!selectionChangeRunning())
        setLoadingVisible(false);
    // The items are handed over while the tree is still paused; only then is the retrieval marked
    // as done and the pause worked out again.
    if (m_addMoreFiles)
        m_addMoreFiles->setSelectedItems(selectedItems);
    m_retrievalPending = false;
    updateTreePause();
}

// Common path for one or many items checked in the panel. Say A is checked and the changer starts;
// B, checked during that run, is refused and put in the queue, and
// onBackupGroupSelectionFinished() starts a second run with B. The overlays from the first run
// stay up until the queue is empty.
void PageWhatDoYouWantToBackup::startSelectionChange(const OrvFsItemList& items)
{
    updateNextButton();
    if (!m_results)
        return;
    if (m_selectionChanger->start(items, m_results))
        setLoadingVisible(true);
    else if (m_selectionChanger->isBusy())
        // Refused while one runs: the items' states are already set, their totals follow.
        m_queuedSelectionChange += items;
    updateTreePause();
}

void PageWhatDoYouWantToBackup::onItemSelectionChanged(OrvFsItem* item)
{
    startSelectionChange(OrvFsItemList{item});
}

void PageWhatDoYouWantToBackup::onItemsSelectionChanged(OrvFsItemList items)
{
    startSelectionChange(items);
}

void PageWhatDoYouWantToBackup::onBackupGroupSelectionFinished()
{
    // The end of an earlier run can arrive while a later one runs; that one's end follows.
    if (m_selectionChanger->isBusy())
        return;
    if (m_results && !m_queuedSelectionChange.isEmpty()) {
        // The queue is emptied before the start, so checks made during the new run gather in a
        // fresh list. Returning after a successful start keeps the overlays up; if the start is
        // refused, the closing steps below run instead.
        const OrvFsItemList queued = std::exchange(m_queuedSelectionChange, OrvFsItemList());
        if (m_selectionChanger->start(queued, m_results)) {
            updateTreePause();
            return;
        }
    }
    updateTreePause();
    // A file type operation in the panel still needs the overlays, so they are left up while it
    // runs.
    if (!m_addMoreFiles || !m_addMoreFiles->m_fileTypesOperationRunning)
        setLoadingVisible(false);
    updateNextButton();
    // The totals are read here because the changer has now carried the checks into the categories.
    updateSpace();
}

// Called once per batch; remainingItems reaching 0 marks the last one, and only then are the
// groups rebuilt and the page overlay hidden. The list is taken by value, so extending it does not
// touch the sender's copy.
void PageWhatDoYouWantToBackup::onItemsChanged(uchar change, OrvFsItemList items, int remainingItems)
{
    if (!m_pageLoading->isVisible())
        m_pageLoading->show();
    if (change == OrvScannerResults::ItemRemoved || change == OrvScannerResults::ItemDeleted) {
        // Breadth first: every folder's children join the end of the list and are visited in turn.
        for (int i = 0; i < items.size(); ++i) {
            const OrvFsItem* item = items.at(i);
            if (item && item->getType() != OrvFsItem::File)
                items.append(item->getChildren());
        }
    }
    if (m_results) {
        for (OrvFsItem* item : qAsConst(items))
            m_results->applyItemChange(change, item);
    }
    if (remainingItems == 0) {
        rebuildGroups();
        m_pageLoading->hide();
    }
}

void PageWhatDoYouWantToBackup::onAddFilesToggled()
{
    GuiUtils::logUsageEvent(kTracking, QStringLiteral("Add files button toggled"));
    if (!m_wizard)
        return;
    if (m_btnAddMoreFiles->isChecked()) {
        m_wizard->showInfoContainer();
        setArrow(true);
    } else {
        // The arrow is not turned here but in onInfoContainerHidden(), which also serves the cases
        // where the panel is closed without this button.
        m_wizard->hideInfoContainer();
    }
}

void PageWhatDoYouWantToBackup::onInfoContainerHidden()
{
    // If the button was still checked, this emits toggled and so runs onAddFilesToggled() once
    // more, which asks the wizard to hide the container again. If the button did the closing, it
    // is already unchecked and no signal follows.
    m_btnAddMoreFiles->setChecked(false);
    setArrow(false);
}

void PageWhatDoYouWantToBackup::showLoadingScreen()
{
    setLoadingVisible(true);
}

void PageWhatDoYouWantToBackup::hideLoadingScreen()
{
    // A drop or a check in the search results started the changer: its end hides the overlays.
    if (selectionChangeRunning())
        return;
    setLoadingVisible(false);
}

// The queue counts too: between the end of a run and the queued slot that handles it, the changer
// may no longer be busy while checks still wait for their turn.
bool PageWhatDoYouWantToBackup::selectionChangeRunning() const
{
    return m_selectionChanger->isBusy() || !m_queuedSelectionChange.isEmpty();
}

// Only announces the step. The selection needs no handing over, as it already stands in the shared
// results.
void PageWhatDoYouWantToBackup::onBtnNextClicked()
{
    GuiUtils::logUsageEvent(kTracking, QStringLiteral("Next button clicked"));
    emit navigateToNextPage();
}

void PageWhatDoYouWantToBackup::onBtnBackClicked()
{
    GuiUtils::logUsageEvent(kTracking, QStringLiteral("Back button clicked"));
    emit navigateToPrevPage();
}

void PageWhatDoYouWantToBackup::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("what_do_you_want_to_backup_page"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_btnAddMoreFiles, QStringLiteral("orv_blue_text orv_btn"));
    GuiUtils::setCssClass(m_btnBack, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnNext, QStringLiteral("accented_btn"));
    m_delegate->applyColorScheme();
    // The delegate's new colours show only once the cells are painted again.
    m_groupsTableView->viewport()->update();
}

// A hidden page must not leave its panel open in the wizard or its workers running. Queued check
// changes are dropped here as well.
void PageWhatDoYouWantToBackup::hideEvent(QHideEvent* event)
{
    if (m_wizard && m_btnAddMoreFiles->isChecked())
        m_wizard->hideInfoContainer();
    stopWorkers();
    IPage::hideEvent(event);
}

// Once the mouse has left, no further move event comes to clear the active cells, so the model is
// told here. The event is only observed and still goes on to the base class.
bool PageWhatDoYouWantToBackup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_groupsTableView->viewport() && event->type() == QEvent::Leave)
        m_model->resetActiveCells();
    return IPage::eventFilter(watched, event);
}
