#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "records/fileversionstreedata.h"
#include "selection/restoreitemdata.h"

class DeleteLoadingScreen;
class IProcessingUnit;
class OrvLoadingScreen;
class PageRestore;
class RestoreModel;
class QWidget;

// Runs the restore page's "Delete Selected": prepares the list of files and versions the
// check marks concern, asks for confirmation, deletes through the service under a progress
// overlay, recovers once from an open or an outdated snapshot, and refreshes the page.
// Lives on the GUI thread; the page owns it.
class ResDeleteManager : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Preparing, Waiting, Confirming, Deleting, CompletingSnapshot, ReloadingDates };

    // The back end's "snapshot date is not the newest" code, passed on unmapped by the delete unit.
    static constexpr quint32 OUTDATED_SNAPSHOT_CODE = 102205;
    // The service's mapping of the back end's "device has an open snapshot".
    static constexpr quint32 OPEN_SNAPSHOT_ERROR = 0x7000006;
    static constexpr const char* TR_CONTEXT = "ResDeleteManager";

    ResDeleteManager(PageRestore* page, RestoreModel* model, QWidget* coveredWidget);
    ~ResDeleteManager() override;

    // False (and nothing happens) while busy, while a unit still runs, or without a page.
    bool deleteCheckedItems(const RestoreItemDataSPtr& root);
    // The page was shown: a list that waited for it goes to confirmation.
    void onPageShown();
    // Stops the units, frees the prepared list, removes the screens; the page-active flag stays.
    void reset();

    bool isBusy() const { return m_busy; }
    State state() const { return m_state; }
    // Written by the page: true while it is the active page.
    bool m_pageActive = false;

protected:
    // Seams for tests: the dialogs run modally; their results and figures come back here.
    // Accepted (1) deletes; size and count are what the deleting screen shows.
    virtual int confirmSingleFile(FileVersionsTreeData* file);
    virtual int confirmMultipleFiles(const FileVersionsTreeDataList& files, const QString& deviceId,
                                     quint64& size, uint& count);
    virtual void showBackupRunningMessage();
    virtual void showDeleteFailedMessage();
    virtual bool isBackupInProgress() const;
    // The page's side of the flow.
    virtual QString deviceId() const;
    virtual quint32 selectedSnapshotDate() const;
    virtual quint32 latestSnapshotDate() const;
    // Detached copies of the page's selected items, owned by the caller.
    virtual QList<RestoreItemData*> selectedItems() const;
    // After a delete: the page reloads its devices and its tree.
    virtual void refreshPage();

private slots:
    void onPrepareDeleteFilesDone(uint error, FileVersionsTreeDataList files);
    void onDeleteFilesDone(uint error);
    void onBackupSnapshotComplete(uint error, QString response);
    void onGetSnapshotDatesDone(uint error, QList<quint64> snapshotDates);

private:
    void confirmAndStart();
    void startDeleteUnit(quint32 snapshotDate, quint32 latestSnapshotDate);
    void reloadSnapshotDates();
    void fail();
    bool unitRunning() const;
    void stopUnits();
    void freeFiles();
    bool showsLatestSnapshot() const;
    void releaseTree();

    PageRestore* m_page = nullptr;
    RestoreModel* m_model = nullptr;
    QPointer<IProcessingUnit> m_prepareUnit;
    quint64 m_prepareTicket = 0;
    QPointer<IProcessingUnit> m_deleteUnit;
    quint64 m_deleteTicket = 0;
    QPointer<IProcessingUnit> m_datesUnit;
    quint64 m_datesTicket = 0;
    FileVersionsTreeDataList m_files;
    QPointer<QWidget> m_coveredWidget;
    // Children of the covered widget, which may go first.
    QPointer<OrvLoadingScreen> m_preparingScreen;
    QPointer<DeleteLoadingScreen> m_deletingScreen;
    quint64 m_totalSize = 0;
    uint m_itemsCount = 0;
    bool m_busy = false;
    bool m_listReady = false;
    // One recovery per cause and flow; a second one ends the flow.
    bool m_snapshotCompleted = false;
    bool m_datesReloaded = false;
    // A dialog holds the prepared rows: a reset meanwhile frees them after it closes.
    bool m_inDialog = false;
    bool m_freeAfterDialog = false;
    State m_state = State::Idle;
    // A preparation unit reads the model's tree: its listings are held until the unit is gone,
    // one hold per unit.
    int m_treeHolds = 0;
};
