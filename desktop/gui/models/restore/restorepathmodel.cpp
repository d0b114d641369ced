/*
 * Keeps the path bar as parallel lists (shown width, full width, name, folder index) that share
 * one row number, filled from the shown folder upwards and closed by a nameless root entry.
 * setPath() rebuilds them inside a model reset, and clear() leaves the root entry alone.
 * onWidthChanged() refits the shown widths from the full ones, which data() then turns into size
 * hints.
 */
#include "gui/models/restore/restorepathmodel.h"

#include <QIcon>
#include <QSize>

#include "gui/guiutils.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/pathmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"
#include "platform/linux/icongrabber.h"
#include "selection/restoreitemdata.h"

RestorePathModel::RestorePathModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Without a UI scale the unscaled sizes from the header stay in force.
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        m_rowHeight = scale->scale(26);
        m_minElidedWidth = scale->scale(30);
        m_collapsedWidth = scale->scale(10);
        m_spacing = scale->scale(18);
        m_rootWidth = scale->scale(16);
    }
    m_font = GuiUtils::createFont(11, false, false);
    addRootEntry();
}

void RestorePathModel::addRootEntry()
{
    appendEntry(m_rootWidth, QPersistentModelIndex(), QString());
}

void RestorePathModel::appendEntry(int width, const QPersistentModelIndex& index, const QString& name)
{
    m_shownWidths.append(width);
    m_fullWidths.append(width);
    m_names.append(name);
    m_indexes.append(index);
}

void RestorePathModel::setPath(const QPersistentModelIndex& folderIndex)
{
    beginResetModel();
    m_shownWidths.clear();
    m_fullWidths.clear();
    m_names.clear();
    m_indexes.clear();
    // The index has to come from the restore tree itself: its internal pointer is read as a
    // RestoreItemData, which a proxy model's index would not hold.
    const RestoreItemData* item =
        folderIndex.isValid() ? static_cast<const RestoreItemData*>(folderIndex.internalPointer()) : nullptr;
    QModelIndex index = folderIndex;
    // Item and index climb together. The tree's root has no parent and so ends the walk without a
    // row: for c inside b inside a, the rows are c, b, a, root entry.
    while (item && item->getParent()) {
        const QString text = index.data(RestoreModel::DisplayNameRole).toString();
        appendEntry(GuiUtils::textWidth(text, m_font), QPersistentModelIndex(index), text);
        item = item->getParent();
        index = index.parent();
    }
    addRootEntry();
    endResetModel();
}

void RestorePathModel::clear()
{
    beginResetModel();
    m_shownWidths.clear();
    m_fullWidths.clear();
    m_names.clear();
    m_indexes.clear();
    addRootEntry();
    endResetModel();
}

int RestorePathModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_names.size();
}

QVariant RestorePathModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return QVariant();
    const int row = index.row();
    switch (role) {
    case TextRole: return m_names.at(row);
    case FolderIndexRole: return QModelIndex(m_indexes.at(row));
    case ShownWidthRole: return m_shownWidths.at(row);
    case IconRole: return IconGrabber::getFolderIcon();
    case Qt::FontRole: return m_font;
    case Qt::SizeHintRole: {
        const int shown = m_shownWidths.at(row);
        // An entry with shown width 0 gets no spacing either, so it takes up no room; unscaled, a
        // shown width of 40 gives 58.
        return QSize(shown > 0 ? shown + m_spacing : shown, m_rowHeight);
    }
    default: return QVariant();
    }
}

void RestorePathModel::onWidthChanged(int width)
{
    const PathModel::FitMetrics metrics{m_spacing, m_collapsedWidth, m_minElidedWidth};
    const int lastRow = PathModel::fitWidths(m_fullWidths, m_shownWidths, width, metrics);
    emit dataChanged(index(0), index(lastRow));
}
