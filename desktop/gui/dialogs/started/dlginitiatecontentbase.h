#pragma once

#include "gui/orvwidgets/idlgcontent.h"

class OrvFinishWidget;
class QVBoxLayout;

// A job-started notice, with "Don't show this again", as a dialog content: "Got It!" accepts.
// The backup and the restore contents differ only in the panel's mode and their tracking name.
class DlgInitiateContentBase : public IDlgContent
{
    Q_OBJECT
public:
    void setFilesInfo(uint filesCount, quint64 totalSize);
    void retranslateUi() override;
    OrvFinishWidget* finishWidget() const { return m_widget; }

protected:
    DlgInitiateContentBase(int mode, const QString& trackingCategory, QWidget* parent);

private:
    QVBoxLayout* m_layout = nullptr;
    OrvFinishWidget* m_widget = nullptr;
};
