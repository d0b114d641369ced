#pragma once

#include "gui/orvwidgets/idlgcontent.h"

class OrvNotEnoughSpaceBackup;
class QVBoxLayout;

// The backup's not-enough-space panel, with the delete hint, as a dialog content: "Back" rejects.
class DlgNotEnoughSpaceBackupContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgNotEnoughSpaceBackupContent(QWidget* parent = nullptr);

    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);
    void retranslateUi() override;
    OrvNotEnoughSpaceBackup* panel() const { return m_panel; }

private:
    QVBoxLayout* m_layout = nullptr;
    OrvNotEnoughSpaceBackup* m_panel = nullptr;
};
