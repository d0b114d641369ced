#pragma once

#include <QSortFilterProxyModel>

// The deleted-files page's view of the drive activity list: only the activities that record a
// deleted item, under the one column title "Deleted File(s)".
class DeletedFilesProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // The activity type of a row of the activity model (an int; 0 a deleted item).
    static constexpr int ActivityTypeRole = Qt::UserRole + 25;
    static constexpr int DeletedItemActivity = 0;

    explicit DeletedFilesProxy(QObject* parent = nullptr);

    // Reads the column title again after a change of language.
    void retranslate();

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_headerText;
};
