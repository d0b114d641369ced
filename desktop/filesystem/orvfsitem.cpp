/*
 * Keeps a tree of files and folders that can be searched, extended, cloned and check-marked. Paths
 * and rows are worked out through the parent pointers, so they hold only while parent and child
 * lists agree. Check states travel down from setCheckState() and up through updateCheckState(),
 * and both pass them across the link between mirrored nodes. The insert positions come from binary
 * searches and rely on children that are already in sortsBefore() order.
 */
#include "filesystem/orvfsitem.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

#include "platform/linux/icongrabber.h"
#include "utils/utils.h"

namespace {

void registerItemListType()
{
    // Function statics are initialised once, even when items are built on several threads at the
    // same time. Queued signals can carry these types only after registration.
    static const int id = qRegisterMetaType<OrvFsItemList>("OrvFsItemList");
    static const int batchId = qRegisterMetaType<OrvFsItemBatch>("OrvFsItemBatch");
    Q_UNUSED(id)
    Q_UNUSED(batchId)
}

} // namespace

OrvFsItem::OrvFsItem(const QString& name, int type)
    : m_type(static_cast<quint8>(type))
    , m_name(name)
{
    // A file has nothing to list and an unnamed item has no folder of its own to read, so both
    // start as populated.
    m_populationState = (type == File || name.isEmpty()) ? Populated : NotPopulated;
    registerItemListType();
}

// The parent's list is not touched, so a child has to be taken out of it before being deleted on
// its own.
OrvFsItem::~OrvFsItem()
{
    if (m_linkedCopy && m_linkedCopy->m_source == this)
        m_linkedCopy->m_source = nullptr;
    if (m_source && m_source->m_linkedCopy == this)
        m_source->m_linkedCopy = nullptr;
    qDeleteAll(m_children);
}

// Keeps links two-sided. If A is linked to B and C to D, linking A to D clears B's source and C's
// copy before A and D are joined.
void OrvFsItem::setLinkedCopy(OrvFsItem* copy)
{
    if (m_linkedCopy == copy)
        return;
    if (m_linkedCopy && m_linkedCopy->m_source == this)
        m_linkedCopy->m_source = nullptr;
    m_linkedCopy = copy;
    if (copy) {
        if (copy->m_source && copy->m_source->m_linkedCopy == copy)
            copy->m_source->m_linkedCopy = nullptr;
        copy->m_source = this;
    }
}

QString OrvFsItem::getFileName() const
{
    // A root carries a full path, so "/home/a" gives "a"; a name without a separator comes back
    // whole.
    const int pos = m_name.lastIndexOf(QDir::separator());
    return pos < 0 ? m_name : m_name.mid(pos + 1);
}

QString OrvFsItem::getPath() const
{
    // Names are gathered from the item upwards and joined in reverse, leaving out unnamed items:
    // "/", "home" and "a" give "/home/a".
    QVector<const QString*> names;
    for (const OrvFsItem* item = this; item; item = item->m_parent) {
        if (!item->m_name.isEmpty())
            names.append(&item->m_name);
    }
    QString path;
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        // A root named "/" must not give "//name".
        if (!path.isEmpty() && !path.endsWith(QDir::separator()))
            path += QDir::separator();
        path += **it;
    }
    return path;
}

QString OrvFsItem::getParentPath() const
{
    return m_parent ? m_parent->getPath() : QString();
}

QString OrvFsItem::getExtension() const
{
    return isFolder() ? QString() : Utils::getExtension(m_name);
}

OrvFsItem* OrvFsItem::findChild(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_children.at(index);
}

int OrvFsItem::indexOf(const OrvFsItem* child) const
{
    return m_children.indexOf(const_cast<OrvFsItem*>(child));
}

int OrvFsItem::indexOf(const QString& name) const
{
    for (int i = 0; i < m_children.size(); ++i) {
        // Case counts, so "a" and "A" are different children.
        if (m_children.at(i)->m_name == name)
            return i;
    }
    return -1;
}

int OrvFsItem::row() const
{
    // A linear search through the siblings, which adds up when asked for every row of a large
    // folder.
    return m_parent ? m_parent->indexOf(this) : -1;
}

bool OrvFsItem::sortsBefore(bool folder, const QString& name, bool otherFolder, const QString& otherName)
{
    if (folder != otherFolder)
        return folder;
    // Equal names give false both ways round, as the standard sorted searches require of their
    // comparison.
    return name.localeAwareCompare(otherName) < 0;
}

bool OrvFsItem::sortsBefore(const OrvFsItem* item, const OrvFsItem* other)
{
    return sortsBefore(item->isFolder(), item->m_name, other->isFolder(), other->m_name);
}

int OrvFsItem::getInsertPosition(const OrvFsItem* item) const
{
    // The children are sorted (folders, then files, each by name): binary searches, since a
    // listing inserts a large folder's entries one by one.
    const auto begin = m_children.cbegin();
    const auto end = m_children.cend();
    // Finds where the folders end, so that the name search stays within the item's own kind. With
    // folders a and c and file b, a new folder b lands at 1 and a new file a at 2.
    const auto firstFile = std::partition_point(begin, end, [](const OrvFsItem* child) { return child->isFolder(); });
    const bool folder = item->isFolder();
    // upper_bound places the item after children that compare equal to it.
    const auto position = std::upper_bound(folder ? begin : firstFile, folder ? firstFile : end, item,
                                           [](const OrvFsItem* a, const OrvFsItem* b) { return sortsBefore(a, b); });
    return static_cast<int>(position - begin);
}

int OrvFsItem::getInsertPositionFrom(const OrvFsItem* item, int from) const
{
    // Galloping: widen the step until a child sorts after the item, then search that stretch.
    const int count = m_children.size();
    int low = qBound(0, from, count);
    int step = 1;
    int high = low;
    // For a place of 5 among 10 children, starting at 0, this looks at children 0, 1, 3 and 7.
    // Child 7 sorts after the item, which leaves low at 4 and high at 7 for the binary search.
    while (high < count && !sortsBefore(item, m_children.at(high))) {
        low = high + 1;
        high = low + step - 1;
        step *= 2;
    }
    // The last jump may have gone past the end; an item that sorts after every child gets the
    // position count.
    high = qMin(high, count);
    const auto position = std::upper_bound(m_children.cbegin() + low, m_children.cbegin() + high, item,
                                           [](const OrvFsItem* a, const OrvFsItem* b) { return sortsBefore(a, b); });
    return static_cast<int>(position - m_children.cbegin());
}

void OrvFsItem::appendChild(OrvFsItem* child)
{
    if (!child)
        return;
    // A former parent is not told. The child must have left its list already, or both parents
    // would delete it.
    child->m_parent = this;
    m_children.append(child);
}

void OrvFsItem::insertChild(int index, OrvFsItem* child)
{
    if (!child)
        return;
    child->m_parent = this;
    m_children.insert(qBound(0, index, m_children.size()), child);
}

// Nulls are skipped, so fewer rows may be added than the list holds: b, null and c put at 1
// between a and d give a, b, c, d.
void OrvFsItem::insertChildren(int index, const OrvFsItemList& children)
{
    const int at = qBound(0, index, m_children.size());
    OrvFsItemList added;
    added.reserve(children.size());
    for (OrvFsItem* child : children) {
        if (!child)
            continue;
        child->m_parent = this;
        added.append(child);
    }
    if (at == m_children.size()) {
        m_children.append(added);
        return;
    }
    OrvFsItemList merged;
    merged.reserve(m_children.size() + added.size());
    merged.append(m_children.mid(0, at));
    merged.append(added);
    merged.append(m_children.mid(at));
    m_children.swap(merged);
}

// Ownership goes back to the caller: the child is not deleted, and its parent pointer still points
// here.
void OrvFsItem::removeChild(OrvFsItem* child)
{
    m_children.removeAll(child);
}

OrvFsItem* OrvFsItem::takeChild(int index)
{
    if (index < 0 || index >= m_children.size())
        return nullptr;
    // The parent pointer stays set here too, so getPath() on the taken item still climbs through
    // this node, which must be alive for that.
    return m_children.takeAt(index);
}

void OrvFsItem::sortChildren()
{
    std::sort(m_children.begin(), m_children.end(), [](const OrvFsItem* a, const OrvFsItem* b) {
        return QString::compare(a->m_name, b->m_name, Qt::CaseInsensitive) < 0;
    });
    std::stable_partition(m_children.begin(), m_children.end(),
                          [](const OrvFsItem* item) { return item->isFolder(); });
}

// Re-derives the ancestors of the linked copy but not this node's own; for those the caller
// follows up with updateParentsCheckState().
void OrvFsItem::setCheckState(int state)
{
    m_prevCheckState = m_checkState;
    m_checkState = static_cast<quint32>(state);

    if (m_linkedCopy) {
        m_linkedCopy->setCheckState(state);
        for (OrvFsItem* p = m_linkedCopy->m_parent; p; p = p->m_parent) {
            p->updateCheckState();
            if (p->m_prevCheckState == p->m_checkState)
                break;
        }
    }
    copyStateToSource();

    // A partial state only sums up mixed children, so it is not pushed down to them.
    if (state == Qt::Unchecked || state == Qt::Checked) {
        for (OrvFsItem* child : qAsConst(m_children))
            child->setCheckState(state);
    }
}

void OrvFsItem::updateCheckState()
{
    // Kept so that the climbing loops can tell whether this update changed anything.
    m_prevCheckState = m_checkState;
    if (!m_children.isEmpty()) {
        bool anyUnchecked = false;
        bool anyChecked = false;
        bool partial = false;
        for (const OrvFsItem* child : qAsConst(m_children)) {
            if (child->m_checkState == Qt::Checked)
                anyChecked = true;
            else if (child->m_checkState == Qt::Unchecked)
                anyUnchecked = true;
            else
                partial = true;
            // One partial child, or one checked beside one unchecked, settles the result, so the
            // remaining children need no look. Children 2 and 2 give 2, while 2 and 0 give 1.
            if (partial || (anyChecked && anyUnchecked)) {
                partial = true;
                break;
            }
        }
        m_checkState = partial ? Qt::PartiallyChecked : (anyChecked ? Qt::Checked : Qt::Unchecked);
    } else if (m_checkState == Qt::PartiallyChecked) {
        // Without children nothing can be partly checked; a childless item that is fully checked
        // or unchecked keeps its state.
        m_checkState = Qt::Unchecked;
    }
    copyStateToSource();
}

void OrvFsItem::updateParentsCheckState()
{
    for (OrvFsItem* p = m_parent; p; p = p->m_parent) {
        p->updateCheckState();
        // A parent's state is derived from its direct children alone, so an unchanged ancestor
        // leaves nothing to update above it.
        if (p->m_prevCheckState == p->m_checkState)
            break;
    }
}

// Writes the fields directly, because setCheckState() on the source would set this copy again and
// the two would call each other without end.
void OrvFsItem::copyStateToSource()
{
    if (m_source) {
        m_source->m_prevCheckState = m_source->m_checkState;
        m_source->m_checkState = m_checkState;
    }
}

OrvFsItem* OrvFsItem::clone() const
{
    // The copy has no parent to derive a path from, so the full path becomes its name.
    auto* copy = new OrvFsItem(getPath(), m_type);
    copy->m_size = m_size;
    copy->m_populationState = m_populationState;
    copy->setCheckState(static_cast<int>(m_checkState));
    // Has to come after setCheckState(), which overwrites the previous state.
    copy->m_prevCheckState = m_prevCheckState;
    copy->m_displayName = m_displayName;
    copy->m_creationTime = m_creationTime;
    copy->m_modificationTime = m_modificationTime;
    return copy;
}

QIcon OrvFsItem::getIcon() const
{
    if (!isFolder())
        return IconGrabber::getFileTypeIcon(getExtension());
    // A mirrored folder takes the location of its source and ignores its own. The default of -1
    // matches no case and ends at the plain folder icon.
    const int location = m_source ? m_source->m_standardLocation : m_standardLocation;
    // Standard location -> the icon grabber's special-folder type.
    switch (location) {
    case QStandardPaths::DesktopLocation:
        return IconGrabber::getSpecialFolderIcon(0);
    case QStandardPaths::DocumentsLocation:
        return IconGrabber::getSpecialFolderIcon(1);
    case QStandardPaths::MusicLocation:
        return IconGrabber::getSpecialFolderIcon(4);
    case QStandardPaths::MoviesLocation:
        return IconGrabber::getSpecialFolderIcon(5);
    case QStandardPaths::PicturesLocation:
        return IconGrabber::getSpecialFolderIcon(6);
    case QStandardPaths::HomeLocation:
        return IconGrabber::getSpecialFolderIcon(7);
    case QStandardPaths::DownloadLocation:
        return IconGrabber::getSpecialFolderIcon(8);
    default:
        return IconGrabber::getFolderIcon();
    }
}
