/*
 * Passes the byte counts through to the backup content, which the dialog owns and
 * JobNoticeFrame::install puts in place.
 */
#include "gui/dialogs/space/dlgnotenoughspacebackup.h"

#include "gui/dialogs/jobnoticeframe.h"
#include "gui/dialogs/space/dlgnotenoughspacebackupcontent.h"

DlgNotEnoughSpaceBackup::DlgNotEnoughSpaceBackup(QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgNotEnoughSpaceBackupContent(this))
{
    JobNoticeFrame::install(this, m_content, OrvTrString("Not Enough Space", "DlgNotEnoughSpaceBackup"));
}

DlgNotEnoughSpaceBackup::~DlgNotEnoughSpaceBackup()
{
    // The QPointer turns null once the content is destroyed elsewhere, and deleting null does
    // nothing, so the content is not deleted twice.
    delete m_content;
}

void DlgNotEnoughSpaceBackup::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    m_content->setSpaceInfo(availableSpace, requiredSpace);
}

DlgNotEnoughSpaceBackupContent* DlgNotEnoughSpaceBackup::spaceContent() const
{
    return m_content;
}
