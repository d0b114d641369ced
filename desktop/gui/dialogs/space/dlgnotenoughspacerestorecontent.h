#pragma once

#include "gui/orvwidgets/idlgcontent.h"

class OrvNotEnoughSpaceRestore;
class QVBoxLayout;

// The restore's not-enough-space panel as a dialog content: "Try Again" accepts, "Cancel" rejects.
class DlgNotEnoughSpaceRestoreContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgNotEnoughSpaceRestoreContent(QWidget* parent = nullptr);

    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);
    void setDriveName(const QString& driveName);
    void retranslateUi() override;
    OrvNotEnoughSpaceRestore* panel() const { return m_panel; }

private:
    QVBoxLayout* m_layout = nullptr;
    OrvNotEnoughSpaceRestore* m_panel = nullptr;
};
