#pragma once

#include "gui/states/dashboardstates/idashboardstatebackupactive.h"

// A paused restore, in orange, with a play button.
class DashboardStateRestorePaused : public IDashboardStateBackupActive
{
    Q_OBJECT
public:
    explicit DashboardStateRestorePaused(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
};
