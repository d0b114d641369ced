/*
 * Sets up the restore dialog around its content and hands the byte counts and the drive name down
 * to it.
 */
#include "gui/dialogs/space/dlgnotenoughspacerestore.h"

#include "gui/dialogs/space/dlgnotenoughspacerestorecontent.h"
#include "gui/guiutils.h"

DlgNotEnoughSpaceRestore::DlgNotEnoughSpaceRestore(QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgNotEnoughSpaceRestoreContent(this))
{
    m_content->setMinimumSize(GuiUtils::scaled(500), GuiUtils::scaled(470));
    setContentMargins(QMargins(0, 0, 0, 0));
    setContent(m_content);
    setTitle(OrvTrString("Not Enough Space ", "DlgNotEnoughSpaceRestore"));
}

void DlgNotEnoughSpaceRestore::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    m_content->setSpaceInfo(availableSpace, requiredSpace);
}

// The name ends up in the caption of RequiredSpaceWidget; an empty one brings back the caption
// without a drive.
void DlgNotEnoughSpaceRestore::setDriveName(const QString& name)
{
    m_content->setDriveName(name);
}
