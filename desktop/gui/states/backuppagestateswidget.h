#pragma once

#include "gui/states/ipagestateswidget.h"

// The backup page's header strip: header ids of the backup page only; starts on its idle state.
class BackupPageStatesWidget : public IPageStatesWidget
{
    Q_OBJECT
public:
    explicit BackupPageStatesWidget(QWidget* parent = nullptr);

protected:
    IOrvState* createState(int stateId) const override;
};
