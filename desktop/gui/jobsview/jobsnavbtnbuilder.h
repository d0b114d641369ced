#pragma once

#include "gui/orvwidgets/orvnavbar/inavbtnbuilder.h"

// Text-only tabs of the jobs view, 150 wide; the view sets the height.
class JobsNavBtnBuilder : public INavBtnBuilder
{
public:
    JobsNavBtnBuilder();

    void applyIcons(const QString& iconPath) override;
    void applyButtonStyle() override;
    void applyFont() override;
    void applySize() override;
    void applyTextPrefix() override;
};
