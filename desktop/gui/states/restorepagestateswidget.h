#pragma once

#include "gui/states/ipagestateswidget.h"

// The restore page's header strip: header ids of the restore page only; starts on its idle state.
class RestorePageStatesWidget : public IPageStatesWidget
{
    Q_OBJECT
public:
    explicit RestorePageStatesWidget(QWidget* parent = nullptr);

protected:
    IOrvState* createState(int stateId) const override;
};
