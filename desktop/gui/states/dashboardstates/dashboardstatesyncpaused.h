#pragma once

#include "gui/states/dashboardstates/idashboardstatesyncbase.h"

// Sync is paused: the number of files waiting, in orange.
class DashboardStateSyncPaused : public IDashboardStateSyncBase
{
    Q_OBJECT
public:
    explicit DashboardStateSyncPaused(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

private slots:
    void onFilesNumChanged();
    // Sync cannot be paused or resumed from here yet.
    void onBtnPlayClicked() {}
};
