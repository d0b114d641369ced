#pragma once

#include "gui/models/orvbasemodel.h"
#include "records/fileversionsdata.h"

// The versions list of the file-information dialog: one row per version, in the order given.
// Owns the records it holds. The delegate draws every cell from the roles below; a click on a
// header title does not reorder the rows.
class FileVersionsModel : public OrvBaseModel
{
    Q_OBJECT
public:
    static constexpr uint DateColumn = 2;
    static constexpr uint SizeColumn = 7;
    enum Role : int {
        ColumnIdRole = Qt::UserRole + 2,
        VersionSizeRole = Qt::UserRole + 7,
        VersionDateRole = Qt::UserRole + 19,
    };

    explicit FileVersionsModel(QObject* parent = nullptr);
    ~FileVersionsModel() override;

    // In one model reset: frees the records held so far and takes these.
    void setVersions(const FileVersionsDataList& versions);
    // Frees the records held, without a model reset.
    void clearVersions();
    const FileVersionsDataList& versions() const { return m_versions; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    FileVersionsDataList m_versions;
};
