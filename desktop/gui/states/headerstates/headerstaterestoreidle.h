/*
 * Declares the idle header of the restore side, a single line of text from its base.
 */
#pragma once

#include "gui/states/headerstates/iheaderstateidle.h"

class HeaderStateRestoreIdle : public IHeaderStateIdle
{
    Q_OBJECT
public:
    explicit HeaderStateRestoreIdle(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
