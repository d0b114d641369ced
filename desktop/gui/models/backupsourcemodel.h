#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

#include "device/orvvolumeinfo.h"
#include "filesystem/fschangerecord.h"
#include "filesystem/orvfsitem.h"

class BasicFsScanner;
class ExcludeItemsManager;
class OrvAsyncEnumerator;

// The tree the user picks backup sources from: shortcut entries for the standard folders, then
// the top-level source items its owner hands over (home folder, removable volumes). A folder
// is listed on the enumerator's thread the first time a view asks for its rows, and the changes
// are applied on a 20 ms timer in slices. The enumerator hands added entries over in the order
// of the tree, so a tick inserts them as a block of rows at a time; removals and changes, which
// look their name up among all the children, keep a small share of a tick.
//
// The top-level source items are borrowed from the owner's root: they stay the owner's and
// must outlive the model's use of them (reset() or deletion gives them back). GUI thread only.
class BackupSourceModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using VolumeSource = std::function<OrvVolumeInfoList()>;

    static constexpr int POPULATE_INTERVAL_MS = 20;
    // A tick's budget: an added entry costs one unit, any other record OTHER_RECORD_COST (at most
    // 25 of those a tick). Added entries go in at most MAX_INSERTS_PER_TICK blocks of rows.
    static constexpr int RECORDS_PER_TICK = 4000;
    static constexpr int OTHER_RECORD_COST = RECORDS_PER_TICK / 25;
    static constexpr int MAX_INSERTS_PER_TICK = 64;

    explicit BackupSourceModel(QObject* parent = nullptr);
    ~BackupSourceModel() override;

    // Mounted volumes for splitting a path at its volume root; DeviceInfo's list by default.
    void setVolumeSource(VolumeSource source);

    void setRootItem(OrvFsItem* root);
    void reset();
    // A mounted volume (home counts) becomes a top-level source item, a standard folder's path
    // gets its shortcut entry back; any other path changes nothing. sourceRoot is the owner's
    // root, which keeps its children in the tree's order.
    void addSourcePath(const QString& path, OrvFsItem* sourceRoot);
    // Removes the shortcut entry or the top-level item of the path (with the entries under it),
    // also of a volume still mounted (it has become excluded).
    void removeSourcePath(const QString& path, OrvFsItem* sourceRoot);
    void refreshFolder(const QModelIndex& index);
    // While held no listing is asked for or applied, and folders waiting for their first
    // listing go back to unlisted, so a thread walking the tree lists them itself (and shows
    // no rows of a folder it is listing). Once released, the results that came meanwhile are
    // applied on the next ticks (names listed already are skipped).
    void setListingsHeld(bool held);
    bool listingsHeld() const { return m_listingsHeld; }
    // While paused the listings that come are kept, not applied: a thread outside reads the tree
    // without a lock. Asking for listings goes on; the results are applied after the pause.
    void setRecordsPaused(bool paused) { m_recordsPaused = paused; }
    bool recordsPaused() const { return m_recordsPaused; }

    // Both list folders on the way synchronously and process events while a listing is
    // pending; when the tree changes meanwhile (an item removed, a reset) they give up.
    OrvFsItem* findItemByPath(const QString& path);
    QPersistentModelIndex indexForPath(const QString& path);

    // Bumped by reset, setRootItem and every removal: a caller that holds items across a wait
    // compares it before touching them again.
    quint64 generation() const { return m_generation; }
    OrvFsItem* rootItem() const { return m_rootItem; }
    const OrvFsItemList& shortcutItems() const { return m_shortcutItems; }
    // Listing requests posted to the enumerator since construction.
    int requestsPosted() const { return m_requestsPosted; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the check-box kind role: 0 checks the item and everything below it, any other
    // value unchecks them; the ancestors re-derive. Emits nothing: the views repaint.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Checks the items at the paths (dropped files, search hits); itemsAdded carries the ones
    // it checked, leaving out paths already covered by a checked folder and paths not found.
    void checkPaths(const QStringList& paths);
    // Checks or unchecks the item at a path that exists on disk, listing folders on the way;
    // itemAdded with it. Nothing is emitted when the path is gone or not in the tree.
    void setPathChecked(const QString& path, bool checked);
    // As setPathChecked, but stops without a signal at an item that has the state already.
    void setPathCheckStateIfNeeded(const QString& path, bool checked);

public slots:
    void onPopulateTimer();

signals:
    void itemsAdded(OrvFsItemList filesList);
    void itemAdded(OrvFsItem* item);
    void itemsRemoved(OrvFsItemList items);
    void itemsChanged(uchar change, OrvFsItemList items, int remainingItems);

private:
    friend class BackupSourceModelTestAccess;

    struct PendingTask
    {
        QPersistentModelIndex folder;
        FsChangeRecordList records;
        int next = 0;
    };

    struct Shortcut
    {
        QString path;
        int location;
    };

    // The default backup shortcuts, expanded, in native separators.
    QList<Shortcut> shortcuts() const;
    QStringList excludedPaths() const;
    // The place of a mounted volume among the top-level source items; -1 when not mounted.
    int sourceRowOf(const QString& path) const;
    bool addShortcutForPath(const QString& path);
    bool removeShortcutForPath(const QString& path);
    void updateShortcutNames();
    OrvFsItem* itemOf(const QModelIndex& index) const;
    QModelIndex indexOf(OrvFsItem* item) const;
    // Requests a listing for a NotPopulated folder; true when one was posted.
    bool requestListing(OrvFsItem* item, const QModelIndex& index) const;
    QStringList splitPath(const QString& path) const;
    // Waits while the folder is being listed; false when the tree changed meanwhile or the
    // listing cannot finish (no timer, or called from inside a tick).
    bool waitForListing(OrvFsItem* item, quint64 generation);
    // Lists a NotPopulated folder with the synchronous scanner; false when the tree changed.
    bool listNow(OrvFsItem* item, quint64 generation, bool processEvents);
    OrvFsItem* walkPath(const QString& path, bool processEvents);
    // Waits for or runs the listing of a folder a path walk goes through; false when the walk
    // must give up (tree changed, listing cannot finish).
    bool ensureListed(OrvFsItem* item, quint64 generation);
    // The child named part, or, when its full path is excluded (listings leave it out), a new
    // folder item inserted at its sorted place.
    OrvFsItem* childOrExcluded(OrvFsItem* item, const QString& part, const QStringList& excluded);
    // The items of the list still in the tree (pointers compared only, never followed).
    OrvFsItemList stillInTree(const OrvFsItemList& items) const;
    void setItemChecked(OrvFsItem* item, int state);
    // Stops the timer and the enumerator and drops every request and task.
    void stopListing();
    // Folders whose listing will never arrive (queues emptied) go back to NotPopulated.
    void dropListings();
    void clear();
    // Applies the listings that came, at most budget records (all for a negative budget).
    void applyListings(int budget);
    void applyRecord(const QPersistentModelIndex& folderIndex, const FsChangeRecord& record, int remaining);
    // The task's next record, moved out of its list.
    static FsChangeRecord takeRecord(PendingTask& task);
    // The item an Added record describes, checked as its parent; null for a record not well formed.
    OrvFsItem* addedItem(const OrvFsItem* folder, const FsChangeRecord& record) const;
    // One item at its sorted place (nothing when the name is listed already), with its signals.
    void insertAdded(OrvFsItem* folder, const QPersistentModelIndex& folderIndex, OrvFsItem* item, int remaining);
    // The Added records at the front of the task while they come in the tree's order, at most
    // `budget` records and the row insertions left of MAX_INSERTS_PER_TICK (counted in
    // `inserts`; none counted when null); returns the records taken, at least one.
    int applyAddedRun(PendingTask& task, int budget, int* inserts);
    void applyRemoved(OrvFsItem* folder, const QPersistentModelIndex& folderIndex, const FsChangeRecord& record,
                      int remaining);
    void applyChanged(OrvFsItem* folder, const QPersistentModelIndex& folderIndex, const FsChangeRecord& record,
                      int remaining);
    void applyUnlistable(OrvFsItem* folder, const QPersistentModelIndex& folderIndex, int remaining);

    OrvFsItem* m_rootItem = nullptr;
    // The owner's root, whose children are shown; they get it back as parent on clear().
    OrvFsItem* m_sourceRoot = nullptr;
    OrvFsItemList m_shortcutItems;
    // The owner's items shown at the top level (not owned).
    OrvFsItemList m_borrowedItems;
    std::unique_ptr<QTimer> m_populateTimer;
    std::unique_ptr<OrvAsyncEnumerator> m_enumerator;
    std::unique_ptr<BasicFsScanner> m_scanner;
    QList<PendingTask> m_pendingTasks;
    int m_headerHeight = 8;
    QPointer<ExcludeItemsManager> m_excludeManager;
    VolumeSource m_volumeSource;
    quint64 m_generation = 0;
    bool m_applying = false;
    bool m_listingsHeld = false;
    bool m_recordsPaused = false;
    mutable int m_requestsPosted = 0;
};
