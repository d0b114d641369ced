/*
 * Declares the no-space row, which has no button and so overrides just ids, title and text colour.
 */
#pragma once

#include "gui/states/infostates/iinfostate.h"

// The account has no room left.
class InfoStateNoSpace : public IInfoState
{
    Q_OBJECT
public:
    explicit InfoStateNoSpace(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
};
