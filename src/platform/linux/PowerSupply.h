// Whether a Linux machine runs on its battery, from the kernel's power
// supply class (/sys/class/power_supply/NAME/type, online, status). Part of
// the core backends: it needs no display.
#pragma once

#include <string>

// True when a supply of type "Battery" is present and no supply of type
// "Mains" is online; where no mains supply is listed at all, when a
// battery's status is "Discharging". Folder is the class folder; one that
// cannot be read answers false (mains).
bool PowerSupplyOnBattery(const std::string& Folder = "/sys/class/power_supply");
