#pragma once

#include "gui/orvwidgets/idlgcontent.h"

class OrvBackupScheduleWidget;
class OrvButton;
class OrvDlgTitle;
class QHBoxLayout;
class QVBoxLayout;

// "Edit backup schedule": the schedule form with "Cancel" and "Save Settings". Neither button
// reads the form; they only end the dialog.
class DlgBackupScheduleContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgBackupScheduleContent(QWidget* parent = nullptr);

    OrvBackupScheduleWidget* scheduleWidget() const { return m_wBackupSchedule; }
    void retranslateUi() override;

private slots:
    void applyColorScheme();

private:
    QVBoxLayout* m_vlContent = nullptr;
    OrvDlgTitle* m_wTitle = nullptr;
    OrvBackupScheduleWidget* m_wBackupSchedule = nullptr;
    QHBoxLayout* m_hlActions = nullptr;
    OrvButton* m_btnCancel = nullptr;
    OrvButton* m_btnSaveSettings = nullptr;
};
