/*
 * Shows found items as rows and answers the check role by walking a separate source tree along the
 * path of the row's item. Reading a check box stops the walk at the first folder that is wholly
 * checked or unchecked, while writing one walks to the exact node, changes it and recomputes its
 * parents. A path the tree does not hold is passed on by signal instead. Rows arrive through
 * appendItems() and stay until clear() or destruction.
 */
#include "gui/models/backupsearchmodel.h"

#include <QDir>

#include "gui/models/fileitemrole.h"
#include "platform/linux/icongrabber.h"
#include "utils/utils.h"

using namespace FileItemRole;

namespace {

// The volume's root first, then the rest of the path in exact-case components.
QStringList pathComponents(const QString& path)
{
    const QString root = Utils::getItemRoot(path);
    QStringList components;
    if (!root.isEmpty())
        components.append(root);
    // Splitting only after the root keeps a root such as "/media/usb" in one piece:
    // "/media/usb/a/b" then becomes "/media/usb", "a", "b". SkipEmptyParts drops the empty part in
    // front of the leading separator.
    const QString rest = QDir::toNativeSeparators(path.mid(root.size()));
    components.append(rest.split(QDir::separator(), Qt::SkipEmptyParts));
    return components;
}

} // namespace

BackupSearchModel::BackupSearchModel(OrvFsItem* sourceRoot, QObject* parent)
    : QAbstractListModel(parent)
    , m_sourceRoot(sourceRoot)
{
}

BackupSearchModel::~BackupSearchModel()
{
    qDeleteAll(m_items);
}

int BackupSearchModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children.
    return parent.isValid() ? 0 : m_items.size();
}

QModelIndex BackupSearchModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_items.size())
        return QModelIndex();
    return createIndex(row, column, m_items.at(row));
}

OrvFsItem* BackupSearchModel::itemAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= m_items.size())
        return nullptr;
    return m_items.at(index.row());
}

OrvFsItem* BackupSearchModel::findSourceNode(const QString& path, bool stopAtWhole) const
{
    OrvFsItem* node = m_sourceRoot;
    if (!node)
        return nullptr;
    for (const QString& component : pathComponents(path)) {
        node = node->findChild(component);
        if (!node)
            return nullptr;
        // An unchecked or checked folder has that state in its whole subtree.
        if (stopAtWhole && node->getCheckState() != Qt::PartiallyChecked)
            return node;
    }
    return node;
}

QVariant BackupSearchModel::data(const QModelIndex& index, int role) const
{
    const OrvFsItem* item = itemAt(index);
    if (!item)
        return QVariant();
    switch (role) {
    case NameRole: return item->getFileName();
    case CheckKindRole: {
        const OrvFsItem* node = findSourceNode(item->getPath(), true);
        // No node means the walk met nothing but partially checked folders before a name was
        // missing, or there is no tree; the state is then unknown and shown as partial.
        return checkKindFromState(node ? int(node->getCheckState()) : Qt::PartiallyChecked);
    }
    case IconRole:
        return item->isFolder() ? IconGrabber::getFolderIcon() : IconGrabber::getFileTypeIcon(item->getExtension());
    case IsFolderRole: return item->isFolder();
    case SizeRole: return qulonglong(item->getSize());
    case ParentPathRole: return item->getPath();
    default: return QVariant();
    }
}

bool BackupSearchModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const OrvFsItem* item = itemAt(index);
    if (!item)
        return false;
    if (role != CheckKindRole)
        return QAbstractListModel::setData(index, value, role);
    const bool select = value.toInt() == 0;
    const QString path = item->getPath();
    // The exact node is needed here: stopping at a wholly checked parent would change that whole
    // folder instead of the one item.
    OrvFsItem* node = findSourceNode(path, false);
    if (!node) {
        emit unpopulatedItemChecked(path, select);
        return true;
    }
    node->setCheckState(select ? Qt::Checked : Qt::Unchecked);
    node->updateParentsCheckState();
    emit populatedItemChecked(node);
    return true;
}

void BackupSearchModel::appendItems(const OrvFsItemList& items)
{
    if (items.isEmpty())
        return;
    const int first = m_items.size();
    // The last row is inclusive: 2 items added to 3 rows are announced as rows 3 to 4.
    beginInsertRows(QModelIndex(), first, first + items.size() - 1);
    m_items.append(items);
    endInsertRows();
}

void BackupSearchModel::clear()
{
    beginResetModel();
    qDeleteAll(m_items);
    m_items.clear();
    endResetModel();
}
