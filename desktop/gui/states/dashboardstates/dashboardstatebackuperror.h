/*
 * Declares the failed-backup card, which adds only its ids and texts to a shared error base.
 */
#pragma once

#include "gui/states/dashboardstates/idashboardstatebackuperror.h"

// The backup failed.
class DashboardStateBackupError : public IDashboardStateBackupError
{
    Q_OBJECT
public:
    explicit DashboardStateBackupError(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
