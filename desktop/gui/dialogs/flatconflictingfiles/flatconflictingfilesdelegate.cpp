#include "gui/dialogs/flatconflictingfiles/flatconflictingfilesdelegate.h"

#include "gui/dialogs/flatconflictingfiles/flatconflictingfilesmodel.h"

using Model = FlatConflictingFilesModel;

FlatConflictingFilesDelegate::FlatConflictingFilesDelegate(QObject* parent) : ConflictingFilesDelegate(parent) {}

void FlatConflictingFilesDelegate::paintCell(QPainter* painter, const QRect& cell, const QModelIndex& index,
                                             uint columnId) const
{
    switch (columnId) {
    case Model::RestoreColumn:
    case Model::DontRestoreColumn: paintRadio(painter, cell, index); break;
    case Model::FileColumn: paintFile(painter, cell, index, Model::FileNameRole); break;
    case Model::OriginalPathColumn:
        paintText(painter, cell, cell.left() + m_leftMargin, index.data(Model::ExpandedPathRole).toString());
        break;
    default: break;
    }
}
