#pragma once

#include <QHash>

#include "gui/models/modelroles.h"
#include "gui/models/orvbasemodel.h"
#include "ipc/ipcmessagetypes.h"

// The files of a restore that clash with files on the computer, one row each: the file (icon
// and expanded path) and one radio cell per restore action. A choice is written through
// ChoiceRole with the column position, and only on the cell the mouse went down on, so press
// and release must fall on the same cell. Fields other than the action pass through untouched.
class ConflictingFilesModel : public OrvBaseModel
{
    Q_OBJECT
public:
    // The shared table roles where they mean the same; the file name and the choice are ours.
    enum Role : int {
        ColumnIdRole = model_roles::ColumnIdRole,
        // 0 checked, 2 unchecked (the radio pixmap kinds).
        RadioStateRole = model_roles::CheckRole,
        FileIconRole = file_table_roles::IconRole,
        ExpandedPathRole = file_table_roles::PathRole,
        FileNameRole = Qt::UserRole + 10,
        // Written with a column position on release.
        ChoiceRole = Qt::UserRole + 21,
    };
    enum ColumnId : uint {
        FileColumn = 4,
        KeepBothColumn = 7,
        ReplaceColumn = 8,
        DontRestoreColumn = 9,
        RestoreColumn = 10,
        OriginalPathColumn = 11,
    };

    explicit ConflictingFilesModel(QObject* parent = nullptr);

    void setFiles(const RestoreFileDataList& files);
    const RestoreFileDataList& files() const { return m_files; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

protected:
    struct Column
    {
        uint id;
        const char* title;
        int width;
        // The restore action the column's radio stands for; -1 for a text column.
        int action;
    };
    // The columns in section order; titles translate in the given context.
    ConflictingFilesModel(const QList<Column>& columns, const char* context, QObject* parent);

    // Field 1 of the row with its path tag expanded to the local folder.
    QString expandedPath(int row) const;
    // The text after the expanded path's last '/'; the whole path when it has none.
    QString fileName(int row) const;

private:
    QHash<uint, int> m_actionOfColumn;
    int m_firstChoiceColumn = -1;
    int m_lastChoiceColumn = -1;
    RestoreFileDataList m_files;
};
