#pragma once

#include "gui/states/dashboardstates/idashboardstatebackupactive.h"

// A restore gathers its list of files: only the picture and the title.
class DashboardStateRestoreIndexing : public IDashboardStateBackupActive
{
    Q_OBJECT
public:
    explicit DashboardStateRestoreIndexing(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
};
