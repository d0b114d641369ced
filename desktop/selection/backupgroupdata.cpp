/*
 * Keeps a category's running size and count figures beside its item list, so that the overall
 * check state is known without a scan. Adding, removing and single check changes adjust the
 * figures step by step, while setAllChecked() changes the items itself and then sets the count
 * outright. getCheckState() and getCheckedItems() rely on these figures, so each outside change of
 * an item's state has to be reported through onItemCheckChanged().
 */
#include "selection/backupgroupdata.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>

namespace {

// Totals must never wrap below zero, whatever order the callers report changes in.
template <typename T>
void subtractClamped(T& total, T amount)
{
    // Compared before subtracting, as the types are unsigned: 5 minus 8 gives 0 instead of a huge
    // number.
    total = amount > total ? T(0) : T(total - amount);
}

int depthOf(const OrvFsItem* item)
{
    int depth = 0;
    for (const OrvFsItem* p = item->getParent(); p; p = p->getParent())
        ++depth;
    return depth;
}

} // namespace

void BackupGroupData::addItem(OrvFsItem* item)
{
    if (!item)
        return;
    m_items.append(item);
    m_totalSize += item->getSize();
    if (item->getCheckState() == Qt::Checked) {
        m_checkedSize += item->getSize();
        ++m_checkedCount;
    }
}

void BackupGroupData::removeItem(OrvFsItem* item)
{
    // addItem() accepts the same item repeatedly and counts it each time, so a 10-byte item listed
    // twice takes 20 bytes off here.
    const int removed = m_items.removeAll(item);
    if (removed == 0 || !item)
        return;
    const quint64 size = item->getSize() * quint64(removed);
    subtractClamped(m_totalSize, size);
    if (item->getCheckState() == Qt::Checked) {
        subtractClamped(m_checkedSize, size);
        subtractClamped(m_checkedCount, quint32(removed));
    }
}

void BackupGroupData::recalculateTotalSize()
{
    m_totalSize = 0;
    for (const OrvFsItem* item : qAsConst(m_items))
        m_totalSize += item->getSize();
}

void BackupGroupData::onItemCheckChanged(OrvFsItem* item)
{
    if (!item)
        return;
    // Call once per change: a second call for the same checked item would add its size and count
    // again.
    if (item->getCheckState() == Qt::Checked) {
        m_checkedSize += item->getSize();
        ++m_checkedCount;
    } else {
        subtractClamped(m_checkedSize, item->getSize());
        subtractClamped(m_checkedCount, quint32(1));
    }
}

void BackupGroupData::setAllChecked(bool checked)
{
    const quint32 target = checked ? Qt::Checked : Qt::Unchecked;
    QSet<OrvFsItem*> parents;
    for (OrvFsItem* item : qAsConst(m_items)) {
        // Items already in the target state are skipped, as their size is in the checked total
        // already.
        if (item->getCheckState() == target)
            continue;
        item->setCheckState(int(target));
        if (item->getParent())
            parents.insert(item->getParent());
        if (checked)
            m_checkedSize += item->getSize();
    }

    // Deepest first: a folder must see its sub-folders' new states before it re-derives.
    QVector<OrvFsItem*> ordered(parents.cbegin(), parents.cend());
    QHash<const OrvFsItem*, int> depth;
    for (const OrvFsItem* p : qAsConst(ordered))
        depth.insert(p, depthOf(p));
    std::sort(ordered.begin(), ordered.end(),
              [&depth](const OrvFsItem* a, const OrvFsItem* b) { return depth.value(a) > depth.value(b); });

    for (OrvFsItem* parent : qAsConst(ordered)) {
        parent->updateCheckState();
        // Carries the change on to higher ancestors. One that is itself in the set ends the climb,
        // because it is shallower and gets its own turn later in the order.
        for (OrvFsItem* p = parent->getParent(); p; p = p->getParent()) {
            if (p->getCheckState() == target || parents.contains(p))
                break;
            p->updateCheckState();
        }
    }

    if (checked) {
        // The loop above added sizes only, so the count is taken from the list; unchecking resets
        // both figures to exact zeros.
        m_checkedCount = quint32(m_items.size());
    } else {
        m_checkedSize = 0;
        m_checkedCount = 0;
    }
}

void BackupGroupData::clearItems()
{
    m_items.clear();
    m_checkedSize = 0;
    m_totalSize = 0;
    m_checkedCount = 0;
}

int BackupGroupData::getCheckState() const
{
    // Tested before the zero case, so that an empty category, where both are true, reports
    // checked.
    if (m_checkedCount == quint32(m_items.size()))
        return Qt::Checked;
    if (m_checkedCount == 0)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

OrvFsItemList BackupGroupData::getCheckedItems() const
{
    switch (getCheckState()) {
    case Qt::Checked:
        return m_items;
    case Qt::Unchecked:
        return OrvFsItemList();
    default:
        break;
    }
    OrvFsItemList result;
    for (OrvFsItem* item : m_items) {
        if (item->getCheckState() == Qt::Checked)
            result.append(item);
    }
    return result;
}

OrvFsItemList BackupGroupData::cloneCheckedItems() const
{
    OrvFsItemList result;
    for (const OrvFsItem* item : m_items) {
        // Reads each item's own state, unlike getCheckedItems(), whose shortcuts trust the checked
        // count.
        if (item->getCheckState() == Qt::Checked)
            result.append(item->clone());
    }
    return result;
}
