#pragma once

#include "gui/states/infostates/iinfostateinprogress.h"

// A backup indexes its files; no value yet.
class InfoStateBackupIndexing : public IInfoStateInProgress
{
    Q_OBJECT
public:
    explicit InfoStateBackupIndexing(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
};
