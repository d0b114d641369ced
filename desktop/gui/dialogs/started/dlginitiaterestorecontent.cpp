/*
 * Picks the restore mode and the tracking name for the shared notice content.
 */
#include "dlginitiaterestorecontent.h"

#include "gui/dialogs/started/orvfinishwidget.h"

DlgInitiateRestoreContent::DlgInitiateRestoreContent(QWidget* parent)
    : DlgInitiateContentBase(OrvFinishWidget::RestoreMode, QStringLiteral("DlgInitiateRestoreContent"), parent)
{
}
