#pragma once

namespace platform_linux {

// Whether the screen shows the transparent pixels of a translucent window as transparent. On
// an X server that holds only while a compositing manager runs (an X client owns the screen's
// _NET_WM_CM_S<n> selection): without one those pixels are drawn black. Other platforms
// (Wayland, offscreen) always show them. Asked each time a window shows: a compositor may start
// or stop while the application runs.
class Compositing
{
public:
    Compositing() = delete;

    static bool showsTranslucency();
};

} // namespace platform_linux
