/*
 * Declares the running-restore header; counts, percent and job signals are handled in its base
 * class.
 */
#pragma once

#include "gui/states/headerstates/iheaderstateinprogress.h"

class HeaderStateRestoreInProgress : public IHeaderStateInProgress
{
    Q_OBJECT
public:
    explicit HeaderStateRestoreInProgress(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
