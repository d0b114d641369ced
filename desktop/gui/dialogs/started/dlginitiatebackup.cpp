/*
 * Ties a backup-started notice to its dialog frame. The constructor creates the content and hands
 * it to JobNoticeFrame with the title; later file figures pass straight through to the content.
 */
#include "gui/dialogs/started/dlginitiatebackup.h"

#include "gui/dialogs/jobnoticeframe.h"
#include "gui/dialogs/started/dlginitiatebackupcontent.h"

DlgInitiateBackup::DlgInitiateBackup(QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgInitiateBackupContent(this))
{
    JobNoticeFrame::install(this, m_content, OrvTrString("Orvane Backup", "DlgInitiateBackup"));
}

DlgInitiateBackup::~DlgInitiateBackup()
{
    // The QPointer turns null if the content has already been destroyed, and deleting null does
    // nothing.
    delete m_content;
}

void DlgInitiateBackup::setFilesInfo(uint filesCount, quint64 totalSize)
{
    m_content->setFilesInfo(filesCount, totalSize);
}

DlgInitiateBackupContent* DlgInitiateBackup::initiateContent() const
{
    return m_content;
}
