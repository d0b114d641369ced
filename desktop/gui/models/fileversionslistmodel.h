#pragma once

#include <QAbstractListModel>

#include "records/fileversionsdata.h"

// The newest versions of one file for the versions pop-up: at most four rows, each the date of
// one version. Holds the list, not its records.
class FileVersionsListModel : public QAbstractListModel
{
public:
    enum Role : int { VersionDateRole = Qt::UserRole + 19 };
    static constexpr int MAX_ROWS = 4;

    explicit FileVersionsListModel(QObject* parent = nullptr);

    // A reset around the new list.
    void setVersions(const FileVersionsDataList& versions);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    FileVersionsDataList m_versions;
};
