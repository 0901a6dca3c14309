/*
 * Decides whether the machine runs on battery from the kernel's power supply folders. A small
 * reader takes the first line of each attribute file. The main function walks every entry, noting
 * batteries, their status, mains supplies and whether any mains supply is online.
 */
#include "platform/linux/PowerSupply.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The first line of a small attribute file; "" when it cannot be read.
std::string Attribute(const std::filesystem::path& File)
{
    std::ifstream In(File);
    std::string Line;
    if (!In || !std::getline(In, Line))
        return "";
    // Trailing carriage returns and spaces are cut, so a value such as "Battery " still matches;
    // getline has already removed the newline.
    while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' '))
        Line.pop_back();
    return Line;
}

} // namespace

bool PowerSupplyOnBattery(const std::string& Folder)
{
    bool Battery = false, Discharging = false, Mains = false, MainsOnline = false;
    std::error_code Ec;
    // A folder that cannot be opened or listed ends the loop with Ec set, with every flag still
    // false.
    for (std::filesystem::directory_iterator It(Folder, Ec), End; !Ec && It != End; It.increment(Ec)) {
        const std::string Type = Attribute(It->path() / "type");
        if (Type == "Battery") {
            Battery = true;
            Discharging = Discharging || Attribute(It->path() / "status") == "Discharging";
        } else if (Type == "Mains") {
            Mains = true;
            MainsOnline = MainsOnline || Attribute(It->path() / "online") == "1";
        }
    }
    if (!Battery)
        return false;
    // A listed mains supply decides over battery status: a "Charging" battery with mains online
    // "0" gives true.
    return Mains ? !MainsOnline : Discharging;
}
