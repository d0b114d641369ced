#pragma once

#include "gui/views/ipage.h"

class OrvBackupScheduleWidget;
class OrvButton;
class QHBoxLayout;
class QVBoxLayout;
class WizardTitle;

// Setup wizard page 126: the backup-schedule editor between "Back" and "Apply". No step of the
// wizard's flow leads here, and the page neither reads nor stores the schedule it shows; both
// buttons only report themselves.
class PageSetupSchedule : public IPage
{
    Q_OBJECT
public:
    explicit PageSetupSchedule(QWidget* parent = nullptr);
    ~PageSetupSchedule() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;

public slots:
    void applyColorScheme();
    void onBtnBackClicked();
    void onBtnStartBackupClicked();

private:
    QVBoxLayout* m_vlContent = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QHBoxLayout* m_hlBackupSchedule = nullptr;
    OrvBackupScheduleWidget* m_wBackupSchedule = nullptr;
    OrvButton* m_btnBack = nullptr;
    OrvButton* m_btnStartBackup = nullptr;
};
