/*
 * Frames the empty-selection notice as a titled dialog.
 */
#include "dlgnothingtobackup.h"

#include "gui/dialogs/backup/dlgnothingtobackupcontent.h"

DlgNothingToBackup::DlgNothingToBackup(QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgNothingToBackupContent(this))
{
    setContent(m_content);
    setTitle(OrvTrString("Your Backup Selection is Empty", "DlgNothingToBackup"));
}

DlgNothingToBackup::~DlgNothingToBackup()
{
    // Does nothing if the content was already destroyed, as the guard is null then.
    delete m_content;
}

// Null once the content has been destroyed.
DlgNothingToBackupContent* DlgNothingToBackup::nothingContent() const
{
    return m_content;
}
