/*
 * Declares the restore error header; the base class supplies the row, links and colours.
 */
#pragma once

#include "gui/states/headerstates/iheaderstateerror.h"

class HeaderStateRestoreError : public IHeaderStateError
{
    Q_OBJECT
public:
    explicit HeaderStateRestoreError(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
