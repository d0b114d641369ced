/*
 * Keeps the tick states of a restore tree consistent: setting a state pushes it down to the
 * children and across to a linked mirror, and re-deriving computes a folder from its children and
 * its unloaded files. setCheckState() leaves the ancestors of the node it is called on alone, so
 * updateParentsCheckState() has to follow it. insertPath() turns a path into nodes placed by
 * getInsertPosition(), and getPath() follows the parent links back to a path.
 */
#include "selection/restoreitemdata.h"

#include <QVector>

#include "filesystem/orvfsitem.h"
#include "utils/utils.h"

RestoreItemData::RestoreItemData() = default;

RestoreItemData::RestoreItemData(const QString& name, bool isFolder, quint64 size, bool severalVersions,
                                 uint date, uint creationTime, uint modificationTime,
                                 const QString& sha256, quint64 totalVersionsSize)
    : m_name(name)
    , m_size(size)
    , m_isFolder(isFolder)
    , m_severalVersions(severalVersions)
    , m_date(date)
    , m_shownDate(date)
    , m_creationTime(creationTime)
    , m_modificationTime(modificationTime)
    , m_sha256(sha256)
    , m_totalVersionsSize(totalVersionsSize)
{
}

RestoreItemData::~RestoreItemData()
{
    // Each link is cleared only while the other side still points here, as either end may have
    // been relinked since.
    if (m_linkedCopy && m_linkedCopy->m_source == this)
        m_linkedCopy->m_source = nullptr;
    if (m_source && m_source->m_linkedCopy == this)
        m_source->m_linkedCopy = nullptr;
}

void RestoreItemData::setLinkedCopy(RestoreItemData* copy)
{
    if (m_linkedCopy == copy)
        return;
    if (m_linkedCopy && m_linkedCopy->m_source == this)
        m_linkedCopy->m_source = nullptr;
    m_linkedCopy = copy;
    if (copy) {
        // A mirror has one source. The node that held this copy before lets go of it, or two nodes
        // would drive the same mirror.
        if (copy->m_source && copy->m_source->m_linkedCopy == copy)
            copy->m_source->m_linkedCopy = nullptr;
        copy->m_source = this;
    }
}

RestoreItemData* RestoreItemData::findChild(const QString& name) const
{
    for (RestoreItemData* child : m_children) {
        if (child->m_name == name)
            return child;
    }
    return nullptr;
}

void RestoreItemData::setCheckState(int state)
{
    m_checkState = static_cast<quint32>(state);

    // The mirror runs its own setCheckState(), so its subtree follows as well. Its ancestors lie
    // outside that call and are re-derived here, nearest first.
    if (m_linkedCopy) {
        m_linkedCopy->setCheckState(state);
        for (RestoreItemData* p = m_linkedCopy->m_parent; p; p = p->m_parent)
            p->updateCheckState();
    }
    // Only the source's field is written. Calling its setCheckState() would come back here through
    // the linked copy without end.
    if (m_source)
        m_source->m_checkState = m_checkState;

    if (state == Qt::Unchecked || state == Qt::Checked) {
        for (RestoreItemData* child : qAsConst(m_children))
            child->setCheckState(state);
        // Remembered apart from the state, because a later partial state no longer tells whether
        // the unloaded files were ticked.
        if (m_contentState != ContentLoaded && m_ownFileCount != 0)
            m_ownSelection = (state == Qt::Checked);
    }
}

void RestoreItemData::updateCheckState()
{
    bool unchecked = false;
    bool partial = false;
    bool checked = false;

    // Unloaded files count like one more child. A folder at 2 with such files and one child just
    // unticked sees both checked and unchecked and becomes 1. On the next pass the state 1 says
    // nothing about the files, so the own selection, still true, counts them as checked again.
    if (m_contentState != ContentLoaded && m_ownFileCount != 0) {
        switch (m_checkState) {
        case Qt::Unchecked:
            unchecked = true;
            break;
        case Qt::Checked:
            checked = true;
            break;
        default:
            (m_ownSelection ? checked : unchecked) = true;
            break;
        }
    }
    for (const RestoreItemData* child : qAsConst(m_children)) {
        switch (child->m_checkState) {
        case Qt::Unchecked:
            unchecked = true;
            break;
        case Qt::Checked:
            checked = true;
            break;
        default:
            partial = true;
            break;
        }
    }

    // One partial child is enough for a partial folder. With no children and no unloaded files, no
    // flag is set and the folder ends up unchecked.
    if (checked || partial)
        m_checkState = (partial || unchecked) ? Qt::PartiallyChecked : Qt::Checked;
    else
        m_checkState = Qt::Unchecked;

    if (m_source)
        m_source->m_checkState = m_checkState;
}

void RestoreItemData::updateParentsCheckState()
{
    // The order from the nearest ancestor upwards matters: each level reads the state its child
    // was given one step earlier.
    for (RestoreItemData* p = m_parent; p; p = p->m_parent)
        p->updateCheckState();
}

void RestoreItemData::insertPath(const QString& path, uint isFolder, qint64 size, int ownFileCount)
{
    const QVector<QStringRef> parts = path.splitRef(QLatin1Char('/'), Qt::SkipEmptyParts);
    RestoreItemData* node = this;
    for (int i = 0; i < parts.size(); ++i) {
        const QString name = parts.at(i).toString();
        RestoreItemData* next = node->findChild(name);
        if (!next) {
            const bool last = (i == parts.size() - 1);
            // Parts before the last become folders of size 0. On an empty tree, "a/b.txt" with
            // kind 0 and size 10 gives folder a holding file b.txt of size 10; a negative size or
            // count is stored as 0.
            next = new RestoreItemData(name, last ? isFolder != 0 : true, 0, false, 0, 0, 0, QString(), 0);
            if (last) {
                next->m_size = static_cast<quint64>(qMax<qint64>(size, 0));
                next->m_ownFileCount = static_cast<quint64>(qMax(ownFileCount, 0));
            }
            node->insertChild(node->getInsertPosition(next), next);
        }
        node = next;
    }
}

// Returns the index of the first child that must come after the item, so equal names keep their
// order of arrival. With folders A and C and file x, folder B gets 1 and file b gets 2. The
// children must already be in this order.
int RestoreItemData::getInsertPosition(const RestoreItemData* item) const
{
    const bool folder = item->m_isFolder;
    for (int i = 0; i < m_children.size(); ++i) {
        const RestoreItemData* child = m_children.at(i);
        if (folder) {
            if (!child->m_isFolder || child->m_name.localeAwareCompare(item->m_name) > 0)
                return i;
        } else if (!child->m_isFolder && child->m_name.localeAwareCompare(item->m_name) > 0) {
            return i;
        }
    }
    return m_children.size();
}

const QString& RestoreItemData::getShownName() const
{
    // The reference points into this node or its source and is valid only as long as that node
    // lives and keeps the name.
    const RestoreItemData* shown = m_source ? m_source : this;
    return shown->m_displayName.isEmpty() ? shown->m_name : shown->m_displayName;
}

QString RestoreItemData::getExtension() const
{
    return m_isFolder ? QString() : Utils::getExtension(m_name);
}

QString RestoreItemData::getPath() const
{
    // Collected from the leaf upwards as pointers, then read backwards so that the root's part
    // comes first.
    QVector<const QString*> names;
    for (const RestoreItemData* node = this; node; node = node->m_parent) {
        if (!node->m_name.isEmpty())
            names.append(&node->m_name);
    }
    QString path;
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (!path.isEmpty())
            path += QLatin1Char('/');
        path += **it;
    }
    // A folder without any named node on its way, such as an unnamed root, gives "/".
    if (m_isFolder && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

RestoreItemData* RestoreItemData::clone() const
{
    auto* copy = new RestoreItemData(getPath(), m_isFolder, m_size, m_severalVersions, m_date,
                                     m_creationTime, m_modificationTime, m_sha256, m_totalVersionsSize);
    copy->m_versionCount = m_versionCount;
    copy->m_shownDate = m_shownDate;
    copy->m_displayName = m_displayName;
    copy->m_ownFileCount = m_ownFileCount;
    // Runs after the own file count is set and before the content state is copied: the copy still
    // counts as not loaded, so a state of 0 or 2 also sets its own selection.
    copy->setCheckState(static_cast<int>(m_checkState));
    copy->m_contentState = m_contentState;
    if (m_contentState == ContentLoaded)
        copy->m_ownSelection = false;
    return copy;
}

QIcon RestoreItemData::getIcon() const
{
    // Same icon rules as the local file tree.
    OrvFsItem item(m_name, m_isFolder ? OrvFsItem::Folder : OrvFsItem::File);
    // A mirror takes the location from its source, so both show the same icon.
    item.setStandardLocation(m_source ? m_source->m_standardLocation : m_standardLocation);
    return item.getIcon();
}

void registerRestoreItemMetaTypes()
{
    // The initialiser of a local static runs once, even when several threads arrive together, so
    // later calls register nothing.
    static const bool registered = [] {
        qRegisterMetaType<RestoreItemDataSPtr>("RestoreItemDataSPtr");
        qRegisterMetaType<RestoreItemDataList>("RestoreItemDataList");
        qRegisterMetaType<RestoreItemBatch>("RestoreItemBatch");
        return true;
    }();
    Q_UNUSED(registered)
}
