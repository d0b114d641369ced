#pragma once

#include "gui/states/infostates/iinfostateinprogress.h"

// A backup runs: its percent while the row is shown.
class InfoStateBackup : public IInfoStateInProgress
{
    Q_OBJECT
public:
    explicit InfoStateBackup(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
