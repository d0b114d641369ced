/*
 * Presents the backup sources as a tree whose top rows are shortcut entries followed by volumes
 * borrowed from an outside source tree. Folders are listed on demand: asking for rows posts a
 * request to the enumerator, and a timer collects the results and applies their records in limited
 * portions. Calls that take a path list missing folders themselves and may run the event loop
 * while they wait. Steps that remove items raise m_generation, so code that ran events compares it
 * before touching an item pointer again.
 */
#include "gui/models/backupsourcemodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <map>
#include <QSize>
#include <QStandardPaths>

#include <limits>

#include "device/deviceinfo.h"
#include "filesystem/basicfsscanner.h"
#include "filesystem/excludeitemsmanager.h"
#include "filesystem/fsenumerationtask.h"
#include "filesystem/orvasyncenumerator.h"
#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/fsitemroledata.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"
#include "pathtags/tagmanager.h"
#include "utils/utils.h"

namespace {

// Only whole non-negative numbers count; a text or a negative value is a wrong type.
bool readUnsigned(const QVariant& value, quint64* out)
{
    // The stored type decides, not whether a conversion would work: int 7 gives 7, while the text
    // "7" and an invalid variant both return false and leave *out untouched.
    switch (value.userType()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        *out = value.toULongLong();
        return true;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong signedValue = value.toLongLong();
        // Tested before the cast, because -1 would turn into 18446744073709551615.
        if (signedValue < 0)
            return false;
        *out = static_cast<quint64>(signedValue);
        return true;
    }
    default:
        return false;
    }
}

bool isAdded(const FsChangeRecord& record)
{
    // A record whose kind cannot be read counts as not added; it then goes to applyRecord(), which
    // drops it.
    quint64 kind = 0;
    return readUnsigned(record.value(FsChange::Kind), &kind) && kind == FsChange::Added;
}

// A name listed already (a synchronous listing got there first) keeps its one row: in the
// sorted children it sits just before the insert position.
bool isListedAlready(const OrvFsItem* before, const OrvFsItem* item)
{
    // Both name and type must match, so a file and a folder of the same name are two different
    // rows. A null before means there is no earlier sibling to compare with.
    return before && before->isFolder() == item->isFolder() && before->getName() == item->getName();
}

// A bare entry name: a separator or a dot name would steer the tree outside its folder.
bool readName(const FsChangeRecord& record, QString* name)
{
    const QVariant value = record.value(FsChange::Name);
    if (value.userType() != QMetaType::QString)
        return false;
    *name = value.toString();
    return !name->isEmpty() && !name->contains(QLatin1Char('/')) && !name->contains(QDir::separator())
           && *name != QLatin1String(".") && *name != QLatin1String("..");
}

// At or below folder: "/media/usb2/x" is not below "/media/usb".
bool isBelow(const QString& path, const QString& folder)
{
    if (!path.startsWith(folder))
        return false;
    // The size comparison comes first because it keeps at(folder.size()) inside the string when
    // both paths are equal. A folder that ends in a separator, such as "/", needs no further
    // separator after it.
    return path.size() == folder.size() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())
           || path.at(folder.size()) == QLatin1Char('/') || path.at(folder.size()) == QDir::separator();
}

} // namespace

BackupSourceModel::BackupSourceModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_populateTimer(std::make_unique<QTimer>())
    , m_enumerator(std::make_unique<OrvAsyncEnumerator>())
    , m_scanner(std::make_unique<BasicFsScanner>(nullptr))
    , m_volumeSource(&DeviceInfo::getMountedVolumes)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // The core may have no exclusions yet: then nothing is excluded and nothing registered.
    m_excludeManager = core->getExcludeItemsManager();
    if (m_excludeManager) {
        m_excludeManager->registerScanner(m_enumerator.get());
        m_excludeManager->registerScanner(m_scanner.get());
    }
    // The timer is only set up here; setRootItem() starts it once there is a tree to fill.
    m_populateTimer->setInterval(POPULATE_INTERVAL_MS);
    connect(m_populateTimer.get(), &QTimer::timeout, this, &BackupSourceModel::onPopulateTimer);
    if (const UiScale* scale = core->getUiScale())
        m_headerHeight = scale->scale(m_headerHeight);
}

BackupSourceModel::~BackupSourceModel()
{
    // The timer goes first, so that no tick can reach the enumerator after its deletion below.
    m_populateTimer.reset();
    // The manager keeps calling its scanners; a deleted one must leave its list first.
    if (m_excludeManager) {
        m_excludeManager->unregisterScanner(m_enumerator.get());
        m_excludeManager->unregisterScanner(m_scanner.get());
    }
    m_enumerator.reset();
    m_scanner.reset();
    // Borrowed items are handed back here, which touches each of them, so the source tree must
    // still be alive when the model is destroyed.
    clear();
}

void BackupSourceModel::setVolumeSource(VolumeSource source)
{
    // An empty function brings back the default, since sourceRowOf() and splitPath() call the
    // source without testing it.
    m_volumeSource = source ? std::move(source) : VolumeSource(&DeviceInfo::getMountedVolumes);
}

void BackupSourceModel::setRootItem(OrvFsItem* root)
{
    // Must precede clear(): it turns requested folders back to not populated, also among the
    // borrowed items that outlive this tree. A folder left in the requested state would be refused
    // by requestListing() when it is shown again.
    stopListing();
    beginResetModel();
    clear();
    m_rootItem = new OrvFsItem(QString(), OrvFsItem::Folder);
    // Set after clear(), which needs the old source root to hand its items back and then nulls the
    // member.
    m_sourceRoot = root;

    const QStringList excluded = excludedPaths();
    for (const Shortcut& shortcut : shortcuts()) {
        if (excluded.contains(shortcut.path, Qt::CaseSensitive))
            continue;
        // An entry carries the full path as its name, which is how walkPath() below and
        // addShortcutForPath() later recognise its target.
        auto* entry = new OrvFsItem(shortcut.path, OrvFsItem::Folder);
        entry->setStandardLocation(shortcut.location);
        m_shortcutItems.append(entry);
        m_rootItem->appendChild(entry);
    }

    if (root) {
        // The same item objects now sit in both trees; root keeps them in its own child list, and
        // m_borrowedItems records which rows are not ours to delete.
        for (OrvFsItem* child : root->getChildren()) {
            m_rootItem->appendChild(child);
            m_borrowedItems.append(child);
        }
    }

    // Targets are resolved only now because walkPath() starts at m_rootItem and needs the volumes
    // there. The loop runs over a copy, since it takes unresolved entries out of m_shortcutItems.
    const OrvFsItemList entries = m_shortcutItems;
    for (OrvFsItem* entry : entries) {
        // Without events: views must not paint half a reset.
        OrvFsItem* real = walkPath(entry->getName(), false);
        if (!real || !real->isFolder()) {
            m_rootItem->removeChild(entry);
            m_shortcutItems.removeAll(entry);
            delete entry;
            continue;
        }
        entry->setLinkedCopy(real);
        entry->setCheckState(static_cast<int>(real->getCheckState()));
    }

    const QString homePath = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    // A volume mounted at the home path is a shortcut and a borrowed item at once. It has no
    // linked copy, which is how other methods tell it from a shortcut entry.
    for (OrvFsItem* item : qAsConst(m_borrowedItems)) {
        if (item->getName() != homePath)
            continue;
        item->setStandardLocation(QStandardPaths::HomeLocation);
        m_shortcutItems.append(item);
        updateShortcutNames();
        break;
    }

    // Listing runs again before endResetModel(), because views ask for rows as soon as the reset
    // ends and those calls may post requests.
    m_populateTimer->start();
    m_enumerator->restart();
    endResetModel();
}

void BackupSourceModel::addSourcePath(const QString& path, OrvFsItem* sourceRoot)
{
    // A path that is a configured shortcut, shown already or added now, is settled by
    // addShortcutForPath(). Anything else goes on as a volume.
    if (!m_rootItem || addShortcutForPath(path))
        return;
    const int row = sourceRowOf(path);
    const QStringList excluded = excludedPaths();
    if (row < 0 || excluded.contains(path, Qt::CaseSensitive))
        return;
    for (const OrvFsItem* child : m_rootItem->getChildren()) {
        // Shown already: a second mount report must not give a second row.
        if (!child->getLinkedCopy() && child->getName() == path)
            return;
    }
    const QString homePath = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    const bool homeShown = m_rootItem->findChild(homePath) != nullptr;
    // A shown home volume is counted twice, once in m_shortcutItems and once among the volumes, so
    // one is taken off. With 3 entries, home as volume 0 and the new one as volume 1, the row is 4
    // + 1 - 1 = 4, right after home in row 3.
    const int offset = homeShown ? row - 1 : row;
    const int modelRow = qBound(0, m_shortcutItems.size() + offset, m_rootItem->childCount());
    OrvFsItem* owner = sourceRoot ? sourceRoot : m_sourceRoot;

    auto* item = new OrvFsItem(path, OrvFsItem::Folder);
    beginInsertRows(QModelIndex(), modelRow, modelRow);
    if (owner) {
        // The owner's list keeps the tree's order, so the next setRootItem shows the same.
        const int entries = m_rootItem->childCount() - m_borrowedItems.size();
        // Taking the entries off turns the model row into a place among the volumes: row 4 with 3
        // entries is place 1 in the owner's list.
        owner->insertChild(qBound(0, modelRow - entries, owner->childCount()), item);
    }
    m_rootItem->insertChild(modelRow, item);
    m_borrowedItems.append(item);
    m_rootItem->updateCheckState();
    endInsertRows();

    // Read after the insertion, as the loop below may run events through addShortcutForPath().
    // Once the generation has moved on, item may be deleted and must not be used.
    const quint64 generation = m_generation;
    for (const Shortcut& shortcut : shortcuts()) {
        // Shortcut folders that lie on the new volume can be resolved only now that the volume is
        // in the tree.
        if (isBelow(shortcut.path, path) && !excluded.contains(shortcut.path, Qt::CaseSensitive))
            addShortcutForPath(shortcut.path);
        if (!m_rootItem || generation != m_generation)
            return;
    }
    if (path == homePath) {
        item->setStandardLocation(QStandardPaths::HomeLocation);
        item->setDisplayName(GuiUtils::getStandardLocationName(QStandardPaths::HomeLocation));
        m_shortcutItems.append(item);
    }
}

void BackupSourceModel::removeSourcePath(const QString& path, OrvFsItem* sourceRoot)
{
    // Shortcut entries are tried first; removeShortcutForPath() refuses a path that is a mounted
    // volume, which then continues here.
    if (!m_rootItem || removeShortcutForPath(path))
        return;
    const QString name = QDir::fromNativeSeparators(path);
    OrvFsItem* item = nullptr;
    for (OrvFsItem* child : m_rootItem->getChildren()) {
        // Entries with a linked copy are skipped because one may have the same path as the volume.
        if (!child->getLinkedCopy() && QDir::fromNativeSeparators(child->getPath()) == name) {
            item = child;
            break;
        }
    }
    if (!item)
        return;
    m_shortcutItems.removeAll(item);
    const QString itemPath = QDir::fromNativeSeparators(item->getPath());
    // Entries that point into this volume must go before it does, or their links would lead to
    // deleted folders. The copy is needed because removeShortcutForPath() edits m_shortcutItems.
    const OrvFsItemList entries = m_shortcutItems;
    for (OrvFsItem* entry : entries) {
        if (entry->getLinkedCopy() && isBelow(QDir::fromNativeSeparators(entry->getPath()), itemPath))
            removeShortcutForPath(entry->getPath());
    }

    // Read after the entries are gone, since they stand above the volumes: a volume in row 4 moves
    // to row 3 when one entry is removed.
    const int row = item->row();
    OrvFsItem* owner = sourceRoot ? sourceRoot : m_sourceRoot;
    beginRemoveRows(QModelIndex(), row, row);
    m_rootItem->removeChild(item);
    if (owner)
        owner->removeChild(item);
    m_borrowedItems.removeAll(item);
    item->setParent(nullptr);
    // Raised before the signals and the delete, so that a path walk waiting in an outer event loop
    // gives up instead of using the item.
    ++m_generation;
    emit itemsRemoved(OrvFsItemList{item});
    emit itemsChanged(FsChange::Removed, OrvFsItemList{item}, 0);
    // Tested again because a receiver of the two signals may have reset the model. The item itself
    // is out of both trees by now and is deleted only after the receivers have seen it.
    if (m_rootItem)
        m_rootItem->updateCheckState();
    delete item;
    endRemoveRows();
}

void BackupSourceModel::reset()
{
    stopListing();
    beginResetModel();
    clear();
    endResetModel();
}

void BackupSourceModel::setListingsHeld(bool held)
{
    if (held && !m_listingsHeld && m_rootItem) {
        // A listing half applied would be listed again by the walker, with its rows twice.
        applyListings(-1);
        // A folder still waiting for its first listing is the walker's to list; one waiting
        // for a refresh keeps its rows and gets the refresh after the release.
        OrvFsItemList stack{m_rootItem};
        // Walks the tree after applyListings(), so requests that views posted in response to the
        // new rows are turned back as well.
        while (!stack.isEmpty()) {
            OrvFsItem* item = stack.takeLast();
            if (item->getPopulationState() == OrvFsItem::PopulationRequested)
                item->setPopulationState(item->childCount() > 0 ? OrvFsItem::Populated : OrvFsItem::NotPopulated);
            for (OrvFsItem* child : item->getChildren()) {
                if (child->isFolder())
                    stack.append(child);
            }
        }
    }
    // Releasing only clears the flag: the next timer tick applies what has gathered, and the next
    // call for rows posts requests again.
    m_listingsHeld = held;
}

void BackupSourceModel::refreshFolder(const QModelIndex& index)
{
    // Unlike requestListing(), this also lists a populated folder again. Its rows stay while the
    // request runs, and a folder already waiting is not asked for twice.
    OrvFsItem* item = itemOf(index);
    if (m_listingsHeld || !item || !item->isFolder() || item->getPopulationState() == OrvFsItem::PopulationRequested)
        return;
    item->setPopulationState(OrvFsItem::PopulationRequested);
    m_enumerator->addRequest(FsEnumerationTask(QPersistentModelIndex(index)));
    ++m_requestsPosted;
}

OrvFsItem* BackupSourceModel::findItemByPath(const QString& path)
{
    return walkPath(path, true);
}

QPersistentModelIndex BackupSourceModel::indexForPath(const QString& path)
{
    // Remembered before the walk, which may run events; a changed value means the item found may
    // no longer exist.
    const quint64 generation = m_generation;
    OrvFsItem* item = walkPath(path, true);
    if (!item || generation != m_generation)
        return QPersistentModelIndex();
    // The folder found is listed too, so that its rows are there for the caller.
    if (item->isFolder()) {
        // A listing under way is awaited first. The folder is scanned here only if it is still
        // unlisted after that.
        if (!waitForListing(item, generation))
            return QPersistentModelIndex();
        if (item->getPopulationState() == OrvFsItem::NotPopulated && !listNow(item, generation, true))
            return QPersistentModelIndex();
    }
    return QPersistentModelIndex(indexOf(item));
}

QModelIndex BackupSourceModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() calls rowCount(), so asking for an index under an unlisted folder already posts
    // its listing and yields an invalid index until rows arrive.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    OrvFsItem* item = parent.isValid() ? itemOf(parent) : m_rootItem;
    if (!item || requestListing(item, parent))
        return QModelIndex();
    OrvFsItem* child = item->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex BackupSourceModel::parent(const QModelIndex& index) const
{
    OrvFsItem* item = itemOf(index);
    if (!item)
        return QModelIndex();
    OrvFsItem* parentItem = item->getParent();
    // m_rootItem is not visible to views: its children are top-level rows and therefore have an
    // invalid parent.
    if (!parentItem || parentItem == m_rootItem)
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int BackupSourceModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0 || !m_rootItem)
        return 0;
    OrvFsItem* item = parent.isValid() ? itemOf(parent) : m_rootItem;
    // A shortcut entry is a leaf; its contents are shown under the real folder it links to.
    if (!item || item->getLinkedCopy())
        return 0;
    // While held, a folder in the walker's hands gets its rows on its own thread: none yet here.
    if (m_listingsHeld && item->getPopulationState() == OrvFsItem::PopulationRequested)
        return 0;
    requestListing(item, parent);
    // Zero for a folder never listed; a folder whose listing was dropped keeps the rows it had.
    return item->childCount();
}

int BackupSourceModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QVariant BackupSourceModel::data(const QModelIndex& index, int role) const
{
    const OrvFsItem* item = itemOf(index);
    if (!item)
        return QVariant();
    switch (role) {
    case FileItemRole::CheckKindRole:
        return FileItemRole::checkKindFromState(static_cast<int>(item->getCheckState()));
    case FileItemRole::ChildCountRole:
        return item->childCount();
    default:
        return fs_item_role_data::commonData(item, role);
    }
}

QVariant BackupSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(section)
    Q_UNUSED(orientation)
    return role == Qt::SizeHintRole ? QVariant(QSize(-1, m_headerHeight)) : QVariant();
}

Qt::ItemFlags BackupSourceModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? QAbstractItemModel::flags(index) : Qt::NoItemFlags;
}

bool BackupSourceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != FileItemRole::CheckKindRole)
        return QAbstractItemModel::setData(index, value, role);
    OrvFsItem* item = itemOf(index);
    if (!item)
        return false;
    // The role's value is a kind, not a Qt::CheckState: 0 checks the item and any other number
    // unchecks it.
    setItemChecked(item, value.toInt() == 0 ? Qt::Checked : Qt::Unchecked);
    return true;
}

void BackupSourceModel::checkPaths(const QStringList& paths)
{
    OrvFsItemList result;
    // Keys: a parent path with its separator; the folder the last walk under it ended in.
    std::map<QString, OrvFsItem*> cache;
    const QStringList excluded = excludedPaths();
    const QChar separator = QDir::separator();
    quint64 generation = m_generation;

    for (QString path : paths) {
        // Keeps the window responsive between paths, but lets slots change or reset the tree,
        // hence the generation test right after it.
        QCoreApplication::processEvents();
        if (generation != m_generation) {
            // Items found before may be gone: the cache is dropped, the result pruned.
            cache.clear();
            result = stillInTree(result);
            generation = m_generation;
        }
        // Tested for each path, since the events above may have ended in reset(), which leaves no
        // root.
        if (!m_rootItem)
            break;
        path = QDir::toNativeSeparators(path);
        // The length test keeps "/" whole, while "/srv/data/" loses its last separator.
        if (path.size() > 1 && path.endsWith(separator))
            path.chop(1);
        const QString key = GuiUtils::getParentPath(path) + separator;

        OrvFsItem* item = nullptr;
        QStringList parts;
        // Once "/srv/data/a" has been added, the key "/srv/data/" leads to the folder data, so
        // "/srv/data/b/c" starts there with the parts b and c. The separator at the end of the key
        // keeps "/srv/database" from matching.
        for (const auto& entry : cache) {
            if (path.startsWith(entry.first)) {
                item = entry.second;
                parts = path.mid(entry.first.size()).split(separator, Qt::SkipEmptyParts);
                break;
            }
        }
        if (!item) {
            item = m_rootItem;
            parts = splitPath(path);
        }
        // Nothing to walk: the path lies under no known root, or it names the cached folder
        // itself.
        if (parts.isEmpty())
            continue;

        bool covered = false;
        bool found = true;
        for (const QString& part : qAsConst(parts)) {
            // Must come before the check state is read: when it fails, item may already be
            // deleted.
            if (!waitForListing(item, generation)) {
                found = false;
                break;
            }
            // Covered by a checked folder: no need to list it.
            if (item->getCheckState() == Qt::Checked) {
                covered = true;
                break;
            }
            if (!ensureListed(item, generation)) {
                found = false;
                break;
            }
            // May put an excluded folder into the tree, because naming it explicitly overrides its
            // absence from the listing.
            item = childOrExcluded(item, part, excluded);
            if (!item) {
                found = false;
                break;
            }
        }
        // Only this path is given up. A changed generation is dealt with at the top of the next
        // round or after the loop.
        if (!found || generation != m_generation)
            continue;
        // The loop tests each folder before going down from it, so the last item has not been
        // tested yet.
        if (!covered && item->getCheckState() == Qt::Checked)
            covered = true;
        if (covered)
            continue;
        // Only parents below the root are cached; a path that is itself a top-level row is found
        // from the root each time.
        if (item->getParent() && item->getParent() != m_rootItem)
            cache[key] = item->getParent();
        setItemChecked(item, Qt::Checked);
        result.append(item);
    }
    // The last path's walk may have removed items with no further round to prune them, so the
    // result is filtered once more.
    if (generation != m_generation)
        result = stillInTree(result);
    // Sent once for the whole call, even with an empty list; it holds the items this call checked
    // itself, not those already covered by a checked folder.
    emit itemsAdded(result);
}

void BackupSourceModel::setPathChecked(const QString& path, bool checked)
{
    const QStringList parts = splitPath(path);
    if (parts.isEmpty() || !m_rootItem)
        return;
    const quint64 generation = m_generation;
    OrvFsItem* item = m_rootItem;
    QString accumulated;
    for (const QString& part : parts) {
        // Grows one component at a time: "/" already ends in a separator, so the steps for
        // "/srv/data" are "/", "/srv" and "/srv/data". A component missing on disk ends the call
        // before anything below it is listed.
        accumulated += part;
        if (!QFileInfo::exists(accumulated))
            return;
        // A child already in the tree is used at once; its parent is listed only when the name is
        // missing.
        OrvFsItem* child = item->findChild(part);
        if (!child) {
            if (!ensureListed(item, generation))
                return;
            QCoreApplication::processEvents();
            // The events may have removed item, so it must not be searched again after a change of
            // generation.
            if (generation != m_generation)
                return;
            child = item->findChild(part);
            if (!child)
                return;
        }
        if (!accumulated.endsWith(QDir::separator()))
            accumulated += QDir::separator();
        item = child;
    }
    // Set and announced even if the item had this state before, unlike in
    // setPathCheckStateIfNeeded().
    setItemChecked(item, checked ? Qt::Checked : Qt::Unchecked);
    emit itemAdded(item);
}

void BackupSourceModel::setPathCheckStateIfNeeded(const QString& path, bool checked)
{
    const QStringList parts = splitPath(path);
    if (parts.isEmpty() || !m_rootItem)
        return;
    const QStringList excluded = excludedPaths();
    const int wanted = checked ? Qt::Checked : Qt::Unchecked;
    const quint64 generation = m_generation;
    OrvFsItem* item = m_rootItem;
    for (const QString& part : parts) {
        // The order counts: waiting proves that item still exists before its state is read, and a
        // folder already in the wanted state ends the call before a needless scan. A checked
        // folder covers everything below it, as an unchecked one does; only a partially checked
        // one is searched further when checking or unchecking.
        if (!waitForListing(item, generation) || int(item->getCheckState()) == wanted
            || !ensureListed(item, generation))
            return;
        item = childOrExcluded(item, part, excluded);
        if (!item)
            return;
    }
    // The loop tests the folders on the way but not the item the walk ended in.
    if (int(item->getCheckState()) == wanted)
        return;
    setItemChecked(item, wanted);
    emit itemAdded(item);
}

void BackupSourceModel::onPopulateTimer()
{
    // While held or paused, results stay queued in the enumerator and in m_pendingTasks, and
    // folders waiting for them keep the requested state.
    if (!m_listingsHeld && !m_recordsPaused)
        applyListings(RECORDS_PER_TICK);
}

void BackupSourceModel::applyListings(int budget)
{
    // A slot of ours that runs an event loop must not apply records under the one in hand.
    if (m_applying)
        return;
    // Finished results are collected before any record is applied, so tasks are worked off in the
    // order they were taken.
    for (;;) {
        bool found = false;
        FsEnumerationTask task = m_enumerator->takeResult(&found);
        if (!found)
            break;
        m_pendingTasks.append(PendingTask{task.getFolderIndex(), task.getRecords(), 0});
    }
    if (m_pendingTasks.isEmpty())
        return;

    m_applying = true;
    // The list is looked at afresh after every record or run: a receiver may reset the model.
    int inserts = 0;
    while (!m_pendingTasks.isEmpty()) {
        PendingTask& task = m_pendingTasks.first();
        // A persistent index turns invalid when its folder is removed, and the rest of that
        // listing is then dropped.
        if (!task.folder.isValid()) {
            m_pendingTasks.removeFirst();
            continue;
        }
        // The folder counts as populated only when its last record is done, so waitForListing()
        // does not return with half of the rows. This test stands before the budget test, so a
        // finished task is closed even when the budget is used up.
        if (task.next >= task.records.size()) {
            itemOf(task.folder)->setPopulationState(OrvFsItem::Populated);
            m_pendingTasks.removeFirst();
            continue;
        }
        // Zero ends the tick with the task kept for the next one. A negative budget, as
        // setListingsHeld() passes, does not reach zero and therefore means no limit.
        if (budget == 0)
            break;
        if (isAdded(task.records.at(task.next))) {
            if (budget > 0 && inserts >= MAX_INSERTS_PER_TICK)
                break;
            const int taken = applyAddedRun(task, budget < 0 ? std::numeric_limits<int>::max() : budget,
                                            budget < 0 ? nullptr : &inserts);
            // Clamped at 0, since a negative budget would lift the limit for the rest of the loop.
            if (budget > 0)
                budget = qMax(0, budget - taken);
            continue;
        }
        // The record, the count and the index are taken out of the task before applyRecord() sends
        // signals: a receiver may clear m_pendingTasks and leave the task reference dangling.
        const FsChangeRecord record = takeRecord(task);
        const int remaining = task.records.size() - task.next;
        const QPersistentModelIndex folder = task.folder;
        if (budget > 0)
            budget = qMax(0, budget - OTHER_RECORD_COST);
        applyRecord(folder, record, remaining);
    }
    m_applying = false;
}

QList<BackupSourceModel::Shortcut> BackupSourceModel::shortcuts() const
{
    std::unique_ptr<TagManager> ownTags;
    const TagManager* tags = OrvDeskCore::instance()->getTagManager();
    if (!tags) {
        // Without a shared tag manager a temporary one is built from the same volume source.
        // ownTags is declared outside the branch because tags points into it until the list is
        // complete.
        ownTags = std::make_unique<TagManager>(m_volumeSource);
        tags = ownTags.get();
    }
    QList<Shortcut> list;
    for (const BackupShortcutData& shortcut : GuiUtils::getDefaultBackupShortcuts()) {
        const QString tag = shortcut.value(0).toString();
        QString path = shortcut.value(1).toString();
        // The path is a template with tags, replaced in place by the real folder before it is
        // stored with native separators.
        tags->expandToPath(path);
        list.append(Shortcut{QDir::toNativeSeparators(path), tags->getSpecialDirId(tag)});
    }
    return list;
}

QStringList BackupSourceModel::excludedPaths() const
{
    return m_excludeManager ? m_excludeManager->excludedPaths() : QStringList();
}

int BackupSourceModel::sourceRowOf(const QString& path) const
{
    const QStringList excluded = excludedPaths();
    int row = 0;
    for (const OrvVolumeInfo& volume : m_volumeSource()) {
        // Compared before the exclusion test, so an excluded volume still gets a row number and -1
        // means "not mounted". With "/", an excluded "/media/a" and "/media/b", the last one is in
        // row 1.
        if (volume.getPath() == path)
            return row;
        if (!excluded.contains(QDir::toNativeSeparators(volume.getPath()), Qt::CaseSensitive))
            ++row;
    }
    return -1;
}

bool BackupSourceModel::addShortcutForPath(const QString& path)
{
    if (!m_rootItem)
        return false;
    const QStringList excluded = excludedPaths();
    // Counts the shortcuts configured before this one that are not excluded, which gives the place
    // it would have if all of them were shown.
    int row = 0;
    int location = -1;
    bool found = false;
    for (const Shortcut& shortcut : shortcuts()) {
        if (shortcut.path == path) {
            location = shortcut.location;
            found = true;
            break;
        }
        if (!excluded.contains(shortcut.path, Qt::CaseSensitive))
            ++row;
    }
    if (!found)
        return false;
    // An entry already shown counts as success, so addSourcePath() does not go on to treat the
    // path as a volume.
    for (const OrvFsItem* entry : qAsConst(m_shortcutItems)) {
        if (entry->getLinkedCopy() && entry->getName() == path)
            return true;
    }

    // Listed anew, so that a folder that has just come back is in the tree.
    const QPersistentModelIndex parentIndex = indexForPath(GuiUtils::getParentPath(path));
    if (parentIndex.isValid())
        refreshFolder(parentIndex);
    // This walk waits for the refresh posted above. The root is tested on both sides of it because
    // indexForPath() and the walk may run events that end in a reset.
    OrvFsItem* real = m_rootItem ? findItemByPath(path) : nullptr;
    if (!m_rootItem || !real || !real->isFolder())
        return false;

    auto* entry = new OrvFsItem(path, OrvFsItem::Folder);
    entry->setStandardLocation(location);
    // Shortcuts that could not be resolved leave gaps, so the row is limited to the entries
    // present: the fourth shortcut with only 1 entry shown goes to row 1, not 3, and stays above
    // the volumes.
    row = qBound(0, row, m_rootItem->childCount() - m_borrowedItems.size());
    beginInsertRows(QModelIndex(), row, row);
    m_shortcutItems.append(entry);
    m_rootItem->insertChild(row, entry);
    entry->setLinkedCopy(real);
    entry->setCheckState(static_cast<int>(real->getCheckState()));
    m_rootItem->updateCheckState();
    updateShortcutNames();
    endInsertRows();
    return true;
}

bool BackupSourceModel::removeShortcutForPath(const QString& path)
{
    // A mounted volume is left to removeSourcePath(), even when a shortcut has the same path.
    if (!m_rootItem || sourceRowOf(path) != -1)
        return false;
    const QString name = QDir::fromNativeSeparators(path);
    OrvFsItem* entry = nullptr;
    for (OrvFsItem* item : qAsConst(m_shortcutItems)) {
        if (item->getLinkedCopy() && QDir::fromNativeSeparators(item->getPath()) == name) {
            entry = item;
            break;
        }
    }
    if (!entry)
        return false;
    const int row = entry->row();
    beginRemoveRows(QModelIndex(), row, row);
    m_rootItem->removeChild(entry);
    m_shortcutItems.removeAll(entry);
    ++m_generation;
    // Only the entry goes; the real folder it linked to stays in the tree.
    delete entry;
    m_rootItem->updateCheckState();
    endRemoveRows();
    return true;
}

void BackupSourceModel::updateShortcutNames()
{
    // The list may also hold a borrowed home volume, which is named here in the same way as the
    // entries.
    for (OrvFsItem* shortcut : qAsConst(m_shortcutItems)) {
        const int location = shortcut->getStandardLocation();
        shortcut->setDisplayName(location < 0 ? QString()
                                              : GuiUtils::getStandardLocationName(
                                                    static_cast<QStandardPaths::StandardLocation>(location)));
    }
}

OrvFsItem* BackupSourceModel::itemOf(const QModelIndex& index) const
{
    // The pointer is cast without a check, so the index must come from this model, whose indexes
    // carry their item.
    return index.isValid() ? static_cast<OrvFsItem*>(index.internalPointer()) : nullptr;
}

QModelIndex BackupSourceModel::indexOf(OrvFsItem* item) const
{
    // The root has no index of its own. An invalid index stands for it, matching what parent()
    // returns for top-level rows.
    if (!item || item == m_rootItem)
        return QModelIndex();
    return createIndex(item->row(), 0, item);
}

bool BackupSourceModel::requestListing(OrvFsItem* item, const QModelIndex& index) const
{
    if (m_listingsHeld || item->getPopulationState() != OrvFsItem::NotPopulated)
        return false;
    // Marked before the request is posted, so that repeated calls from views for the same folder
    // post one request. The return value is true only if this call posted it.
    item->setPopulationState(OrvFsItem::PopulationRequested);
    m_enumerator->addRequest(FsEnumerationTask(QPersistentModelIndex(index)));
    ++m_requestsPosted;
    return true;
}

QStringList BackupSourceModel::splitPath(const QString& path) const
{
    const QString native = QDir::toNativeSeparators(path);
    // The root is sought among the current volumes and stays one part, equal to the name of a
    // volume row: with "/media/usb" mounted, "/media/usb/a/b" gives "/media/usb", "a", "b". No
    // root gives an empty list, which callers take as "not found".
    const QString root = Utils::getItemRoot(native, m_volumeSource());
    if (root.isEmpty())
        return QStringList();
    QStringList parts{root};
    parts += native.mid(root.size()).split(QDir::separator(), Qt::SkipEmptyParts);
    return parts;
}

bool BackupSourceModel::waitForListing(OrvFsItem* item, quint64 generation)
{
    while (item->getPopulationState() == OrvFsItem::PopulationRequested) {
        // Inside a tick the records cannot be applied; without the timer they never are.
        if (m_applying || !m_populateTimer->isActive())
            return false;
        // WaitForMoreEvents sleeps until something happens instead of spinning; the active
        // populate timer wakes it and applies the records that end the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Must be tested before the loop condition reads item again, since any slot run here may
        // have deleted it.
        if (generation != m_generation)
            return false;
    }
    return true;
}

bool BackupSourceModel::listNow(OrvFsItem* item, quint64 generation, bool processEvents)
{
    // Listed into a detached folder: the scanner thread never writes into the tree, which the
    // events processed meanwhile may change.
    OrvFsItem listed(item->getPath(), OrvFsItem::Folder);
    listed.setCheckState(static_cast<int>(item->getCheckState()));
    bool ok = false;
    if (processEvents) {
        // scan() is used where events may run. The other branch calls scanDir() directly and
        // raises the running flag itself; if the scanner is busy, nothing is listed and ok stays
        // false.
        ok = m_scanner->scan(&listed);
    } else if (!m_scanner->runningFlag()) {
        m_scanner->setRunningFlag(true);
        ok = m_scanner->scanDir(&listed, listed.getPath());
        m_scanner->setRunningFlag(false);
    }
    // False means solely that the tree changed and item may be gone. A failed scan returns true
    // and leaves the folder not populated, so callers must look at its state to tell the
    // difference.
    if (generation != m_generation)
        return false;
    // Someone asked for its rows meanwhile: that listing brings the children.
    if (!ok || item->getPopulationState() != OrvFsItem::NotPopulated)
        return true;
    // Children already present win over scanned ones of the same name, which keeps their pointers
    // and check states valid.
    QSet<QString> present;
    for (const OrvFsItem* child : item->getChildren())
        present.insert(child->getName());
    while (listed.childCount() > 0) {
        // takeChild() empties the temporary folder one by one, so each child ends up either
        // deleted or owned by item.
        OrvFsItem* child = listed.takeChild(0);
        if (present.contains(child->getName()))
            delete child;
        else
            item->appendChild(child);
    }
    item->setPopulationState(OrvFsItem::Populated);
    return true;
}

OrvFsItem* BackupSourceModel::walkPath(const QString& path, bool processEvents)
{
    if (!m_rootItem)
        return nullptr;
    const QStringList parts = splitPath(path);
    if (parts.isEmpty())
        return nullptr;
    const quint64 generation = m_generation;
    OrvFsItem* item = m_rootItem;
    for (const QString& part : parts) {
        // Repeats until the folder's state is settled: a listing requested during listNow() is
        // awaited in the next round, and a failed scan leaves the loop with the children already
        // there.
        for (;;) {
            // Without events a pending listing cannot arrive, so the walk fails at once rather
            // than wait.
            if (item->getPopulationState() == OrvFsItem::PopulationRequested
                && (!processEvents || !waitForListing(item, generation)))
                return nullptr;
            if (item->getPopulationState() != OrvFsItem::NotPopulated)
                break;
            if (!listNow(item, generation, processEvents))
                return nullptr;
            // Still not listed: the scan failed (no children to find), or a listing was asked.
            if (item->getPopulationState() == OrvFsItem::NotPopulated)
                break;
        }
        item = item->findChild(part);
        if (!item)
            return nullptr;
    }
    return item;
}

bool BackupSourceModel::ensureListed(OrvFsItem* item, quint64 generation)
{
    if (generation != m_generation)
        return false;
    if (!waitForListing(item, generation))
        return false;
    // A true result does not promise a populated folder, only that item is still valid. After a
    // failed scan, or when a view asked for the rows meanwhile, the name may simply not be found.
    if (item->getPopulationState() == OrvFsItem::NotPopulated && !listNow(item, generation, true))
        return false;
    return generation == m_generation;
}

OrvFsItem* BackupSourceModel::childOrExcluded(OrvFsItem* item, const QString& part, const QStringList& excluded)
{
    if (OrvFsItem* child = item->findChild(part))
        return child;
    // Nothing is made up at the top level, where rows are volumes and entries, nor below a file.
    if (item == m_rootItem || !item->isFolder())
        return nullptr;
    QString candidate = item->getPath();
    if (!candidate.endsWith(QDir::separator()))
        candidate += QDir::separator();
    candidate += part;
    // Only a path that is itself in the exclusion list, compared with exact case, gets a row
    // without having been listed.
    if (!excluded.contains(candidate, Qt::CaseSensitive))
        return nullptr;
    auto* folder = new OrvFsItem(part, OrvFsItem::Folder);
    // Left unlisted, so its contents are read when they are first asked for.
    folder->setPopulationState(OrvFsItem::NotPopulated);
    folder->setCheckState(item->getCheckState() == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    const int position = item->getInsertPosition(folder);
    beginInsertRows(indexOf(item), position, position);
    item->insertChild(position, folder);
    endInsertRows();
    return folder;
}

OrvFsItemList BackupSourceModel::stillInTree(const OrvFsItemList& items) const
{
    if (!m_rootItem || items.isEmpty())
        return OrvFsItemList();
    // The given items may be deleted, so their pointers are only compared with those reachable
    // from the root and are not followed.
    QSet<const OrvFsItem*> alive;
    OrvFsItemList stack{m_rootItem};
    while (!stack.isEmpty()) {
        OrvFsItem* item = stack.takeLast();
        alive.insert(item);
        stack += item->getChildren();
    }
    OrvFsItemList kept;
    for (OrvFsItem* item : items) {
        if (alive.contains(item))
            kept.append(item);
    }
    return kept;
}

void BackupSourceModel::setItemChecked(OrvFsItem* item, int state)
{
    item->setCheckState(state);
    // The parents come second because their state is worked out from the item's new one.
    item->updateParentsCheckState();
}

void BackupSourceModel::stopListing()
{
    // Sources of new records are stopped before the queue is emptied and the requested folders are
    // reset. Raising the generation at the end makes every waiting path walk return without
    // touching its item.
    m_populateTimer->stop();
    m_enumerator->stop();
    m_pendingTasks.clear();
    dropListings();
    ++m_generation;
}

void BackupSourceModel::dropListings()
{
    if (!m_rootItem)
        return;
    OrvFsItemList stack{m_rootItem};
    while (!stack.isEmpty()) {
        OrvFsItem* item = stack.takeLast();
        // Their results will not come any more. As not populated, these folders are listed again
        // when rows are next asked for.
        if (item->getPopulationState() == OrvFsItem::PopulationRequested)
            item->setPopulationState(OrvFsItem::NotPopulated);
        for (OrvFsItem* child : item->getChildren()) {
            if (child->isFolder())
                stack.append(child);
        }
    }
}

void BackupSourceModel::clear()
{
    if (m_rootItem) {
        // The borrowed items go back to their owner's root, the entries go with ours.
        for (OrvFsItem* item : qAsConst(m_borrowedItems)) {
            m_rootItem->removeChild(item);
            item->setParent(m_sourceRoot);
        }
        delete m_rootItem;
        m_rootItem = nullptr;
    }
    // The lists hold pointers into the tree just deleted, or to items that now belong to the
    // source root alone.
    m_borrowedItems.clear();
    m_shortcutItems.clear();
    m_sourceRoot = nullptr;
}

void BackupSourceModel::applyRecord(const QPersistentModelIndex& folderIndex, const FsChangeRecord& record, int remaining)
{
    OrvFsItem* folder = itemOf(folderIndex);
    quint64 kind = 0;
    // A record with an unreadable kind, or one whose folder is gone, is ignored; the task goes on
    // with its next record.
    if (!folder || !readUnsigned(record.value(FsChange::Kind), &kind))
        return;
    switch (kind) {
    case FsChange::Added:
        if (OrvFsItem* item = addedItem(folder, record))
            insertAdded(folder, folderIndex, item, remaining);
        break;
    case FsChange::Removed:
        applyRemoved(folder, folderIndex, record, remaining);
        break;
    case FsChange::Changed:
        applyChanged(folder, folderIndex, record, remaining);
        break;
    case FsChange::FolderUnavailable:
        applyUnlistable(folder, folderIndex, remaining);
        break;
    default:
        break;
    }
}

FsChangeRecord BackupSourceModel::takeRecord(PendingTask& task)
{
    // Freed as it is applied: a large listing's records, freed all at once when it is done, held
    // the GUI thread for a tick of their own.
    FsChangeRecord record;
    // The swap leaves an empty record in the list and moves on to the next, so whatever is needed
    // from the record in its place must be read before this call.
    std::swap(record, task.records[task.next++]);
    return record;
}

OrvFsItem* BackupSourceModel::addedItem(const OrvFsItem* folder, const FsChangeRecord& record) const
{
    QString name;
    quint64 size = 0;
    quint64 created = 0;
    quint64 modified = 0;
    const QVariant isFolder = record.value(FsChange::IsFolder);
    // One missing or wrongly typed field rejects the whole record, so no item with made-up values
    // gets into the tree.
    if (!readName(record, &name) || isFolder.userType() != QMetaType::Bool
        || !readUnsigned(record.value(FsChange::Size), &size)
        || !readUnsigned(record.value(FsChange::CreationTime), &created)
        || !readUnsigned(record.value(FsChange::ModificationTime), &modified))
        return nullptr;
    auto* item = new OrvFsItem(name, isFolder.toBool() ? OrvFsItem::Folder : OrvFsItem::File);
    item->setSize(size);
    item->setCreationTime(created);
    item->setModificationTime(modified);
    // A partially checked folder gives an unchecked child: only a wholly checked folder takes in
    // what newly appears in it.
    item->setCheckState(folder->getCheckState() == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

void BackupSourceModel::insertAdded(OrvFsItem* folder, const QPersistentModelIndex& folderIndex, OrvFsItem* item,
                                    int remaining)
{
    const int position = folder->getInsertPosition(item);
    // Takes over item: it ends up in the tree or is deleted here.
    if (isListedAlready(folder->child(position - 1), item)) {
        delete item;
        return;
    }
    beginInsertRows(folderIndex, position, position);
    folder->insertChild(position, item);
    emit itemsChanged(FsChange::Added, OrvFsItemList{item}, remaining);
    endInsertRows();
}

int BackupSourceModel::applyAddedRun(PendingTask& task, int budget, int* inserts)
{
    OrvFsItem* const folder = itemOf(task.folder);
    const QPersistentModelIndex folderIndex = task.folder;
    // Entries in the tree's order land in blocks of rows, each block at one place among the
    // children there were: one row insertion per block instead of one per entry.
    struct Block
    {
        int at;
        OrvFsItemList items;
    };
    QVector<Block> blocks;
    // applyListings() calls this only while *inserts is below the limit, so at least one block is
    // allowed and each call takes at least one record. A null inserts means no limit.
    const int maxBlocks = inserts ? MAX_INSERTS_PER_TICK - *inserts : std::numeric_limits<int>::max();
    int taken = 0;
    int from = 0;
    const OrvFsItem* previous = nullptr;
    while (task.next < task.records.size() && taken < budget && isAdded(task.records.at(task.next))) {
        OrvFsItem* item = addedItem(folder, task.records.at(task.next));
        if (item) {
            // Out of order: it starts the next run, where it is placed among the rows inserted now.
            if (previous && OrvFsItem::sortsBefore(item, previous)) {
                // The record is not taken yet, so the next run builds the item again and places it
                // among the rows added by then.
                delete item;
                break;
            }
            // The search starts at the previous place, since sorted items cannot go further up.
            // With children b and e, the files a, c, d, f give the places 0, 1, 1, 2 and so three
            // blocks: a, then c and d, then f.
            const int at = folder->getInsertPositionFrom(item, from);
            const bool sameBlock = !blocks.isEmpty() && blocks.last().at == at;
            if (!sameBlock && blocks.size() >= maxBlocks) {
                delete item;
                break;
            }
            // Within a block the neighbour is the item gathered last, which is not among the
            // folder's children yet.
            if (isListedAlready(sameBlock ? blocks.last().items.last() : folder->child(at - 1), item)) {
                delete item;
            } else {
                if (!sameBlock)
                    blocks.append(Block{at, {}});
                blocks.last().items.append(item);
                previous = item;
                from = at;
            }
        }
        // Duplicates and malformed records are taken and counted too, so they use up budget and
        // cannot hold up the run.
        takeRecord(task);
        ++taken;
    }

    // Signals go out from here on: the task is not looked at again (a receiver may drop it).
    int remaining = task.records.size() - task.next;
    for (const Block& block : qAsConst(blocks))
        remaining += block.items.size();
    const int countBefore = folder->childCount();
    int offset = 0;
    for (int k = 0; k < blocks.size(); ++k) {
        const Block& block = blocks.at(k);
        // The index is checked before the raw folder pointer is used, which may dangle after the
        // previous block's signal.
        const bool sameFolder = folderIndex.isValid() && itemOf(folderIndex) == folder;
        if (!sameFolder || folder->childCount() != countBefore + offset) {
            // A receiver changed the children meanwhile: the places worked out are stale, so
            // the rest go in one by one (or nowhere, when the folder is gone).
            for (int rest = k; rest < blocks.size(); ++rest) {
                for (OrvFsItem* item : blocks.at(rest).items) {
                    --remaining;
                    // Asked again for each item, because insertAdded() sends signals of its own.
                    // Items with no folder left are still owned here and must be deleted.
                    if (folderIndex.isValid() && itemOf(folderIndex) == folder)
                        insertAdded(folder, folderIndex, item, remaining);
                    else
                        delete item;
                }
            }
            break;
        }
        // The places were worked out before anything was inserted, so the rows added since are put
        // on top: places 0, 1 and 2 with blocks of 1, 2 and 1 items become rows 0, 2 and 5.
        const int first = block.at + offset;
        remaining -= block.items.size();
        beginInsertRows(folderIndex, first, first + block.items.size() - 1);
        folder->insertChildren(first, block.items);
        emit itemsChanged(FsChange::Added, block.items, remaining);
        endInsertRows();
        offset += block.items.size();
        // Counts row insertions, not items, as each one makes the views update.
        if (inserts)
            ++*inserts;
    }
    return taken;
}

void BackupSourceModel::applyRemoved(OrvFsItem* folder, const QPersistentModelIndex& folderIndex,
                                     const FsChangeRecord& record, int remaining)
{
    QString name;
    if (!readName(record, &name))
        return;
    const int row = folder->indexOf(name);
    if (row < 0)
        return;
    beginRemoveRows(folderIndex, row, row);
    // Taken out but kept alive, so receivers can still read it and a reset during the signals
    // cannot delete it a second time.
    OrvFsItem* child = folder->takeChild(row);
    // The folder's state follows from the children left, so removing its only unchecked child can
    // change it; the parents then follow from the folder.
    folder->updateCheckState();
    folder->updateParentsCheckState();
    ++m_generation;
    emit itemsRemoved(OrvFsItemList{child});
    emit itemsChanged(FsChange::Removed, OrvFsItemList{child}, remaining);
    delete child;
    endRemoveRows();
}

void BackupSourceModel::applyChanged(OrvFsItem* folder, const QPersistentModelIndex& folderIndex,
                                     const FsChangeRecord& record, int remaining)
{
    Q_UNUSED(folderIndex)
    QString name;
    quint64 modified = 0;
    quint64 size = 0;
    // The size is optional and the old one stays without it, but a size of the wrong type rejects
    // the whole record.
    const bool hasSize = record.contains(FsChange::Size);
    if (!readName(record, &name) || !readUnsigned(record.value(FsChange::ModificationTime), &modified)
        || (hasSize && !readUnsigned(record.value(FsChange::Size), &size)))
        return;
    OrvFsItem* child = folder->findChild(name);
    if (!child)
        return;
    child->setModificationTime(modified);
    if (hasSize)
        child->setSize(size);
    emit itemsChanged(FsChange::Changed, OrvFsItemList{child}, remaining);
    const QModelIndex childIndex = indexOf(child);
    emit dataChanged(childIndex, childIndex);
}

void BackupSourceModel::applyUnlistable(OrvFsItem* folder, const QPersistentModelIndex& folderIndex, int remaining)
{
    const int count = folder->childCount();
    // Nothing to take away, so no signals go out and no walk is interrupted.
    if (count == 0)
        return;
    // A list of its own, as the folder's children may change while the receivers run. Unlike in
    // applyRemoved(), the items are still in the tree when the signals are sent.
    const OrvFsItemList children = folder->getChildren();
    ++m_generation;
    emit itemsRemoved(children);
    emit itemsChanged(FsChange::FolderUnavailable, children, remaining);
    // A receiver may have reset the model: the folder must still be the one in the tree.
    if (!folderIndex.isValid() || itemOf(folderIndex) != folder || folder->childCount() != count)
        return;
    // The rows go in one step, but the folder itself stays as an empty row; applyListings() marks
    // it populated when the task ends.
    beginRemoveRows(folderIndex, 0, count - 1);
    while (folder->childCount() > 0)
        delete folder->takeChild(0);
    folder->updateCheckState();
    folder->updateParentsCheckState();
    endRemoveRows();
}
