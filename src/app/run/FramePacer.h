// When the next frame of a run on a screen may be drawn: the user's frame
// cap, the display's refresh where swaps that should wait for it do not,
// at most BatteryFps on battery power, and no frames at all while the
// display is off. Portable: the time comes in as microseconds of a steady
// clock and the power state through its seam, so the saver's message loop
// and the Linux program's event loop pace alike and tests drive it with a
// fake clock.
#pragma once

#include <cstdint>

#include "platform/PowerState.h"

// How many frames one measurement of the frame rate spans.
inline constexpr int RefreshCheckFrames = 30;
// Frames a second at most on battery power (unless the user turns it off).
inline constexpr int BatteryFps = 30;
// How often the power supply is asked whether it is the battery.
inline constexpr int64_t BatteryCheckMicroseconds = 5000000;
// How long one wait lasts while the display is off; the run asks again
// after it (a wait that input or a power message ends sooner).
inline constexpr int64_t DisplayOffWaitMicroseconds = 500000;

struct TFramePacing {
    // Frames a second at most; 0 for no cap of this kind.
    int MaxFps = 0;
    // The display's refresh rate where the swaps are meant to wait for it
    // (0: they are not). A swap interval can be accepted and not honoured
    // (Wine, Xvfb, remote desktops, some software GL): when the frames of
    // a measured stretch come faster than the refresh by more than a
    // tenth, they are capped to it from then on, so that no frame is drawn
    // that the display cannot show. Measured only without MaxFps.
    int RefreshFps = 0;
    // At most BatteryFps on battery power.
    bool BatterySaver = true;
};

// The pause before the next frame so that frames start at most MaxFps
// times a second: NextStart moves on by one period and the wait is the
// time left until it (0 when late, and then NextStart restarts from Now).
int64_t FramePause(int MaxFps, int64_t Now, int64_t& NextStart);

class TFramePacer {
public:
    // Power is borrowed for the pacer's life.
    TFramePacer(const TFramePacing& Pacing, IPowerState& Power, int64_t Now);

    // Before a frame: 0 when it may be drawn now, otherwise how long to
    // wait first. The caller waits in a way that input ends at once and
    // asks again after the wait. While the display is off this is always
    // DisplayOffWaitMicroseconds; the first call after it comes back
    // answers 0.
    int64_t Wait(int64_t Now);
    // A frame was drawn and shown at Now.
    void FrameDrawn(int64_t Now);

    // The frame rate frames are held to now; 0: none.
    int Cap() const;
    bool RefreshCapped() const { return FRefreshCapped; }
    bool DisplayOff() const { return FDisplayOff; }
    bool OnBattery() const { return FOnBattery; }

private:
    void RestartStretch(int64_t Now);

    TFramePacing FPacing;
    IPowerState& FPower;
    int64_t FNextStart;
    int64_t FStretchStart;
    int FStretchFrames = 0;
    bool FRefreshCapped = false;
    bool FDisplayOff = false;
    bool FOnBattery = false;
    bool FBatteryKnown = false;
    int64_t FBatteryCheck = 0;
};
