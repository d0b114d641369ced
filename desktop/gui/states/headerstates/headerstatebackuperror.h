/*
 * Declares the backup error header; the base class supplies the row, links and colours.
 */
#pragma once

#include "gui/states/headerstates/iheaderstateerror.h"

class HeaderStateBackupError : public IHeaderStateError
{
    Q_OBJECT
public:
    explicit HeaderStateBackupError(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
