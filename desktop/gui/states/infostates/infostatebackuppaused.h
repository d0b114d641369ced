/*
 * Declares the paused-backup row, which adds ids and a title and takes its styling from the base.
 */
#pragma once

#include "gui/states/infostates/iinfostatepaused.h"

// Backup and restore are paused.
class InfoStateBackupPaused : public IInfoStatePaused
{
    Q_OBJECT
public:
    explicit InfoStateBackupPaused(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
