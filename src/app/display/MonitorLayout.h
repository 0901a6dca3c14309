// What a full-screen run covers on a desk of one or several monitors: the
// window over the whole virtual screen and the parts of it the scene draws,
// by the user's choice.
#pragma once

#include <span>
#include <vector>

#include "app/options/Options.h"
#include "platform/Monitors.h"

struct TMonitorLayout {
    // The window, in virtual-screen coordinates: every monitor lies inside.
    TScreenRect Window;
    // The parts the scene draws, relative to the window's top-left corner;
    // empty: the whole window is one view. What no view covers is black.
    std::vector<TScreenRect> Views;
    // Whether the run may switch the display mode: only on one monitor,
    // where no other monitor moves with the switch.
    bool MaySwitchMode = true;
};

// Monitors with no area are left out; an empty list (the system told
// nothing) lays out as one monitor of Fallback.
TMonitorLayout LayOutMonitors(std::span<const TMonitor> Monitors, TMonitorChoice Choice, const TScreenRect& Fallback);
