#pragma once

#include "gui/states/dashboardstates/idashboardstatesyncbase.h"

// The drive has nothing to sync: how many files were synced lately, ungrouped.
class DashboardStateDriveUpToDate : public IDashboardStateSyncBase
{
    Q_OBJECT
public:
    explicit DashboardStateDriveUpToDate(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

private slots:
    void onFilesNumChanged();
};
