/*
 * Declares the idle header of the backup side, a single line of text from its base.
 */
#pragma once

#include "gui/states/headerstates/iheaderstateidle.h"

class HeaderStateBackupIdle : public IHeaderStateIdle
{
    Q_OBJECT
public:
    explicit HeaderStateBackupIdle(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
