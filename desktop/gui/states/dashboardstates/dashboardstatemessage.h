#pragma once

#include "gui/states/dashboardstates/idashboardstateyellowbutton.h"

// Support has answered a ticket: the button opens the help desk's ticket list.
class DashboardStateMessage : public IDashboardStateYellowButton
{
    Q_OBJECT
public:
    explicit DashboardStateMessage(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

private slots:
    void onBtnViewMessageClicked();
};
