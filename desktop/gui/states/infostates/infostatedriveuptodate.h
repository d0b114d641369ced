/*
 * Declares the up-to-date drive row, which supplies its own text colour as well as ids and title.
 */
#pragma once

#include "gui/states/infostates/iinfostate.h"

// The drive holds every change.
class InfoStateDriveUpToDate : public IInfoState
{
    Q_OBJECT
public:
    explicit InfoStateDriveUpToDate(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
};
