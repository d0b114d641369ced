#pragma once

#include "gui/states/infostates/iinfostateinprogress.h"

// A restore runs: its percent while the row is shown.
class InfoStateRestore : public IInfoStateInProgress
{
    Q_OBJECT
public:
    explicit InfoStateRestore(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
