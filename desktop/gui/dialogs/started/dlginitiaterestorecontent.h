#pragma once

#include "gui/dialogs/started/dlginitiatecontentbase.h"

// The restore-started notice of the restore dialog.
class DlgInitiateRestoreContent : public DlgInitiateContentBase
{
    Q_OBJECT
public:
    explicit DlgInitiateRestoreContent(QWidget* parent = nullptr);
};
