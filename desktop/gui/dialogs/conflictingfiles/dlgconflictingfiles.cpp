/*
 * Puts a new DlgConflictingFilesContent into the shared frame and keeps a typed pointer to it; the
 * cast holds because the base constructor installed that object.
 */
#include "gui/dialogs/conflictingfiles/dlgconflictingfiles.h"

#include "gui/dialogs/conflictingfiles/dlgconflictingfilescontent.h"

DlgConflictingFiles::DlgConflictingFiles(QWidget* parent)
    : ConflictingFilesDlgBase(new DlgConflictingFilesContent, QMargins(0, 15, 0, 0),
                              OrvTrString("Replace or Skip Files", "DlgConflictingFiles"), parent)
{
    m_content = static_cast<DlgConflictingFilesContent*>(content());
}
