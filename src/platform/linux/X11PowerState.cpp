/*
 * Answers whether the display is on and whether the machine runs on battery, caching each answer
 * for a while so that frequent polling stays cheap. The display state comes from the X server's
 * DPMS extension, through a connection opened at the first display question and kept until
 * destruction. The battery state comes from PowerSupplyOnBattery on its default folder.
 */
#include "platform/linux/X11PowerState.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include <chrono>

#include "platform/linux/PowerSupply.h"

namespace {

constexpr std::chrono::milliseconds DisplayCheckMs{250};
constexpr std::chrono::milliseconds BatteryCheckMs{3000};

class TX11PowerState final : public IPowerState {
public:
    ~TX11PowerState() override
    {
        if (FDisplay)
            XCloseDisplay(FDisplay);
    }

    bool DisplayOn() override
    {
        const auto Now = std::chrono::steady_clock::now();
        // Within 250 ms of the last question the cached answer is returned: asked at 0, 100 and
        // 300 ms, the server is asked only at 0 and 300.
        if (FDisplayKnown && Now - FDisplayAsked < DisplayCheckMs)
            return FDisplayOn;
        FDisplayKnown = true;
        FDisplayAsked = Now;
        FDisplayOn = AskDisplay();
        return FDisplayOn;
    }

    bool OnBattery() override
    {
        const auto Now = std::chrono::steady_clock::now();
        if (FBatteryKnown && Now - FBatteryAsked < BatteryCheckMs)
            return FOnBattery;
        FBatteryKnown = true;
        FBatteryAsked = Now;
        FOnBattery = PowerSupplyOnBattery();
        return FOnBattery;
    }

private:
    bool AskDisplay()
    {
        // The connection is tried only once; FOpened stays true even when XOpenDisplay fails, so a
        // missing display is never retried and every later answer is true.
        if (!FOpened) {
            FOpened = true;
            FDisplay = XOpenDisplay(nullptr);
            int Event = 0, Error = 0;
            FHasDpms = FDisplay && DPMSQueryExtension(FDisplay, &Event, &Error) && DPMSCapable(FDisplay);
        }
        if (!FHasDpms)
            return true;
        CARD16 Level = DPMSModeOn;
        BOOL Enabled = False;
        // A failed query counts as a display that is on.
        if (!DPMSInfo(FDisplay, &Level, &Enabled))
            return true;
        // When DPMS is disabled nothing blanks the screen, so only an enabled DPMS in a level
        // other than on counts as off.
        return !Enabled || Level == DPMSModeOn;
    }

    Display* FDisplay = nullptr;
    bool FOpened = false;
    bool FHasDpms = false;
    bool FDisplayKnown = false, FDisplayOn = true;
    bool FBatteryKnown = false, FOnBattery = false;
    std::chrono::steady_clock::time_point FDisplayAsked, FBatteryAsked;
};

} // namespace

std::unique_ptr<IPowerState> CreateX11PowerState() { return std::make_unique<TX11PowerState>(); }
