/*
 * Declares the running-backup header; counts, percent and job signals are handled in its base
 * class.
 */
#pragma once

#include "gui/states/headerstates/iheaderstateinprogress.h"

class HeaderStateBackupInProgress : public IHeaderStateInProgress
{
    Q_OBJECT
public:
    explicit HeaderStateBackupInProgress(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
