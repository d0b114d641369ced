#pragma once

#include "gui/tray/orvtraywindowbase.h"

namespace platform_linux {

// The tray window of the Linux desktop: a frameless tool window whose side panel widens it to
// the left, its right edge staying under the icon. Without a status icon to click again it must
// close by itself: Escape and the loss of the focus (a click on another window) hide it.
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
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Focus lost before the window ever had it (the window that closed as it opened handing
    // the focus on) is no reason to hide.
    bool m_activeSinceShown = false;
};

} // namespace platform_linux
