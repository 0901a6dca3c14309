/*
 * Covers the saver's options: a table of rows linking each role to a registry value name and a
 * TSaverOptions field, loading with range checks and fallbacks, and saving. It also covers the
 * program path and run-as-program values that decide whether a run hands over to a twin, the
 * TOptionsKey that opens and caches the registry key, and the decoding of raw value bytes. Every
 * test runs on TFakeRegistry, which records opens, reads and writes so that order and access can
 * be checked. The key opens on first use and stays open until CloseRegistry, so the tests close it
 * between steps to force a fresh open.
 */
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options/Options.h"
#include "app/options/OptionsKey.h"
#include "scene/Scramble.h"
#include "fakes/ErrorOf.h"
#include "fakes/FakeRegistry.h"
#include "platform/RegistryData.h"

namespace {

// Must equal what TOptionsKey builds from the company and title the fixture sets: "Software", the
// company and the title, joined by backslashes.
const std::string KeyPath = "Software\\Tarnwick Software\\Glimmora 3D";

// A display that offers 16 and 32 bits at three sizes.
const std::vector<TOptionsMode> Modes{
    {16, 640, 480}, {16, 800, 600}, {16, 1024, 768},
    {32, 640, 480}, {32, 800, 600}, {32, 1024, 768},
};
// The desktop is larger than every offered mode, so the default caps it at 800x600, and sizes the
// display lacks fall back to 1280x1024.
const TOptionsMode Desktop{32, 1280, 1024};

struct TOptionsFixture {
    TFakeRegistry Store;
    // Opens through the fake store, so every open is recorded there.
    TOptionsKey Key{Store.Opener()};
    TOptionsFixture()
    {
        Key.SetTitle("Glimmora 3D");
        Key.SetCompany("Tarnwick Software");
    }
    void Store32(TOptionRole Role, int32_t Value)
    {
        // Writes straight into the store rather than through the key, so the next load sees the
        // value as if an earlier run had saved it.
        Store.Set(hkCurrentUser, KeyPath, OptionRow(Role).Name(), TFakeRegistry::Integer(Value));
    }
    std::optional<int32_t> Stored(TOptionRole Role) const
    {
        // Reads the store directly and gives no value when the value is absent.
        return Store.IntegerAt(hkCurrentUser, KeyPath, OptionRow(Role).Name());
    }
    // Mirrors a start of the application: defaults first, then the load over them. Closing
    // afterwards makes the next load or save open the key again, so opens and access can be
    // checked one step at a time.
    TSaverOptions Load(const TOptionsMode& Desk = Desktop, const std::vector<TOptionsMode>& Offered = Modes)
    {
        TSaverOptions O;
        SetDefaultOptions(O, Desk);
        LoadSaverOptions(O, Key, Desk, Offered);
        Key.CloseRegistry();
        return O;
    }
};

// Joins names with commas and no trailing comma, so a recorded order of reads or writes compares
// as one string.
std::string NamesOf(const std::vector<std::string>& Names)
{
    std::string Text;
    for (const auto& N : Names)
        Text += (Text.empty() ? "" : ",") + N;
    return Text;
}

} // namespace

// ---------------------------------------------------------------- the table

TEST(OptionsTable, ValueNamesAreStoredScrambledAndUnscrambleToTheChosenNames)
{
    // Lists the expected names in role order; OptionRows must hold exactly these twelve.
    const std::vector<std::string> Chosen{"Bubbles", "Dollars", "Theme", "ColorDepth", "ScreenWidth",
                                          "ScreenHeight", "Sound", "DesktopOnly", "RunAsProgram", "Monitors",
                                          "MaxFps", "BatterySaver"};
    const auto Rows = OptionRows();
    ASSERT_EQ(Rows.size(), Chosen.size());
    std::set<std::string> Seen;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        SCOPED_TRACE(Chosen[i]);
        // Row i has role i, so OptionRow can index the table directly; the next line checks this
        // by address.
        EXPECT_EQ(Rows[i].Role, static_cast<TOptionRole>(i)) << "rows are in role order";
        EXPECT_EQ(&OptionRow(Rows[i].Role), &Rows[i]);
        EXPECT_EQ(Rows[i].Name(), Chosen[i]);
        ASSERT_EQ(Rows[i].ScrambledName.size(), Chosen[i].size());
        // Scrambling works byte by byte: each stored byte is 255 minus the name's byte, so 'B'
        // (66) is stored as 189, and the lengths match.
        for (std::size_t c = 0; c < Chosen[i].size(); ++c)
            EXPECT_EQ(static_cast<unsigned char>(Rows[i].ScrambledName[c]), 255 - static_cast<unsigned char>(Chosen[i][c]));
        EXPECT_EQ(UnscrambleKey(Rows[i].ScrambledName), Chosen[i]);
        EXPECT_TRUE(Seen.insert(Rows[i].Name()).second) << "names are unique";
    }
    // The program path value must not share its name with any option row.
    EXPECT_EQ(Seen.count(ProgramPathValueName), 0u);
}

// Stored 0..2 is a fixed theme with that index, and -1..-3 means Auto with index -stored-1. For
// example, -3 decodes to Auto with theme 2; any other value decodes to fixed theme 0.
TEST(OptionsTable, ThemeIsStoredAsTheIndexOrItsComplementWhenAutomatic)
{
    struct TCase {
        int32_t Stored;
        bool Auto;
        int32_t Index;
    };
    const TCase Cases[] = {
        {0, false, 0}, {1, false, 1}, {2, false, 2},
        {-1, true, 0}, {-2, true, 1}, {-3, true, 2},
        {3, false, 0}, {-4, false, 0}, {INT_MAX, false, 0}, {INT_MIN, false, 0},   // outside -3..2
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Stored);
        // Both outputs start at wrong values, so the decoder must write each of them.
        bool Auto = !C.Auto;
        int32_t Index = 99;
        DecodeTheme(C.Stored, Auto, Index);
        EXPECT_EQ(Auto, C.Auto);
        EXPECT_EQ(Index, C.Index);
        // Only in-range values round-trip: an out-of-range value decodes to theme 0 and encodes
        // back as 0, not as what was stored.
        if (C.Stored >= -3 && C.Stored <= 2) {
            EXPECT_EQ(EncodeTheme(Auto, Index), C.Stored);
        }
    }
    EXPECT_EQ(EncodeTheme(true, 7), -1) << "an index outside the themes is never stored";
}

// The default is the desktop mode unless the width exceeds 800 and the height exceeds 600; then it
// is 800x600 at the desktop's depth. So 801x601 is capped, while 1024x600 is kept because its
// height is not above 600.
TEST(OptionsTable, DefaultModeIsTheDesktopCappedAt800x600WhenBothDimensionsExceedIt)
{
    struct TCase {
        TOptionsMode Desk, Expected;
    };
    const TCase Cases[] = {
        {{32, 1280, 1024}, {32, 800, 600}},
        {{16, 801, 601}, {16, 800, 600}},
        {{32, 1024, 600}, {32, 1024, 600}},   // not higher than 600
        {{32, 800, 1024}, {32, 800, 1024}},   // not wider than 800
        {{24, 800, 600}, {24, 800, 600}},
        {{8, 640, 480}, {8, 640, 480}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Desk.Width) + "x" + std::to_string(C.Desk.Height));
        EXPECT_EQ(DefaultFullScreenMode(C.Desk), C.Expected);
        TSaverOptions O;
        SetDefaultOptions(O, C.Desk);
        // SetDefaultOptions must pick the same mode as DefaultFullScreenMode.
        EXPECT_EQ(O.FullScreenMode, C.Expected);
    }
}

TEST(OptionsTable, DefaultsResetEverythingButRunAsExeAndProgramPath)
{
    // Every field starts away from its default, so any field the reset leaves alone shows up.
    TSaverOptions O{1, 2, true, 2, false, true, {16, 640, 480}, true, "D:\\Saver\\", mcPrimaryOnly};
    SetDefaultOptions(O, {32, 1024, 768});
    EXPECT_EQ(O.Monitors, mcEachMonitor);
    EXPECT_EQ(O.BubbleCount, 100);
    EXPECT_EQ(O.DollarCount, 60);
    EXPECT_FALSE(O.ThemeAuto);
    EXPECT_EQ(O.ThemeIndex, 0);
    EXPECT_TRUE(O.SoundEnabled);
    EXPECT_FALSE(O.DesktopOnly);
    EXPECT_EQ(O.FullScreenMode, (TOptionsMode{32, 800, 600}));
    // RunAsEXE and ProgramPath keep their values; ReadProgramOptions is what sets those two.
    EXPECT_TRUE(O.RunAsEXE);
    EXPECT_EQ(O.ProgramPath, "D:\\Saver\\");
}

// ----------------------------------------------------------------- load

TEST(OptionsLoad, StoredValuesAndTheirChecks)
{
    using TValues = std::vector<std::pair<TOptionRole, int32_t>>;
    struct TCase {
        const char* Name;
        TValues Values;
        TOptionsMode Desk;
        TSaverOptions Expected;
    };
    // Defaults for the 1280x1024 desktop; fields not listed keep their member initializers, and
    // the "empty key" row proves these match what SetDefaultOptions gives.
    const TSaverOptions D{100, 60, false, 0, true, false, {32, 800, 600}, false, ""};
    // Builds each expected value as D with the few changed fields applied.
    auto With = [&](auto Change) {
        TSaverOptions O = D;
        Change(O);
        return O;
    };
    // Rules traced here: counts clamp to 0..100, any non-zero sound is on, and unknown Monitors
    // numbers mean each monitor. A frame cap of -1 means none, below -1 keeps the default, and
    // above 1000 clamps to 1000. Depth and size each fall back to the desktop's when the display
    // lacks them. For example, width 1024 alone gives 32 bits at 1024x600, which is not offered,
    // so the size becomes 1280x1024. Desktop Only replaces the mode with the desktop's.
    const TCase Cases[] = {
        {"empty key", {}, Desktop, D},
        {"counts in range as stored", {{orBubbleCount, 37}, {orDollarCount, 0}},
         Desktop, With([](auto& O) { O.BubbleCount = 37; O.DollarCount = 0; })},
        {"counts held to 0..100", {{orBubbleCount, 250}, {orDollarCount, -5}},
         Desktop, With([](auto& O) { O.BubbleCount = 100; O.DollarCount = 0; })},
        {"extreme counts held to 0..100", {{orBubbleCount, INT_MIN}, {orDollarCount, 1000000}},
         Desktop, With([](auto& O) { O.BubbleCount = 0; O.DollarCount = 100; })},
        {"any non-zero sound is on", {{orSound, 7}}, Desktop, D},
        {"sound off", {{orSound, 0}}, Desktop, With([](auto& O) { O.SoundEnabled = false; })},
        {"one scene across the monitors", {{orMonitors, 1}}, Desktop, With([](auto& O) { O.Monitors = mcOneScene; })},
        {"an unknown monitors value is each monitor", {{orMonitors, 3}}, Desktop, D},
        {"a negative monitors value is each monitor", {{orMonitors, -1}}, Desktop, D},
        {"-3 is Auto with theme 2", {{orTheme, -3}}, Desktop, With([](auto& O) { O.ThemeAuto = true; O.ThemeIndex = 2; })},
        {"-1 is Auto with theme 0", {{orTheme, -1}}, Desktop, With([](auto& O) { O.ThemeAuto = true; })},
        {"fixed theme 1", {{orTheme, 1}}, Desktop, With([](auto& O) { O.ThemeIndex = 1; })},
        {"theme 3 is theme 0", {{orTheme, 3}}, Desktop, D},
        {"theme -4 is theme 0, not Auto", {{orTheme, -4}}, Desktop, D},
        {"a frame cap as stored", {{orMaxFps, 25}}, Desktop, With([](auto& O) { O.MaxFps = 25; })},
        {"-1: no frame cap at all", {{orMaxFps, -1}}, Desktop, With([](auto& O) { O.MaxFps = -1; })},
        {"a frame cap below -1 is the display's refresh", {{orMaxFps, -7}}, Desktop, D},
        {"a frame cap held to 1000", {{orMaxFps, INT_MAX}}, Desktop, With([](auto& O) { O.MaxFps = 1000; })},
        {"battery saver off", {{orBatterySaver, 0}}, Desktop, With([](auto& O) { O.BatterySaver = false; })},
        {"the frame options with Desktop Only", {{orDesktopOnly, 1}, {orMaxFps, 40}, {orBatterySaver, 0}},
         Desktop, With([](auto& O) { O.DesktopOnly = true; O.FullScreenMode = Desktop; O.MaxFps = 40; O.BatterySaver = false; })},
        {"a mode the display offers", {{orColorDepth, 16}, {orWidth, 1024}, {orHeight, 768}},
         Desktop, With([](auto& O) { O.FullScreenMode = {16, 1024, 768}; })},
        {"a depth the display lacks becomes the desktop's", {{orColorDepth, 24}, {orWidth, 640}, {orHeight, 480}},
         Desktop, With([](auto& O) { O.FullScreenMode = {32, 640, 480}; })},
        {"a size the display lacks becomes the desktop's", {{orColorDepth, 16}, {orWidth, 1600}, {orHeight, 1200}},
         Desktop, With([](auto& O) { O.FullScreenMode = {16, 1280, 1024}; })},
        {"a width alone that makes no mode", {{orWidth, 1024}},
         Desktop, With([](auto& O) { O.FullScreenMode = {32, 1280, 1024}; })},
        {"Desktop Only ignores the stored mode", {{orDesktopOnly, 1}, {orColorDepth, 16}, {orWidth, 640}, {orHeight, 480}},
         Desktop, With([](auto& O) { O.DesktopOnly = true; O.FullScreenMode = Desktop; })},
        {"a 24-bit desktop keeps its depth and size", {},
         {24, 1280, 1024}, With([](auto& O) { O.FullScreenMode = {24, 1280, 1024}; })},
        {"a desktop of 1024 x 600 is not capped", {},
         {32, 1024, 600}, With([](auto& O) { O.FullScreenMode = {32, 1024, 600}; })},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TOptionsFixture F;
        F.Store.CreateKey(hkCurrentUser, KeyPath);
        for (const auto& [Role, Value] : C.Values)
            F.Store32(Role, Value);
        const TSaverOptions O = F.Load(C.Desk);
        // Compares every row in its stored integer form, so rows added later are checked without
        // editing the cases; the theme is also compared by its two fields.
        for (const TOptionRow& Row : OptionRows())
            EXPECT_EQ(Row.Get(O), Row.Get(C.Expected)) << Row.Name();
        EXPECT_EQ(O.ThemeAuto, C.Expected.ThemeAuto);
        EXPECT_EQ(O.ThemeIndex, C.Expected.ThemeIndex);
    }
}

// When no key exists, the load keeps the defaults, opens the key once for reading, and does not
// create it.
TEST(OptionsLoad, MissingKeyGivesTheDefaultsAndIsNotCreated)
{
    TOptionsFixture F;
    const TSaverOptions O = F.Load();
    TSaverOptions D;
    SetDefaultOptions(D, Desktop);
    for (const TOptionRow& Row : OptionRows())
        EXPECT_EQ(Row.Get(O), Row.Get(D)) << Row.Name();
    EXPECT_EQ(O.FullScreenMode, (TOptionsMode{32, 800, 600}));
    ASSERT_EQ(F.Store.Opens.size(), 1u);
    EXPECT_EQ(F.Store.Opens[0].Access, kaRead);
    EXPECT_FALSE(F.Store.KeyExists(hkCurrentUser, KeyPath));
}

// Loading ignores the local-machine flag: it reads from the current user with read-only access,
// then leaves the key read-only with local machine off.
TEST(OptionsLoad, ReadsReadOnlyUnderTheCurrentUserInItsOrder)
{
    TOptionsFixture F;
    F.Key.SetUseLocalMachine(true);
    F.Store.CreateKey(hkCurrentUser, KeyPath);
    F.Load();
    ASSERT_EQ(F.Store.Opens.size(), 1u);
    EXPECT_EQ(F.Store.Opens[0].Root, hkCurrentUser);
    EXPECT_EQ(F.Store.Opens[0].Path, KeyPath);
    EXPECT_EQ(F.Store.Opens[0].Access, kaRead);
    EXPECT_TRUE(F.Key.ReadOnlyRegistry()) << "stays read-only after loading";
    EXPECT_FALSE(F.Key.UseLocalMachine());
    EXPECT_EQ(NamesOf(F.Store.Reads),
              "Bubbles,Dollars,Sound,Theme,Monitors,MaxFps,BatterySaver,DesktopOnly,ColorDepth,ScreenWidth,ScreenHeight");

    // The previous Load closed the key, so this load opens it again and records a fresh read
    // order.
    F.Store.Reads.clear();
    F.Store32(orDesktopOnly, 1);
    F.Load();
    // With Desktop Only set, the three mode values are never read.
    EXPECT_EQ(NamesOf(F.Store.Reads), "Bubbles,Dollars,Sound,Theme,Monitors,MaxFps,BatterySaver,DesktopOnly")
        << "no mode value with Desktop Only";
}

// Anything other than a four-byte integer raises the data-type error, and the error names the row
// as the table spells it, even though the value here is stored in lower case.
TEST(OptionsLoad, AValueOfTheWrongTypeOrSizeRaisesTheDataTypeError)
{
    struct TCase {
        const char* Name;
        TFakeRegistry::TValue Value;
    };
    const TCase Cases[] = {
        {"text", TFakeRegistry::String("2")},
        {"three bytes", {rtInteger, {1, 0, 0}}},
        {"five bytes", {rtInteger, {1, 0, 0, 0, 0}}},
        {"no bytes", {rtInteger, {}}},
        {"binary of four bytes", {rtBinary, {1, 0, 0, 0}}},
        {"64-bit integer", {rtInteger64, {1, 0, 0, 0, 0, 0, 0, 0}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TOptionsFixture F;
        F.Store.Set(hkCurrentUser, KeyPath, "theme", C.Value);   // names ignore case
        EXPECT_EQ(ErrorOf([&] { F.Load(); }), "Invalid data type for 'Theme'");
    }
}

// With SkipUnreadable set, values of the wrong type count as absent and their names are collected
// once, in read order; TakeSkippedValues hands the list over and empties it.
TEST(OptionsLoad, SkippingUnreadableValuesTheyCountAsAbsentAndAreNamedOnce)
{
    TOptionsFixture F;
    F.Key.SetSkipUnreadable(true);
    F.Store.CreateKey(hkCurrentUser, KeyPath);
    F.Store.Set(hkCurrentUser, KeyPath, "Dollars", TFakeRegistry::String("20"));
    F.Store.Set(hkCurrentUser, KeyPath, "ScreenWidth", {rtBinary, {0, 4, 0, 0}});
    F.Store32(orBubbleCount, 30);
    F.Store32(orColorDepth, 16);
    F.Store32(orHeight, 768);
    const TSaverOptions O = F.Load();
    // Dollars was text, so it counts as absent and keeps its default.
    EXPECT_EQ(O.DollarCount, 60) << "the default";
    EXPECT_EQ(O.BubbleCount, 30) << "the readable values still count";
    // No width: 16 bits at the default width and the stored height makes no
    // mode, so the size is the desktop's.
    EXPECT_EQ(O.FullScreenMode, (TOptionsMode{16, 1280, 1024}));
    EXPECT_EQ(F.Key.TakeSkippedValues(), (std::vector<std::string>{"Dollars", "ScreenWidth"}));
    EXPECT_TRUE(F.Key.TakeSkippedValues().empty()) << "each is told once";

    // Saving overwrites them with numbers, which the next load reads.
    SaveSaverOptions(O, F.Key);
    F.Key.CloseRegistry();
    EXPECT_EQ(F.Stored(orDollarCount), 60);
    // The save replaced the text value with an integer, so its stored type changed too.
    EXPECT_EQ(F.Store.Find(hkCurrentUser, KeyPath, "Dollars")->Type, uint32_t(rtInteger));
    // The width falls back to the desktop's 1280, and that fallback is what gets written.
    EXPECT_EQ(F.Stored(orWidth), 1280);
    F.Load();
    EXPECT_TRUE(F.Key.TakeSkippedValues().empty());
}

// When skipping, a Path that is not text and a RunAsProgram that is text count as absent: the path
// becomes the program folder passed in, run-as-program is off, and no handover follows.
TEST(OptionsProgram, SkippingUnreadableValuesAPathOrRunAsExeOfTheWrongTypeIsAbsent)
{
    TOptionsFixture F;
    F.Key.SetSkipUnreadable(true);
    F.Store.Set(hkCurrentUser, KeyPath, "Path", TFakeRegistry::Integer(5));
    F.Store.Set(hkCurrentUser, KeyPath, "RunAsProgram", TFakeRegistry::String("1"));
    TSaverOptions O;
    EXPECT_EQ(ReadProgramOptions(O, F.Key, "C:\\Saver\\", "a.scr", tsSaver), tsNone);
    EXPECT_EQ(O.ProgramPath, "C:\\Saver\\");
    EXPECT_FALSE(O.RunAsEXE);
    EXPECT_EQ(F.Key.TakeSkippedValues(), (std::vector<std::string>{"Path", "RunAsProgram"}));
}

TEST(OptionsTable, CountsAndModesAsTheSaverUsesThem)
{
    const struct {
        int32_t Stored, Used;
    } Counts[] = {{-5, 0}, {0, 0}, {55, 55}, {100, 100}, {101, 100}, {1000000, 100}, {INT_MIN, 0}, {INT_MAX, 100}};
    // UsableCount clamps to 0..100, including at the int limits.
    for (const auto& C : Counts)
        EXPECT_EQ(UsableCount(C.Stored), C.Used) << C.Stored;

    const struct {
        TOptionsMode Asked, Used;
    } Checked[] = {
        {{32, 800, 600}, {32, 800, 600}},
        {{24, 800, 600}, {32, 800, 600}},      // no 24 bits: the desktop's depth
        {{16, 1024, 768}, {16, 1024, 768}},
        {{16, 1600, 1200}, {16, 1280, 1024}},
    };
    // CheckFullScreenMode replaces a depth the display lacks with the desktop's depth and a size
    // it lacks with the desktop's size; a requested 16-bit 1600x1200 keeps 16 bits but takes
    // 1280x1024.
    for (const auto& C : Checked) {
        TOptionsMode M = C.Asked;
        CheckFullScreenMode(M, Desktop, Modes);
        EXPECT_EQ(M, C.Used) << C.Asked.ColorDepth << " " << C.Asked.Width << "x" << C.Asked.Height;
    }
}

// ----------------------------------------------------------------- save

TEST(OptionsSave, RoundTripOverEveryRow)
{
    // A desktop that is its own default mode, so Desktop Only changes no
    // other row; a display offering each single-row change of the mode.
    const TOptionsMode Desk{32, 800, 600};
    // Each offered mode differs from the 800x600 default in exactly one row, so changing one mode
    // row alone still loads back unchanged.
    const std::vector<TOptionsMode> Offered{{32, 800, 600}, {16, 800, 600}, {32, 1024, 600}, {32, 800, 768}};
    // Holds one non-default value per role; the assertion below makes it cover every row.
    const std::map<TOptionRole, int32_t> Other{
        {orBubbleCount, 37}, {orDollarCount, 5}, {orTheme, -2}, {orColorDepth, 16}, {orWidth, 1024},
        {orHeight, 768}, {orSound, 0}, {orDesktopOnly, 1}, {orRunAsProgram, 1}, {orMonitors, 2},
        {orMaxFps, 25}, {orBatterySaver, 0},
    };
    ASSERT_EQ(Other.size(), OptionRows().size());
    TSaverOptions Defaults;
    SetDefaultOptions(Defaults, Desk);
    // Changes one row alone, saves, checks every stored value, then loads back over the defaults.
    for (const TOptionRow& Changed : OptionRows()) {
        SCOPED_TRACE(Changed.Name());
        TSaverOptions O = Defaults;
        Changed.Set(O, Other.at(Changed.Role));
        // Guards the table: the chosen value must really differ from the default.
        ASSERT_NE(Changed.Get(O), Changed.Get(Defaults));

        TOptionsFixture F;
        SaveSaverOptions(O, F.Key);
        F.Key.CloseRegistry();
        for (const TOptionRow& Row : OptionRows())
            EXPECT_EQ(F.Stored(Row.Role), Row.Get(O)) << Row.Name();

        TSaverOptions Back = Defaults;
        LoadSaverOptions(Back, F.Key, Desk, Offered);
        F.Key.CloseRegistry();
        // RunAsProgram is not among the values LoadSaverOptions reads, so only ReadProgramOptions
        // brings it back.
        ReadProgramOptions(Back, F.Key, "C:\\Saver\\", "Glimmora3D.scr", tsSaver);
        for (const TOptionRow& Row : OptionRows())
            EXPECT_EQ(Row.Get(Back), Row.Get(O)) << Row.Name();
    }
}

// Saving writes all twelve rows in table order through a read-write open, which clears the
// read-only state left by the load; it never writes the program path.
TEST(OptionsSave, WritesEveryValueInOrderToAKeyCreatedForWriting)
{
    TOptionsFixture F;
    TSaverOptions O;
    SetDefaultOptions(O, Desktop);
    O.DesktopOnly = true;
    O.ThemeAuto = true;
    O.ThemeIndex = 1;
    F.Load();                     // leaves the key read-only
    F.Store.Opens.clear();
    SaveSaverOptions(O, F.Key);
    ASSERT_EQ(F.Store.Opens.size(), 1u);
    EXPECT_EQ(F.Store.Opens[0].Root, hkCurrentUser);
    EXPECT_EQ(F.Store.Opens[0].Access, kaReadWrite);
    EXPECT_FALSE(F.Key.ReadOnlyRegistry());
    EXPECT_EQ(NamesOf(F.Store.Writes),
              "Bubbles,Dollars,Theme,ColorDepth,ScreenWidth,ScreenHeight,Sound,DesktopOnly,RunAsProgram,Monitors,"
              "MaxFps,BatterySaver");
    // Auto with theme 1 is stored as its complement, -2.
    EXPECT_EQ(F.Stored(orTheme), -2);
    EXPECT_EQ(F.Stored(orWidth), 800) << "the mode is written with Desktop Only too";
    EXPECT_EQ(F.Store.Find(hkCurrentUser, KeyPath, ProgramPathValueName), nullptr);
}

// A refused open and a refused write both raise the set-data error, and it names Bubbles, the
// first value written.
TEST(OptionsSave, AFailedWriteRaisesTheSetDataError)
{
    for (const bool RefuseOpen : {false, true}) {
        SCOPED_TRACE(RefuseOpen ? "key cannot be opened" : "write refused");
        TOptionsFixture F;
        F.Store.RefuseOpen = RefuseOpen;
        F.Store.RefuseWrites = !RefuseOpen;
        TSaverOptions O;
        EXPECT_EQ(ErrorOf([&] { SaveSaverOptions(O, F.Key); }), "Failed to set data for 'Bubbles'");
    }
}

// SaveAutoTheme writes only the theme and only when Auto is set, storing -(index+1); for a fixed
// theme it opens nothing.
TEST(OptionsSave, AutoThemeWritesOnlyTheThemeAsItsComplement)
{
    struct TCase {
        bool Auto;
        int32_t Index;
        std::optional<int32_t> Stored;
    };
    const TCase Cases[] = {{true, 0, -1}, {true, 1, -2}, {true, 2, -3}, {false, 1, std::nullopt}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Auto) + " " + std::to_string(C.Index));
        TOptionsFixture F;
        F.Load();
        F.Store.Opens.clear();
        TSaverOptions O;
        O.ThemeAuto = C.Auto;
        O.ThemeIndex = C.Index;
        SaveAutoTheme(O, F.Key);
        EXPECT_EQ(F.Stored(orTheme), C.Stored);
        EXPECT_EQ(F.Store.Writes.size(), C.Stored ? 1u : 0u);
        EXPECT_EQ(F.Store.Opens.size(), C.Stored ? 1u : 0u);
        if (C.Stored) {
            EXPECT_EQ(F.Store.Opens[0].Access, kaReadWrite);
        }
    }
}

// Starts at -3 (Auto with theme 2); each run steps the index modulo 3 and saves it, so 2 becomes
// 0, stored as -1, and so on through -2 and -3.
TEST(OptionsSave, ThreeAutoRunsStepTheStoredTheme)
{
    TOptionsFixture F;
    F.Store32(orTheme, -3);
    std::vector<int32_t> Stored;
    for (int Run = 0; Run < 3; ++Run) {
        TSaverOptions O = F.Load();
        ASSERT_TRUE(O.ThemeAuto);
        O.ThemeIndex = (O.ThemeIndex + 1) % 3;   // the scene's rotation at the start of a run
        SaveAutoTheme(O, F.Key);
        F.Key.CloseRegistry();
        Stored.push_back(*F.Stored(orTheme));
    }
    EXPECT_EQ(Stored, (std::vector<int32_t>{-1, -2, -3}));
}

// ------------------------------------------------- path and run as program

TEST(OptionsProgram, PathAndRunAsExeDecideTheTwinStart)
{
    // Path and RunAs are left empty for an absent value; ExeName is the running file's name,
    // ModeSwitch is this run's mode, and Start is the handover expected.
    struct TCase {
        const char* Name;
        std::optional<std::string> Path;
        std::optional<int32_t> RunAs;
        const char* ExeName;
        TTwinStart ModeSwitch;
        std::string ProgramPath;
        bool RunAsEXE;
        TTwinStart Start;
    };
    // A handover needs a non-zero run-as-program, a last extension of .scr in any letter case, and
    // a saver or settings run; the start then mirrors the mode. A stored path gains a trailing
    // backslash, and an empty or absent one becomes the folder passed in.
    const TCase Cases[] = {
        {"nothing stored", {}, {}, "Glimmora3D.scr", tsSaver, "C:\\Saver\\", false, tsNone},
        {"saver run hands over /s", "D:\\Twin\\", 1, "Glimmora3D.scr", tsSaver, "D:\\Twin\\", true, tsSaver},
        {"settings run hands over /c", {}, 1, "GLIMMO~1.SCR", tsConfig, "C:\\Saver\\", true, tsConfig},
        {"other modes stay", {}, 1, "Glimmora3D.scr", tsNone, "C:\\Saver\\", true, tsNone},
        {"the .exe twin stays", {}, 1, "Glimmora3D.exe", tsSaver, "C:\\Saver\\", true, tsNone},
        {"only the last extension counts", {}, 1, "Glimmora3D.scr.exe", tsSaver, "C:\\Saver\\", true, tsNone},
        {"no extension", {}, 1, "Glimmora3D", tsSaver, "C:\\Saver\\", true, tsNone},
        {"run as program off", {}, 0, "Glimmora3D.scr", tsSaver, "C:\\Saver\\", false, tsNone},
        {"any non-zero is on", {}, -7, "x.Scr", tsConfig, "C:\\Saver\\", true, tsConfig},
        {"path gets its backslash", "D:\\Program Files\\Glimmora", {}, "a.scr", tsSaver, "D:\\Program Files\\Glimmora\\", false, tsNone},
        {"an empty path is the program's folder", "", {}, "a.scr", tsSaver, "C:\\Saver\\", false, tsNone},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TOptionsFixture F;
        if (C.Path)
            F.Store.Set(hkCurrentUser, KeyPath, "Path", TFakeRegistry::String(*C.Path, rtExpandString));
        if (C.RunAs)
            F.Store32(orRunAsProgram, *C.RunAs);
        TSaverOptions O;
        // Starts opposite to the expected flag, so the call must set it.
        O.RunAsEXE = !C.RunAsEXE;
        EXPECT_EQ(ReadProgramOptions(O, F.Key, "C:\\Saver\\", C.ExeName, C.ModeSwitch), C.Start);
        EXPECT_EQ(O.ProgramPath, C.ProgramPath);
        EXPECT_EQ(O.RunAsEXE, C.RunAsEXE);
    }
    // A start becomes a command-line switch with a leading space; no start adds nothing.
    EXPECT_EQ(TwinSwitch(tsSaver), " /s");
    EXPECT_EQ(TwinSwitch(tsConfig), " /c");
    EXPECT_EQ(TwinSwitch(tsNone), "");
}

// Unlike loading, reading program options opens the key read-write and creates it, and leaves it
// open.
TEST(OptionsProgram, OpensTheKeyForWritingAndCreatesIt)
{
    TOptionsFixture F;
    TSaverOptions O;
    ReadProgramOptions(O, F.Key, "C:\\Saver\\", "Glimmora3D.scr", tsSaver);
    ASSERT_EQ(F.Store.Opens.size(), 1u);
    EXPECT_EQ(F.Store.Opens[0].Access, kaReadWrite);
    EXPECT_TRUE(F.Store.KeyExists(hkCurrentUser, KeyPath));
    EXPECT_TRUE(F.Key.RegistryCached()) << "closed by the application's next idle turn, not here";
}

TEST(OptionsProgram, APathThatIsNotTextRaisesTheDataTypeError)
{
    TOptionsFixture F;
    F.Store.Set(hkCurrentUser, KeyPath, "Path", TFakeRegistry::Integer(5));
    TSaverOptions O;
    // A Path that is not text raises the data-type error when unreadable values are not skipped.
    EXPECT_EQ(ErrorOf([&] { ReadProgramOptions(O, F.Key, "C:\\", "a.scr", tsSaver); }), "Invalid data type for 'Path'");
}

// --------------------------------------------------------- the options key

TEST(OptionsKey, PathFromCompanyAndTitle)
{
    TOptionsKey Key;
    Key.SetTitle("Glimmora 3D");
    // Without a company the path is "Software" and the title alone.
    EXPECT_EQ(Key.KeyPath(), "Software\\Glimmora 3D");
    Key.SetCompany("Tarnwick Software");
    EXPECT_EQ(Key.KeyPath(), "Software\\Tarnwick Software\\Glimmora 3D");
}

// The read-only flag picks the access and the local-machine flag picks the root; the two are
// independent.
TEST(OptionsKey, RootAndAccessFollowTheFlags)
{
    struct TCase {
        bool ReadOnly, LocalMachine;
        TRegistryRoot Root;
        TRegistryAccess Access;
    };
    const TCase Cases[] = {
        {false, false, hkCurrentUser, kaReadWrite},
        {true, false, hkCurrentUser, kaRead},
        {false, true, hkLocalMachine, kaReadWrite},
        {true, true, hkLocalMachine, kaRead},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.ReadOnly) + std::to_string(C.LocalMachine));
        TOptionsFixture F;
        F.Store.CreateKey(C.Root, KeyPath);
        F.Key.SetReadOnlyRegistry(C.ReadOnly);
        F.Key.SetUseLocalMachine(C.LocalMachine);
        // Any use of the key triggers its open.
        F.Key.ValueExists("x");
        ASSERT_EQ(F.Store.Opens.size(), 1u);
        EXPECT_EQ(F.Store.Opens[0].Root, C.Root);
        EXPECT_EQ(F.Store.Opens[0].Access, C.Access);
        EXPECT_EQ(F.Store.Opens[0].Path, KeyPath);
    }
}

// The key opens once on first use and stays open across later calls; after CloseRegistry the next
// read opens it again and finds the value written before.
TEST(OptionsKey, OpensOnFirstUseAndStaysOpenUntilClosed)
{
    TOptionsFixture F;
    EXPECT_FALSE(F.Key.RegistryCached());
    EXPECT_EQ(F.Store.Opens.size(), 0u) << "nothing is opened before the first use";
    F.Key.WriteInteger("a", 1);
    F.Key.ReadInteger("a");
    F.Key.ValueExists("a");
    EXPECT_EQ(F.Store.Opens.size(), 1u);
    EXPECT_EQ(F.Store.OpenKeys, 1);
    F.Key.CloseRegistry();
    EXPECT_EQ(F.Store.OpenKeys, 0);
    EXPECT_EQ(F.Key.ReadInteger("a"), 1);
    EXPECT_EQ(F.Store.Opens.size(), 2u);
}

// Setting a flag to a new value closes the open key; setting it to its current value, false for a
// fresh key, keeps it open.
TEST(OptionsKey, SettingAFlagToAnotherValueClosesTheKey)
{
    struct TCase {
        const char* Name;
        void (*Change)(TOptionsKey&);
        bool Closes;
    };
    const TCase Cases[] = {
        {"read-only on", [](TOptionsKey& K) { K.SetReadOnlyRegistry(true); }, true},
        {"read-only off again", [](TOptionsKey& K) { K.SetReadOnlyRegistry(false); }, false},
        {"local machine on", [](TOptionsKey& K) { K.SetUseLocalMachine(true); }, true},
        {"local machine off again", [](TOptionsKey& K) { K.SetUseLocalMachine(false); }, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TOptionsFixture F;
        // Registry() opens the key.
        F.Key.Registry();
        ASSERT_EQ(F.Store.OpenKeys, 1);
        C.Change(F.Key);
        EXPECT_EQ(F.Store.OpenKeys, C.Closes ? 0 : 1);
        EXPECT_EQ(F.Key.RegistryCached(), !C.Closes);
    }
}

// An open that fails reads as empty and makes writes raise the set-data error. The failure is
// remembered until CloseRegistry, so each opening is tried once. Without an opener, nothing is
// tried at all.
TEST(OptionsKey, AKeyThatCannotBeOpenedReadsAsEmptyAndIsTriedOncePerOpening)
{
    for (const bool HasOpener : {true, false}) {
        SCOPED_TRACE(HasOpener ? "refused" : "no opener");
        TFakeRegistry Store;
        Store.RefuseOpen = true;
        TOptionsKey Key(HasOpener ? Store.Opener() : TRegistryOpener{});
        EXPECT_FALSE(Key.ValueExists("Path"));
        EXPECT_EQ(Key.ReadInteger("Bubbles"), std::nullopt);
        EXPECT_EQ(Key.ReadString("Path"), std::nullopt);
        EXPECT_EQ(ErrorOf([&] { Key.WriteInteger("Bubbles", 1); }), "Failed to set data for 'Bubbles'");
        EXPECT_EQ(Store.Opens.size(), HasOpener ? 1u : 0u);
        Key.CloseRegistry();
        Key.ValueExists("Path");
        EXPECT_EQ(Store.Opens.size(), HasOpener ? 2u : 0u);
    }
}

// Read-only mode never creates the key, and it refuses writes even when the key exists.
TEST(OptionsKey, ReadOnlyNeverCreatesOrWrites)
{
    TOptionsFixture F;
    F.Key.SetReadOnlyRegistry(true);
    EXPECT_EQ(ErrorOf([&] { F.Key.WriteInteger("a", 1); }), "Failed to set data for 'a'");
    EXPECT_FALSE(F.Store.KeyExists(hkCurrentUser, KeyPath));
    F.Store.CreateKey(hkCurrentUser, KeyPath);
    F.Key.CloseRegistry();
    EXPECT_EQ(ErrorOf([&] { F.Key.WriteInteger("a", 1); }), "Failed to set data for 'a'");
    EXPECT_TRUE(F.Store.Writes.empty());
}

TEST(OptionsKey, DestroyingTheKeyClosesIt)
{
    TFakeRegistry Store;
    {
        TOptionsKey Key(Store.Opener());
        Key.Registry();
        EXPECT_EQ(Store.OpenKeys, 1);
    }
    // The key's destructor closed what Registry() opened.
    EXPECT_EQ(Store.OpenKeys, 0);
}

// ------------------------------------------------- raw registry value data

TEST(OptionsRegistryData, IntegersAreFourByteDwordsOnly)
{
    struct TCase {
        uint32_t Type;
        std::vector<uint8_t> Data;
        TRegistryValueState State;
        int32_t Value;
    };
    // Only an rtInteger value of exactly four little-endian bytes is present; for example, FD FF
    // FF FF reads as -3. Every other type or size is unreadable with value 0.
    const TCase Cases[] = {
        {rtInteger, {0x2A, 0, 0, 0}, rvPresent, 42},
        {rtInteger, {0xFD, 0xFF, 0xFF, 0xFF}, rvPresent, -3},
        {rtInteger, {0, 0, 0, 0x80}, rvPresent, INT_MIN},
        {rtInteger, {1, 2, 3}, rvUnreadable, 0},
        {rtInteger, {1, 2, 3, 4, 5}, rvUnreadable, 0},
        {rtInteger, {}, rvUnreadable, 0},
        {rtBinary, {1, 0, 0, 0}, rvUnreadable, 0},
        {rtString, {'1', 0, 0, 0}, rvUnreadable, 0},
        {5, {0, 0, 0, 1}, rvUnreadable, 0},   // REG_DWORD_BIG_ENDIAN
    };
    for (const auto& C : Cases) {
        // Labels each case by its data bytes.
        SCOPED_TRACE(testing::PrintToString(C.Data));
        const auto R = RegistryIntegerOf(C.Type, C.Data);
        EXPECT_EQ(R.State, C.State);
        EXPECT_EQ(R.Value, C.Value);
    }
}

// Decodes UTF-16 little-endian text to UTF-8 up to the first NUL, and drops an odd trailing byte.
// A lone surrogate becomes the replacement character and decoding goes on after it. Only rtString
// and rtExpandString are readable; other types give unreadable and empty text.
TEST(OptionsRegistryData, StringsAreUtf16TextUpToTheFirstNul)
{
    struct TCase {
        const char* Name;
        uint32_t Type;
        std::vector<uint8_t> Data;
        TRegistryValueState State;
        std::string Text;
    };
    const TCase Cases[] = {
        {"terminated", rtString, {'C', 0, ':', 0, '\\', 0, 0, 0}, rvPresent, "C:\\"},
        {"not terminated", rtString, {'a', 0, 'b', 0}, rvPresent, "ab"},
        {"odd last byte dropped", rtString, {'a', 0, 'b'}, rvPresent, "a"},
        {"cut at an inner NUL", rtExpandString, {'a', 0, 0, 0, 'b', 0}, rvPresent, "a"},
        {"empty", rtString, {}, rvPresent, ""},
        {"non-ASCII", rtString, {0xE9, 0, 0xAC, 0x20}, rvPresent, "\xC3\xA9\xE2\x82\xAC"},
        {"surrogate pair", rtString, {0x3D, 0xD8, 0x00, 0xDE}, rvPresent, "\xF0\x9F\x98\x80"},
        {"lone surrogate", rtString, {0x3D, 0xD8, 'a', 0}, rvPresent, "\xEF\xBF\xBD" "a"},
        {"integer", rtInteger, {1, 0, 0, 0}, rvUnreadable, ""},
        {"multi-string", rtMultiString, {'a', 0, 0, 0, 0, 0}, rvUnreadable, ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto R = RegistryStringOf(C.Type, C.Data);
        EXPECT_EQ(R.State, C.State);
        EXPECT_EQ(R.Value, C.Text);
    }
}

