/*
 * Builds the restore browser's folder tree and fills it step by step. refresh empties the model
 * and lists the folder structure; its result brings the shortcut request, and the shortcuts found
 * bring file listings for the folders above them, after which the refresh ends. Work units answer
 * through queued signals, so serials tell live results from stopped ones and m_treeGeneration ties
 * a shortcut reply to its tree. One structure unit and one file unit run at a time, and later ones
 * wait. While listings are held, changes queue in m_heldWork and are applied in order on release.
 */
#include "gui/models/restore/restoremodel.h"

#include <QDebug>
#include <QSet>
#include <QSize>
#include <QVector>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"
#include "ipc/ipccommunicator.h"
#include "pathtags/tagmanager.h"
#include "processingunits/ipcreplywaitunit.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resfileversionsrunner.h"
#include "processingunits/restoredirstruct.h"
#include "processingunits/restorefilesparentdir.h"
#include "utils/jsonprocessor.h"

namespace {

// Empty parts vanish, so "/a//b/" gives a and b. The parts refer into path, which must outlive
// them.
QVector<QStringRef> pathParts(const QString& path)
{
    return path.splitRef(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The child of that name in the path tree; shortcut items stand beside it and are skipped (one
// named by a one-part path carries a top-level folder's name).
RestoreItemData* childNamed(const RestoreItemData* node, const QString& name)
{
    for (RestoreItemData* child : node->getChildren()) {
        if (child->getName() == name && !child->getLinkedCopy())
            return child;
    }
    return nullptr;
}

} // namespace

RestoreModel::RestoreModel(QObject* parent)
    : RestoreModel(nullptr, nullptr, nullptr, parent)
{
}

// A null argument falls back to the core's object. m_corePool remembers whether the pool came from
// there, since only then does runner() hand out the core's file versions runner.
RestoreModel::RestoreModel(IpcCommunicator* ipc, ProcessingManager* pool, const TagManager* tags, QObject* parent)
    : QAbstractItemModel(parent)
{
    registerRestoreItemMetaTypes();
    // Queued signals copy their arguments, which needs the type known to Qt's meta-object system;
    // the file units' done signal carries such an index.
    qRegisterMetaType<QPersistentModelIndex>("QPersistentModelIndex");
    OrvDeskCore* core = OrvDeskCore::instance();
    m_ipc = ipc ? ipc : core->getIpcCommunicator();
    m_pool = pool ? pool : core->getProcessingManager();
    m_corePool = !pool;
    m_tags = tags ? tags : core->getTagManager();
    // With no tag manager from either source the model makes its own, so tags() can dereference
    // m_tags at any time.
    if (!m_tags) {
        m_ownTags = new TagManager;
        m_tags = m_ownTags;
    }
    if (const UiScale* scale = core->getUiScale())
        m_headerHeight = scale->scale(8);
    if (m_ipc) {
        QObject::connect(m_ipc, &IpcCommunicator::backupGetShortcutsResult, this,
                         &RestoreModel::onBackupGetShortcutsResult);
        QObject::connect(m_ipc, &IpcCommunicator::disconnected, this, &RestoreModel::onLinkEvent);
        QObject::connect(m_ipc, &IpcCommunicator::connected, this, &RestoreModel::onLinkEvent);
    }
}

RestoreModel::~RestoreModel()
{
    stopUnits();
    delete m_ownTags;
}

const TagManager& RestoreModel::tags() const
{
    return *m_tags;
}

ResFileVersionsRunner* RestoreModel::runner() const
{
    return m_corePool ? OrvDeskCore::instance()->getFileVersionsRunner() : nullptr;
}

// An invalid index has a null internal pointer, so the result is null for it. Callers with an
// index that may have gone stale rely on this.
RestoreItemData* RestoreModel::itemOf(const QModelIndex& index) const
{
    return static_cast<RestoreItemData*>(index.internalPointer());
}

// The root has no parent and gives the invalid index, which is how Qt models name the top level.
QModelIndex RestoreModel::indexOfItem(const RestoreItemData* item) const
{
    if (!item || !item->getParent())
        return QModelIndex();
    return createIndex(item->row(), 0, const_cast<RestoreItemData*>(item));
}

// ---------------------------------------------------------------- loading

void RestoreModel::setDeviceId(const QString& deviceId)
{
    m_deviceId = deviceId;
    m_snapshotDate = 0;
    refresh();
}

void RestoreModel::setSnapshotDate(quint64 date)
{
    m_snapshotDate = date;
    refresh();
}

// Puts an empty tree in place and makes everything under way for the old one stale. The new
// generation number makes applyShortcuts ignore a reply, or held work, that belongs to the old
// tree.
void RestoreModel::clear()
{
    beginResetModel();
    m_rootItem = RestoreItemDataSPtr::create();
    m_specialItems.clear();
    m_hoveredIndex = QPersistentModelIndex();
    ++m_treeGeneration;
    endResetModel();
    // Comes after the reset, which has invalidated the persistent indexes: stopUnits then finds
    // null for the waiting units' folders and leaves the replaced nodes alone.
    stopUnits();
    finishRefresh();
}

// Stops the running units and deletes the waiting ones. If serials up to 6 were given out,
// m_firstLiveSerial becomes 7 and results below 7 are dropped. m_dirStructSerial and m_filesSerial
// stay set, because a stopped unit keeps its place until it reports its end.
void RestoreModel::stopUnits()
{
    // Results of every unit made so far are dropped from here on.
    m_firstLiveSerial = m_nextSerial;
    m_waitingForShortcutListings = false;
    if (ResFileVersionsRunner* line = runner())
        line->stop(m_dirStructTicket);
    else if (m_pool)
        m_pool->stopUnit(m_dirStructTicket);
    // The destroyed signal of a deleted waiting unit still arrives, but its serial is not the
    // running one's, so dirStructUnitEnded ignores it.
    delete m_pendingDirStructUnit;
    m_pendingDirStructUnit = nullptr;
    m_pendingDirStructSerial = 0;
    if (m_pool)
        m_pool->stopUnit(m_filesTicket);
    for (const auto& pending : qAsConst(m_pendingFilesUnits)) {
        // A folder whose listing never ran may be asked for again.
        if (RestoreItemData* folder = itemOf(m_unitIndexes.value(pending.second))) {
            if (folder->getContentState() == RestoreItemData::ContentLoading)
                folder->setContentState(RestoreItemData::ContentNotLoaded);
        }
        m_unitIndexes.remove(pending.second);
        delete pending.first;
    }
    m_pendingFilesUnits.clear();
}

// Starts a full reload. clear() must come before m_refreshing is set, as it ends whatever refresh
// is under way and would otherwise end this one at once.
void RestoreModel::refresh()
{
    clear();
    m_refreshing = true;
    emit refreshStarted();

    auto* unit = new RestoreDirStruct(m_deviceId, m_snapshotDate, m_ipc, m_tags);
    const quint64 serial = m_nextSerial++;
    QObject::connect(unit, &RestoreDirStruct::done, this, [this, serial](uint error, RestoreItemDataSPtr root) {
        onDirStructProcessingDone(serial, error, root);
    }, Qt::QueuedConnection);
    // Covers a unit that goes away without a result. When done came first, this second notice
    // finds another serial in m_dirStructSerial and does nothing.
    QObject::connect(unit, &QObject::destroyed, this, [this, serial] { dirStructUnitEnded(serial); },
                     Qt::QueuedConnection);
    if (m_dirStructSerial != 0) {
        // The stopped unit still waits for its reply, which would be taken for the new one's.
        delete m_pendingDirStructUnit;
        m_pendingDirStructUnit = unit;
        m_pendingDirStructSerial = serial;
    } else {
        startDirStructUnit(unit, serial);
    }
}

void RestoreModel::startDirStructUnit(RestoreDirStruct* unit, quint64 serial)
{
    if (!m_pool) {
        qWarning() << "Restore tree: no work-unit pool to list the folder structure";
        delete unit;
        finishRefresh();
        return;
    }
    // Ticket and serial are noted before the unit is handed over; from then on stopUnits reaches
    // it by ticket, not by pointer.
    m_dirStructTicket = unit->ticket();
    m_dirStructSerial = serial;
    if (ResFileVersionsRunner* line = runner())
        line->addExclusive(unit);
    else
        m_pool->addUnit(unit);
}

// Frees the place of the structure unit and starts the one waiting, if there is one. It is called
// for both done and destroyed: with serial 3 running and 5 waiting, the first call with 3 starts
// 5, and the second no longer matches and returns.
void RestoreModel::dirStructUnitEnded(quint64 serial)
{
    if (serial != m_dirStructSerial)
        return;
    m_dirStructSerial = 0;
    m_dirStructTicket = 0;
    if (RestoreDirStruct* pending = m_pendingDirStructUnit) {
        m_pendingDirStructUnit = nullptr;
        startDirStructUnit(pending, m_pendingDirStructSerial);
        m_pendingDirStructSerial = 0;
    }
}

void RestoreModel::onDirStructProcessingDone(quint64 serial, uint errorCode, RestoreItemDataSPtr rootItem)
{
    // The place is freed even for a stopped unit's result, since a newer unit may be waiting for
    // it.
    dirStructUnitEnded(serial);
    if (serial < m_firstLiveSerial)
        return; // stopped by clear(), which ended its refresh
    if (errorCode != 0) {
        qWarning() << "TODO: No error handling" << errorCode;
        finishRefresh();
        return;
    }
    if (!rootItem) {
        finishRefresh();
        return;
    }
    // The listed tree replaces the empty one as a whole. Top-level items that already carry a
    // standard location are gathered, so that updateSpecialItemsText names them along with the
    // shortcuts added later.
    beginResetModel();
    m_rootItem = rootItem;
    m_specialItems.clear();
    for (RestoreItemData* child : m_rootItem->getChildren()) {
        if (child->getStandardLocation() >= 0)
            m_specialItems.append(child);
    }
    endResetModel();
    requestShortcuts();
}

// Keeps one shortcut request out at a time, because a reply does not say which request it answers.
// If generation 4 is still out when tree 5 arrives, only m_shortcutsWanted = 5 is noted, and the
// reply to 4 triggers the next request. Zero in either field means none.
void RestoreModel::requestShortcuts()
{
    if (!m_ipc) {
        finishRefresh();
        return;
    }
    if (m_shortcutsAskedFor != 0) {
        m_shortcutsWanted = m_treeGeneration;
        return;
    }
    m_shortcutsAskedFor = m_treeGeneration;
    m_shortcutsWanted = 0;
    m_ipc->backupGetShortcuts(m_deviceId);
}

void RestoreModel::onBackupGetShortcutsResult(uint errorCode, QString response)
{
    // Copied first, because requestShortcuts below overwrites the field.
    const quint64 askedFor = m_shortcutsAskedFor;
    m_shortcutsAskedFor = 0;
    if (m_shortcutsWanted != 0) {
        // The newer tree's request was kept back until this reply was out of the way.
        if (m_shortcutsWanted == m_treeGeneration)
            requestShortcuts();
        else
            m_shortcutsWanted = 0;
    }
    if (askedFor == 0 || askedFor != m_treeGeneration)
        return; // asked for a tree that is gone, or not asked for at all
    // Adding shortcuts inserts rows, so it waits until the listings are released; the generation
    // goes along to be tested again then.
    if (listingsHeld()) {
        m_heldWork.append([this, askedFor, errorCode, response] { applyShortcuts(askedFor, errorCode, response); });
        return;
    }
    applyShortcuts(askedFor, errorCode, response);
}

// Ends the outstanding request with an error reply, which frees the place for the next one and
// lets a waiting refresh finish.
void RestoreModel::onLinkEvent()
{
    // A request out over a link that dropped is never answered.
    if (m_shortcutsAskedFor != 0)
        onBackupGetShortcutsResult(IpcReplyWaitUnit::LINK_LOST_ERROR, QString());
}

void RestoreModel::applyShortcuts(quint64 generation, uint errorCode, const QString& response)
{
    // Held work can run after a further refresh, so the test made on arrival is repeated here.
    if (generation != m_treeGeneration)
        return;
    if (errorCode != 0) {
        qWarning() << "Backup get shortcuts error! Error: " << errorCode;
        finishRefresh();
        return;
    }
    const QVariantMap reply = JsonProcessor::parseData(response.toUtf8()).toMap();
    const BackupShortcutDataList shortcuts = GuiUtils::getDefaultBackupShortcuts();
    int added = 0;
    // Each shortcut is inserted at row 0, so going backwards keeps the order: A, B, C are added as
    // C, B, A and show as A, B, C.
    for (int i = shortcuts.size() - 1; i >= 0; --i) {
        if (addShortcut(shortcuts.at(i), reply))
            ++added;
    }
    // Must be set before updateSpecialItemsText, which shows it as the home item's name.
    m_homePath = reply.value(tags().getSpecialDirTag(QStandardPaths::HomeLocation)).toString();
    updateSpecialItemsText();
    if (!m_refreshing)
        return;
    // With no listing to wait for, nothing else would end the refresh.
    if (added == 0) {
        finishRefresh();
        return;
    }
    m_waitingForShortcutListings = true;
    // The listings may already be done, or none may have started: a shortcut to a top-level folder
    // has no folders above it to list.
    finishShortcutListingsIfDone();
}

// Ends the refresh once no file unit runs or waits and no held work is left. The held work counts
// because a unit's destroyed signal can free its place while its result is still queued there.
void RestoreModel::finishShortcutListingsIfDone()
{
    if (m_waitingForShortcutListings && m_filesSerial == 0 && m_pendingFilesUnits.isEmpty() && m_heldWork.isEmpty())
        finishRefresh();
}

// Holds nest, and each call needs its own releaseListings; after two holds the first release
// changes nothing and the second applies the queue.
void RestoreModel::holdListings()
{
    ++m_listingHolds;
}

void RestoreModel::releaseListings()
{
    if (m_listingHolds == 0 || --m_listingHolds > 0)
        return;
    // What came meanwhile, in order; work queued while applying it runs at once.
    QVector<std::function<void()>> work;
    // Swapped into a local vector, so that a step which queues new work does not alter the vector
    // being walked.
    work.swap(m_heldWork);
    for (const auto& step : qAsConst(work))
        step();
    finishShortcutListingsIfDone();
}

// Adds a top-level item that stands for a folder deeper in the tree. Returns false, with nothing
// changed, when the reply has no path for the tag, the folder is not in the tree, or it is linked
// already.
bool RestoreModel::addShortcut(const BackupShortcutData& shortcut, const QVariantMap& reply)
{
    const QString tag = shortcut.value(0).toString();
    const QString path = reply.value(tag).toString();
    if (path.isEmpty() || pathParts(path).isEmpty())
        return false;
    RestoreItemData* folder = findItemByPath(path);
    // A later reply for the same tree must not link the folder a second time.
    if (!folder || folder == m_rootItem.data() || folder->getSource())
        return false;

    beginInsertRows(QModelIndex(), 0, 0);
    auto* item = new RestoreItemData(path, true, 0, false, 0, 0, 0, QString(), 0);
    item->setStandardLocation(tags().getSpecialDirId(tag));
    m_specialItems.append(item);
    m_rootItem->insertChild(0, item);
    // Linked before endInsertRows tells the views about the row: rowCount gives 0 for a linked
    // item, so they see it without children from the start.
    item->setLinkedCopy(folder);
    item->setCheckState(int(folder->getCheckState()));
    endInsertRows();

    // Lists the folders above the target, not the target itself.
    processAncestorDirs(path);
    return true;
}

// The home item shows the path from the reply, other special items the name of their standard
// location.
void RestoreModel::updateSpecialItemsText()
{
    for (RestoreItemData* item : qAsConst(m_specialItems)) {
        const int id = item->getStandardLocation();
        item->setDisplayName(id == QStandardPaths::HomeLocation
                                 ? m_homePath
                                 : GuiUtils::getStandardLocationName(QStandardPaths::StandardLocation(id)));
        const QModelIndex index = indexOfItem(item);
        emit dataChanged(index, index);
    }
}

// Reached from several ends of a refresh; the flag lets refreshFinished go out once for each
// refreshStarted.
void RestoreModel::finishRefresh()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    m_waitingForShortcutListings = false;
    emit refreshFinished();
}

// Asks for the files of one folder. The content state goes from not loaded to loading to loaded,
// and only a folder not loaded is taken, so repeated calls while a unit waits or runs add no
// second one.
void RestoreModel::processFilesParentDir(const QModelIndex& folderIndex)
{
    if (listingsHeld()) {
        // Marking the folder as loading writes to a node the reading unit may be at.
        m_heldWork.append([this, index = QPersistentModelIndex(folderIndex)] {
            if (index.isValid())
                processFilesParentDir(index);
        });
        return;
    }
    RestoreItemData* folder = folderIndex.isValid() ? itemOf(folderIndex) : nullptr;
    if (folder && folder->getLinkedCopy()) {
        // A shortcut shows no rows: its folder's files are loaded.
        processFilesParentDir(indexOfItem(folder->getLinkedCopy()));
        return;
    }
    if (!folder || folder->getContentState() != RestoreItemData::ContentNotLoaded)
        return;
    folder->setContentState(RestoreItemData::ContentLoading);

    const QPersistentModelIndex index(folderIndex);
    auto* unit = new RestoreFilesParentDir(index, m_deviceId, uint(m_snapshotDate), m_ipc);
    const quint64 serial = m_nextSerial++;
    // Lets stopUnits and startFilesUnit find the folder again from the serial and undo its loading
    // state.
    m_unitIndexes.insert(serial, index);
    QObject::connect(unit, &RestoreFilesParentDir::done, this,
                     [this, serial](uint error, QPersistentModelIndex selected, RestoreItemDataSPtr root) {
                         onFilesParentDirProcessingDone(serial, error, selected, root);
                     }, Qt::QueuedConnection);
    QObject::connect(unit, &QObject::destroyed, this, [this, serial] {
        m_unitIndexes.remove(serial);
        filesUnitEnded(serial);
    }, Qt::QueuedConnection);
    // One file unit runs at a time; the others start in the order they were asked for.
    if (m_filesSerial != 0)
        m_pendingFilesUnits.append(qMakePair(unit, serial));
    else
        startFilesUnit(unit, serial);
}

void RestoreModel::startFilesUnit(RestoreFilesParentDir* unit, quint64 serial)
{
    if (!m_pool) {
        qWarning() << "Restore tree: no work-unit pool to list a folder";
        // Back to not loaded, or the folder would stay marked as loading and later requests would
        // be turned away.
        if (RestoreItemData* folder = itemOf(m_unitIndexes.value(serial)))
            folder->setContentState(RestoreItemData::ContentNotLoaded);
        delete unit;
        return;
    }
    m_filesTicket = unit->ticket();
    m_filesSerial = serial;
    m_pool->addUnit(unit);
}

// Frees the place and starts the next waiting unit. Like its counterpart for the structure unit it
// is called for both done and destroyed, and the serial test makes the later call harmless.
void RestoreModel::filesUnitEnded(quint64 serial)
{
    if (serial != m_filesSerial)
        return;
    m_filesSerial = 0;
    m_filesTicket = 0;
    if (!m_pendingFilesUnits.isEmpty()) {
        const auto next = m_pendingFilesUnits.takeFirst();
        startFilesUnit(next.first, next.second);
    }
    finishShortcutListingsIfDone();
}

void RestoreModel::processFilesParentDirByPath(const QString& path)
{
    const RestoreItemData* item = findItemByPath(path);
    // An empty path finds the root, which has no index and is left out, as is a path not in the
    // tree.
    if (item && item != m_rootItem.data())
        processFilesParentDir(indexOfItem(item));
}

// Asks for each folder above the last part: "a/b/c" lists "a/" and then "a/b/".
void RestoreModel::processAncestorDirs(const QString& path)
{
    const QVector<QStringRef> parts = pathParts(path);
    QString prefix;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        prefix += parts.at(i) + QLatin1Char('/');
        processFilesParentDirByPath(prefix);
    }
}

void RestoreModel::onFilesParentDirProcessingDone(quint64 serial, uint errorCode, QPersistentModelIndex selectedIndex,
                                                  RestoreItemDataSPtr processedItemsRoot)
{
    if (listingsHeld()) {
        m_heldWork.append([this, serial, errorCode, selectedIndex, processedItemsRoot] {
            onFilesParentDirProcessingDone(serial, errorCode, selectedIndex, processedItemsRoot);
        });
        return;
    }
    // The index has turned invalid if the tree was replaced meanwhile; the result is then dropped,
    // but the unit's place is still freed at the end.
    RestoreItemData* folder = selectedIndex.isValid() ? itemOf(selectedIndex) : nullptr;
    if (folder) {
        if (serial < m_firstLiveSerial || (errorCode == 0 && !processedItemsRoot)) {
            // Stopped: a later request may load the folder.
            if (folder->getContentState() == RestoreItemData::ContentLoading)
                folder->setContentState(RestoreItemData::ContentNotLoaded);
        } else if (errorCode != 0) {
            qWarning() << "TODO: No error handling" << errorCode;
            folder->setContentState(RestoreItemData::ContentNotLoaded);
        } else {
            mergeListing(folder, selectedIndex, processedItemsRoot.data());
        }
    }
    filesUnitEnded(serial);
}

// Merges a listing into a folder without replacing nodes already there, so that their check state
// and indexes survive. With D (a folder) and f present and D, a, f, b listed, a is appended, f
// moves behind it and b is appended, giving D, a, f, b. Nodes the listing lacks are kept.
void RestoreModel::mergeListing(RestoreItemData* folder, const QModelIndex& folderIndex, const RestoreItemData* listing)
{
    // Names through a hash: a folder may hold thousands of files.
    QHash<QString, RestoreItemData*> present;
    present.reserve(folder->childCount());
    for (RestoreItemData* child : folder->getChildren()) {
        if (!present.contains(child->getName()))
            present.insert(child->getName(), child);
    }
    // The listing's entries in order, each either a node already there or one to add; of two
    // entries with one name the first counts.
    struct Step
    {
        RestoreItemData* present;
        const RestoreItemData* entry;
    };
    QVector<Step> steps;
    steps.reserve(listing->childCount());
    QSet<QString> seen;
    seen.reserve(listing->childCount());
    int newCount = 0;
    bool moves = false;
    for (const RestoreItemData* entry : listing->getChildren()) {
        if (seen.contains(entry->getName()))
            continue;
        seen.insert(entry->getName());
        RestoreItemData* existing = present.value(entry->getName());
        steps.append({existing, existing ? nullptr : entry});
        if (!existing)
            ++newCount;
        else if (!existing->isFolder())
            moves = true;
    }

    // Taken before rows are added, both to decide the state of new entries and to see below
    // whether the folder's state changed.
    const quint32 oldState = folder->getCheckState();
    QSet<const RestoreItemData*> toSignal;
    if (newCount > 0) {
        // New entries are checked only if the folder is not unchecked and carries its own
        // selection mark. Where it was only partially checked, they are also noted for a signal
        // each.
        const bool checkNew = oldState != Qt::Unchecked && folder->isOwnSelected();
        const bool partial = oldState == Qt::PartiallyChecked;
        // New entries go at the end, announced there; files already present move behind them
        // in listing order, each with its own move, so that views follow.
        int i = 0;
        while (i < steps.size()) {
            if (steps.at(i).present) {
                RestoreItemData* existing = steps.at(i).present;
                const int row = moves && !existing->isFolder() ? folder->indexOf(existing) : -1;
                const int count = folder->childCount();
                // A file already last needs no move, and Qt refuses a move of a row to its own
                // place. The destination count means behind the last row.
                if (row >= 0 && row != count - 1 && beginMoveRows(folderIndex, row, row, folderIndex, count)) {
                    folder->appendChild(folder->takeChild(row));
                    endMoveRows();
                }
                ++i;
                continue;
            }
            int end = i;
            // Neighbouring new entries go in as one insert: three of them in a folder with 2
            // children are announced as rows 2 to 4.
            while (end < steps.size() && !steps.at(end).present)
                ++end;
            const int first = folder->childCount();
            beginInsertRows(folderIndex, first, first + (end - i) - 1);
            for (; i < end; ++i) {
                // The listing keeps its own nodes, so the folder gets copies.
                RestoreItemData* copy = steps.at(i).entry->clone();
                folder->appendChild(copy);
                if (checkNew) {
                    copy->setCheckState(Qt::Checked);
                    if (partial)
                        toSignal.insert(copy);
                }
            }
            endInsertRows();
        }
    }
    folder->setContentState(RestoreItemData::ContentLoaded);
    // The mark has served its purpose once the files are in; from here the state is worked out by
    // updateCheckState.
    folder->setOwnSelected(false);
    folder->updateCheckState();
    if (folder->getCheckState() != oldState) {
        folder->updateParentsCheckState();
        emit dataChanged(folderIndex, folderIndex);
        emit itemChecked(folderIndex);
    }
    // Sent only now because the moves above change row numbers: the rows are read from the final
    // order.
    if (!toSignal.isEmpty()) {
        const QList<RestoreItemData*>& children = folder->getChildren();
        for (int row = 0; row < children.size(); ++row) {
            if (toSignal.contains(children.at(row)))
                emit itemChecked(createIndex(row, 0, children.at(row)));
        }
    }
}

// ---------------------------------------------------------------- lookup and insertion

RestoreItemData* RestoreModel::findItemByPath(const QString& path) const
{
    // Each part leads one level down, and a missing one gives null. A path without parts returns
    // the root, which callers have to tell apart.
    RestoreItemData* node = m_rootItem.data();
    for (const QStringRef& part : pathParts(path)) {
        if (!node)
            break;
        node = childNamed(node, part.toString());
    }
    return node;
}

QPersistentModelIndex RestoreModel::findIndexByPath(const QString& path) const
{
    if (pathParts(path).isEmpty())
        return QPersistentModelIndex();
    return QPersistentModelIndex(indexOfItem(findItemByPath(path)));
}

void RestoreModel::insertChildAt(RestoreItemData* parent, int row, RestoreItemData* child)
{
    beginInsertRows(indexOfItem(parent), row, row);
    parent->insertChild(row, child);
    endInsertRows();
}

// Puts item at path, creating the folders on the way, and takes it over. If an entry of that name
// exists, item is deleted and the existing node returned, so callers must go on with the returned
// pointer. For "a/b/c" item is renamed to c and placed in b.
RestoreItemData* RestoreModel::insertItem(const QString& path, RestoreItemData* item, bool keepItemState)
{
    if (!item)
        return nullptr;
    if (!m_rootItem) {
        beginResetModel();
        m_rootItem = RestoreItemDataSPtr::create();
        endResetModel();
    }
    const QVector<QStringRef> parts = pathParts(path);
    if (!parts.isEmpty())
        item->setName(parts.last().toString());
    RestoreItemData* folder = m_rootItem.data();
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const QString name = parts.at(i).toString();
        RestoreItemData* next = childNamed(folder, name);
        if (!next) {
            next = new RestoreItemData(name, true, 0, false, 0, 0, 0, QString(), 0);
            // A top-level name can be a tag: only the display name is expanded, while the name
            // itself stays as childNamed looks for it.
            if (folder == m_rootItem.data()) {
                QString text = name;
                tags().expandToPath(text);
                next->setDisplayName(text);
            }
            insertChildAt(folder, folder->getInsertPosition(next), next);
        }
        folder = next;
    }

    if (RestoreItemData* existing = childNamed(folder, item->getName())) {
        // With keepItemState the existing node takes over the new item's check state before that
        // item is deleted.
        if (keepItemState && item->getCheckState() != existing->getCheckState()) {
            existing->setCheckState(int(item->getCheckState()));
            existing->updateParentsCheckState();
        }
        delete item;
        return existing;
    }
    insertChildAt(folder, folder->getInsertPosition(item), item);
    // In a partially checked folder the item keeps its own state and the folders above are left as
    // they are. Otherwise it takes the folder's state, unless keepItemState is set, and the
    // folders above are updated.
    if (folder->getCheckState() != Qt::PartiallyChecked) {
        if (!keepItemState)
            item->setCheckState(int(folder->getCheckState()));
        item->updateParentsCheckState();
    }
    return item;
}

// ---------------------------------------------------------------- model interface

QModelIndex RestoreModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex asks rowCount, so a shortcut, which has no rows, gives no child indexes either.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    const RestoreItemData* node = parent.isValid() ? itemOf(parent) : m_rootItem.data();
    RestoreItemData* child = node ? node->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex RestoreModel::parent(const QModelIndex& index) const
{
    const RestoreItemData* item = index.isValid() ? itemOf(index) : nullptr;
    RestoreItemData* parentItem = item ? item->getParent() : nullptr;
    // Top-level items have the root as parent, and the root has no index of its own.
    if (!parentItem || !parentItem->getParent())
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int RestoreModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0 || !m_rootItem)
        return 0;
    const RestoreItemData* item = parent.isValid() ? itemOf(parent) : m_rootItem.data();
    if (!item || item->getLinkedCopy())
        return 0;
    return item->childCount();
}

int RestoreModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant RestoreModel::data(const QModelIndex& index, int role) const
{
    const RestoreItemData* item = index.isValid() ? itemOf(index) : nullptr;
    if (!item)
        return QVariant();
    switch (role) {
    case DisplayNameRole: return item->getShownName();
    // The role runs opposite to Qt's values: checked (2) gives 0, partially checked 1 and
    // unchecked (0) gives 2.
    case CheckRole: return int(Qt::Checked) - int(item->getCheckState());
    case IconRole: return item->getIcon();
    case IsFolderRole: return item->isFolder();
    case SizeRole: return qulonglong(item->getSize());
    case HoveredRole: return m_hoveredIndex.isValid() && m_hoveredIndex == index;
    case SeveralVersionsRole: return item->hasSeveralVersions();
    default: return QVariant();
    }
}

bool RestoreModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    RestoreItemData* item = index.isValid() ? itemOf(index) : nullptr;
    if (!item)
        return false;
    switch (role) {
    case CheckRole:
        // Takes the same reversed values: 0 checks the item, while 1 and 2 both uncheck it.
        item->setCheckState(value.toInt() == 0 ? Qt::Checked : Qt::Unchecked);
        item->updateParentsCheckState();
        return true;
    case HoveredRole:
        // A single index is hovered at a time; a false value clears it whichever index it comes
        // with.
        m_hoveredIndex = value.toBool() ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return true;
    default:
        return QAbstractItemModel::setData(index, value, role);
    }
}

QVariant RestoreModel::headerData(int, Qt::Orientation, int role) const
{
    if (role == Qt::SizeHintRole)
        return QSize(-1, m_headerHeight);
    return QVariant();
}
