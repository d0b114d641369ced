/*
 * Fills and serves the table of one file's stored versions. setupColumns picks the columns,
 * setVersions swaps the records inside a model reset, and data and setData then work on m_versions
 * by row. The selection is kept as a record pointer, not as a row number, so painting and changing
 * it both compare records. Null entries are dropped on the way in, which is why data can use a
 * row's record without a test.
 */
#include "gui/models/previousversionsmodel.h"

#include <QSet>

using namespace model_roles;

PreviousVersionsModel::PreviousVersionsModel(QObject* parent) : OrvBaseModel(parent) {}

PreviousVersionsModel::~PreviousVersionsModel()
{
    qDeleteAll(m_versions);
}

void PreviousVersionsModel::setupColumns(int previousVersions)
{
    m_previousVersions = previousVersions;
    const bool previous = previousVersions > 0;
    clearColumns();
    // With the Actions column shown the widths are 220 + 170, the same 390 this column takes
    // alone.
    addColumn(VersionsColumn,
              OrvTrString(QT_TRANSLATE_NOOP("PreviousVersionsModel", "File Versions"), "PreviousVersionsModel"),
              previous ? 220 : 390, true, false);
    if (previous)
        addColumn(ActionsColumn, OrvTrString(QT_TRANSLATE_NOOP("PreviousVersionsModel", "Actions"), "PreviousVersionsModel"),
                  170, false, false);
    addColumn(SizeColumn, OrvTrString(QT_TRANSLATE_NOOP("PreviousVersionsModel", "Size"), "PreviousVersionsModel"), 95,
              true, false);
    retranslateHeaders();
}

void PreviousVersionsModel::setVersions(const FileVersionsDataList& versions, int selectedIndex)
{
    beginResetModel();
    // The restore browser hands its current list on every "View All": what stays is not freed.
    const QSet<FileVersionsData*> kept(versions.cbegin(), versions.cend());
    for (FileVersionsData* old : qAsConst(m_versions)) {
        if (!kept.contains(old))
            delete old;
    }
    m_versions.clear();
    for (FileVersionsData* version : versions) {
        // A record listed twice is kept once, so the destructor deletes it once.
        if (version && !m_versions.contains(version))
            m_versions.append(version);
    }
    // The index counts in the list as given, before nulls and duplicates go: in {null, A, B} index
    // 1 selects A, which ends up in row 0.
    m_selected = selectedIndex >= 0 && selectedIndex < versions.size() ? versions.at(selectedIndex) : nullptr;
    endResetModel();
}

int PreviousVersionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_versions.size();
}

// With a count of 0 or less, such as the initial -1, row 0 can be selected too.
bool PreviousVersionsModel::isSelectable(int row) const
{
    return !(m_previousVersions > 0 && row == 0);
}

QVariant PreviousVersionsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_versions.size())
        return QVariant();
    const FileVersionsData* version = m_versions.at(index.row());
    switch (role) {
    case ColumnIdRole: return OrvBaseModel::headerData(index.column(), Qt::Horizontal, ColumnIdRole);
    // 0 marks the selected version, 2 the others; with no selection each row gives 2.
    case CheckRole: return version == m_selected ? 0 : 2;
    case SizeRole: return quint64(qMax<qint64>(0, version->getSize()));
    case VersionDateRole: return version->getDate();
    case SelectableRole: return isSelectable(index.row());
    case ActionsTextRole: return version->getLabel();
    default: return OrvBaseModel::data(index, role);
    }
}

bool PreviousVersionsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != CheckRole || !index.isValid() || index != pressedIndex() || !isSelectable(index.row()) ||
        index.row() >= m_versions.size())
        return OrvBaseModel::setData(index, value, role);
    // Looked up before m_selected changes, so that the row losing the mark is repainted too; -1
    // when nothing was selected.
    const int before = m_versions.indexOf(m_selected);
    m_selected = m_versions.at(index.row());
    if (before >= 0) {
        const QModelIndex old = this->index(before, 0);
        emit dataChanged(old, old);
    }
    emit dataChanged(index, index);
    return true;
}
