/*
 * Spaces frame starts in microseconds. A run calls Wait before each frame to get the pause still
 * due, and FrameDrawn after it to schedule the next start. The cap in force is the smallest of the
 * configured maximum, the display refresh once swaps are seen not to wait for it, and a battery
 * rate while on battery power. While the display is dark, Wait only returns a fixed wait.
 */
#include "app/run/FramePacer.h"

int64_t FramePause(int MaxFps, int64_t Now, int64_t& NextStart)
{
    if (MaxFps <= 0)
        return 0;
    // At 60 the period is 16666. The next start grows from the last scheduled start rather than
    // from Now, so the time spent drawing does not stretch the period.
    const int64_t Period = 1000000 / MaxFps;
    NextStart += Period;
    if (NextStart <= Now) {
        NextStart = Now;   // late: do not try to catch up with a burst
        return 0;
    }
    return NextStart - Now;
}

TFramePacer::TFramePacer(const TFramePacing& Pacing, IPowerState& Power, int64_t Now)
    : FPacing(Pacing), FPower(Power), FNextStart(Now), FStretchStart(Now)
{
}

void TFramePacer::RestartStretch(int64_t Now)
{
    FStretchStart = Now;
    FStretchFrames = 0;
}

int TFramePacer::Cap() const
{
    int Cap = FPacing.MaxFps > 0 ? FPacing.MaxFps : 0;
    const auto Lower = [&Cap](int Fps) {
        if (Fps > 0 && (Cap == 0 || Fps < Cap))
            Cap = Fps;
    };
    if (FRefreshCapped)
        Lower(FPacing.RefreshFps);
    if (FOnBattery)
        Lower(BatteryFps);
    return Cap;
}

int64_t TFramePacer::Wait(int64_t Now)
{
    if (!FPower.DisplayOn()) {
        FDisplayOff = true;
        return DisplayOffWaitMicroseconds;
    }
    if (FDisplayOff) {
        // Back on: draw at once; the dark stretch measures nothing.
        FDisplayOff = false;
        FNextStart = Now;
        RestartStretch(Now);
        return 0;
    }
    // The battery is polled at most once per BatteryCheckMicroseconds, and a change of power
    // source restarts the measuring stretch.
    if (FPacing.BatterySaver && (!FBatteryKnown || Now - FBatteryCheck >= BatteryCheckMicroseconds)) {
        const bool Was = FOnBattery;
        FOnBattery = FPower.OnBattery();
        FBatteryKnown = true;
        FBatteryCheck = Now;
        if (Was != FOnBattery)
            RestartStretch(Now);
    }
    if (Cap() == 0 || FNextStart <= Now)
        return 0;
    return FNextStart - Now;
}

void TFramePacer::FrameDrawn(int64_t Now)
{
    if (FPacing.RefreshFps > 0 && FPacing.MaxFps <= 0 && !FRefreshCapped && !FOnBattery &&
        ++FStretchFrames == RefreshCheckFrames) {
        // Faster than the refresh by more than a tenth: the swaps do not
        // wait.
        if ((Now - FStretchStart) * FPacing.RefreshFps * 11 < int64_t(RefreshCheckFrames) * 1000000 * 10) {
            FRefreshCapped = true;
            FNextStart = Now;
        }
        RestartStretch(Now);
    }
    const int C = Cap();
    if (C <= 0) {
        FNextStart = Now;
        return;
    }
    FramePause(C, Now, FNextStart);
}
