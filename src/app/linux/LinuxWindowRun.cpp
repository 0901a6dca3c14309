#include "app/linux/LinuxWindowRun.h"

#include <algorithm>

#include "app/saver/ScrSaverApp.h"

TWindowRunEnd RunWindowLoop(IEventWindow& Window, const TWindowLoopSettings& Settings,
                            const TWindowLoopServices& Services)
{
    TMouseMoveFilter Filter;
    TSteadyPowerState Steady;
    TFramePacer Pacer(TFramePacing{Settings.MaxFps, Settings.RefreshFps, Settings.BatterySaver},
                      Services.Power ? *Services.Power : Steady, Services.NowMicroseconds());
    // Waits at most InputCheckMicroseconds at a time, so that the events
    // are polled again soon.
    const auto Pause = [&Services](int64_t Us) { Services.SleepMicroseconds(std::min(Us, InputCheckMicroseconds)); };
    for (;;) {
        if (Services.StopRequested())
            return reSignal;
        TWindowEvent E;
        while (Window.PollEvent(E)) {
            if (E.Kind == weClose)
                return reClosed;
            switch (Settings.Mode) {
            case wmWindow:
                if (E.Kind == weKey && E.Escape)
                    return reEscape;
                break;
            case wmFullScreen:
                if (E.Kind == weKey || E.Kind == weButton)
                    return reInput;
                if (E.Kind == wePointerMove && Filter.Move(E.X, E.Y))
                    return reInput;
                break;
            case wmForeign:
                break;
            }
        }
        // Nothing is drawn while the display is off.
        if (const int64_t Wait = Pacer.Wait(Services.NowMicroseconds()); Wait > 0) {
            Pause(Wait);
            continue;
        }
        try {
            Services.RenderFrame();
        } catch (...) {
            // A window that another client destroyed fails the frame drawn
            // on it (the GL finds no drawable): the run ends as for a
            // closed window. Any other failure stands.
            TWindowEvent E;
            while (Window.PollEvent(E))
                if (E.Kind == weClose)
                    return reClosed;
            throw;
        }
        if (Settings.DelayMicroseconds > 0)
            Services.SleepMicroseconds(Settings.DelayMicroseconds);
        Pacer.FrameDrawn(Services.NowMicroseconds());
        if (const int64_t Wait = Pacer.Wait(Services.NowMicroseconds()); Wait > 0)
            Pause(Wait);
    }
}
