#pragma once

#include "gui/dialogs/conflictingfiles/conflictingfilesdelegate.h"

// The conflicting-files delegate for the flat table: the file cell shows the name only, the
// "Original Path" cell the expanded path, and the radios sit in the "Restore" and
// "Don't Restore" columns.
class FlatConflictingFilesDelegate : public ConflictingFilesDelegate
{
    Q_OBJECT
public:
    explicit FlatConflictingFilesDelegate(QObject* parent = nullptr);

protected:
    void paintCell(QPainter* painter, const QRect& cell, const QModelIndex& index, uint columnId) const override;
};
