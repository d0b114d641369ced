#pragma once

#include "inavbtnbuilder.h"

// Look of the windows' main bars: icon above text, icons "normal", "over" and "selected".
// Build it after the core's scale exists.
class MainNavBtnBuilder : public INavBtnBuilder
{
public:
    MainNavBtnBuilder();

    void applyIcons(const QString& iconPath) override;
    void applyButtonStyle() override;
    void applyFont() override;
    void applySize() override;
    void applyTextPrefix() override;
};
