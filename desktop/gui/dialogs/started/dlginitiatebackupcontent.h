#pragma once

#include "gui/dialogs/started/dlginitiatecontentbase.h"

// The backup-started notice of the backup dialog.
class DlgInitiateBackupContent : public DlgInitiateContentBase
{
    Q_OBJECT
public:
    explicit DlgInitiateBackupContent(QWidget* parent = nullptr);
};
