/*
 * Turns a folder index into a row per folder on its path, from the root entry at row 0 down to the
 * folder itself, and fits the rows to a given width. Four parallel lists share the row number, so
 * an entry must be added to or removed from all of them together. Full widths stay as measured by
 * setPath(); onWidthChanged() derives the shown widths from them, and data() hands out the shown
 * ones.
 */
#include "gui/models/pathmodel.h"

#include <QIcon>
#include <QSize>

#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "platform/linux/icongrabber.h"

PathModel::PathModel(QObject* parent)
    : QAbstractListModel(parent),
      m_rowHeight(GuiUtils::scaled(26)),
      m_rootWidth(GuiUtils::scaled(16)),
      m_metrics{GuiUtils::scaled(18), GuiUtils::scaled(10), GuiUtils::scaled(30)},
      m_font(GuiUtils::createFont(11, false, false))
{
    appendRootEntry();
}

void PathModel::appendRootEntry()
{
    m_shownWidths.prepend(m_rootWidth);
    m_fullWidths.prepend(m_rootWidth);
    m_names.prepend(QString());
    m_indexes.prepend(QPersistentModelIndex());
}

// An invalid index leaves just the root entry. Names start at their full width and are not fitted
// until onWidthChanged() runs.
void PathModel::setPath(const QModelIndex& index)
{
    beginResetModel();
    m_shownWidths.clear();
    m_fullWidths.clear();
    m_names.clear();
    m_indexes.clear();
    // Upwards through the model's own parents: the top-level items' parent is the invisible
    // root, which gets no entry.
    for (QModelIndex folder = index.sibling(index.row(), 0); folder.isValid(); folder = folder.parent()) {
        const QString name = folder.data(FileItemRole::NameRole).toString();
        const int width = GuiUtils::textWidth(name, m_font);
        m_shownWidths.prepend(width);
        m_fullWidths.prepend(width);
        m_names.prepend(name);
        m_indexes.prepend(QPersistentModelIndex(folder));
    }
    // Comes after the loop because it prepends: the root entry has to end up at row 0.
    appendRootEntry();
    endResetModel();
}

int PathModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_names.size();
}

QVariant PathModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return QVariant();
    const int row = index.row();
    switch (role) {
    case NameRole: return m_names.at(row);
    // Invalid for the root entry, and for a folder that has since gone from its model.
    case PathIndexRole: return QModelIndex(m_indexes.at(row));
    case PathWidthRole: return m_shownWidths.at(row);
    case PathIconRole: return IconGrabber::getFolderIcon();
    case Qt::FontRole: return m_font;
    case Qt::SizeHintRole: {
        const int shown = m_shownWidths.at(row);
        // An entry folded away has width 0 and takes no spacing either, as fitWidths() assumes.
        return QSize(shown > 0 ? shown + m_metrics.spacing : shown, m_rowHeight);
    }
    default: return QVariant();
    }
}

// Takes the excess away from the front of the path, leaving entry 0 alone. Example with spacing
// 10, folded width 18, minimum 30 and full widths 16, 100, 100, 100, 100 in a width of 250: the
// excess is 466 - 250 = 216. Folding entry 1 leaves 134, folding entry 2 leaves 24, and entry 3
// shrinks to 76. Shown are 16, 0, 18, 76, 100, which with spacing make exactly 250; the last row
// touched, 3, is returned.
int PathModel::fitWidths(const QList<int>& full, QList<int>& shown, int width, const FitMetrics& metrics)
{
    const int n = full.size();
    shown = full;
    int excess = -width;
    for (int w : full)
        excess += w + metrics.spacing;
    int lastRow = 0;
    if (n < 2 || excess <= 0)
        return lastRow;
    // Entries 1..folding fold one after the other into the ellipsis; the rest are shortened.
    const int folding = qMax(n, 4) - 3;
    for (int i = 1; i < n && excess > 0; ++i) {
        lastRow = i;
        if (i == 1) {
            shown[1] = metrics.foldedWidth;
            excess -= full.at(1) - metrics.foldedWidth;
        } else if (i <= folding) {
            shown[i - 1] = 0;
            shown[i] = metrics.foldedWidth;
            // Hiding the previous ellipsis saves the folded width and its spacing, and folding
            // this entry saves its full width less the folded width; the folded widths cancel out.
            excess -= full.at(i) + metrics.spacing;
        } else if (full.at(i) > metrics.minWidth) {
            const int room = full.at(i) - metrics.minWidth;
            // An entry that cannot absorb the whole excess stops at the minimum and passes the
            // rest on. If all are at their limit, the path stays wider than asked.
            shown[i] = excess >= room ? metrics.minWidth : full.at(i) - excess;
            excess -= room;
        }
    }
    return lastRow;
}

void PathModel::onWidthChanged(int width)
{
    // Each fit starts again from the full widths, so earlier shortening does not add up.
    const int lastRow = fitWidths(m_fullWidths, m_shownWidths, width, m_metrics);
    emit dataChanged(index(0), index(lastRow));
}
