// The power seam on Linux: the display's state from the X server's DPMS
// extension (libXext), the battery from the power supply class
// (PowerSupply.h).
#pragma once

#include <memory>

#include "platform/PowerState.h"

// Opens its own connection to $DISPLAY at the first question. A server
// without DPMS (or with DPMS disabled), or no display at all, counts as a
// display that is on. The DPMS state is asked at most every
// DisplayCheckMs, the power supply at most every BatteryCheckMs.
std::unique_ptr<IPowerState> CreateX11PowerState();
