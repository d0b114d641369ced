#pragma once

#include "gui/states/dashboardstates/idashboardstatebackupactive.h"

// A backup gathers its list of files: only the picture and the title.
class DashboardStateBackupIndexing : public IDashboardStateBackupActive
{
    Q_OBJECT
public:
    explicit DashboardStateBackupIndexing(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
};
