#pragma once

#include "gui/dialogs/conflictingfiles/conflictingfilesmodel.h"

// The same-named files of a restore into one folder: file name, original path (with the whole
// path as tooltip) and the radios "Restore" (action 0) and "Don't Restore" (action 2). A file
// that came with another action shows neither radio checked and keeps it until a choice.
class FlatConflictingFilesModel : public ConflictingFilesModel
{
    Q_OBJECT
public:
    explicit FlatConflictingFilesModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
