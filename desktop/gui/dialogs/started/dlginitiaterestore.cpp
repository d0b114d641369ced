/*
 * Builds the restore-started dialog around its content, with a scaled minimum size and no content
 * margins. File figures are passed on to the content, which accepts on the finish button.
 */
#include "gui/dialogs/started/dlginitiaterestore.h"

#include "gui/dialogs/started/dlginitiaterestorecontent.h"
#include "gui/guiutils.h"

DlgInitiateRestore::DlgInitiateRestore(QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgInitiateRestoreContent(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_content->setMinimumSize(GuiUtils::scaled(500), GuiUtils::scaled(470));
    setContentMargins(QMargins(0, 0, 0, 0));
    setContent(m_content);
    setTitle(OrvTrString("Orvane Restore", "DlgInitiateRestore"));
}

void DlgInitiateRestore::setFilesInfo(uint filesCount, quint64 totalSize)
{
    m_content->setFilesInfo(filesCount, totalSize);
}
