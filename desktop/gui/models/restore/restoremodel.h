#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVector>

#include <functional>

#include "ipc/ipcmessagetypes.h"
#include "processingunits/processingmanager.h"
#include "selection/restoreitemdata.h"

class IpcCommunicator;
class RestoreDirStruct;
class RestoreFilesParentDir;
class ResFileVersionsRunner;
class TagManager;

// The restore browser's tree: one device's backup as of one snapshot, loaded lazily (the folder
// structure, the standard-folder shortcuts on top, each folder's files when first needed), with
// the check marks that say what to restore or delete. One folder listing runs at a time; the
// others wait in request order. GUI thread only.
//
// Other models may show this tree's nodes: a refresh or clear() replaces the root inside a model
// reset, so they can let go of them first.
class RestoreModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        DisplayNameRole = Qt::UserRole + 3,   // 259
        CheckRole = Qt::UserRole + 4,         // 260: 0 checked, 1 partly, 2 unchecked
        IconRole = Qt::UserRole + 5,          // 261
        IsFolderRole = Qt::UserRole + 6,      // 262
        SizeRole = Qt::UserRole + 7,          // 263
        HoveredRole = Qt::UserRole + 11,      // 267
        SeveralVersionsRole = Qt::UserRole + 14 // 270
    };

    // The core's IPC client, work-unit pool and tag manager.
    explicit RestoreModel(QObject* parent = nullptr);
    // Null arguments take the core's.
    RestoreModel(IpcCommunicator* ipc, ProcessingManager* pool, const TagManager* tags, QObject* parent = nullptr);
    ~RestoreModel() override;

    const RestoreItemDataSPtr& rootItem() const { return m_rootItem; }
    // The link and pool the tree's units use; models over the same backup use them too.
    IpcCommunicator* ipc() const { return m_ipc; }
    ProcessingManager* pool() const { return m_pool; }

    // Back to the latest snapshot of that device, reloaded.
    void setDeviceId(const QString& deviceId);
    // Seconds since 1970; 0 = the latest.
    void setSnapshotDate(quint64 date);
    quint64 snapshotDate() const { return m_snapshotDate; }
    bool isRefreshing() const { return m_refreshing; }

    void refresh();
    void clear();
    void processFilesParentDir(const QModelIndex& folderIndex);
    void processFilesParentDirByPath(const QString& path);
    void processAncestorDirs(const QString& path);
    void stopUnits();

    // A unit on a pool thread reads the tree: while any hold is on, folder listings, listing
    // requests and the shortcuts reply wait, and are applied in arrival order once the last
    // hold goes. Each holder releases its own hold once its unit is gone.
    void holdListings();
    void releaseListings();
    bool listingsHeld() const { return m_listingHolds > 0; }

    QPersistentModelIndex findIndexByPath(const QString& path) const;
    RestoreItemData* findItemByPath(const QString& path) const;
    // Takes the item, named after the path's last part (a clone carries its full path); returns
    // the node that stands for it (an existing one of that name, the passed item then deleted).
    RestoreItemData* insertItem(const QString& path, RestoreItemData* item, bool keepItemState);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The index of a node of this tree (the root's is invalid).
    QModelIndex indexOfItem(const RestoreItemData* item) const;

signals:
    void itemChecked(QModelIndex index);
    void refreshStarted();
    void refreshFinished();

private slots:
    void onDirStructProcessingDone(quint64 serial, uint errorCode, RestoreItemDataSPtr rootItem);
    void onFilesParentDirProcessingDone(quint64 serial, uint errorCode, QPersistentModelIndex selectedIndex,
                                        RestoreItemDataSPtr processedItemsRoot);
    void onBackupGetShortcutsResult(uint errorCode, QString response);
    void onLinkEvent();

private:
    void requestShortcuts();
    void applyShortcuts(quint64 generation, uint errorCode, const QString& response);
    // The refresh ends once the listings its shortcuts asked for are in.
    void finishShortcutListingsIfDone();
    bool addShortcut(const BackupShortcutData& shortcut, const QVariantMap& reply);
    void updateSpecialItemsText();
    void finishRefresh();
    void startDirStructUnit(RestoreDirStruct* unit, quint64 serial);
    void startFilesUnit(RestoreFilesParentDir* unit, quint64 serial);
    // The running unit ended (its result, or its deletion without one): the next one starts.
    void dirStructUnitEnded(quint64 serial);
    void filesUnitEnded(quint64 serial);
    void mergeListing(RestoreItemData* folder, const QModelIndex& folderIndex, const RestoreItemData* listing);
    void insertChildAt(RestoreItemData* parent, int row, RestoreItemData* child);
    RestoreItemData* itemOf(const QModelIndex& index) const;
    const TagManager& tags() const;
    // The core's line of id-less requests, when the core's pool is used: the structure reply
    // carries no id, and the disaster-recovery estimate lists the structure too.
    ResFileVersionsRunner* runner() const;

    int m_headerHeight = 0;
    QString m_deviceId;
    quint64 m_snapshotDate = 0;
    RestoreItemDataSPtr m_rootItem;
    QList<RestoreItemData*> m_specialItems;
    QString m_homePath;
    QPersistentModelIndex m_hoveredIndex;
    bool m_refreshing = false;
    // The refresh waits for the listings queued for its shortcuts.
    bool m_waitingForShortcutListings = false;
    // Moves on with every clear(): the tree a request was made for.
    quint64 m_treeGeneration = 1;
    // The shortcuts reply carries no id: one request is out at a time (the generation it was
    // asked for, 0 when none), a newer tree's waits for it, and a reply counts only for the
    // tree it was asked for.
    quint64 m_shortcutsAskedFor = 0;
    quint64 m_shortcutsWanted = 0;
    int m_listingHolds = 0;
    QVector<std::function<void()>> m_heldWork;
    quint64 m_dirStructTicket = 0; // the running structure listing, 0 when none
    RestoreDirStruct* m_pendingDirStructUnit = nullptr;
    quint64 m_filesTicket = 0; // the running folder listing, 0 when none
    QList<QPair<RestoreFilesParentDir*, quint64>> m_pendingFilesUnits;

    // A result is taken only from the unit that runs now; stopped units' late results drop.
    quint64 m_nextSerial = 1;
    quint64 m_firstLiveSerial = 1;
    quint64 m_dirStructSerial = 0;
    quint64 m_pendingDirStructSerial = 0;
    quint64 m_filesSerial = 0;
    // Each content unit's folder index, held here until the unit is gone so that the index is
    // always let go on this thread.
    QHash<quint64, QPersistentModelIndex> m_unitIndexes;

    IpcCommunicator* m_ipc = nullptr;
    // The core deletes the pool before the windows that hold this model.
    QPointer<ProcessingManager> m_pool;
    bool m_corePool = false;
    const TagManager* m_tags = nullptr;
    TagManager* m_ownTags = nullptr;
};
