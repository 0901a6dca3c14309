// The power seam by hand: the display and the power supply as a test sets
// them, and how often each was asked.
#pragma once

#include "platform/PowerState.h"

class TFakePowerState final : public IPowerState {
public:
    bool Display = true;
    bool Battery = false;
    int DisplayQueries = 0;
    int BatteryQueries = 0;

    bool DisplayOn() override
    {
        ++DisplayQueries;
        return Display;
    }
    bool OnBattery() override
    {
        ++BatteryQueries;
        return Battery;
    }
};
