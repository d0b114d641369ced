#pragma once

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "gui/settings/folderchooser.h"
#include "gui/views/ipage.h"
#include "orvjobs/orvrestorejob.h" // complete for the guarded job pointer
#include "records/fileversionsdata.h"
#include "selection/restoreitemdata.h"

class DlgRestoreLocation;
class FileExtSelectionChanger;
class InfoIcon;
class NothingToRestore;
class OrvArrowedButton;
class OrvButton;
class OrvButtonWidget;
class OrvCalendarSnapshots;
class OrvComboBox;
class OrvFileTypesWidget;
class OrvLoadingScreen;
class OrvSearchField;
class PreserveFileStructWidget;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class ResDeleteManager;
class RestoreModel;
class RestorePageStatesWidget;
class RestorePathModel;
class RestoreSearchModel;
class RestoreSplitterView;
class RestoreTableModel;
class RestoreTreeProxy;
class SelectedFilesRestoreModel;
class TooltipContainer;
class TooltipFileVersions;
class TooltipMessage;

// The "My Backups" page: one device of the account, one of its snapshots, and the files and
// folders of that snapshot chosen for restore or deletion. It sends no request itself: work
// units and the restore models do. GUI thread only.
//
// The selected-files list points into the restore tree, so every path that clears or reloads
// the tree clears the list (and drops the versions pop-up's item) first.
class PageRestore : public IPage
{
    Q_OBJECT
public:
    explicit PageRestore(QWidget* parent = nullptr);
    ~PageRestore() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return true; }
    void retranslate() override;
    void activate() override;
    void deactivate() override;
    void resetOnLogout() override;

    const QString& deviceId() const { return m_deviceId; }
    // Seconds since 1970 of the snapshot shown; 0 = the latest.
    uint snapshotDate() const { return m_snapshotDate; }
    uint latestSnapshotDate() const { return m_latestSnapshotDate; }
    // Connected to the account's device list.
    bool isActive() const { return m_isActive; }
    bool isSearchMode() const { return m_isSearchMode; }

    // Clones of the listed selected items, owned by the caller.
    QList<RestoreItemData*> getSelectedItems() const;

    RestorePageStatesWidget* statesWidget() const { return m_ui.m_wStatesWidget; }
    OrvComboBox* deviceSelector() const { return m_ui.m_btnDeviceName; }
    OrvArrowedButton* calendarButton() const { return m_ui.m_btnCalendar; }
    OrvSearchField* searchField() const { return m_ui.m_leSearchField; }
    OrvFileTypesWidget* fileTypeButton() const { return m_ui.m_btnFileType; }
    OrvButton* disasterRecoveryButton() const { return m_ui.m_btnDisasterRecovery; }
    RestoreSplitterView* browser() const { return m_ui.m_wSplitter; }
    OrvComboBox* locationSelector() const { return m_ui.m_btnLocation; }
    OrvButton* restoreNowButton() const { return m_ui.m_btnRestoreNow; }
    QWidget* topCover() const { return m_wTopCover; }
    QWidget* bottomCover() const { return m_wBottomCover; }
    NothingToRestore* nothingToRestore() const { return m_wNothingToRestore; }
    OrvCalendarSnapshots* calendar() const { return m_calendar; }
    TooltipContainer* calendarTooltip() const { return m_calendarTooltip; }
    TooltipContainer* searchErrorTooltip() const { return m_searchErrorTooltip; }
    TooltipMessage* searchErrorMessage() const { return m_searchErrorMessage; }
    TooltipFileVersions* fileVersions() const { return m_fileVersions; }
    TooltipContainer* versionsTooltip() const { return m_versionsTooltip; }
    OrvLoadingScreen* processingScreen() const { return m_processingScreen; }
    OrvLoadingScreen* browserLoadingScreen() const { return m_browserLoadingScreen; }
    RestoreModel* restoreModel() const { return m_restoreModel; }
    RestoreTreeProxy* restoreTreeProxy() const { return m_restoreTreeProxy; }
    RestoreTableModel* restoreTableModel() const { return m_restoreTableModel; }
    RestoreSearchModel* restoreSearchModel() const { return m_restoreSearchModel; }
    RestorePathModel* restorePathModel() const { return m_restorePathModel; }
    SelectedFilesRestoreModel* selectedFilesModel() const { return m_selectedFilesModel; }
    ResDeleteManager* deleteManager() const { return m_deleteManager; }

public slots:
    // Asks the account for its devices again (after a delete); the answer rebuilds the selector.
    void updateUserDevicesList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onBtnCalendarToggled(bool checked);
    void onSearchTryAgainClicked();
    void onSearchCriteriaChanged();
    void onSearchOptionChanged();
    void stopSearch();
    void onBtnBackupNowClicked();
    void onDeviceChanged(int index);
    void onSnapshotDateChanged(QDateTime dateTime);
    void onPathViewCurrentChanged(QModelIndex index);
    void onFolderDoubleClicked(QModelIndex index);
    void onBrowseFoldersCheckStateChanged(QModelIndex index);
    void onFolderCheckStateChanged(QModelIndex index);
    void onBrowseFoldersCurrentChanged(QModelIndex current, QModelIndex previous);
    void onSelFilesRemoveClicked(QModelIndex index);
    void onPrevVersionsClicked(QModelIndex index, QPoint arrowTipPos);
    void onItemRightClicked();
    void onComputerNameCheckboxClicked(bool checked);
    void onUserDevicesUpdated(uint errCode);
    void onGetSnapshotDatesDone(uint error, QList<quint64> snapshotDates);
    void onGetVersionsDone(uint error, QPersistentModelIndex index, FileVersionsBatch versions,
                           qulonglong totalSize);
    void onFileVersionChanged();
    void onBtnFileTypeSelectionChanged();
    void onExtSelectionChangerFinished();
    void onItemChecked(QModelIndex index);
    void onSelectionBarCheckChanged(bool checked);
    void onContentIsEmpty(bool isEmpty);
    void onCurrentStateChanged(int stateId);
    void onRestoreModelRefreshStarted();
    void onRestoreModelRefreshFinished();
    void onViewModeSwitched(int mode);

private:
    struct Ui
    {
        QVBoxLayout* m_vlPageContent = nullptr;
        RestorePageStatesWidget* m_wStatesWidget = nullptr;
        QWidget* m_wContent = nullptr;
        QVBoxLayout* m_vlContent = nullptr;
        QWidget* m_wTop = nullptr;
        QHBoxLayout* m_hlTop = nullptr;
        OrvComboBox* m_btnDeviceName = nullptr;
        OrvArrowedButton* m_btnCalendar = nullptr;
        OrvSearchField* m_leSearchField = nullptr;
        OrvFileTypesWidget* m_btnFileType = nullptr;
        InfoIcon* m_infoIcon = nullptr;
        OrvButton* m_btnDisasterRecovery = nullptr;
        QWidget* m_wBottomContent = nullptr;
        QVBoxLayout* m_vlBottomContent = nullptr;
        RestoreSplitterView* m_wSplitter = nullptr;
        QWidget* m_wBottom = nullptr;
        QHBoxLayout* m_hlBottom = nullptr;
        QLabel* m_lblRestoreTo = nullptr;
        OrvComboBox* m_btnLocation = nullptr;
        QPushButton* m_btnBrowseLocation = nullptr;
        QSpacerItem* m_locationSpacer = nullptr;
        PreserveFileStructWidget* m_wPreserveFileStruct = nullptr;
        OrvButton* m_btnRestoreNow = nullptr;
    };

    void setupUi();
    void initWidgets();
    void createSearchTooltip();
    void setCssStyles();
    void applyScaling();
    void connectSignals();
    void retranslateTexts();
    void retranslateUi();

    // The item of a browser index: tree-proxy and table indexes are mapped to the restore model.
    QModelIndex mapToRestoreModel(const QModelIndex& index) const;
    static RestoreItemData* itemOf(const QModelIndex& restoreIndex);
    // The item the page works on: the linked item when there is one.
    static RestoreItemData* workItem(RestoreItemData* item);
    // The tree index of the linked item, or the index itself.
    QModelIndex workIndex(const QModelIndex& restoreIndex) const;
    void updateComputerNameCheckState();
    void requestSnapshotDates(int entry);
    // Before the tree is cleared or reloaded: nothing may keep pointing into it.
    void releaseTreeItems();
    void startSearch();
    void showSearchError();
    void leaveSearchMode();
    void checkAllItems(bool checked);
    void addOrRemove(RestoreItemData* item);
    void showNothingToRestore();
    void hideNothingToRestore();
    void placeCovers(bool move);
    void logEvent(const QString& action) const;

    Ui m_ui;
    QIcon m_deviceIcon;
    RestorePathModel* m_restorePathModel = nullptr;
    RestoreModel* m_restoreModel = nullptr;
    RestoreTableModel* m_restoreTableModel = nullptr;
    SelectedFilesRestoreModel* m_selectedFilesModel = nullptr;
    RestoreTreeProxy* m_restoreTreeProxy = nullptr;
    RestoreSearchModel* m_restoreSearchModel = nullptr;
    QWidget* m_wTopCover = nullptr;
    QWidget* m_wBottomCover = nullptr;
    NothingToRestore* m_wNothingToRestore = nullptr;
    OrvCalendarSnapshots* m_calendar = nullptr;
    TooltipContainer* m_calendarTooltip = nullptr;
    OrvLoadingScreen* m_processingScreen = nullptr;
    OrvLoadingScreen* m_browserLoadingScreen = nullptr;
    OrvLoadingScreen* m_indexingScreen = nullptr;
    OrvButtonWidget* m_btnAbortIndexing = nullptr;
    FileExtSelectionChanger* m_extSelectionChanger = nullptr;
    TooltipFileVersions* m_fileVersions = nullptr;
    TooltipContainer* m_versionsTooltip = nullptr;
    QPoint m_versionsTooltipPos;
    int m_versionsArrowOffset = 130;
    QString m_deviceId;
    uint m_snapshotDate = 0;
    uint m_latestSnapshotDate = 0;
    QString m_strOriginalLocation;
    QString m_strLoadingDates;
    QString m_strChooseLocation;
    TooltipMessage* m_searchErrorMessage = nullptr;
    TooltipContainer* m_searchErrorTooltip = nullptr;
    ResDeleteManager* m_deleteManager = nullptr;
    QLabel* m_lblDisasterRecovery = nullptr;
    bool m_isSearchMode = false;
    QPersistentModelIndex m_folderBeforeSearch;
    bool m_isActive = false;
    // Numbers the snapshot-date requests; an answer to an older one is dropped.
    quint64 m_datesSerial = 0;
    // The last snapshot-dates unit started; stopped when another one is asked for.
    quint64 m_datesTicket = 0;

    // ---- restore actions: location, restore chain, indexing, delete, file info, disaster recovery
public:
    OrvLoadingScreen* restoreIndexingScreen() const { return m_indexingScreen; }
    OrvButtonWidget* abortIndexingLink() const { return m_btnAbortIndexing; }
    QPushButton* browseLocationButton() const { return m_ui.m_btnBrowseLocation; }
    PreserveFileStructWidget* preserveFileStructWidget() const { return m_ui.m_wPreserveFileStruct; }
    DlgRestoreLocation* restoreLocationDialog() const { return m_dlgRestoreLocation; }
    const QStringList& restorePaths() const { return m_restorePaths; }
    bool keepsSavedLocation() const { return m_keepSavedLocation; }
    // The job of the indexing overlay; null once indexed, aborted or deleted by the manager.
    OrvRestoreJob* restoreJob() const { return m_restoreJob; }
    // The selection is being turned into the job's tree.
    bool isExpandingSelection() const { return m_expansionSerial != 0; }
    // Replaces the system's folder chooser of the browse button; an empty function restores it.
    void setFolderChooser(FolderChooser chooser);

private slots:
    void loadRestoreSettings();
    void onLocationChanged(int index);
    void onPreserveFileStructToggled(bool checked);
    void onBtnBrowseLocationClicked();
    bool selectRestoreLocation();
    void onBtnRestoreNowClicked();
    void onRestoreFilesClicked();
    void onExpandSelectedFilesDone(RestoreItemDataSPtr expandedFilesRoot);
    void onRestoreJobIndexed();
    void onRestoreJobEnumerationProgress(QString absFileName);
    void onBtnAbortIndexingClicked();
    void onDeleteFilesClicked();
    void onFileInfoClicked(QPersistentModelIndex index);
    void onBtnDisasterRecoveryClicked();

private:
    // What the job is made of, taken when the expansion starts: the page may be left meanwhile.
    struct RestoreRequest
    {
        QString deviceName;
        QString deviceId;
        QString location;
        uint snapshotDate = 0;
        bool preserveFileStructure = true;
    };

    // Builds the restore-action widgets and connections; called once from the constructor.
    void initRestoreActions();
    // Sign-out: a pending expansion is dropped and the overlays go.
    void resetRestoreActions();
    void addLocationItem(const QString& path);
    void addLocationItems(const QStringList& paths);
    void addRestoreLocation(const QString& path);
    void startRestore();
    void startExpansion(const QString& location);
    void finishExpansion();
    bool areOriginalVolumesMounted() const;
    QString currentLocation() const;
    void hideIndexingScreen();

    DlgRestoreLocation* m_dlgRestoreLocation = nullptr;
    FolderChooser m_folderChooser;
    QStringList m_restorePaths;
    bool m_keepSavedLocation = true;
    bool m_preserveFileStructure = true;
    // The manager owns the job and may delete it any time (abort, removal, sign-out).
    QPointer<OrvRestoreJob> m_restoreJob;
    RestoreRequest m_restoreRequest;
    // Non-zero while an expansion runs; an answer of another serial is dropped.
    quint64 m_expansionSerial = 0;
    quint64 m_lastExpansionSerial = 0;
};
