#pragma once

#include <QFileSystemWatcher>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

#include "account/deviceregistrationwait.h"
#include "device/orvvolumeinfo.h"
#include "filesystem/orvfsitem.h"

class BackupSearchModel;
class BackupSourceModel;
class BackupSplitterView;
class BackupTableModel;
class DeselectItemsByExtension;
class FoldersTreeProxy;
class OrvButton;
class OrvDeviceName;
class OrvFileSearcher;
class OrvFileTypesWidget;
class OrvSearchField;
class PathModel;
class QHBoxLayout;
class QVBoxLayout;
class SearchFilterCondition;
class SelectedItemsModel;
class TooltipContainer;
class TooltipMessage;

// Where the user picks what to back up: a header row (this computer's name with its rename, the
// search field, "Launch Wizard") above the three-pane backup browser. It owns the models behind
// the browser and turns checks, drops, removals and searches into changes of the selection tree
// and of the selected-items list. Header mode 0 serves the backup page, mode 1 the setup
// wizard's add-more-files panel. GUI thread only.
class BackupSplitterWithHeader : public QWidget
{
    Q_OBJECT
public:
    using VolumeSource = std::function<OrvVolumeInfoList()>;

    static constexpr int MIN_DEVICE_NAME = 3;
    static constexpr int MAX_DEVICE_NAME = 120;
    static constexpr uint DEVICE_NAME_LENGTH_ERROR = 0x3000006;
    static constexpr uint DEVICE_NAME_EXISTS_ERROR = 0x4000006;
    static constexpr int SEARCH_POLL_MS = 100;
    static constexpr int DIR_REFRESH_DELAY_MS = 500;

    explicit BackupSplitterWithHeader(QWidget* parent = nullptr);
    ~BackupSplitterWithHeader() override;

    void retranslate();
    void setTrackingName(const QString& name);
    // 0 the backup page, 1 the add-more-files panel; other modes hide the wizard button only.
    void setHeaderMode(int mode);
    void setRootItem(OrvFsItem* root);
    void setSelectedItems(const OrvFsItemSet& items);
    void updateViews();
    void refreshSelectedItemsInfo();
    // Detached copies of the selected items, unnamed containers expanded; owned by the caller.
    OrvFsItemList getSelectedItemsCopy();
    bool hasSelectedItems() const;
    void clearSelectedItems();
    void reset();
    void addSourcePath(const QString& path, OrvFsItem* root);
    void removeSourcePath(const QString& path, OrvFsItem* root);
    // Mounted volumes, for the source tree, the browser and searches everywhere; DeviceInfo's
    // list unless replaced.
    void setVolumeSource(VolumeSource source);

    Q_INVOKABLE void setRootSearchPath(QString path);
    Q_INVOKABLE void dropIntoSelectedItems(QString path);

    bool isSearching() const { return m_isSearching != 0; }
    // The walk has ended and its last results are in the search model.
    bool isSearchComplete() const { return m_isSearching && m_searchCompleted && !m_searchResultsTimer.isActive(); }
    // The filter chain of search-field criteria (name, then size, then date, each new node the
    // head); owned by the caller, null when the criteria ask for nothing.
    static SearchFilterCondition* buildSearchFilter(const QVariantMap& criteria);
    // The roots the next search would walk.
    QStringList searchRoots() const;

    BackupSplitterView* browser() const { return m_ui.m_wSplitter; }
    OrvDeviceName* deviceNameWidget() const { return m_ui.m_wCompInfo; }
    OrvSearchField* searchField() const { return m_ui.m_leSearchField; }
    OrvFileTypesWidget* fileTypesWidget() const { return m_ui.m_btnFileType; }
    // From fileTypesOperationStarted() to its fileTypesOperationFinished().
    bool isFileTypesOperationRunning() const { return m_fileTypesRunning; }
    // The extension chain of the types to select (each new node the head, joined by OR); owned
    // by the caller, null for no extension.
    static SearchFilterCondition* buildFileTypesFilter(const QStringList& extensions);
    TooltipContainer* deviceNameTooltip() const { return m_deviceNameTooltip; }
    TooltipMessage* deviceNameMessage() const { return m_deviceNameMessage; }
    BackupSourceModel* sourceModel() const { return m_sourceModel; }
    SelectedItemsModel* selectedItemsModel() const { return m_selectedItemsModel; }
    BackupSearchModel* searchModel() const { return m_searchModel; }
    BackupTableModel* tableModel() const { return m_tableModel; }
    FoldersTreeProxy* foldersProxy() const { return m_foldersProxy; }
    QString watchedDir() const { return m_watchedDir; }

    // Set by the owner to end a long removal loop at its next step.
    bool m_stopRequested = false;

signals:
    void itemsDropped(QStringList paths);
    void itemSelectionChanged(OrvFsItem* item);
    void itemsSelectionChanged(OrvFsItemList items);
    void fileTypesOperationStarted();
    void fileTypesOperationFinished();
    void loadingScreenNeeded();
    void loadingScreenNotNeeded();
    void selectedFilesEmpty(bool isEmpty);
    void itemsChanged(uchar change, OrvFsItemList items, int remainingItems);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void applyColorScheme();
    void onBtnLaunchWizardClicked();
    void onSearchCriteriaChanged();
    void onSearchOptionChanged();
    void stopSearch();
    void onSearchCompleted();
    void onSearchResultsTimeout();
    void onSearchUnpopulatedItemChecked(QString itemFullPath, bool checked);
    void onPathViewCurrentChanged(QModelIndex index);
    void onFolderDoubleClicked(QModelIndex index);
    void onFolderCheckStateChanged(QModelIndex index);
    void onBrowseFoldersCheckStateChanged(QModelIndex index);
    void onBrowseFoldersCurrentChanged(QModelIndex current, QModelIndex previous);
    void onComputerNameCheckboxClicked(bool checked);
    void onSelFilesRemoveClicked(QModelIndex index);
    void onSourceRowsCountChanged(QModelIndex parent, int first, int last);
    void onDeviceNameChangeInitiated(QString newDeviceName);
    void onUserDeviceRegistered(uint errCode);
    void onItemsDropped(QStringList droppedItemsList);
    void onItemsRemoved(OrvFsItemList items);
    void updateItemsSelection(OrvFsItemList itemsList);
    void updateItemSelection(OrvFsItem* item);
    void onSelectionBarCheckChanged(bool checked);
    void onViewModeSwitched(int viewMode);
    void onDirChanged(QString dir);
    void onDelayedCurrDirRefresh();
    void onFileTypesSelectionChanged();
    void onFileTypesSearchUpdateTimer();
    void onFileTypesDeselectTimer();
    void onFileTypesRemoved(OrvFsItemList itemsList);
    void onDeselectionFinished();

private:
    struct Ui
    {
        QVBoxLayout* m_vlContent = nullptr;
        QWidget* m_wTop = nullptr;
        QHBoxLayout* m_hlTop = nullptr;
        OrvDeviceName* m_wCompInfo = nullptr;
        OrvSearchField* m_leSearchField = nullptr;
        OrvFileTypesWidget* m_btnFileType = nullptr;
        OrvButton* m_btnLaunchWizard = nullptr;
        BackupSplitterView* m_wSplitter = nullptr;
    };

    void setupUi();
    void createDeviceNameTooltip();
    void connectSignals();
    void updateDeviceNameWidget();
    void showDeviceNameError(const QString& text);
    void startSearch(bool searchEverywhere);
    void createSearchModel();
    // An index of the folders proxy, the table model or the source model, as a source index.
    QModelIndex toSourceIndex(const QModelIndex& index) const;
    // A shortcut entry stands for the real folder it links to.
    OrvFsItem* resolvedItem(OrvFsItem* item) const;
    QModelIndex resolvedIndex(const QModelIndex& sourceIndex) const;
    OrvFsItem* itemAt(const QModelIndex& sourceIndex) const;
    void refreshComputerNameCheckBox();
    void refreshDropArea();
    void setTopLevelItemsChecked(bool checked);
    void unwatchDir();
    // Adds (select) or removes the items one by one, events running in between; ends at once
    // when the owner asks to stop, and before items a tree change may have freed.
    void applyItemsSelection(const OrvFsItemList& items, bool select);
    bool startFileTypesSearch();
    bool startFileTypesDeselection();
    void finishFileTypesOperation();
    // Ends a running file-type operation at once (its finished signal included).
    void cancelFileTypesOperation();
    // The deselector's thread writes the tree: it stops before anything else may change it.
    void haltDeselection();

    Ui m_ui;
    int m_isSearching = 0;
    QString m_rootSearchPath;
    QString m_deviceNameLengthError;
    QString m_deviceNameGeneralError;
    QString m_deviceNameExistsError;
    TooltipContainer* m_deviceNameTooltip = nullptr;
    TooltipMessage* m_deviceNameMessage = nullptr;
    QWidget* m_selectedFilesViewport = nullptr;
    PathModel* m_pathModel = nullptr;
    BackupSourceModel* m_sourceModel = nullptr;
    BackupSearchModel* m_searchModel = nullptr;
    BackupTableModel* m_tableModel = nullptr;
    SelectedItemsModel* m_selectedItemsModel = nullptr;
    FoldersTreeProxy* m_foldersProxy = nullptr;
    QPersistentModelIndex m_searchStartIndex;
    OrvFileSearcher* m_fileSearcher = nullptr;
    bool m_searchCompleted = false;
    QTimer m_searchResultsTimer;
    QFileSystemWatcher m_dirWatcher;
    QString m_watchedDir;
    QTimer m_dirRefreshTimer;
    VolumeSource m_volumeSource;
    DeviceRegistrationWait m_rename;

    QTimer m_fileTypesSearchTimer;
    QTimer m_fileTypesDeselectTimer;
    DeselectItemsByExtension* m_extensionDeselector = nullptr;
    bool m_deselectionFinished = true;
    bool m_fileTypesRunning = false;
    // A change that came while one was applied; it runs next.
    bool m_fileTypesChangeQueued = false;
    bool m_fileTypesTickBusy = false;
    bool m_dirRefreshDeferred = false;
    // The deselector's files, applied to the selected items once its thread has ended, and the
    // tree generation they belong to.
    OrvFsItemList m_deselectedFiles;
    quint64 m_deselectGeneration = 0;
    QStringList m_deferredDrops;
};
