#pragma once

#include <QAbstractProxyModel>

// A flat list model shown with its rows in reverse order; data passes through unchanged. Its
// indexes carry only row and column, so one kept across a reset of the source reads as invalid
// instead of pointing into freed mapping data (views still hold the pressed index while a click
// on it makes the page rebuild the list).
class ReversedListProxy : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit ReversedListProxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* sourceModel) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);

    QList<QMetaObject::Connection> m_sourceConnections;
};
