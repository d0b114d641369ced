/*
 * Declares the failed-sync row, which adds ids and a title and is styled by the error base.
 */
#pragma once

#include "gui/states/infostates/iinfostateerror.h"

// Drive synchronisation failed.
class InfoStateSyncError : public IInfoStateError
{
    Q_OBJECT
public:
    explicit InfoStateSyncError(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
