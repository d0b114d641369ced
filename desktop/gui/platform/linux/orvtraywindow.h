#pragma once

#include "gui/tray/orvtraywindowbase.h"

namespace platform_linux {

// The tray window of the Linux desktop: a frameless tool window whose side panel widens it to
// the left, its right edge staying under the icon.
class OrvTrayWindow : public OrvTrayWindowBase
{
    Q_OBJECT
public:
    explicit OrvTrayWindow(QWidget* parent = nullptr);

protected:
    void setupPlatform() override;
    void afterScaling() override;
    void expandInfoContainer() override;
    void collapseInfoContainer() override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
};

} // namespace platform_linux
