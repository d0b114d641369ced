#pragma once

#include <QAbstractListModel>
#include <QList>

#include "records/comboboxitem.h"

// The rows of the application's combo box. Owns its items.
class ComboBoxModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ComboBoxModel(QObject* parent = nullptr);
    ~ComboBoxModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Invalid outside the model or for a role the row lacks.
    QVariant data(int row, int role) const;

    // Takes the item.
    void append(ComboBoxItem* item);
    // Some row has the same roles with equal values.
    bool contains(const ComboBoxItem* item) const;
    // Rows outside the model are ignored.
    void removeRow(int row);
    void clear();

private:
    QList<ComboBoxItem*> m_items;
};
