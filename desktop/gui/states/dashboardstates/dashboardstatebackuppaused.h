#pragma once

#include "gui/states/dashboardstates/idashboardstatebackupactive.h"

// A paused backup, in orange, with a play button.
class DashboardStateBackupPaused : public IDashboardStateBackupActive
{
    Q_OBJECT
public:
    explicit DashboardStateBackupPaused(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
};
