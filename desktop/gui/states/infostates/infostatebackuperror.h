/*
 * Declares the failed-backup row, which overrides ids and texts and leaves the styling to its
 * base.
 */
#pragma once

#include "gui/states/infostates/iinfostateerror.h"

// A backup failed.
class InfoStateBackupError : public IInfoStateError
{
    Q_OBJECT
public:
    explicit InfoStateBackupError(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
