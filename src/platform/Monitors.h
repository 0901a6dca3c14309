// Platform seam: the monitors of the desk, in virtual-screen coordinates
// (the primary monitor's top-left corner is 0, 0; monitors left of or
// above it have negative ones).
//
// Windows: EnumDisplayMonitors and GetMonitorInfo (platform/win32); Linux:
// the displays SDL reports (the X server's RandR or Xinerama screens,
// platform/linux/SDLWindow.h); without a display, one monitor of the
// picture's size. Tests list their own.
#pragma once

#include <vector>

// A rectangle in pixels: its top-left corner and its size.
struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TScreenRect&) const = default;
};

struct TMonitor {
    TScreenRect Bounds;
    bool Primary = false;
    // Dots per inch the system scales this monitor's text for (96: 100 %).
    int Dpi = 96;
    bool operator==(const TMonitor&) const = default;
};

using TMonitorList = std::vector<TMonitor>;
