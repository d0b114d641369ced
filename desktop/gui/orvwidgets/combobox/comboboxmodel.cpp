#include "gui/orvwidgets/combobox/comboboxmodel.h"

ComboBoxModel::ComboBoxModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

ComboBoxModel::~ComboBoxModel()
{
    qDeleteAll(m_items);
}

int ComboBoxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant ComboBoxModel::data(const QModelIndex& index, int role) const
{
    return index.isValid() ? data(index.row(), role) : QVariant();
}

QVariant ComboBoxModel::data(int row, int role) const
{
    if (row < 0 || row >= m_items.size())
        return QVariant();
    return m_items.at(row)->data(role);
}

void ComboBoxModel::append(ComboBoxItem* item)
{
    const int row = m_items.size();
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(item);
    endInsertRows();
}

bool ComboBoxModel::contains(const ComboBoxItem* item) const
{
    for (const ComboBoxItem* existing : m_items) {
        if (*existing == *item)
            return true;
    }
    return false;
}

void ComboBoxModel::removeRow(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    delete m_items.takeAt(row);
    endRemoveRows();
}

void ComboBoxModel::clear()
{
    beginResetModel();
    qDeleteAll(m_items);
    m_items.clear();
    endResetModel();
}
