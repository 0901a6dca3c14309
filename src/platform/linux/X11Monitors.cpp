#include "platform/linux/X11Monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>

TMonitorList X11Monitors()
{
    TMonitorList List;
    Display* X = XOpenDisplay(nullptr);
    if (!X)
        return List;
    int Count = 0;
    if (XineramaIsActive(X)) {
        if (XineramaScreenInfo* Screens = XineramaQueryScreens(X, &Count)) {
            for (int i = 0; i < Count; ++i) {
                TMonitor M;
                M.Bounds = {Screens[i].x_org, Screens[i].y_org, Screens[i].width, Screens[i].height};
                M.Primary = i == 0;
                List.push_back(M);
            }
            XFree(Screens);
        }
    }
    // The scale X tells for the whole screen (Xft.dpi is the desktop's own
    // business): its size in pixels over its size in millimetres.
    const int Screen = DefaultScreen(X);
    const int WidthMm = DisplayWidthMM(X, Screen);
    const int Dpi = WidthMm > 0 ? static_cast<int>(DisplayWidth(X, Screen) * 25.4 / WidthMm + 0.5) : 96;
    for (TMonitor& M : List)
        M.Dpi = Dpi > 0 ? Dpi : 96;
    XCloseDisplay(X);
    return List;
}
