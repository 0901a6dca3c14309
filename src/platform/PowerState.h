// Platform seam: whether the display is lit and whether the machine runs
// on its battery, so that a run draws nothing nobody can see and spares a
// battery.
//
// Windows: the console display state notification (a window registered
// with RegisterPowerSettingNotification for GUID_CONSOLE_DISPLAY_STATE;
// WM_POWERBROADCAST keeps a flag) and GetSystemPowerStatus. Linux: the X
// server's DPMS state and /sys/class/power_supply. Headless runs and
// machines that cannot tell: TSteadyPowerState. Tests use a fake
// (tests/fakes/FakePowerState.h).
#pragma once

class IPowerState {
public:
    virtual ~IPowerState() = default;
    // False while the display is switched off (standby, suspend or off).
    // Cheap enough to ask before every frame.
    virtual bool DisplayOn() = 0;
    // True while the machine runs on its battery (no mains power).
    virtual bool OnBattery() = 0;
};

// A display that is always on, on mains power.
class TSteadyPowerState final : public IPowerState {
public:
    bool DisplayOn() override { return true; }
    bool OnBattery() override { return false; }
};
