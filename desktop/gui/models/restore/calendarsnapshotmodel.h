#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>

// The snapshot times of one calendar day, one row per snapshot in the order given, shown as
// local times of day.
class CalendarSnapshotModel : public QAbstractListModel
{
public:
    explicit CalendarSnapshotModel(QObject* parent = nullptr);

    // Seconds since 1970; replaces the rows inside a reset.
    void setSnapshots(const QList<quint64>& dates);
    const QList<quint64>& snapshots() const { return m_dates; }
    // Invalid outside the rows.
    QDateTime dateTimeAt(int row) const;
    // A time of day as the rows show it: the system locale's short format.
    static QString timeText(const QTime& time);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<quint64> m_dates;
};
