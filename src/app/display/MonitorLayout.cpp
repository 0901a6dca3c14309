/*
 * Lays out a full-screen run over the given monitors, leaving out any with no width or height.
 * With one usable monitor or none, the window is that monitor or Fallback, and the mode may
 * switch. With several, the window is the box around all of them, the mode stays as it is, and
 * Choice picks the views. The views are each monitor with the primary first, none for one scene
 * across the window, or the primary alone (else the first monitor). Views are shifted into the
 * window's coordinates.
 */
#include "app/display/MonitorLayout.h"

#include <algorithm>

TMonitorLayout LayOutMonitors(std::span<const TMonitor> Monitors, TMonitorChoice Choice, const TScreenRect& Fallback)
{
    std::vector<TMonitor> Used;
    for (const TMonitor& M : Monitors)
        if (M.Bounds.Width > 0 && M.Bounds.Height > 0)
            Used.push_back(M);
    TMonitorLayout L;
    if (Used.size() <= 1) {
        L.Window = Used.empty() ? Fallback : Used.front().Bounds;
        return L;
    }
    L.MaySwitchMode = false;
    // The box starts from the first monitor instead of sentinel values, so every edge is a real
    // monitor edge.
    int Left = Used.front().Bounds.Left, Top = Used.front().Bounds.Top;
    int Right = Left + Used.front().Bounds.Width, Bottom = Top + Used.front().Bounds.Height;
    for (const TMonitor& M : Used) {
        Left = std::min(Left, M.Bounds.Left);
        Top = std::min(Top, M.Bounds.Top);
        Right = std::max(Right, M.Bounds.Left + M.Bounds.Width);
        Bottom = std::max(Bottom, M.Bounds.Top + M.Bounds.Height);
    }
    // For monitors {0,0,1920,1080} and {1920,-200,1280,1024}: Left 0, Top -200, Right 3200, Bottom
    // max(1080, 824) = 1080, giving the window {0,-200,3200,1280}.
    L.Window = {Left, Top, Right - Left, Bottom - Top};
    // Continuing the example: the views come out as {0,200,1920,1080} and {1920,0,1280,1024}.
    const auto InWindow = [&L](const TMonitor& M) {
        return TScreenRect{M.Bounds.Left - L.Window.Left, M.Bounds.Top - L.Window.Top, M.Bounds.Width, M.Bounds.Height};
    };
    switch (MonitorChoiceOf(Choice)) {
    case mcEachMonitor:
        // The primary first: it gets the first scene, the one a single
        // monitor would show.
        std::stable_partition(Used.begin(), Used.end(), [](const TMonitor& M) { return M.Primary; });
        for (const TMonitor& M : Used)
            L.Views.push_back(InWindow(M));
        break;
    // No views: the scene covers the whole spanning window as one view.
    case mcOneScene:
        break;
    case mcPrimaryOnly: {
        const auto Primary = std::find_if(Used.begin(), Used.end(), [](const TMonitor& M) { return M.Primary; });
        // Without a monitor flagged primary, the first usable monitor is shown.
        L.Views.push_back(InWindow(Primary != Used.end() ? *Primary : Used.front()));
        break;
    }
    }
    return L;
}
