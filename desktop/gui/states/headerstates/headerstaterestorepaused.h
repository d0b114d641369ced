/*
 * Declares the paused-restore header on top of the shared paused row and its percent.
 */
#pragma once

#include "gui/states/headerstates/iheaderstatepaused.h"

class HeaderStateRestorePaused : public IHeaderStatePaused
{
    Q_OBJECT
public:
    explicit HeaderStateRestorePaused(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
