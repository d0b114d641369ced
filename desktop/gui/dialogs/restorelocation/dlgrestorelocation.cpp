#include "gui/dialogs/restorelocation/dlgrestorelocation.h"

#include "gui/dialogs/restorelocation/dlgrestorelocationcontent.h"

DlgRestoreLocation::DlgRestoreLocation(QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgRestoreLocationContent(this))
{
    setContent(m_content);
    setTitle(OrvTrString("Select Restore Location", "DlgRestoreLocation"));
}

const QString& DlgRestoreLocation::getRestoreLocation() const
{
    return m_content->getRestoreLocation();
}

bool DlgRestoreLocation::isPreserveFileStructure() const
{
    return m_content->isPreserveFileStructure();
}
