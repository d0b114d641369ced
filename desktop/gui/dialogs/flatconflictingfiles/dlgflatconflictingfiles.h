#pragma once

#include "gui/dialogs/conflictingfiles/conflictingfilesdlgbase.h"

class DlgFlatConflictingFilesContent;

// Asks what to do with same-named files of a restore into one folder; used by the restore job
// as the conflicting-files dialog is.
class DlgFlatConflictingFiles : public ConflictingFilesDlgBase
{
    Q_OBJECT
public:
    explicit DlgFlatConflictingFiles(QWidget* parent = nullptr);

    QString trackingName() const override { return QStringLiteral("DlgFlatConflictingFiles"); }
    DlgFlatConflictingFilesContent* conflictsContent() const { return m_content; }

private:
    DlgFlatConflictingFilesContent* m_content = nullptr;
};
