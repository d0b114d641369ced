/*
 * Declares the paused-sync row, which adds ids and a title and is styled by the paused base.
 */
#pragma once

#include "gui/states/infostates/iinfostatepaused.h"

// Drive synchronisation is paused.
class InfoStateSyncPaused : public IInfoStatePaused
{
    Q_OBJECT
public:
    explicit InfoStateSyncPaused(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
