#pragma once

#include "gui/states/dashboardstates/idashboardstatesyncbase.h"

// The drive syncs: the number of files still to sync.
class DashboardStateSync : public IDashboardStateSyncBase
{
    Q_OBJECT
public:
    explicit DashboardStateSync(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

private slots:
    void onFilesNumChanged();
    // Sync cannot be paused or resumed from here yet.
    void onBtnPauseClicked() {}
};
