#include "gui/dialogs/flatconflictingfiles/flatconflictingfilesmodel.h"

FlatConflictingFilesModel::FlatConflictingFilesModel(QObject* parent)
    : ConflictingFilesModel({{FileColumn, QT_TRANSLATE_NOOP("FlatConflictingFilesModel", "File(s)"), 149, -1},
                             {OriginalPathColumn, QT_TRANSLATE_NOOP("FlatConflictingFilesModel", "Original Path"), 182, -1},
                             {RestoreColumn, QT_TRANSLATE_NOOP("FlatConflictingFilesModel", "Restore"), 80, 0},
                             {DontRestoreColumn, QT_TRANSLATE_NOOP("FlatConflictingFilesModel", "Don't Restore"), 80, 2}},
                            "FlatConflictingFilesModel", parent)
{
}

QVariant FlatConflictingFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return QVariant();
    switch (role) {
    case Qt::ToolTipRole:
        if (data(index, ColumnIdRole).toUInt() == OriginalPathColumn)
            return expandedPath(index.row());
        return QVariant();
    case FileNameRole: return fileName(index.row());
    default: return ConflictingFilesModel::data(index, role);
    }
}
