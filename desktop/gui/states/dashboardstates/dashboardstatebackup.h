#pragma once

#include "gui/states/dashboardstates/idashboardstatebackupactive.h"

// A backup runs: its percent and bar follow the current job while the card is shown.
class DashboardStateBackup : public IDashboardStateBackupActive
{
    Q_OBJECT
public:
    explicit DashboardStateBackup(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
};
