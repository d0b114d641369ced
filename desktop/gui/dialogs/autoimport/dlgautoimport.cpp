/*
 * Frames the camera import content as a titled dialog.
 */
#include "dlgautoimport.h"

#include "gui/dialogs/autoimport/dlgautoimportcontent.h"

DlgAutoImport::DlgAutoImport(QWidget* parent) : OrvDlgContainer(parent), m_content(new DlgAutoImportContent(this))
{
    setContent(m_content);
    setTitle(OrvTrString("Orvane Camera Upload", "DlgAutoImport"));
}

DlgAutoImport::~DlgAutoImport()
{
    // If the content is already gone, the guard is null and this does nothing.
    delete m_content;
}
