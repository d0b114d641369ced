#pragma once

#include "gui/states/dashboardstates/idashboardstatebackupactive.h"

// A restore runs: its percent and bar follow the current job while the card is shown.
class DashboardStateRestore : public IDashboardStateBackupActive
{
    Q_OBJECT
public:
    explicit DashboardStateRestore(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
};
