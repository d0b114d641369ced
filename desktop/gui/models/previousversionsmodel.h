#pragma once

#include "gui/models/orvbasemodel.h"
#include "records/fileversionsdata.h"

// The stored versions of one file as a flat list with one selected version (a radio button in
// the versions column). Owns the records of the list it holds.
class PreviousVersionsModel : public OrvBaseModel
{
    Q_OBJECT
public:
    enum ColumnId : uint { SizeColumn = 0, VersionsColumn = 2, ActionsColumn = 6 };
    enum Role : int {
        SizeRole = file_table_roles::SizeRole,
        VersionDateRole = Qt::UserRole + 19,
        SelectableRole = Qt::UserRole + 21,
        ActionsTextRole = Qt::UserRole + 22,
    };

    explicit PreviousVersionsModel(QObject* parent = nullptr);
    ~PreviousVersionsModel() override;

    // The previous-versions wording adds the "Actions" column and leaves the first row
    // unselectable.
    void setupColumns(int previousVersions);
    // A reset: the records held so far are deleted unless the new list holds them too; the
    // version at selectedIndex becomes the selected one (none outside the list).
    void setVersions(const FileVersionsDataList& versions, int selectedIndex);
    const FileVersionsDataList& versions() const { return m_versions; }
    FileVersionsData* getSelectedVersion() const { return m_selected; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool isSelectable(int row) const;

    int m_previousVersions = -1;
    FileVersionsData* m_selected = nullptr;
    FileVersionsDataList m_versions;
};
