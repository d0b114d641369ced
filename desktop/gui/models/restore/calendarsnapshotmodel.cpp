/*
 * Keeps snapshot times as seconds and makes text of them only when a view asks, data going through
 * dateTimeAt to timeText.
 */
#include "gui/models/restore/calendarsnapshotmodel.h"

#include <QLocale>

#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"

CalendarSnapshotModel::CalendarSnapshotModel(QObject* parent) : QAbstractListModel(parent) {}

void CalendarSnapshotModel::setSnapshots(const QList<quint64>& dates)
{
    beginResetModel();
    m_dates = dates;
    endResetModel();
}

QDateTime CalendarSnapshotModel::dateTimeAt(int row) const
{
    if (row < 0 || row >= m_dates.size())
        return QDateTime();
    // fromTime_t takes a 32-bit unsigned count and gives local time: 3600 reads 02:00 where the
    // zone is one hour ahead of UTC.
    return QDateTime::fromTime_t(uint(m_dates.at(row)));
}

QString CalendarSnapshotModel::timeText(const QTime& time)
{
    // The language manager's format comes first; the system locale serves when there is no
    // manager.
    if (LanguageManager* language = OrvDeskCore::instance()->getLanguageManager())
        return language->timeToString(time);
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

int CalendarSnapshotModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_dates.size();
}

QVariant CalendarSnapshotModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_dates.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return timeText(dateTimeAt(index.row()).time());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}
