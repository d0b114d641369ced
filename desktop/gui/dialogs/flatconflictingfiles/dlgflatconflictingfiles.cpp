#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfiles.h"

#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfilescontent.h"

DlgFlatConflictingFiles::DlgFlatConflictingFiles(QWidget* parent)
    : ConflictingFilesDlgBase(new DlgFlatConflictingFilesContent, QMargins(0, 0, 0, 0),
                              OrvTrString("Orvane Restore", "DlgFlatConflictingFiles"), parent)
{
    m_content = static_cast<DlgFlatConflictingFilesContent*>(content());
}
