#pragma once

#include "inavbtnbuilder.h"

// Look of a view's page bar: icon beside text, icons "normal" and "active", a blank before the
// title. Build it after the core's scale exists.
class SubNavBtnBuilder : public INavBtnBuilder
{
public:
    SubNavBtnBuilder();

    void applyIcons(const QString& iconPath) override;
    void applyButtonStyle() override;
    void applyFont() override;
    void applySize() override;
    void applyTextPrefix() override;
};
