#pragma once

#include "gui/states/infostates/iinfostatepaused.h"

// Backup and restore are paused (shown for a paused restore).
class InfoStateRestorePaused : public IInfoStatePaused
{
    Q_OBJECT
public:
    explicit InfoStateRestorePaused(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
