/*
 * Declares the failed-restore row, which overrides ids and texts and leaves the styling to its
 * base.
 */
#pragma once

#include "gui/states/infostates/iinfostateerror.h"

// A restore failed.
class InfoStateRestoreError : public IInfoStateError
{
    Q_OBJECT
public:
    explicit InfoStateRestoreError(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
