// The battery question on Linux over power supply folders laid out as the
// kernel lays them out.
#ifndef _WIN32

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/TempDir.h"
#include "platform/linux/PowerSupply.h"

namespace {

// NAME -> its attribute files (type, online, status) with a newline, as
// sysfs writes them.
using TSupplies = std::map<std::string, std::map<std::string, std::string>>;

// Builds a temporary folder with one subfolder per supply name and one file per attribute, then
// asks PowerSupplyOnBattery about that folder.
bool OnBattery(const TSupplies& Supplies)
{
    // Each call makes its own TTempDir, so no case sees another case's supply folders.
    TTempDir Dir;
    for (const auto& [Name, Attributes] : Supplies) {
        // The supply's folder is made before any of its attribute files are written into it.
        std::filesystem::create_directories(Dir.File(Name));
        for (const auto& [File, Value] : Attributes)
            Dir.Write(Name + "/" + File, Value + "\n");
    }
    // Dir.File("") names the folder that holds the supply folders.
    return PowerSupplyOnBattery(Dir.File(""));
}

} // namespace

TEST(PowerSupply, BatteryOnlyWhenNoMainsIsOnline)
{
    struct TCase {
        const char* Name;
        TSupplies Supplies;
        bool Battery;
    };
    // Each row gives a situation, the supplies in it and the expected answer. For example, an
    // offline Mains beside a Battery gives true, but a second Mains that is online turns it false.
    const TCase Cases[] = {
        {"a desktop: no supplies", {}, false},
        {"mains alone", {{"AC", {{"type", "Mains"}, {"online", "1"}}}}, false},
        {"laptop plugged in",
         {{"AC", {{"type", "Mains"}, {"online", "1"}}}, {"BAT0", {{"type", "Battery"}, {"status", "Charging"}}}}, false},
        {"laptop unplugged",
         {{"AC", {{"type", "Mains"}, {"online", "0"}}}, {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}},
         true},
        {"two mains, one online",
         {{"AC", {{"type", "Mains"}, {"online", "0"}}}, {"USB-C", {{"type", "Mains"}, {"online", "1"}}},
          {"BAT0", {{"type", "Battery"}}}},
         false},
        {"mains offline but no battery", {{"AC", {{"type", "Mains"}, {"online", "0"}}}}, false},
        {"a mouse's battery and no mains: its status decides",
         {{"hidpp_battery_0", {{"type", "Battery"}, {"status", "Full"}}}}, false},
        {"a battery discharging and no mains listed", {{"BAT1", {{"type", "Battery"}, {"status", "Discharging"}}}},
         true},
        {"a USB supply does not count as mains",
         {{"usb", {{"type", "USB"}, {"online", "1"}}}, {"AC", {{"type", "Mains"}, {"online", "0"}}},
          {"BAT0", {{"type", "Battery"}}}},
         true},
    };
    for (const TCase& C : Cases) {
        // All cases share one EXPECT line, so the trace tags any failure with the case's name.
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(OnBattery(C.Supplies), C.Battery);
    }
    EXPECT_FALSE(PowerSupplyOnBattery("/nonexistent/power_supply")) << "a folder that cannot be read: mains";
}

#endif
