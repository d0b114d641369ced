#include "gui/states/dashboardstates/dashboardstatekit.h"

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvbutton.h"

OrvButton* DashboardStateKit::smallButton(QWidget* parent, const QString& iconPath)
{
    auto* button = new OrvButton(parent);
    // The small type reads the icon's side, so the icon comes first.
    button->setIcon(OrvButton::IconLeft, iconPath);
    button->setButtonType(1);
    button->setFixedHeight(GuiUtils::scaled(30));
    return button;
}
