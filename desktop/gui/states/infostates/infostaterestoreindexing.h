#pragma once

#include "gui/states/infostates/iinfostateinprogress.h"

// A restore indexes its files; no value yet.
class InfoStateRestoreIndexing : public IInfoStateInProgress
{
    Q_OBJECT
public:
    explicit InfoStateRestoreIndexing(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
