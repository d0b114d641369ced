#pragma once

#include <QSortFilterProxyModel>

// Narrows the ticket list to one problem type (-1: all types). Never sorts, so the rows keep
// the model's order.
class MyTicketsProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit MyTicketsProxy(QObject* parent = nullptr);

    // Filters again only when the value changes.
    void setTypeFilter(int typeId);
    int typeFilter() const { return m_typeFilter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_typeFilter = -1;
};
