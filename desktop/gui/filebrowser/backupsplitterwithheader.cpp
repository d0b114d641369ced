/*
 * Drives the backup browser: a header with device name, search field and file types above a split
 * view, and the models behind it. Ticks in the views reach the selected-items model, after which
 * the drop area, the computer name checkbox and the selection bar are refreshed. A text search
 * puts the search model under the table, and stopSearch() puts the source model back. A file-type
 * change runs a disk walk and then a deselection thread, both polled by timers. Drops, refreshes
 * and further type changes wait meanwhile for finishFileTypesOperation(). Both kinds of search
 * share one searcher, so they must not overlap.
 */
#include "gui/filebrowser/backupsplitterwithheader.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "device/deviceinfo.h"
#include "filesystem/deselectitemsbyextension.h"
#include "filesystem/excludeitemsmanager.h"
#include "filesystem/orvfilesearcher.h"
#include "gui/filebrowser/backupsplitterview.h"
#include "gui/filebrowser/orvdevicename.h"
#include "gui/guiutils.h"
#include "gui/models/backupsearchmodel.h"
#include "gui/models/backupsourcemodel.h"
#include "gui/models/backuptablemodel.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/folderstreeproxy.h"
#include "gui/models/pathmodel.h"
#include "gui/models/selecteditemsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/filetypes/orvfiletypeswidget.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/wizards/wizardinitial.h"
#include "searchfilters/searchfiltercondition.h"
#include "sorting/sortkeys.h"
#include "startup/pageid.h"
#include "tracking/trackingmanager.h"

namespace {

const QString ACCENTED_CLASS = QStringLiteral("accented_btn");

// 0 gives no tick, 1 a partial one and any other value a full one, so 2, the value of Qt::Checked,
// maps to itself.
Qt::CheckState toCheckState(quint32 state)
{
    if (state == 1)
        return Qt::PartiallyChecked;
    return state == 0 ? Qt::Unchecked : Qt::Checked;
}

} // namespace

BackupSplitterWithHeader::BackupSplitterWithHeader(QWidget* parent)
    : QWidget(parent), m_volumeSource(&DeviceInfo::getMountedVolumes)
{
    // The order in this constructor matters: the widgets come first, the models are complete
    // before the splitter's initViews(), and retranslate() and connectSignals() run last because
    // they use the tooltip message, the models, the searcher and the deselector.
    setupUi();
    m_fileSearcher = new OrvFileSearcher(this, OrvDeskCore::instance()->getExcludeItemsManager());
    m_searchResultsTimer.setInterval(SEARCH_POLL_MS);
    m_extensionDeselector = new DeselectItemsByExtension(this);
    m_fileTypesSearchTimer.setInterval(SEARCH_POLL_MS);
    m_fileTypesDeselectTimer.setInterval(SEARCH_POLL_MS);
    setAcceptDrops(true);
    createDeviceNameTooltip();
    m_ui.m_btnLaunchWizard->setIcon(OrvButton::IconLeft, QStringLiteral(":/pagebackup/wizard_15_15.svg"));
    m_ui.m_btnLaunchWizard->setButtonType(1);

    m_pathModel = new PathModel(this);
    m_sourceModel = new BackupSourceModel(this);
    m_tableModel = new BackupTableModel(this);
    m_selectedItemsModel = new SelectedItemsModel(this);
    m_foldersProxy = new FoldersTreeProxy(this);
    // The path column is of use only for results from many folders: startSearch() shows it and
    // stopSearch() hides it again.
    m_tableModel->setColumnVisible(sort_keys::FilePathColumn, false);
    m_tableModel->setColumnVisible(sort_keys::TypeColumn, false);
    m_foldersProxy->setSourceModel(m_sourceModel);
    // This is the browsing state. During a text search the table lies over the search model, so
    // what its mapToSource() returns depends on m_isSearching.
    m_tableModel->setSourceModel(m_sourceModel);
    m_ui.m_wSplitter->setModels(m_pathModel, m_sourceModel, m_tableModel, m_selectedItemsModel, m_foldersProxy);
    m_ui.m_wSplitter->initViews();
    if (m_selectedItemsModel->rowCount() > 0)
        m_ui.m_wSplitter->hideDropWidget();
    m_selectedFilesViewport = m_ui.m_wSplitter->selectedFilesViewport();

    m_dirRefreshTimer.setInterval(DIR_REFRESH_DELAY_MS);
    // Single shot, so that a burst of change notices can be gathered into one refresh.
    m_dirRefreshTimer.setSingleShot(true);
    setObjectName(QStringLiteral("BackupSplitterWithHeader"));
    retranslate();
    connectSignals();
    m_ui.m_btnFileType->hide();
}

BackupSplitterWithHeader::~BackupSplitterWithHeader()
{
    // The searcher's walk reads the filter and the exclusions, the deselector the tree: both
    // end before anything goes.
    m_fileSearcher->stopSearch();
    m_extensionDeselector->stop();
    // The message was given to the container as its content widget, so it is not deleted on its
    // own; only its pointer is cleared.
    delete m_deviceNameTooltip;
    m_deviceNameTooltip = nullptr;
    m_deviceNameMessage = nullptr;
    // Deleting a child object by hand takes it out of its parent's list, so the parent does not
    // delete it again.
    delete m_searchModel;
    m_searchModel = nullptr;
}

void BackupSplitterWithHeader::setupUi()
{
    resize(GuiUtils::scaled(711), GuiUtils::scaled(300));
    setObjectName(QStringLiteral("BackupSplitterWithHeaderClass"));
    m_ui.m_vlContent = new QVBoxLayout(this);
    m_ui.m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_ui.m_vlContent->setSpacing(0);
    m_ui.m_vlContent->setContentsMargins(0, 0, 0, 0);

    m_ui.m_wTop = new QWidget(this);
    m_ui.m_wTop->setObjectName(QStringLiteral("m_wTop"));
    m_ui.m_hlTop = new QHBoxLayout(m_ui.m_wTop);
    m_ui.m_hlTop->setObjectName(QStringLiteral("m_hlTop"));
    m_ui.m_hlTop->setSpacing(GuiUtils::scaled(8));
    // The right and bottom margins hold for both header modes; setHeaderMode() changes only left
    // and top.
    m_ui.m_hlTop->setContentsMargins(0, 0, GuiUtils::scaled(20), GuiUtils::scaled(8));

    m_ui.m_wCompInfo = new OrvDeviceName(m_ui.m_wTop);
    m_ui.m_wCompInfo->setObjectName(QStringLiteral("m_wCompInfo"));
    m_ui.m_wCompInfo->setFixedSize(GuiUtils::scaled(205), GuiUtils::scaled(30));
    m_ui.m_leSearchField = new OrvSearchField(m_ui.m_wTop);
    m_ui.m_leSearchField->setObjectName(QStringLiteral("m_leSearchField"));
    m_ui.m_leSearchField->setFixedSize(GuiUtils::scaled(185), GuiUtils::scaled(30));
    m_ui.m_btnFileType = new OrvFileTypesWidget(m_ui.m_wTop);
    m_ui.m_btnFileType->setObjectName(QStringLiteral("m_btnFileType"));
    m_ui.m_btnFileType->setFixedSize(GuiUtils::scaled(185), GuiUtils::scaled(30));
    m_ui.m_btnLaunchWizard = new OrvButton(m_ui.m_wTop);
    m_ui.m_btnLaunchWizard->setObjectName(QStringLiteral("m_btnLaunchWizard"));
    m_ui.m_btnLaunchWizard->setFixedHeight(GuiUtils::scaled(30));
    GuiUtils::setCssClass(m_ui.m_btnLaunchWizard, ACCENTED_CLASS);

    m_ui.m_hlTop->addWidget(m_ui.m_wCompInfo);
    m_ui.m_hlTop->addWidget(m_ui.m_leSearchField);
    m_ui.m_hlTop->addWidget(m_ui.m_btnFileType);
    // The expanding spacer takes up the spare width and so pushes the wizard button to the right
    // edge.
    m_ui.m_hlTop->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui.m_hlTop->addWidget(m_ui.m_btnLaunchWizard);
    m_ui.m_vlContent->addWidget(m_ui.m_wTop);

    m_ui.m_wSplitter = new BackupSplitterView(this);
    m_ui.m_wSplitter->setObjectName(QStringLiteral("m_wSplitter"));
    m_ui.m_wSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ui.m_vlContent->addWidget(m_ui.m_wSplitter);
}

void BackupSplitterWithHeader::createDeviceNameTooltip()
{
    m_deviceNameTooltip = new TooltipContainer(m_ui.m_wCompInfo);
    m_deviceNameMessage = new TooltipMessage;
    m_deviceNameMessage->setType(1);
    m_deviceNameTooltip->setTooltipType(0);
    m_deviceNameTooltip->setContentWidget(m_deviceNameMessage);
    m_deviceNameTooltip->setPlaceBelow(false);
}

void BackupSplitterWithHeader::connectSignals()
{
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &BackupSplitterWithHeader::applyColorScheme);
    BackupSplitterView* view = m_ui.m_wSplitter;
    connect(m_ui.m_leSearchField, &OrvSearchField::criteriaChanged, this,
            &BackupSplitterWithHeader::onSearchCriteriaChanged);
    connect(m_ui.m_leSearchField, &OrvSearchField::searchStopped, this, &BackupSplitterWithHeader::stopSearch);
    connect(m_ui.m_btnLaunchWizard, &QPushButton::clicked, this, &BackupSplitterWithHeader::onBtnLaunchWizardClicked);
    connect(view, &FileSplitterViewBase::searchOptionChanged, this, &BackupSplitterWithHeader::onSearchOptionChanged);
    connect(view, &FileSplitterViewBase::searchStopped, this, &BackupSplitterWithHeader::stopSearch);
    // Queued, so the slot runs from this widget's event loop. A completion can therefore be
    // handled after a newer search has begun, which is why the file-type tick also asks the
    // searcher whether it is running.
    connect(m_fileSearcher, &OrvFileSearcher::searchCompleted, this, &BackupSplitterWithHeader::onSearchCompleted,
            Qt::QueuedConnection);
    connect(&m_searchResultsTimer, &QTimer::timeout, this, &BackupSplitterWithHeader::onSearchResultsTimeout);
    connect(m_selectedItemsModel, &SelectedItemsModel::contentIsEmpty, this,
            &BackupSplitterWithHeader::selectedFilesEmpty);
    // Items announced by the source model enter the selected-items model through these two slots,
    // be they many or one.
    connect(m_sourceModel, &BackupSourceModel::itemsAdded, this, &BackupSplitterWithHeader::updateItemsSelection);
    connect(m_sourceModel, &BackupSourceModel::itemAdded, this, &BackupSplitterWithHeader::updateItemSelection);
    connect(m_sourceModel, &QAbstractItemModel::rowsInserted, this,
            &BackupSplitterWithHeader::onSourceRowsCountChanged, Qt::DirectConnection);
    connect(m_sourceModel, &QAbstractItemModel::rowsRemoved, this,
            &BackupSplitterWithHeader::onSourceRowsCountChanged, Qt::DirectConnection);
    connect(m_sourceModel, &BackupSourceModel::itemsRemoved, this, &BackupSplitterWithHeader::onItemsRemoved);
    connect(m_sourceModel, &BackupSourceModel::itemsChanged, this, &BackupSplitterWithHeader::itemsChanged);
    // A drop comes back to this class through its own signal, so other listeners can take part
    // without changing dropEvent().
    connect(this, &BackupSplitterWithHeader::itemsDropped, this, &BackupSplitterWithHeader::onItemsDropped);
    connect(m_ui.m_wCompInfo, &OrvDeviceName::nameChangeInitiated, this,
            &BackupSplitterWithHeader::onDeviceNameChangeInitiated);
    connect(&m_rename, &DeviceRegistrationWait::answered, this, &BackupSplitterWithHeader::onUserDeviceRegistered);
    // No answer in time: given up like an unknown error, so the name can be changed again.
    connect(&m_rename, &DeviceRegistrationWait::timedOut, this, [this] {
        m_ui.m_wCompInfo->finishNameChange(false);
        showDeviceNameError(m_deviceNameGeneralError);
    });
    connect(view, &FileSplitterViewBase::computerNameCheckboxClicked, this,
            &BackupSplitterWithHeader::onComputerNameCheckboxClicked);
    connect(view, &FileSplitterViewBase::pathViewCurrentChanged, this,
            &BackupSplitterWithHeader::onPathViewCurrentChanged, Qt::DirectConnection);
    connect(view, &FileSplitterViewBase::folderDoubleClicked, this, &BackupSplitterWithHeader::onFolderDoubleClicked,
            Qt::DirectConnection);
    connect(view, &FileSplitterViewBase::folderCheckStateChanged, this,
            &BackupSplitterWithHeader::onFolderCheckStateChanged, Qt::DirectConnection);
    connect(view, &FileSplitterViewBase::browseFoldersCheckStateChanged, this,
            &BackupSplitterWithHeader::onBrowseFoldersCheckStateChanged, Qt::DirectConnection);
    connect(view, &FileSplitterViewBase::browseFoldersCurrentChanged, this,
            &BackupSplitterWithHeader::onBrowseFoldersCurrentChanged, Qt::DirectConnection);
    connect(view, &FileSplitterViewBase::selFilesRemoveClicked, this,
            &BackupSplitterWithHeader::onSelFilesRemoveClicked, Qt::DirectConnection);
    connect(view, &FileSplitterViewBase::selectionBarCheckChanged, this,
            &BackupSplitterWithHeader::onSelectionBarCheckChanged);
    connect(view, &FileSplitterViewBase::viewModeSwitched, this, &BackupSplitterWithHeader::onViewModeSwitched);
    connect(view, &BackupSplitterView::refreshTriggered, this, &BackupSplitterWithHeader::onDelayedCurrDirRefresh);
    connect(&m_dirWatcher, &QFileSystemWatcher::directoryChanged, this, &BackupSplitterWithHeader::onDirChanged);
    connect(&m_dirRefreshTimer, &QTimer::timeout, this, &BackupSplitterWithHeader::onDelayedCurrDirRefresh);
    connect(m_ui.m_btnFileType, &OrvFileTypesWidget::selectionChanged, this,
            &BackupSplitterWithHeader::onFileTypesSelectionChanged);
    connect(&m_fileTypesSearchTimer, &QTimer::timeout, this, &BackupSplitterWithHeader::onFileTypesSearchUpdateTimer);
    connect(&m_fileTypesDeselectTimer, &QTimer::timeout, this, &BackupSplitterWithHeader::onFileTypesDeselectTimer);
    // Queued delivery sets the flag in this widget's thread. The flag alone does not end the
    // operation: the timer also checks that the deselector is no longer busy.
    connect(m_extensionDeselector, &QThread::finished, this, &BackupSplitterWithHeader::onDeselectionFinished,
            Qt::QueuedConnection);
}

void BackupSplitterWithHeader::retranslate()
{
    m_ui.m_btnLaunchWizard->setText(tr("Launch Wizard"));
    m_ui.m_wSplitter->retranslate();
    m_selectedItemsModel->retranslateHeaders();
    m_ui.m_leSearchField->setPlaceholderText(tr("Search..."));
    m_deviceNameMessage->setErrorText(tr("Error"));
    // Each arg() fills the lowest marker left, so the minimum goes to %1 and the maximum to %2
    // even if a translation names them in the other order.
    m_deviceNameLengthError =
        tr("Device name must be between %1 and %2 characters").arg(MIN_DEVICE_NAME).arg(MAX_DEVICE_NAME);
    m_deviceNameExistsError = tr("A device with this name already exists");
    m_deviceNameGeneralError =
        tr("We could not complete your request due to unexpected problem on our side, please try again.");
}

void BackupSplitterWithHeader::setTrackingName(const QString& name)
{
    m_ui.m_btnFileType->setTrackingName(name);
}

void BackupSplitterWithHeader::setHeaderMode(int mode)
{
    // Starts from the current margins, so that right and bottom are kept. Mode 0 sets left 20 and
    // top 8, both scaled, mode 1 sets both to 0, and any other mode leaves them as they are. The
    // wizard button and the inner shadows belong to mode 0 alone.
    QMargins margins = m_ui.m_hlTop->contentsMargins();
    const bool backupPage = mode == 0;
    if (backupPage) {
        margins.setLeft(GuiUtils::scaled(20));
        margins.setTop(GuiUtils::scaled(8));
    } else if (mode == 1) {
        margins.setLeft(0);
        margins.setTop(0);
        m_deviceNameMessage->setObjectName(QStringLiteral("BackupSplitterWithHeaderDeviceNameErrorInfoContainer"));
        m_ui.m_btnFileType->setAddMoreFilesStyle(true);
    }
    m_ui.m_hlTop->setContentsMargins(margins);
    m_ui.m_btnLaunchWizard->setVisible(backupPage);
    m_ui.m_leSearchField->setInnerShadowEnabled(backupPage);
    m_ui.m_btnFileType->setInnerShadowEnabled(backupPage);
}

void BackupSplitterWithHeader::setRootItem(OrvFsItem* root)
{
    // The search model reads the tree's root it was made over: the next search makes a new one.
    stopSearch();
    // The file-type operation is ended before the tree is swapped, since its thread walks the old
    // tree and its lists hold pointers into it.
    cancelFileTypesOperation();
    delete m_searchModel;
    m_searchModel = nullptr;
    m_sourceModel->setRootItem(root);
    // An invalid index means that no folder is current, and the page then works on the top level
    // of the tree.
    m_ui.m_wSplitter->setBrowseFoldersCurrentIndex(QModelIndex());
}

void BackupSplitterWithHeader::setSelectedItems(const OrvFsItemSet& items)
{
    // A running search is ended before the selection is replaced. This method sends no selection
    // signal itself, so a caller that needs one must send its own.
    stopSearch();
    m_selectedItemsModel->setItems(items);
    refreshComputerNameCheckBox();
    refreshDropArea();
}

void BackupSplitterWithHeader::updateViews()
{
    m_ui.m_wSplitter->updateViews();
}

void BackupSplitterWithHeader::refreshSelectedItemsInfo()
{
    m_selectedItemsModel->refreshItemsInfo();
    updateViews();
}

OrvFsItemList BackupSplitterWithHeader::getSelectedItemsCopy()
{
    QElapsedTimer timer;
    timer.start();
    // An item without a name is not copied but replaced by its children. With one unnamed item
    // holding C and D the work list grows to three entries and copies of C and D come back. The
    // caller owns the copies and must delete them, as startFileTypesSearch() does.
    OrvFsItemList work = m_selectedItemsModel->items();
    OrvFsItemList copies;
    // Counts by index and reads the size anew each round, because the body appends to the list it
    // walks; an iterator would not survive that.
    for (int i = 0; i < work.size(); ++i) {
        const OrvFsItem* item = work.at(i);
        if (!item->getName().isEmpty())
            copies.append(item->clone());
        else
            work.append(item->getChildren());
    }
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logTime(QStringLiteral("BackupSplitterWithHeader"), QStringLiteral("getSelectedItemsCopy"),
                          int(timer.elapsed()), QString());
    return copies;
}

bool BackupSplitterWithHeader::hasSelectedItems() const
{
    return m_selectedItemsModel->rowCount() > 0;
}

void BackupSplitterWithHeader::clearSelectedItems()
{
    m_selectedItemsModel->clear();
    m_ui.m_wSplitter->setSelectionBarChecked(false);
    refreshComputerNameCheckBox();
}

void BackupSplitterWithHeader::reset()
{
    // The search and the file-type operation go first, because both use the models and the tree
    // that are emptied below.
    stopSearch();
    cancelFileTypesOperation();
    delete m_searchModel;
    m_searchModel = nullptr;
    m_selectedItemsModel->reset();
    m_pathModel->setPath(QModelIndex());
    m_sourceModel->reset();
    m_ui.m_wSplitter->setComputerNameCheckState(Qt::Unchecked);
    m_ui.m_wSplitter->setSearchPath(QString());
    m_ui.m_leSearchField->clear();
    m_ui.m_wSplitter->setSelectionBarChecked(false);
    m_dirRefreshTimer.stop();
    // Without this the watcher would go on reporting changes in a folder that is no longer shown.
    unwatchDir();
    // Sent on every reset, even if no loading screen was asked for, so a listener must accept it
    // without a matching loadingScreenNeeded().
    emit loadingScreenNotNeeded();
}

void BackupSplitterWithHeader::addSourcePath(const QString& path, OrvFsItem* root)
{
    // The deselector's thread may be walking the tree, so it has to stop before a branch is added.
    haltDeselection();
    m_sourceModel->addSourcePath(path, root);
    // Called by hand with the unchanged current folder: after the tree change the table's root,
    // the path and the directory watch are set up again. The second argument is not used.
    onBrowseFoldersCurrentChanged(m_ui.m_wSplitter->browseFoldersCurrentIndex(), QModelIndex());
    refreshComputerNameCheckBox();
    updateViews();
}

void BackupSplitterWithHeader::removeSourcePath(const QString& path, OrvFsItem* root)
{
    // As when adding. Files already collected by the deselector may lie below the removed path;
    // onFileTypesDeselectTimer() drops them if the tree's generation has moved on.
    haltDeselection();
    m_sourceModel->removeSourcePath(path, root);
    onBrowseFoldersCurrentChanged(m_ui.m_wSplitter->browseFoldersCurrentIndex(), QModelIndex());
    refreshComputerNameCheckBox();
    updateViews();
}

void BackupSplitterWithHeader::setVolumeSource(VolumeSource source)
{
    // The search, the source model and the view's search row must work from the same volumes, or
    // the row could describe another search than the one that runs. The function must not be
    // empty, because searchRoots() calls it without a check.
    m_volumeSource = source;
    m_sourceModel->setVolumeSource(source);
    m_ui.m_wSplitter->setVolumeSource(source);
}

void BackupSplitterWithHeader::setRootSearchPath(QString path)
{
    // While set, this path is the only root for both text and file-type searches, whatever folder
    // is shown. An empty path turns it off.
    m_rootSearchPath = path;
}

void BackupSplitterWithHeader::dropIntoSelectedItems(QString path)
{
    onItemsDropped(QStringList{path});
}

// ---------------------------------------------------------------- show, hide, device name

void BackupSplitterWithHeader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateDeviceNameWidget();
}

void BackupSplitterWithHeader::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised,
    // and the search goes on then. Only a hide by the application ends it.
    if (!event->spontaneous())
        stopSearch();
}

void BackupSplitterWithHeader::updateDeviceNameWidget()
{
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    const QString name = account ? account->getDeviceName() : QString();
    // With no account or no name the widgets keep what they show.
    if (name.isEmpty()) {
        qWarning().noquote() << "No device name.";
        return;
    }
    m_ui.m_wSplitter->setComputerName(name);
    m_ui.m_wCompInfo->setName(name);
}

void BackupSplitterWithHeader::onDeviceNameChangeInitiated(QString newDeviceName)
{
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    const int length = newDeviceName.length();
    // Both limits are allowed lengths. The length counts UTF-16 units, so an emoji usually takes
    // two or more. As in the next check, a refusal first ends the edit in the name widget and then
    // shows the reason.
    if (length < MIN_DEVICE_NAME || length > MAX_DEVICE_NAME) {
        m_ui.m_wCompInfo->finishNameChange(false);
        showDeviceNameError(m_deviceNameLengthError);
        return;
    }
    if (!account) {
        m_ui.m_wCompInfo->finishNameChange(false);
        showDeviceNameError(m_deviceNameGeneralError);
        return;
    }
    // The edit stays open from here until m_rename reports an answer or a timeout; each of the two
    // ends it with finishNameChange().
    m_rename.start(account, newDeviceName);
}

void BackupSplitterWithHeader::onUserDeviceRegistered(uint errCode)
{
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    if (errCode == 0) {
        m_ui.m_wCompInfo->finishNameChange(true);
        // The name is taken from the account and not from what was typed, so the view shows what
        // the account now holds.
        if (account)
            m_ui.m_wSplitter->setComputerName(account->getDeviceName());
        return;
    }
    m_ui.m_wCompInfo->finishNameChange(false);
    if (errCode == DEVICE_NAME_LENGTH_ERROR)
        showDeviceNameError(m_deviceNameLengthError);
    else if (errCode == DEVICE_NAME_EXISTS_ERROR)
        showDeviceNameError(m_deviceNameExistsError);
    else
        showDeviceNameError(m_deviceNameGeneralError);
}

void BackupSplitterWithHeader::showDeviceNameError(const QString& text)
{
    m_deviceNameMessage->setErrorDesc(text);
    // The size depends on the text just set, so it is adjusted after the text and before the
    // tooltip appears.
    m_deviceNameTooltip->adjustContentSize();
    m_deviceNameTooltip->showTooltip(0);
}

void BackupSplitterWithHeader::applyColorScheme()
{
    GuiUtils::setCssClass(m_ui.m_btnLaunchWizard, ACCENTED_CLASS);
}

void BackupSplitterWithHeader::onBtnLaunchWizardClicked()
{
    if (WizardInitial* wizard = OrvDeskCore::instance()->getWizardInitial())
        wizard->showPage(PageId::StartProtecting);
}

// ---------------------------------------------------------------- index helpers

QModelIndex BackupSplitterWithHeader::toSourceIndex(const QModelIndex& index) const
{
    // Brings an index of the folder tree or the table to the source model. Any other index passes
    // unchanged, including an invalid one and one that is in the source model already. During a
    // text search a table index maps to a search result, so callers check for that or stop the
    // search first.
    if (index.model() == m_foldersProxy)
        return m_foldersProxy->mapToSource(index);
    // Column 0 stands for the whole row, so a click in any column leads to the same source index.
    if (index.model() == m_tableModel)
        return m_tableModel->mapToSource(index.sibling(index.row(), 0));
    return index;
}

OrvFsItem* BackupSplitterWithHeader::itemAt(const QModelIndex& sourceIndex) const
{
    // The model check protects the cast: the internal pointer of another model's index need not be
    // an item at all. Callers must expect null, for the top level too.
    if (!sourceIndex.isValid() || sourceIndex.model() != m_sourceModel)
        return nullptr;
    return static_cast<OrvFsItem*>(sourceIndex.internalPointer());
}

OrvFsItem* BackupSplitterWithHeader::resolvedItem(OrvFsItem* item) const
{
    // Check changes go to the linked copy where there is one, so that both places in the tree act
    // on a single item. Null stays null.
    if (item && item->getLinkedCopy())
        return item->getLinkedCopy();
    return item;
}

QModelIndex BackupSplitterWithHeader::resolvedIndex(const QModelIndex& sourceIndex) const
{
    // The counterpart of resolvedItem() for indexes. The copy sits elsewhere in the tree, so its
    // index is looked up by its path.
    OrvFsItem* item = itemAt(sourceIndex);
    if (item && item->getLinkedCopy())
        return m_sourceModel->indexForPath(item->getLinkedCopy()->getPath());
    return sourceIndex;
}

void BackupSplitterWithHeader::refreshComputerNameCheckBox()
{
    OrvFsItem* root = m_sourceModel->rootItem();
    // The box mirrors the root's state, partial included, so the root must be up to date before
    // this is called. Without a tree it is unticked.
    m_ui.m_wSplitter->setComputerNameCheckState(root ? toCheckState(root->getCheckState()) : Qt::Unchecked);
}

void BackupSplitterWithHeader::refreshDropArea()
{
    if (m_selectedItemsModel->rowCount() == 0)
        m_ui.m_wSplitter->showDropWidget();
    else
        m_ui.m_wSplitter->hideDropWidget();
}

void BackupSplitterWithHeader::unwatchDir()
{
    // One directory at most is watched, and m_watchedDir keeps the exact string given to the
    // watcher. The check is there because Qt warns about removing an empty path.
    if (!m_watchedDir.isEmpty())
        m_dirWatcher.removePath(m_watchedDir);
    m_watchedDir.clear();
}

// ---------------------------------------------------------------- navigation

void BackupSplitterWithHeader::onBrowseFoldersCurrentChanged(QModelIndex current, QModelIndex)
{
    // Ending the search first puts the source model back under the table; mapFromSource() below
    // needs that to give a fitting root index.
    stopSearch();
    QModelIndex source = toSourceIndex(current);
    OrvFsItem* item = itemAt(source);
    // A linked item is shown as its copy, so the search path, the selection bar and the watch all
    // refer to the copy's folder.
    if (item && item->getLinkedCopy()) {
        source = resolvedIndex(source);
        item = itemAt(source);
    }
    if (item) {
        m_ui.m_wSplitter->setSearchPath(item->getPath());
        m_ui.m_wSplitter->setSelectionBarVisible(item->childCount() > 0);
        m_ui.m_wSplitter->setSelectionBarChecked(item->getCheckState() == Qt::Checked);
    }
    m_ui.m_wSplitter->setFolderContentRootIndex(source, m_tableModel->mapFromSource(source));
    m_pathModel->setPath(source);
    m_ui.m_wSplitter->updatePathViewWidth();
    m_sourceModel->refreshFolder(source);

    // A refresh still waiting was asked for by the folder being left, so it is dropped together
    // with the old watch before a new one is set.
    m_dirRefreshTimer.stop();
    unwatchDir();
    if (current.isValid() && item) {
        // The separator is part of the stored string, so unwatchDir() removes just what was added
        // here.
        m_watchedDir = item->getPath() + QDir::separator();
        m_dirWatcher.addPath(m_watchedDir);
    } else {
        // With an empty path the next text search covers all volumes, unless a root search path is
        // set.
        m_ui.m_wSplitter->setSearchPath(QString());
    }
}

void BackupSplitterWithHeader::onPathViewCurrentChanged(QModelIndex index)
{
    // A click in the path is handled like opening the folder which that part of the path stands
    // for.
    onFolderDoubleClicked(m_pathModel->data(index, PathModel::PathIndexRole).toModelIndex());
}

void BackupSplitterWithHeader::onFolderDoubleClicked(QModelIndex index)
{
    QModelIndex source;
    if (m_isSearching && m_searchModel) {
        // The table shows the search model then: the row is the result's row.
        const QModelIndex result =
            index.model() == m_tableModel ? m_tableModel->mapToSource(index.sibling(index.row(), 0)) : index;
        // Opening a result leads to the folder that holds it, not into the result: a hit on
        // /a/b/c.txt opens /a/b.
        const QString path =
            m_searchModel->data(m_searchModel->index(result.row()), FileItemRole::ParentPathRole).toString();
        emit loadingScreenNeeded();
        source = m_sourceModel->indexForPath(path);
        emit loadingScreenNotNeeded();
        // The loading screen has been taken down by now, so a path that is not found cannot leave
        // it standing.
        if (!source.isValid())
            return;
    } else {
        source = toSourceIndex(index);
    }
    OrvFsItem* item = itemAt(source);
    // No item means the top level. The root then supplies the state of the selection bar, while
    // the source index stays invalid and so selects no folder.
    if (!item)
        item = m_sourceModel->rootItem();
    if (item && item->getLinkedCopy()) {
        source = resolvedIndex(source);
        item = itemAt(source);
    }
    if (item) {
        m_ui.m_wSplitter->setSelectionBarVisible(item->childCount() > 0);
        m_ui.m_wSplitter->setSelectionBarChecked(item->getCheckState() == Qt::Checked);
    }
    // Only the current folder is moved here; the table, the path and the watch follow in
    // onBrowseFoldersCurrentChanged() when the view reports the change.
    m_ui.m_wSplitter->selectBrowseFolder(m_foldersProxy->mapFromSource(source));
    m_ui.m_wSplitter->updatePathViewWidth();
}

void BackupSplitterWithHeader::onDirChanged(QString)
{
    // Each notice restarts the wait, so while changes keep coming the refresh holds off until one
    // full delay after the last.
    m_dirRefreshTimer.start();
}

void BackupSplitterWithHeader::onDelayedCurrDirRefresh()
{
    // A refresh may delete items the file-type operation holds: it waits for the end.
    if (m_fileTypesRunning) {
        // A flag and not a count: however many refreshes come in, finishFileTypesOperation() makes
        // one of them, and a cancelled operation drops it.
        m_dirRefreshDeferred = true;
        return;
    }
    const QModelIndex source = resolvedIndex(toSourceIndex(m_ui.m_wSplitter->browseFoldersCurrentIndex()));
    m_sourceModel->refreshFolder(source);
}

// ---------------------------------------------------------------- checks

void BackupSplitterWithHeader::onFolderCheckStateChanged(QModelIndex index)
{
    // During a search the rows are results. Their ticks come through the search model's own
    // signals, set up in createSearchModel().
    if (m_isSearching || !index.isValid())
        return;
    const QModelIndex source = toSourceIndex(index);
    OrvFsItem* item = resolvedItem(itemAt(source));
    if (!item)
        return;
    // The kind is asked of the row that was clicked, but the change is made on the resolved item.
    // Kind 0 adds the item, any other value removes it.
    if (m_sourceModel->data(source, FileItemRole::CheckKindRole).toInt() == 0)
        m_selectedItemsModel->addItem(item);
    else
        m_selectedItemsModel->removeItem(item);
    refreshDropArea();
    refreshComputerNameCheckBox();
    // The bar stands for the folder whose content is shown, so it follows the parent and not the
    // clicked item.
    if (OrvFsItem* parent = item->getParent())
        m_ui.m_wSplitter->setSelectionBarChecked(parent->getCheckState() == Qt::Checked);
    updateViews();
    emit itemSelectionChanged(item);
}

void BackupSplitterWithHeader::onBrowseFoldersCheckStateChanged(QModelIndex index)
{
    stopSearch();
    if (!index.isValid())
        return;
    OrvFsItem* item = resolvedItem(itemAt(toSourceIndex(index)));
    if (!item)
        return;
    if (index.data(FileItemRole::CheckKindRole).toInt() == 0)
        m_selectedItemsModel->addItem(item);
    else
        m_selectedItemsModel->removeItem(item);
    refreshDropArea();
    refreshComputerNameCheckBox();
    m_ui.m_wSplitter->setSelectionBarChecked(item->getCheckState() == Qt::Checked);
    updateViews();
    emit itemSelectionChanged(item);
}

void BackupSplitterWithHeader::onComputerNameCheckboxClicked(bool checked)
{
    stopSearch();
    setTopLevelItemsChecked(checked);
    m_ui.m_wSplitter->setSelectionBarChecked(checked);
}

void BackupSplitterWithHeader::onSelectionBarCheckChanged(bool checked)
{
    const QModelIndex current = m_ui.m_wSplitter->browseFoldersCurrentIndex();
    // At the top level no folder item stands for the content, so the tick is applied to each
    // top-level item instead.
    if (!current.isValid()) {
        setTopLevelItemsChecked(checked);
        return;
    }
    OrvFsItem* item = resolvedItem(itemAt(toSourceIndex(current)));
    if (!item)
        return;
    // The state must be set before updateItemSelection(), which reads it to choose between adding
    // and removing. The parents are updated in between, because the computer name checkbox is read
    // from the root.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->updateParentsCheckState();
    updateItemSelection(item);
}

void BackupSplitterWithHeader::setTopLevelItemsChecked(bool checked)
{
    OrvFsItem* root = m_sourceModel->rootItem();
    if (!root)
        return;
    OrvFsItemList changed;
    for (OrvFsItem* child : root->getChildren()) {
        // A linked entry stands for an item that is found elsewhere in the tree; handling it here
        // too would take the same item twice.
        if (child->getLinkedCopy())
            continue;
        changed.append(child);
        child->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        if (checked)
            m_selectedItemsModel->addItem(child);
        else
            m_selectedItemsModel->removeItem(child);
    }
    // One update after the loop is enough for all children, and it must come before the checkbox
    // below reads the root.
    root->updateCheckState();
    refreshComputerNameCheckBox();
    refreshDropArea();
    updateViews();
    // One signal for the whole change, so listeners need not react once for each top-level item.
    emit itemsSelectionChanged(changed);
}

void BackupSplitterWithHeader::updateItemSelection(OrvFsItem* item)
{
    if (!item)
        return;
    // Only a full tick counts as selected. A partly checked folder is removed as an item of its
    // own.
    if (item->getCheckState() == Qt::Checked)
        m_selectedItemsModel->addItem(item);
    else
        m_selectedItemsModel->removeItem(item);
    refreshComputerNameCheckBox();
    refreshDropArea();
    updateViews();
    emit itemSelectionChanged(item);
}

void BackupSplitterWithHeader::updateItemsSelection(OrvFsItemList itemsList)
{
    applyItemsSelection(itemsList, true);
}

void BackupSplitterWithHeader::applyItemsSelection(const OrvFsItemList& items, bool select)
{
    // Events run between items, and a listing may delete items then: a changed generation
    // means the rest of the list may point at freed items.
    const quint64 generation = m_sourceModel->generation();
    OrvFsItemList applied;
    for (OrvFsItem* item : items) {
        // Keeps the window alive during long lists. The price is that timers and user actions run
        // in the middle of the loop, which is why the deselection tick sets its busy flag around
        // this call.
        QCoreApplication::processEvents();
        if (m_stopRequested)
            return;
        if (m_sourceModel->generation() != generation)
            break;
        if (select)
            m_selectedItemsModel->addItem(item);
        else
            m_selectedItemsModel->removeItem(item);
        applied.append(item);
    }
    refreshComputerNameCheckBox();
    refreshDropArea();
    updateViews();
    emit itemsSelectionChanged(applied);
}

void BackupSplitterWithHeader::onItemsRemoved(OrvFsItemList items)
{
    // Items that have left the tree must leave the selection as well, or the model would go on
    // listing them.
    m_selectedItemsModel->removeItems(items);
    updateViews();
}

void BackupSplitterWithHeader::onSourceRowsCountChanged(QModelIndex parent, int, int)
{
    // While results are shown, rows that come and go in the tree behind them must not bring the
    // selection bar back.
    if (m_isSearching)
        return;
    refreshDropArea();
    refreshComputerNameCheckBox();
    const QModelIndex current = toSourceIndex(m_ui.m_wSplitter->browseFoldersCurrentIndex());
    // No current folder means that the top level is shown, so the root decides whether there is
    // anything to tick. Otherwise only changes in the folder on show matter, and rows added
    // elsewhere leave the bar as it is.
    if (!current.isValid()) {
        OrvFsItem* root = m_sourceModel->rootItem();
        m_ui.m_wSplitter->setSelectionBarVisible(root && root->childCount() > 0);
    } else if (current == parent) {
        OrvFsItem* item = itemAt(current);
        m_ui.m_wSplitter->setSelectionBarVisible(item && item->childCount() > 0);
    }
}

void BackupSplitterWithHeader::onSelFilesRemoveClicked(QModelIndex index)
{
    OrvFsItem* removed = m_selectedItemsModel->removeRow(index);
    refreshComputerNameCheckBox();
    refreshDropArea();
    OrvFsItem* current = resolvedItem(itemAt(toSourceIndex(m_ui.m_wSplitter->browseFoldersCurrentIndex())));
    // At the top level the root takes the place of the current folder.
    if (!current)
        current = m_sourceModel->rootItem();
    m_ui.m_wSplitter->setSelectionBarChecked(current && current->getCheckState() == Qt::Checked);
    updateViews();
    // Null means that no row was removed, and then there is no change to report.
    if (removed)
        emit itemSelectionChanged(removed);
}

void BackupSplitterWithHeader::onViewModeSwitched(int viewMode)
{
    m_ui.m_wSplitter->setViewMode(viewMode);
}

// ---------------------------------------------------------------- drag and drop

void BackupSplitterWithHeader::dragEnterEvent(QDragEnterEvent* event)
{
    // With a selection the drop area is normally hidden and is brought up for the time of the
    // drag; dragLeaveEvent() hides it again. With nothing selected it is left as it is.
    if (hasSelectedItems())
        m_ui.m_wSplitter->showDropWidget();
    // Accepted for the whole widget, because Qt sends no move events after a refused enter. Where
    // a drop is really allowed is decided in dragMoveEvent().
    event->acceptProposedAction();
}

void BackupSplitterWithHeader::dragMoveEvent(QDragMoveEvent* event)
{
    // The event's position is relative to this widget, and the viewport lies deeper inside it, so
    // the point is mapped before it is tested against the viewport's own rectangle.
    const QPoint pos = m_selectedFilesViewport->mapFrom(this, event->pos());
    if (event->mimeData()->hasUrls() && m_selectedFilesViewport->rect().contains(pos)) {
        m_ui.m_wSplitter->setDropHighlighted(true);
        event->acceptProposedAction();
        return;
    }
    m_ui.m_wSplitter->setDropHighlighted(false);
    event->ignore();
}

void BackupSplitterWithHeader::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (hasSelectedItems())
        m_ui.m_wSplitter->hideDropWidget();
    QWidget::dragLeaveEvent(event);
}

void BackupSplitterWithHeader::dropEvent(QDropEvent* event)
{
    m_ui.m_wSplitter->setDropHighlighted(false);
    m_ui.m_wSplitter->hideDropWidget();
    QStringList paths;
    // A URL that is no local file, such as a web link, gives an empty string here;
    // onItemsDropped() filters those out.
    for (const QUrl& url : event->mimeData()->urls())
        paths.append(QDir::toNativeSeparators(url.toLocalFile()));
    event->acceptProposedAction();
    emit itemsDropped(paths);
}

void BackupSplitterWithHeader::onItemsDropped(QStringList droppedItemsList)
{
    stopSearch();
    droppedItemsList.removeAll(QString());
    // The deselector may be walking the tree just now, so the paths are collected. Several drops
    // are joined into one list and handled together when the operation ends.
    if (m_fileTypesRunning) {
        m_deferredDrops += droppedItemsList;
        return;
    }
    emit loadingScreenNeeded();
    m_sourceModel->checkPaths(droppedItemsList);
    emit loadingScreenNotNeeded();
}

// ---------------------------------------------------------------- search

void BackupSplitterWithHeader::onSearchCriteriaChanged()
{
    // The file-type operation holds the searcher and reads its completion.
    if (!m_fileTypesRunning)
        startSearch(false);
}

void BackupSplitterWithHeader::onSearchOptionChanged()
{
    // Searches again with the limit to the shown folder lifted, whereas a change of criteria keeps
    // that limit.
    if (!m_fileTypesRunning)
        startSearch(true);
}

void BackupSplitterWithHeader::createSearchModel()
{
    m_searchModel = new BackupSearchModel(m_sourceModel->rootItem(), this);
    // A tick on a result takes one of two ways: a result known only by its path is checked through
    // the source model, while one with an item goes straight into the selection.
    connect(m_searchModel, &BackupSearchModel::unpopulatedItemChecked, this,
            &BackupSplitterWithHeader::onSearchUnpopulatedItemChecked);
    connect(m_searchModel, &BackupSearchModel::populatedItemChecked, this,
            &BackupSplitterWithHeader::updateItemSelection);
}

QStringList BackupSplitterWithHeader::searchRoots() const
{
    // The first rule that fits wins: the fixed root, then the folder on show, then all volumes.
    // With no fixed root and /home/a on show only /home/a is searched; once startSearch() has
    // cleared the shown path, each volume is.
    if (!m_rootSearchPath.isEmpty())
        return {m_rootSearchPath};
    const QString shown = m_ui.m_wSplitter->searchPath();
    if (!shown.isEmpty())
        return {shown};
    QStringList roots;
    for (const OrvVolumeInfo& volume : m_volumeSource())
        roots.append(volume.getPath());
    return roots;
}

void BackupSplitterWithHeader::startSearch(bool searchEverywhere)
{
    // Set before anything can fail, because stopSearch() does nothing without it and could not
    // undo a search that did not start.
    m_isSearching = 1;
    // Remembered so that stopSearch() can lead the table back to the folder on show when the
    // search began.
    m_searchStartIndex = m_ui.m_wSplitter->browseFoldersCurrentIndex();
    if (!m_searchModel)
        createSearchModel();
    m_searchModel->clear();
    m_searchCompleted = false;
    // The one searcher may still be walking for earlier criteria, so that walk ends before the new
    // one starts.
    m_fileSearcher->stopSearch();
    m_searchResultsTimer.start();
    // Has to come before searchRoots() below, which reads this path from the view.
    if (searchEverywhere)
        m_ui.m_wSplitter->setSearchPath(QString());

    if (!m_fileSearcher->startSearch(searchRoots(), buildSearchFilter(m_ui.m_leSearchField->getSearchCriteria()), QStringList())) {
        stopSearch();
        return;
    }
    // The table changes over only once the search has really started, so a failed start shows no
    // empty result list.
    m_tableModel->setSourceModel(m_searchModel);
    m_tableModel->setColumnVisible(sort_keys::FilePathColumn, true);
    m_ui.m_wSplitter->adjustFolderContentColumns();
    m_ui.m_wSplitter->hideSearchStatus();
    m_ui.m_wSplitter->showSearchStatus(m_ui.m_leSearchField->text());
    m_ui.m_wSplitter->setFolderContentModel(m_searchModel);
    // The bar ticks a whole folder, and a list of results is not one.
    m_ui.m_wSplitter->setSelectionBarVisible(false);
}

SearchFilterCondition* BackupSplitterWithHeader::buildSearchFilter(const QVariantMap& criteria)
{
    // The chain grows at its front: each new condition takes the former head as its next. With
    // text, size and date all given, the date leads to the size and the size to the text, and all
    // must hold. With no criteria the result is null.
    SearchFilterCondition* head = nullptr;
    const QString text = criteria.value(QStringLiteral("usertext")).toString();
    if (!text.isEmpty())
        head = new SearchFilterCondition(SearchFilterCondition::FileName, text, SearchFilterCondition::Equals,
                                         QString(), head, SearchFilterCondition::And);
    const QVariantMap size = criteria.value(QStringLiteral("filesize")).toMap();
    // An end of 0 marks the size as not set: a range from 0 to 1000 adds a condition, while 500 to
    // 0 adds none. The date below follows the same rule.
    if (size.value(QStringLiteral("range_end")).toULongLong() != 0)
        head = new SearchFilterCondition(SearchFilterCondition::Size,
                                         size.value(QStringLiteral("range_start")).toULongLong(),
                                         SearchFilterCondition::Between,
                                         size.value(QStringLiteral("range_end")).toULongLong(), head,
                                         SearchFilterCondition::And);
    const QVariantMap date = criteria.value(QStringLiteral("datemodified")).toMap();
    if (date.value(QStringLiteral("range_end")).toUInt() != 0)
        head = new SearchFilterCondition(SearchFilterCondition::ModificationTime,
                                         date.value(QStringLiteral("range_start")).toUInt(),
                                         SearchFilterCondition::Between, date.value(QStringLiteral("range_end")).toUInt(),
                                         head, SearchFilterCondition::And);
    return head;
}

void BackupSplitterWithHeader::stopSearch()
{
    // Does nothing when no search is on, so callers can use it without asking first.
    if (!m_isSearching)
        return;
    // Cleared before the models are swapped, so that a call coming back in through their signals
    // returns at once.
    m_isSearching = 0;
    m_searchResultsTimer.stop();
    m_fileSearcher->stopSearch();
    m_ui.m_wSplitter->hideSearchStatus();
    // The table must lie over the source model again before mapFromSource() is asked for the old
    // folder below.
    m_tableModel->setSourceModel(m_sourceModel);
    m_tableModel->setColumnVisible(sort_keys::FilePathColumn, false);
    m_ui.m_wSplitter->adjustFolderContentColumns();
    m_ui.m_wSplitter->setFolderContentModel(m_sourceModel);
    if (m_searchStartIndex.isValid()) {
        const QModelIndex source = resolvedIndex(toSourceIndex(m_searchStartIndex));
        m_ui.m_wSplitter->setFolderContentRootIndex(source, m_tableModel->mapFromSource(source));
    }
    // The model is emptied but kept, and the next search uses it again. Only a new tree or a reset
    // deletes it.
    if (m_searchModel)
        m_searchModel->clear();
    m_ui.m_wSplitter->setSelectionBarVisible(true);
}

void BackupSplitterWithHeader::onSearchCompleted()
{
    m_searchCompleted = true;
}

void BackupSplitterWithHeader::onSearchResultsTimeout()
{
    if (!m_searchModel)
        return;
    // Read before taking: a completion that arrives later leaves its last results for the next tick.
    const bool completed = m_searchCompleted;
    m_searchModel->appendItems(m_fileSearcher->takeResults());
    // The count covers all results so far and not just this tick's. After a tick with no new
    // results the timer runs on, because the walk may still find more.
    m_ui.m_wSplitter->updateSearchWidgetState(m_searchModel->rowCount(), completed, false);
    if (completed)
        m_searchResultsTimer.stop();
}

void BackupSplitterWithHeader::onSearchUnpopulatedItemChecked(QString itemFullPath, bool checked)
{
    emit loadingScreenNeeded();
    // Such a result has no item that could be changed, so the source model is given the path
    // instead.
    m_sourceModel->setPathChecked(itemFullPath, checked);
    emit loadingScreenNotNeeded();
}

// ---------------------------------------------------------------- selection by file type

void BackupSplitterWithHeader::onFileTypesSelectionChanged()
{
    if (m_fileTypesRunning) {
        // Changes made during a run share one flag. The later run reads the types from the widget
        // at that time, so states in between are skipped.
        m_fileTypesChangeQueued = true;
        return;
    }
    stopSearch();
    // Set before the two phases start, because a deselection with nothing to do finishes at once
    // and clears the flag; set afterwards, it would stay on for good.
    m_fileTypesRunning = true;
    // The walk for wanted types comes first, and its timer starts the deselection when it ends. If
    // there is no walk, the deselection starts right here.
    if (!startFileTypesSearch())
        startFileTypesDeselection();
}

SearchFilterCondition* BackupSplitterWithHeader::buildFileTypesFilter(const QStringList& extensions)
{
    // The conditions are joined by Or, as a file has one extension: jpg and png give png followed
    // by jpg, and either one fits. An empty list gives null, which startFileTypesSearch() takes as
    // nothing to search for.
    SearchFilterCondition* head = nullptr;
    for (const QString& ext : extensions)
        head = new SearchFilterCondition(SearchFilterCondition::Extension, ext, SearchFilterCondition::Equals,
                                         QVariant(), head, SearchFilterCondition::Or);
    return head;
}

bool BackupSplitterWithHeader::startFileTypesSearch()
{
    // Sent before the exits below. After each false return the caller goes on to the deselection,
    // whose end sends the matching finished signal.
    emit fileTypesOperationStarted();
    SearchFilterCondition* filter = buildFileTypesFilter(m_ui.m_btnFileType->getSelectedFileTypes());
    if (!filter)
        return false;
    QStringList roots;
    if (!m_rootSearchPath.isEmpty()) {
        roots.append(m_rootSearchPath);
    } else {
        // Unlike a text search, this one is not limited to the folder on show.
        for (const OrvVolumeInfo& volume : m_volumeSource())
            roots.append(volume.getPath());
    }
    // Selected folders hold their files already: the walk leaves them out.
    QStringList selectedFolders;
    const OrvFsItemList copies = getSelectedItemsCopy();
    for (OrvFsItem* copy : copies) {
        if (copy->isFolder())
            selectedFolders.append(copy->getPath());
    }
    // The copies belong to this method, and only their paths are needed from here on.
    qDeleteAll(copies);
    m_searchCompleted = false;
    if (!m_fileSearcher->startSearch(roots, filter, selectedFolders))
        return false;
    m_fileTypesSearchTimer.start();
    return true;
}

void BackupSplitterWithHeader::onFileTypesSearchUpdateTimer()
{
    // checkPaths and the selection updates run event loops, in which this timer fires again.
    if (m_fileTypesTickBusy)
        return;
    // Read before taking: a completion that arrives later leaves its last results for the next
    // tick. A text search's completion still queued is no end of this walk.
    const bool completed = m_searchCompleted && !m_fileSearcher->isRunning();
    const OrvFsItemList found = m_fileSearcher->takeResults();
    // The end is accepted only on an empty take. If the last 12 results arrive together with the
    // completion, this tick checks those 12 and the next one, finding none, moves on to the
    // deselection.
    if (found.isEmpty()) {
        if (completed) {
            m_fileTypesSearchTimer.stop();
            startFileTypesDeselection();
        }
        return;
    }
    QStringList paths;
    paths.reserve(found.size());
    for (OrvFsItem* copy : found)
        paths.append(copy->getPath());
    // The taken items are owned here. checkPaths() works from the paths alone, so the items can go
    // before it runs.
    qDeleteAll(found);
    m_fileTypesTickBusy = true;
    m_sourceModel->checkPaths(paths);
    m_fileTypesTickBusy = false;
}

bool BackupSplitterWithHeader::startFileTypesDeselection()
{
    const QStringList extensions = m_ui.m_btnFileType->getDeselectedFileTypes();
    // Nothing to uncheck ends the whole operation here, including any work that was waiting for
    // it.
    if (extensions.isEmpty()) {
        finishFileTypesOperation();
        return false;
    }
    m_deselectionFinished = false;
    m_deselectedFiles.clear();
    // The deselector hands back plain pointers into the tree. If this number has changed by the
    // end, they can no longer be relied on.
    m_deselectGeneration = m_sourceModel->generation();
    // The deselector's thread walks and lists the tree: nothing else changes it meanwhile.
    m_sourceModel->setListingsHeld(true);
    // Started even if the thread then refuses: the next tick sees the finished flag, lets listings
    // go on and ends the operation.
    m_fileTypesDeselectTimer.start();
    const bool started = m_extensionDeselector->start(m_sourceModel->rootItem(), extensions);
    // Refused without a job of its own running: no finished() will come for it.
    if (!started && !m_extensionDeselector->isBusy())
        m_deselectionFinished = true;
    return started;
}

void BackupSplitterWithHeader::onDeselectionFinished()
{
    m_deselectionFinished = true;
}

void BackupSplitterWithHeader::onFileTypesDeselectTimer()
{
    if (m_fileTypesTickBusy)
        return;
    // Done only when the thread has left its job: every file it unchecked is in the list then.
    const bool finished = m_deselectionFinished && !m_extensionDeselector->isBusy();
    const OrvFsItemList taken = m_extensionDeselector->takeResults();
    m_deselectedFiles += taken;
    // Files are only collected until a finished state and an empty take meet; the selection is
    // changed once, at the end, when the thread no longer uses the tree.
    if (!taken.isEmpty() || !finished)
        return;
    m_fileTypesDeselectTimer.stop();
    m_sourceModel->setListingsHeld(false);
    OrvFsItemList files;
    // Moved into a local list, because events run while the files are handled and a cancel among
    // them clears the member.
    files.swap(m_deselectedFiles);
    // A tree change while the thread ran (it was halted for it) may have freed them.
    if (m_sourceModel->generation() != m_deselectGeneration)
        files.clear();
    if (!files.isEmpty()) {
        m_fileTypesTickBusy = true;
        onFileTypesRemoved(files);
        m_fileTypesTickBusy = false;
    }
    finishFileTypesOperation();
}

void BackupSplitterWithHeader::onFileTypesRemoved(OrvFsItemList itemsList)
{
    applyItemsSelection(itemsList, false);
}

void BackupSplitterWithHeader::finishFileTypesOperation()
{
    // Must come first: each of the follow-ups below checks this flag and would merely queue itself
    // again.
    m_fileTypesRunning = false;
    emit fileTypesOperationFinished();
    if (m_dirRefreshDeferred) {
        m_dirRefreshDeferred = false;
        onDelayedCurrDirRefresh();
    }
    if (!m_deferredDrops.isEmpty()) {
        QStringList drops;
        // Taken out of the member before the call, so that paths deferred while these are being
        // checked are neither handled twice nor lost.
        drops.swap(m_deferredDrops);
        onItemsDropped(drops);
    }
    // Comes last because it starts a new operation; a refresh or drop after it would be put off
    // once more.
    if (m_fileTypesChangeQueued) {
        m_fileTypesChangeQueued = false;
        onFileTypesSelectionChanged();
    }
}

void BackupSplitterWithHeader::haltDeselection()
{
    // Ends the thread but not the operation: the deselect timer runs on and brings it to its
    // normal end. Without a running job this does nothing.
    if (!m_extensionDeselector->isBusy())
        return;
    m_deselectedFiles += m_extensionDeselector->takeResults();
    m_extensionDeselector->stop();
    // Set by hand so that the next tick need not wait for the queued finished() of the stopped
    // thread.
    m_deselectionFinished = true;
}

void BackupSplitterWithHeader::cancelFileTypesOperation()
{
    haltDeselection();
    // Both timers have to stop here, since halting the thread leaves them running and a later tick
    // would go on with the cancelled work.
    m_fileTypesSearchTimer.stop();
    m_fileTypesDeselectTimer.stop();
    m_deselectedFiles.clear();
    // Unlike a normal end, a cancel throws the waiting drops and type changes away, as the tree
    // they were meant for is being replaced or emptied.
    m_deferredDrops.clear();
    m_fileTypesChangeQueued = false;
    m_sourceModel->setListingsHeld(false);
    // The clean-up above is done in any case. The searcher below is stopped only for an operation
    // of this kind, because otherwise a running walk would belong to a text search.
    if (!m_fileTypesRunning)
        return;
    m_fileSearcher->stopSearch();
    m_fileTypesRunning = false;
    m_dirRefreshDeferred = false;
    // Listeners that put up a loading screen at the start need this signal after a cancel too, or
    // the screen would stay.
    emit fileTypesOperationFinished();
}
