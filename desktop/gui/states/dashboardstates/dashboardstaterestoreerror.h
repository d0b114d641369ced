/*
 * Declares the failed-restore card, which overrides just the ids and the texts of the shared error
 * card.
 */
#pragma once

#include "gui/states/dashboardstates/idashboardstatebackuperror.h"

// The restore failed.
class DashboardStateRestoreError : public IDashboardStateBackupError
{
    Q_OBJECT
public:
    explicit DashboardStateRestoreError(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
