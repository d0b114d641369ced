/*
 * Fills in the navigation-button hooks for plain text tabs; the icon and prefix hooks are
 * deliberately empty.
 */
#include "gui/jobsview/jobsnavbtnbuilder.h"

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"

JobsNavBtnBuilder::JobsNavBtnBuilder()
{
    buttonWidth = GuiUtils::scaled(150);
}

void JobsNavBtnBuilder::applyIcons(const QString&) {}

void JobsNavBtnBuilder::applyButtonStyle()
{
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void JobsNavBtnBuilder::applyFont()
{
    button->setFont(GuiUtils::createFont(13, false, false));
}

// Reads buttonHeight, which the view must have set before this runs.
void JobsNavBtnBuilder::applySize()
{
    button->setMinimumSize(buttonWidth, buttonHeight);
}

void JobsNavBtnBuilder::applyTextPrefix() {}
