/*
 * Declares the paused-backup header on top of the shared paused row and its percent.
 */
#pragma once

#include "gui/states/headerstates/iheaderstatepaused.h"

class HeaderStateBackupPaused : public IHeaderStatePaused
{
    Q_OBJECT
public:
    explicit HeaderStateBackupPaused(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
