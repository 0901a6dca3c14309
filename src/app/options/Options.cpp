/*
 * Holds the saver's option table and the routines that default, load, check and save the options
 * through it. Rows() builds one static table of twelve rows in role order, each pairing a stored
 * value name with a getter and a setter on TSaverOptions and a default rule. OptionRow indexes the
 * table by role, and SetDefaultOptions and SaveSaverOptions walk all of it. LoadSaverOptions reads
 * chosen rows in groups through ReadRows, clamping and checking after each group. Theme and
 * monitor values pass through encoders that map stored integers to fields and turn out-of-range
 * values into defaults.
 */
#include "app/options/Options.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "scene/Scramble.h"

namespace {

// Value names, kept scrambled in the program image.
constexpr TScrambled NameBubbles{"Bubbles"};
constexpr TScrambled NameDollars{"Dollars"};
constexpr TScrambled NameTheme{"Theme"};
constexpr TScrambled NameColorDepth{"ColorDepth"};
constexpr TScrambled NameWidth{"ScreenWidth"};
constexpr TScrambled NameHeight{"ScreenHeight"};
constexpr TScrambled NameSound{"Sound"};
constexpr TScrambled NameDesktopOnly{"DesktopOnly"};
constexpr TScrambled NameRunAsProgram{"RunAsProgram"};
constexpr TScrambled NameMonitors{"Monitors"};
constexpr TScrambled NameMaxFps{"MaxFps"};
constexpr TScrambled NameBatterySaver{"BatterySaver"};

constexpr std::array<std::string_view, MonitorChoiceCount> MonitorWords{"each", "span", "primary"};

// Built once, on the first call. The rows must stay in TOptionRole order, because OptionRow
// indexes by role, and that order is also the order in which SaveSaverOptions writes. The theme
// row stores the encoded form, so a fixed theme 1 is written as 1 and an automatic theme 1 as -2.
const std::array<TOptionRow, 12>& Rows()
{
    using O = TSaverOptions;
    static const std::array<TOptionRow, 12> Table{{
        {orBubbleCount, NameBubbles.Scrambled(),
         [](const O& S) { return S.BubbleCount; }, [](O& S, int32_t V) { S.BubbleCount = V; }, odValue, DefaultBubbleCount},
        {orDollarCount, NameDollars.Scrambled(),
         [](const O& S) { return S.DollarCount; }, [](O& S, int32_t V) { S.DollarCount = V; }, odValue, DefaultDollarCount},
        {orTheme, NameTheme.Scrambled(),
         [](const O& S) { return EncodeTheme(S.ThemeAuto, S.ThemeIndex); },
         [](O& S, int32_t V) { DecodeTheme(V, S.ThemeAuto, S.ThemeIndex); }, odValue, 0},
        {orColorDepth, NameColorDepth.Scrambled(),
         [](const O& S) { return S.FullScreenMode.ColorDepth; },
         [](O& S, int32_t V) { S.FullScreenMode.ColorDepth = V; }, odDesktopDepth, 0},
        {orWidth, NameWidth.Scrambled(),
         [](const O& S) { return S.FullScreenMode.Width; },
         [](O& S, int32_t V) { S.FullScreenMode.Width = V; }, odDesktopWidth, 0},
        {orHeight, NameHeight.Scrambled(),
         [](const O& S) { return S.FullScreenMode.Height; },
         [](O& S, int32_t V) { S.FullScreenMode.Height = V; }, odDesktopHeight, 0},
        {orSound, NameSound.Scrambled(),
         [](const O& S) { return int32_t(S.SoundEnabled); }, [](O& S, int32_t V) { S.SoundEnabled = V != 0; }, odValue, 1},
        {orDesktopOnly, NameDesktopOnly.Scrambled(),
         [](const O& S) { return int32_t(S.DesktopOnly); }, [](O& S, int32_t V) { S.DesktopOnly = V != 0; }, odValue, 0},
        {orRunAsProgram, NameRunAsProgram.Scrambled(),
         [](const O& S) { return int32_t(S.RunAsEXE); }, [](O& S, int32_t V) { S.RunAsEXE = V != 0; }, odKept, 0},
        {orMonitors, NameMonitors.Scrambled(),
         [](const O& S) { return int32_t(S.Monitors); }, [](O& S, int32_t V) { S.Monitors = MonitorChoiceOf(V); }, odValue,
         mcEachMonitor},
        {orMaxFps, NameMaxFps.Scrambled(),
         [](const O& S) { return S.MaxFps; }, [](O& S, int32_t V) { S.MaxFps = V; }, odValue, 0},
        {orBatterySaver, NameBatterySaver.Scrambled(),
         [](const O& S) { return int32_t(S.BatterySaver); }, [](O& S, int32_t V) { S.BatterySaver = V != 0; }, odValue, 1},
    }};
    return Table;
}

// Reads the rows of the given roles, in that order; an absent value leaves
// its option alone.
void ReadRows(TSaverOptions& Options, TOptionsKey& Key, std::initializer_list<TOptionRole> Roles)
{
    // Each setter converts as it stores: a Boolean field becomes true for any nonzero value, the
    // monitors field passes through MonitorChoiceOf and the theme through DecodeTheme.
    for (const TOptionRole Role : Roles) {
        const TOptionRow& Row = OptionRow(Role);
        if (const auto Value = Key.ReadInteger(Row.Name()))
            Row.Set(Options, *Value);
    }
}

bool HasDepth(std::span<const TOptionsMode> Modes, int32_t Depth)
{
    return std::any_of(Modes.begin(), Modes.end(), [&](const TOptionsMode& M) { return M.ColorDepth == Depth; });
}

// Depth, width and height must all match, through the defaulted operator==.
bool HasMode(std::span<const TOptionsMode> Modes, const TOptionsMode& Mode)
{
    return std::find(Modes.begin(), Modes.end(), Mode) != Modes.end();
}

// Compares the suffix after the last dot, which must be exactly four characters, after raising
// ASCII lowercase letters: "saver.scr" gives ".SCR" and true, while "saver.scr.bak" and
// "saver.scrx" give false.
bool IsScr(const std::string& ExeName)
{
    const auto Dot = ExeName.rfind('.');
    if (Dot == std::string::npos || ExeName.size() - Dot != 4)
        return false;
    std::string Ext = ExeName.substr(Dot);
    for (char& C : Ext)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return Ext == ".SCR";
}

} // namespace

std::string TOptionRow::Name() const { return UnscrambleKey(ScrambledName); }

std::span<const TOptionRow> OptionRows() { return Rows(); }

const TOptionRow& OptionRow(TOptionRole Role)
{
    // The table is in role order.
    return Rows().at(static_cast<std::size_t>(Role));
}

std::string_view MonitorChoiceWord(TMonitorChoice Choice)
{
    // MonitorChoiceOf first folds any out-of-range choice to each monitor, so the index always
    // falls within the three words.
    return MonitorWords.at(static_cast<std::size_t>(MonitorChoiceOf(Choice)));
}

std::optional<TMonitorChoice> MonitorChoiceOfWord(std::string_view Word)
{
    // The match is case-sensitive, so "Each" finds nothing and returns nullopt.
    for (std::size_t i = 0; i < MonitorWords.size(); ++i)
        if (MonitorWords[i] == Word)
            return static_cast<TMonitorChoice>(i);
    return std::nullopt;
}

TMonitorChoice MonitorChoiceOf(int32_t Stored)
{
    return Stored >= 0 && Stored < MonitorChoiceCount ? static_cast<TMonitorChoice>(Stored) : mcEachMonitor;
}

int32_t EncodeTheme(bool Auto, int32_t Index)
{
    // An index outside 0..2 is stored as theme 0, so automatic theme 2 encodes to -3 and automatic
    // theme 5 to -1.
    if (Index < 0 || Index > 2)
        Index = 0;
    return Auto ? -1 - Index : Index;
}

void DecodeTheme(int32_t Stored, bool& Auto, int32_t& Index)
{
    // Inverts EncodeTheme: -3 gives automatic theme 2 and -1 gives automatic theme 0, while -4 or
    // 7 fall to fixed theme 0.
    Auto = Stored >= -3 && Stored <= -1;
    if (Auto)
        Index = -1 - Stored;
    else
        Index = Stored >= 0 && Stored <= 2 ? Stored : 0;
}

TOptionsMode DefaultFullScreenMode(const TOptionsMode& Desktop)
{
    TOptionsMode Mode = Desktop;
    // Both sides must exceed the limit: 1024x768 becomes 800x600, while 800x600 or 1920x500 is
    // kept. The colour depth is always the desktop's.
    if (Desktop.Width > 800 && Desktop.Height > 600) {
        Mode.Width = 800;
        Mode.Height = 600;
    }
    return Mode;
}

int32_t UsableCount(int32_t Count) { return std::clamp<int32_t>(Count, 0, MaxOptionCount); }

// -1 passes through as no cap; -5 becomes 0 and 5000 becomes MaxFrameCap.
int32_t UsableMaxFps(int32_t Value) { return Value < -1 ? 0 : std::min(Value, MaxFrameCap); }

void CheckFullScreenMode(TOptionsMode& Mode, const TOptionsMode& Desktop, std::span<const TOptionsMode> Modes)
{
    // The depth is fixed first, so the size test below looks for the corrected depth. With Modes
    // holding only 32-bit 1024x768 and a 32-bit 1920x1080 desktop, a stored 16-bit 800x600 becomes
    // 32-bit and then 1920x1080.
    if (!HasDepth(Modes, Mode.ColorDepth))
        Mode.ColorDepth = Desktop.ColorDepth;
    if (!HasMode(Modes, Mode)) {
        Mode.Width = Desktop.Width;
        Mode.Height = Desktop.Height;
    }
}

void SetDefaultOptions(TSaverOptions& Options, const TOptionsMode& Desktop)
{
    const TOptionsMode Mode = DefaultFullScreenMode(Desktop);
    for (const TOptionRow& Row : Rows()) {
        switch (Row.Default) {
        case odValue: Row.Set(Options, Row.DefaultValue); break;
        case odDesktopDepth: Row.Set(Options, Mode.ColorDepth); break;
        case odDesktopWidth: Row.Set(Options, Mode.Width); break;
        case odDesktopHeight: Row.Set(Options, Mode.Height); break;
        // RunAsEXE keeps its value here, since ReadProgramOptions sets it. ProgramPath has no row,
        // so it is untouched too.
        case odKept: break;
        }
    }
}

void LoadSaverOptions(TSaverOptions& Options, TOptionsKey& Key, const TOptionsMode& Desktop,
                      std::span<const TOptionsMode> Modes)
{
    Key.SetUseLocalMachine(false);
    Key.SetReadOnlyRegistry(true);

    // Automatic only when the stored theme says so.
    Options.ThemeAuto = false;
    // ThemeAuto is cleared first so that an absent theme value leaves the theme fixed. The counts
    // are clamped only after they are read, so a stored 250 is held to 100.
    ReadRows(Options, Key, {orBubbleCount, orDollarCount, orSound, orTheme});
    Options.BubbleCount = UsableCount(Options.BubbleCount);
    Options.DollarCount = UsableCount(Options.DollarCount);
    ReadRows(Options, Key, {orMonitors, orMaxFps, orBatterySaver});
    Options.MaxFps = UsableMaxFps(Options.MaxFps);
    ReadRows(Options, Key, {orDesktopOnly});
    // Desktop Only takes the desktop's mode as it is, without reading the stored mode or checking
    // it against Modes.
    if (Options.DesktopOnly) {
        Options.FullScreenMode = Desktop;
        return;
    }
    ReadRows(Options, Key, {orColorDepth, orWidth, orHeight});
    CheckFullScreenMode(Options.FullScreenMode, Desktop, Modes);
}

void SaveSaverOptions(const TSaverOptions& Options, TOptionsKey& Key)
{
    Key.SetUseLocalMachine(false);
    Key.SetReadOnlyRegistry(false);
    // All twelve rows are written in table order, RunAsProgram included.
    for (const TOptionRow& Row : Rows())
        Key.WriteInteger(Row.Name(), Row.Get(Options));
}

void SaveAutoTheme(const TSaverOptions& Options, TOptionsKey& Key)
{
    if (!Options.ThemeAuto)
        return;
    Key.SetUseLocalMachine(false);
    Key.SetReadOnlyRegistry(false);
    const TOptionRow& Row = OptionRow(orTheme);
    // Writes the encoded value, so automatic theme 1 is stored as -2; every other stored value is
    // left as it was.
    Key.WriteInteger(Row.Name(), Row.Get(Options));
}

std::string_view TwinSwitch(TTwinStart Start)
{
    switch (Start) {
    case tsSaver: return " /s";
    case tsConfig: return " /c";
    case tsNone: break;
    }
    return "";
}

TTwinStart ReadProgramOptions(TSaverOptions& Options, TOptionsKey& Key, const std::string& ApplicationDir,
                              const std::string& ExeName, TTwinStart ModeSwitch)
{
    std::string Path;
    // The path is read before the key is switched to the current user, so it is read with whatever
    // scope the key already had.
    if (Key.ValueExists(ProgramPathValueName))
        Path = Key.ReadString(ProgramPathValueName).value_or("");
    if (Path.empty())
        Path = ApplicationDir;
    else if (Path.back() != '\\' && Path.back() != '/')
        Path += '\\';
    Options.ProgramPath = Path;

    Key.SetUseLocalMachine(false);

    const TOptionRow& Row = OptionRow(orRunAsProgram);
    // An absent value falls back to the row's default of 0, so RunAsEXE is then false.
    Row.Set(Options, Key.ReadInteger(Row.Name()).value_or(Row.DefaultValue));

    if (Options.RunAsEXE && IsScr(ExeName))
        return ModeSwitch;
    return tsNone;
}
