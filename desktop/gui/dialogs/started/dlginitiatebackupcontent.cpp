/*
 * Picks the backup mode and the tracking name for the shared notice content.
 */
#include "dlginitiatebackupcontent.h"

#include "gui/dialogs/started/orvfinishwidget.h"

DlgInitiateBackupContent::DlgInitiateBackupContent(QWidget* parent)
    : DlgInitiateContentBase(OrvFinishWidget::BackupMode, QStringLiteral("DlgInitiateBackupContent"), parent)
{
}
