/*
 * Sorts scanned files into backup categories by extension and keeps each category's totals in step
 * as files are checked, added, removed or resized. A file enters through addItem(), which stamps
 * it with the category id that onItemCheckChanged() later uses to find its group again. The
 * getters then add up or copy the checked files group by group. The methods that touch the groups
 * do so under one mutex; appendToRoot() does not take it.
 */
#include "orvjobs/orvscannerresults.h"

#include "utils/utils.h"

namespace {

constexpr quint8 kOthers = 7;

} // namespace

OrvScannerResults::OrvScannerResults(const QMap<quint8, BackupGroupData>& groups, QObject* parent)
    : QObject(parent)
    , m_groups(groups)
    , m_root(new OrvFsItem(QString(), OrvFsItem::Folder))
    , m_rootHolder(m_root)
{
}

quint8 OrvScannerResults::groupIdOf(const QString& fileName)
{
    QMutexLocker locker(&m_mutex);
    return groupIdOfLocked(fileName);
}

// The caller holds m_mutex: it is not recursive, so going through groupIdOf() from addItem() would
// deadlock. The returned id is always a key of m_groups, so m_groups[id] afterwards finds an
// existing group.
quint8 OrvScannerResults::groupIdOfLocked(const QString& fileName)
{
    const QString extension = Utils::getExtension(fileName);
    if (!extension.isEmpty()) {
        for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
            if (it->getExtensions().contains(extension, Qt::CaseInsensitive))
                return it.key();
        }
    }
    if (!m_groups.contains(kOthers))
        m_groups.insert(kOthers, BackupGroupData());
    return kOthers;
}

void OrvScannerResults::addItem(OrvFsItem* file)
{
    if (!file)
        return;
    QMutexLocker locker(&m_mutex);
    const quint8 id = groupIdOfLocked(file->getFileName());
    file->setCategory(id);
    file->setCheckState(id == kOthers ? Qt::Unchecked : Qt::Checked);
    m_groups[id].addItem(file);
}

void OrvScannerResults::appendToRoot(OrvFsItem* folder)
{
    m_root->appendChild(folder);
}

void OrvScannerResults::onItemCheckChanged(OrvFsItem* file)
{
    if (!file || file->isFolder() || file->getCategory() == 0)
        return;
    QMutexLocker locker(&m_mutex);
    const auto it = m_groups.find(file->getCategory());
    if (it != m_groups.end())
        it->onItemCheckChanged(file);
}

void OrvScannerResults::applyItemChange(quint8 change, OrvFsItem* item)
{
    if (!item || change > ItemDeleted)
        return;
    // Categories hold files: a folder listed anew brings its files when it is listed.
    if (change == ItemAdded && item->isFolder())
        return;
    QMutexLocker locker(&m_mutex);
    // The group follows from the item's current name, not its stored category, for removals and
    // resizes too.
    const quint8 id = groupIdOfLocked(item->getFileName());
    BackupGroupData& group = m_groups[id];
    switch (change) {
    // Unlike in addItem(), the check state stays as the item brings it.
    case ItemAdded:
        item->setCategory(id);
        group.addItem(item);
        break;
    case ItemRemoved:
    case ItemDeleted:
        group.removeItem(item);
        break;
    // The old size is not passed in, so there is no difference to apply and the group sums up
    // again.
    case ItemResized:
        group.recalculateTotalSize();
        break;
    default:
        break;
    }
}

OrvFsItemList OrvScannerResults::getCheckedItemsCopy() const
{
    QMutexLocker locker(&m_mutex);
    OrvFsItemList copies;
    for (const BackupGroupData& group : m_groups)
        copies.append(group.cloneCheckedItems());
    return copies;
}

quint64 OrvScannerResults::getCheckedSize() const
{
    QMutexLocker locker(&m_mutex);
    quint64 size = 0;
    for (const BackupGroupData& group : m_groups)
        size += group.getCheckedSize();
    return size;
}

int OrvScannerResults::getCheckedItemsCount() const
{
    QMutexLocker locker(&m_mutex);
    int count = 0;
    for (const BackupGroupData& group : m_groups)
        count += group.getCheckedItems().size();
    return count;
}
