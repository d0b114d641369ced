#pragma once

#include <QString>

class OrvNavBtn;

// Gives a new navigation button its look. The bar sets `button` before each build; the bar's
// owner keeps (and deletes) the builder and writes `buttonHeight`.
class INavBtnBuilder
{
public:
    virtual ~INavBtnBuilder() = default;

    // An empty prefix leaves the button without icons.
    virtual void applyIcons(const QString& iconPath) = 0;
    virtual void applyButtonStyle() = 0;
    virtual void applyFont() = 0;
    virtual void applySize() = 0;
    virtual void applyTextPrefix() = 0;

    OrvNavBtn* button = nullptr;
    int buttonWidth = 0;
    int buttonHeight = 0;
};
