/*
 * Runs one backup search at a time as a pool unit and lists the hits as pointers to nodes of the
 * restore tree. search() ends the previous run, connects the new unit under a fresh serial and
 * hands it to the pool. Each page arrives through the queued connection, is announced, and has
 * clones of its items put into the tree, whose returned nodes become the rows. Check marks set
 * here therefore go straight to the tree's nodes.
 */
#include "gui/models/restore/restoresearchmodel.h"

#include <QDebug>

#include "gui/models/restore/restoremodel.h"
#include "platform/linux/icongrabber.h"
#include "processingunits/processingmanager.h"

RestoreSearchModel::RestoreSearchModel(RestoreModel* restoreModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_restoreModel(restoreModel)
{
    RestoreSearch::registerMetaTypes();
    if (m_restoreModel)
        connect(m_restoreModel, &QAbstractItemModel::modelAboutToBeReset, this,
                &RestoreSearchModel::onTreeAboutToReset);
}

RestoreSearchModel::~RestoreSearchModel()
{
    clear();
}

void RestoreSearchModel::setDeviceId(const QString& deviceId)
{
    m_deviceId = deviceId;
}

void RestoreSearchModel::search(const QString& text, qulonglong minSize, qulonglong maxSize, uint modifiedFrom,
                                uint modifiedTo)
{
    clear();
    ProcessingManager* pool = m_restoreModel ? m_restoreModel->pool() : nullptr;
    // Reported as a failed last page, so that a listener waiting for the end of the search still
    // gets one.
    if (!pool) {
        qWarning() << "Restore search: no work-unit pool";
        emit searchResultsPageProcessed(0, true, true);
        return;
    }
    auto* unit = new RestoreSearch(m_deviceId, text, minSize, maxSize, modifiedFrom, modifiedTo,
                                   m_restoreModel->ipc());
    // The lambda keeps its own copy of the serial. If the first search (1) is still running when a
    // second starts, clear() raises the count to 2 and the new search takes 3, so a queued page
    // carrying 1 is dropped.
    const quint64 serial = ++m_searchSerial;
    m_searchConnection = connect(unit, &RestoreSearch::pageProcessed, this,
                                 [this, serial](uint error, bool isLastPage, RestoreSearchPage items) {
                                     if (serial == m_searchSerial)
                                         onPageProcessed(error, isLastPage, items);
                                 }, Qt::QueuedConnection);
    // Taken before the hand-over, so the unit itself is not touched afterwards; clear() stops it
    // by this number.
    m_searchTicket = unit->ticket();
    m_search = pool->addUnit(unit);
}

void RestoreSearchModel::clear()
{
    // Ticket 0 means that no search is running, so there is nothing to disconnect or stop, but the
    // list is emptied all the same.
    if (m_searchTicket != 0) {
        disconnect(m_searchConnection);
        ++m_searchSerial;
        if (ProcessingManager* pool = m_restoreModel ? m_restoreModel->pool() : nullptr)
            pool->stopUnit(m_searchTicket);
    }
    m_searchTicket = 0;
    m_search.clear();
    beginResetModel();
    m_results.clear();
    m_hoveredIndex = QPersistentModelIndex();
    endResetModel();
}

void RestoreSearchModel::onTreeAboutToReset()
{
    // A tree without a root makes one for the first inserted item: no listed node is freed.
    if (!m_inserting)
        clear();
}

void RestoreSearchModel::onPageProcessed(uint error, bool isLastPage, RestoreSearchPage items)
{
    // Done before the signals below, so that a slot called directly for the last page already sees
    // isSearching() as false.
    if (isLastPage) {
        m_search.clear();
        m_searchTicket = 0;
    }
    if (error != 0) {
        emit searchResultsPageProcessed(m_results.size(), true, true);
        return;
    }
    emit searchResultsPageProcessed(m_results.size() + items.size(), isLastPage, false);
    // An empty page ends here, after its signal, because beginInsertRows() cannot describe a range
    // of no rows.
    if (items.isEmpty() || !m_restoreModel)
        return;
    const int first = m_results.size();
    // With 20 hits listed and 5 in the page, the new rows are 20 to 24.
    beginInsertRows(QModelIndex(), first, first + items.size() - 1);
    // insertItem() may reset the tree; a clear() at that point would start a model reset in the
    // middle of this row insertion.
    m_inserting = true;
    // insertItem() takes over the clone and may delete it in favour of a node already there, so
    // only the pointer it returns may be kept.
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        m_results.append(m_restoreModel->insertItem(it.key(), it.value()->clone(), false));
    m_inserting = false;
    endInsertRows();
}

// Looks the node up by row instead of reading the index's internal pointer: an index kept from
// before a clear() then gives null when its row is gone, not a freed node.
RestoreItemData* RestoreSearchModel::nodeAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= m_results.size())
        return nullptr;
    return m_results.at(index.row());
}

int RestoreSearchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_results.size();
}

QModelIndex RestoreSearchModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column, m_results.at(row));
}

QVariant RestoreSearchModel::data(const QModelIndex& index, int role) const
{
    const RestoreItemData* node = nodeAt(index);
    if (!node)
        return QVariant();
    switch (role) {
    case RestoreModel::DisplayNameRole: return node->getShownName();
    case RestoreModel::CheckRole:
        switch (node->getCheckState()) {
        case Qt::Checked: return 0;
        case Qt::PartiallyChecked: return 1;
        default: return 2;
        }
    case RestoreModel::IconRole:
        return node->isFolder() ? IconGrabber::getFolderIcon() : IconGrabber::getFileTypeIcon(node->getExtension());
    case RestoreModel::IsFolderRole: return node->isFolder();
    case RestoreModel::SizeRole: return qulonglong(node->getSize());
    case PathRole: return node->getPath();
    case RestoreModel::HoveredRole: return m_hoveredIndex.isValid() && m_hoveredIndex == index;
    case RestoreModel::SeveralVersionsRole: return node->hasSeveralVersions();
    default: return QVariant();
    }
}

bool RestoreSearchModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (role == RestoreModel::HoveredRole) {
        // One row at most is hovered: true moves the mark to this row, and false removes it
        // whichever row held it.
        m_hoveredIndex = value.toBool() ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return true;
    }
    if (role != RestoreModel::CheckRole)
        return QAbstractListModel::setData(index, value, role);
    RestoreItemData* node = nodeAt(index);
    if (!node)
        return false;
    // Only 0 ticks the node; 1 (partly) and 2 both untick it.
    const bool check = value.toInt() == 0;
    node->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    node->updateParentsCheckState();
    // A folder ticked as a whole before its files were listed: its other files stay ticked
    // only once they are in the tree.
    const RestoreItemData* folder = node->getParent();
    if (!check && m_restoreModel && folder && folder->isOwnSelected())
        m_restoreModel->processFilesParentDir(m_restoreModel->parent(index));
    return true;
}
