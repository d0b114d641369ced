#pragma once

#include "gui/dialogs/conflictingfiles/conflictingfilesdlgbase.h"

class DlgConflictingFilesContent;

// Asks what to do with files a restore with folder structure would write over. The restore job
// hides the close button, runs it modally and reads selectedOption() and, for CustomRestore,
// conflictingFiles().
class DlgConflictingFiles : public ConflictingFilesDlgBase
{
    Q_OBJECT
public:
    explicit DlgConflictingFiles(QWidget* parent = nullptr);

    QString trackingName() const override { return QStringLiteral("DlgConflictingFiles"); }
    DlgConflictingFilesContent* conflictsContent() const { return m_content; }

private:
    DlgConflictingFilesContent* m_content = nullptr;
};
