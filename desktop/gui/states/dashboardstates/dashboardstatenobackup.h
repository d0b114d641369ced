#pragma once

#include "gui/states/dashboardstates/idashboardstateyellowbutton.h"

// Nothing has been backed up yet: the button opens the backup page.
class DashboardStateNoBackup : public IDashboardStateYellowButton
{
    Q_OBJECT
public:
    explicit DashboardStateNoBackup(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

private slots:
    void onBtnBackupFilesClicked();
};
