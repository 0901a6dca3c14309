// The settings dialog's logic against a fake view played like a user, the
// real display control over a fake display, the real options and a scene
// whose sound is the real scene sound over a fake output: the lists, the
// selection that follows the colour depth, Desktop Only, Default, the
// counts, the themes, the sound and the handlers' silence while the dialog
// is not ready.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/display/DisplayControl.h"
#include "app/options/Options.h"
#include "app/settings/SettingsDialog.h"
#include "fakes/FakeDisplaySettings.h"
#include "fakes/FakeSettingsWindow.h"
#include "fakes/FakeSound.h"
#include "scene/SceneSound.h"

namespace {

using TLines = std::vector<std::string>;

// The scene as the dialog reaches it: its options and its sound.
class TDialogScene : public IMainFormScene {
public:
    // Binds the real scene sound to the fake output and routes its error messages to a message box
    // on the fake window system, with the error caption, an OK button and the error icon; a sound
    // that fails to start therefore shows up in Windows.Boxes, whose style the failure test
    // expects to be 0x10.
    TDialogScene(ISoundOutput& Out, TFakeWindowSystem& Windows)
        : Sound(Out, [&Windows](const std::string& Message) {
              // As the program binds the scene's error service.
              Windows.ShowMessageBox(0, Message, ErrorBoxCaption, mbsOk | mbsIconError);
          })
    {
    }
    // The options the live preview draws with. Tests read them to see what the dialog pushed to
    // the scene, and some set them directly before Open to stand for a scene started with the
    // stored options.
    TSceneOptions SceneOptions;
    TSceneSound Sound;
    bool SoundBreaks = false;   // something other than the sound fails
    // Counts every call to ApplySoundOption, including one that then throws; the silence test
    // expects it to stay at zero.
    int SoundApplied = 0;

    // The rest of the scene interface does nothing, because these tests only touch the scene's
    // options and its sound.
    void Start(const TSceneOptions&, const std::string&) override {}
    void FreeScene() override {}
    void InitGL(TGLDeviceContext) override {}
    void ReleaseGL() override {}
    void ResetFrameState() override {}
    void RenderFrame(IRenderWindow&) override {}
    void SetViews(std::vector<TScreenRect>) override {}
    void NextAutoTheme() override {}
    // The count is raised before the throw so that a failing call is still counted. With
    // SoundBreaks set, std::logic_error is thrown before the real sound is touched, which stands
    // for a failure other than the sound device. Otherwise the scene's own SoundEnabled is passed
    // on, so the dialog must have written the option into SceneOptions before calling this.
    void ApplySoundOption() override
    {
        ++SoundApplied;
        if (SoundBreaks)
            throw std::logic_error("broken");
        Sound.ApplySoundOption(SceneOptions.SoundEnabled);
    }
    void StopSound() override {}
    void SetFullScreenRunning(bool) override {}
    int FramesPerSecond() const override { return 0; }
    // Both overloads return the same SceneOptions, so whatever the dialog writes through the
    // non-const one is what the tests read back.
    const TSceneOptions& Options() const override { return SceneOptions; }
    TSceneOptions& Options() override { return SceneOptions; }
    std::string GLSummaryText() const override { return ""; }
    bool GenericPixelFormat() const override { return false; }
};

// The view's events as the main form routes them.
class TRouter : public ISettingsEvents {
public:
    // Holds only a reference, so the dialog must outlive the router; in the fixture Dialog is
    // declared before Router.
    explicit TRouter(TSettingsDialog& Dialog) : D(Dialog) {}
    // Every change goes to the dialog, including those made while it is not ready; the dialog's
    // own handlers must stay silent then.
    void Changed(TSettingsControl Control) override { D.Changed(Control); }
    // Only the Default button is passed on; a click on any other button is dropped here.
    void Clicked(TSettingsControl Button) override
    {
        if (Button == scButtonDefault)
            D.ButtonDefaultClick();
    }

private:
    TSettingsDialog& D;
};

// Formats a display-control mode as width x height x depth, for example "800x600x32". TScreenMode
// gives its size through methods and TOptionsMode through fields, hence the two overloads.
std::string ModeText(const TScreenMode& M)
{
    return std::to_string(M.Width()) + "x" + std::to_string(M.Height()) + "x" + std::to_string(M.ColorDepth);
}
std::string ModeText(const TOptionsMode& M)
{
    return std::to_string(M.Width) + "x" + std::to_string(M.Height) + "x" + std::to_string(M.ColorDepth);
}

class SettingsDialogTest : public ::testing::Test {
protected:
    // Builds a display whose reported modes feed the display control's lists before any test opens
    // the dialog.
    SettingsDialogTest()
    {
        // 32 bits is seen first; 16 bits lacks 1280x1024 and 1024x768; 8
        // bits is never offered.
        Screen.Reported = {{1280, 1024, 32, 60}, {1024, 768, 32, 60}, {800, 600, 32, 60}, {640, 480, 16, 60},
                           {800, 600, 16, 60},   {640, 480, 32, 60},  {1024, 768, 8, 60}};
        // The desktop's mode is 1024x768 at 32 bits, which Desktop Only selects and Default falls
        // back on.
        Screen.Desktop = TDesktopCaps{32, 1024, 768};
        // Enumerate goes through the display control's own hook, so the lists are built from
        // Screen.Reported the same way the program builds them.
        Display.OnEnumerate = DisplayControlEnumerate;
        Display.Enumerate();
        // Default options for a 32-bit 1024x768 desktop; their full-screen mode shows as 800x600
        // at 32 bits.
        SetDefaultOptions(Options, TOptionsMode{32, 1024, 768});
        // The display control starts at 800x600x32; the silence test checks that it is still there
        // after every handler has been called.
        Display.SetFullScreenMode(TScreenMode(32, 800, 600));
        // The view's events reach the dialog through the router, and the view must be set before
        // Open fills the controls.
        View.Events = &Router;
        Dialog.SetView(&View);
    }

    // The start of the dialog: lists, then the options shown.
    void Open()
    {
        // The order matters: the depth list first, then the resolutions of the selected depth,
        // then the options. Until ApplyOptionsToDialog runs the dialog is not ready.
        Dialog.FillColorDepths();
        Dialog.FillResolutions();
        Dialog.ApplyOptionsToDialog();
    }
    TLines Items(TSettingsControl List) { return View.C(List).Items; }
    std::string Mode() { return ModeText(Display.FullScreenMode()); }

    // Members are built in declaration order, and each one here uses those above it: Windows uses
    // Log, Display uses Screen, Scene uses Out and Windows, Dialog uses Options, Display and
    // Scene, and Router uses Dialog.
    TCallLines Log;
    TFakeWindowSystem Windows{Log};
    TFakeDisplaySettings Screen;
    TDisplayControl Display{Screen};
    TSaverOptions Options;
    TFakeSound Out;
    TDialogScene Scene{Out, Windows};
    TSettingsDialog Dialog{Options, Display, Scene};
    TRouter Router{Dialog};
    TFakeSettingsView View;
};

// The 32-bit resolutions in the order Screen.Reported gives them, and the 16-bit ones likewise,
// with 640x480 first.
const TLines Depths32 = {"1280x1024", "1024x768", "800x600", "640x480"};
const TLines Depths16 = {"640x480", "800x600"};

} // namespace

// The stored counts, theme, sound and run-as-exe flag appear in their controls. The dollar count
// shows the default of 60, and theme index 2 is shown as "Fishes".
TEST_F(SettingsDialogTest, TheListsComeFromTheDisplayAndShowTheOptions)
{
    Options.BubbleCount = 35;
    Options.ThemeIndex = 2;
    Options.SoundEnabled = false;
    Options.RunAsEXE = true;
    Open();
    EXPECT_EQ(Items(scComboDepth), (TLines{"32 bits", "16 bits"}));
    EXPECT_EQ(Items(scComboResolution), Depths32);
    EXPECT_EQ(View.SelectedText(scComboDepth), "32 bits");
    EXPECT_EQ(View.SelectedText(scComboResolution), "800x600");
    EXPECT_EQ(View.C(scTrackBubbles).Position, 35);
    EXPECT_EQ(View.C(scLabelBubbles).Text, "35");
    EXPECT_EQ(View.C(scTrackDollars).Position, 60);
    EXPECT_EQ(View.C(scLabelDollars).Text, "60");
    EXPECT_EQ(View.SelectedText(scComboThemes), "Fishes");
    EXPECT_FALSE(View.C(scCheckSound).Checked);
    EXPECT_FALSE(View.C(scCheckDesktop).Checked);
    EXPECT_TRUE(View.C(scCheckRunAsExe).Checked);
    EXPECT_TRUE(View.C(scComboDepth).Enabled);
    EXPECT_TRUE(View.C(scComboResolution).Enabled);
    EXPECT_TRUE(Dialog.DialogReady());
}

// On a desk of several monitors the mode is never switched: the lists say
// so and offer nothing, Desktop Only cannot be changed, and the stored
// mode is kept for a desk of one monitor. The monitors list shows and sets
// its option.
TEST_F(SettingsDialogTest, SeveralMonitorsKeepTheModeAndTheListsSaySo)
{
    // This stored 16-bit mode has to survive the dialog unchanged.
    Options.FullScreenMode = {16, 640, 480};
    Options.Monitors = mcPrimaryOnly;
    // Set before Open, so that the lists are filled with the single placeholder items instead of
    // real modes.
    Dialog.SetSeveralMonitors(true);
    Open();
    EXPECT_EQ(Items(scComboDepth), (TLines{"Desktop's"}));
    EXPECT_EQ(Items(scComboResolution), (TLines{"Kept"}));
    EXPECT_EQ(View.SelectedText(scComboResolution), "Kept");
    for (const TSettingsControl C : {scComboDepth, scComboResolution, scCheckDesktop})
        EXPECT_FALSE(View.C(C).Enabled) << C;
    EXPECT_EQ(ModeText(Options.FullScreenMode), "640x480x16");
    EXPECT_EQ(Items(scComboMonitors), (TLines{"Each Its Own Scene", "One Scene Across All", "Primary Only"}));
    EXPECT_EQ(View.SelectedText(scComboMonitors), "Primary Only");
    // A selection in the view reaches the dialog as a Changed event through the router.
    View.Select(scComboMonitors, "One Scene Across All");
    EXPECT_EQ(Options.Monitors, mcOneScene);
    // Default: each monitor its own scene.
    View.Click(scButtonDefault);
    EXPECT_EQ(Options.Monitors, mcEachMonitor);
    EXPECT_EQ(View.SelectedText(scComboMonitors), "Each Its Own Scene");
    // Default does not bring back real modes on a desk of several monitors.
    EXPECT_EQ(Items(scComboResolution), (TLines{"Kept"}));
}

// For 800x600 at 32 bits, 16 bits also offers 800x600, so it is kept. For 1280x1024, 16 bits lacks
// it, so the first 16-bit item, 640x480, is taken. Going back to 32 bits keeps 640x480, because 32
// bits offers it.
TEST_F(SettingsDialogTest, AnotherColourDepthKeepsTheResolutionItHasElseTakesTheFirst)
{
    struct TCase {
        const char* Resolution;   // chosen at 32 bits
        const char* Kept;         // shown at 16 bits
    };
    for (const TCase& C : {TCase{"800x600", "800x600"}, TCase{"1280x1024", "640x480"}}) {
        // The mode is reset and the dialog reopened on each pass, so the second case starts from
        // the 32-bit lists again.
        Options.FullScreenMode = TOptionsMode{32, 800, 600};
        Open();
        View.Select(scComboResolution, C.Resolution);
        View.Select(scComboDepth, "16 bits");
        EXPECT_EQ(Items(scComboResolution), Depths16) << C.Resolution;
        EXPECT_EQ(View.SelectedText(scComboResolution), C.Kept) << C.Resolution;
        // The full-screen mode follows what the lists show, in both places.
        EXPECT_EQ(Mode(), std::string(C.Kept) + "x16") << C.Resolution;
        EXPECT_EQ(ModeText(Options.FullScreenMode), std::string(C.Kept) + "x16") << C.Resolution;
    }
    View.Select(scComboDepth, "32 bits");
    EXPECT_EQ(View.SelectedText(scComboResolution), "640x480");
    EXPECT_EQ(Mode(), "640x480x32");
}

TEST_F(SettingsDialogTest, AResolutionChoiceSetsTheFullScreenMode)
{
    Open();
    View.Select(scComboResolution, "1024x768");
    EXPECT_EQ(Mode(), "1024x768x32");
    EXPECT_EQ(ModeText(Options.FullScreenMode), "1024x768x32");
}

// With Desktop Only checked, the desktop's 1024x768x32 replaces the 16-bit 640x480 choice in the
// lists, the options and the display control, and it stays selected after the box is cleared.
TEST_F(SettingsDialogTest, DesktopOnlyShowsTheDesktopsModeAndLocksTheListsUntilCleared)
{
    Open();
    View.Select(scComboDepth, "16 bits");
    View.Select(scComboResolution, "640x480");
    View.Check(scCheckDesktop, true);
    EXPECT_TRUE(Options.DesktopOnly);
    EXPECT_FALSE(View.C(scComboDepth).Enabled);
    EXPECT_FALSE(View.C(scComboResolution).Enabled);
    EXPECT_EQ(View.SelectedText(scComboDepth), "32 bits");
    EXPECT_EQ(Items(scComboResolution), Depths32) << "the list of the depth shown";
    EXPECT_EQ(View.SelectedText(scComboResolution), "1024x768");
    EXPECT_EQ(Mode(), "1024x768x32");
    EXPECT_EQ(ModeText(Options.FullScreenMode), "1024x768x32");

    View.Check(scCheckDesktop, false);
    EXPECT_FALSE(Options.DesktopOnly);
    EXPECT_TRUE(View.C(scComboDepth).Enabled);
    EXPECT_TRUE(View.C(scComboResolution).Enabled);
    EXPECT_EQ(View.SelectedText(scComboResolution), "1024x768");
    EXPECT_EQ(Mode(), "1024x768x32") << "the desktop's mode is kept";
}

// Default sets 100 bubbles, 60 dollars and fixed theme 0, shown as "Immersion", plus the
// 800x600x32 mode. RunAsEXE stays true, and the scene's options get the same values.
TEST_F(SettingsDialogTest, DefaultResetsAllButRunAsExeAndShowsTheListOfTheDefaultDepth)
{
    Open();
    View.Select(scComboDepth, "16 bits");
    View.Select(scComboResolution, "640x480");
    View.Slide(scTrackBubbles, 5);
    View.Slide(scTrackDollars, 7);
    View.Select(scComboThemes, "Fountain");
    View.Check(scCheckRunAsExe, true);
    View.Click(scButtonDefault);

    EXPECT_EQ(Options.BubbleCount, 100);
    EXPECT_EQ(Options.DollarCount, 60);
    EXPECT_FALSE(Options.ThemeAuto);
    EXPECT_EQ(Options.ThemeIndex, 0);
    EXPECT_TRUE(Options.RunAsEXE);
    EXPECT_EQ(Mode(), "800x600x32");
    EXPECT_EQ(View.SelectedText(scComboDepth), "32 bits");
    EXPECT_EQ(Items(scComboResolution), Depths32);
    EXPECT_EQ(View.SelectedText(scComboResolution), "800x600");
    EXPECT_EQ(View.C(scLabelBubbles).Text, "100");
    EXPECT_EQ(View.SelectedText(scComboThemes), "Immersion");
    // The live preview draws the defaults at once.
    EXPECT_EQ(Scene.SceneOptions.BubbleCount, 100);
    EXPECT_EQ(Scene.SceneOptions.DollarCount, 60);
    EXPECT_EQ(Scene.SceneOptions.ThemeIndex, 0);
    // The list shown is the one the next choice indexes.
    View.Select(scComboResolution, "1280x1024");
    EXPECT_EQ(Mode(), "1280x1024x32");
}

// The bars hold 0 to 100, so stored counts are clamped on Open: 150, 250 and 1000000 become 100,
// while -5 and -1 become 0. The clamped values are written back to the saver options and the
// scene's options.
TEST_F(SettingsDialogTest, CountsBeyondTheBarAreShownStoredAndDrawnAsTheSaverUsesThem)
{
    const struct {
        int Bubbles, Dollars, ShownBubbles, ShownDollars;
    } Cases[] = {{150, 250, 100, 100}, {1000000, -5, 100, 0}, {-1, 0, 0, 0}, {40, 100, 40, 100}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Bubbles) + " " + std::to_string(C.Dollars));
        Options.BubbleCount = C.Bubbles;
        Options.DollarCount = C.Dollars;
        Scene.SceneOptions.BubbleCount = C.Bubbles;   // the scene given the options as they are
        Scene.SceneOptions.DollarCount = C.Dollars;
        Open();
        EXPECT_EQ(View.C(scTrackBubbles).Position, C.ShownBubbles);
        EXPECT_EQ(View.C(scTrackDollars).Position, C.ShownDollars);
        EXPECT_EQ(View.C(scLabelBubbles).Text, std::to_string(C.ShownBubbles));
        EXPECT_EQ(View.C(scLabelDollars).Text, std::to_string(C.ShownDollars));
        EXPECT_EQ(Options.BubbleCount, C.ShownBubbles) << "what OK stores";
        EXPECT_EQ(Options.DollarCount, C.ShownDollars);
        EXPECT_EQ(Scene.SceneOptions.BubbleCount, C.ShownBubbles) << "what the live preview draws";
        EXPECT_EQ(Scene.SceneOptions.DollarCount, C.ShownDollars);
    }
    // After the last case the dollars are at 100, so moving only the bubble bar must leave that
    // value alone.
    View.Slide(scTrackBubbles, 30);
    EXPECT_EQ(Options.BubbleCount, 30);
    EXPECT_EQ(Options.DollarCount, 100) << "the other bar did not move";
}

// 1600x1200 is not offered at 32 bits, so the first 32-bit resolution, 1280x1024, is selected, and
// it is written back to both the options and the display control.
TEST_F(SettingsDialogTest, AModeTheListsLackIsReplacedByTheOneShown)
{
    Options.FullScreenMode = TOptionsMode{32, 1600, 1200};
    Open();
    EXPECT_EQ(View.SelectedText(scComboDepth), "32 bits");
    EXPECT_EQ(View.SelectedText(scComboResolution), "1280x1024");
    EXPECT_EQ(Options.FullScreenMode, (TOptionsMode{32, 1280, 1024})) << "what OK stores is what is shown";
    EXPECT_EQ(Mode(), "1280x1024x32");
}

// Without 800x600, Default falls back on the desktop's 1280x1024, even after 1024x768 was picked.
TEST_F(SettingsDialogTest, DefaultOnADisplayWithout800x600ShowsAndKeepsTheDesktopsSize)
{
    Screen.Reported = {{1280, 1024, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 16, 60}};
    Screen.Desktop = TDesktopCaps{32, 1280, 1024};
    Display.Enumerate();
    Open();
    View.Select(scComboResolution, "1024x768");
    View.Click(scButtonDefault);
    EXPECT_EQ(View.SelectedText(scComboDepth), "32 bits");
    EXPECT_EQ(View.SelectedText(scComboResolution), "1280x1024");
    EXPECT_EQ(Options.FullScreenMode, (TOptionsMode{32, 1280, 1024}));
    EXPECT_EQ(Mode(), "1280x1024x32");
    // The same mode a saver run loads from those stored defaults.
    TOptionsMode Loaded = DefaultFullScreenMode(TOptionsMode{32, 1280, 1024});
    // The same modes as Screen.Reported, in TOptionsMode's depth, width, height field order.
    const std::vector<TOptionsMode> Offered{{32, 1280, 1024}, {32, 1024, 768}, {16, 1280, 1024}};
    CheckFullScreenMode(Loaded, TOptionsMode{32, 1280, 1024}, Offered);
    EXPECT_EQ(Loaded, Options.FullScreenMode);
}

// Member pointers let one loop check each bar against its saver option, its scene option and its
// label.
TEST_F(SettingsDialogTest, TheTrackBarsSetTheirCountsAndTheLivePreviewsAtOnce)
{
    Open();
    struct TCase {
        TSettingsControl Bar, Label;
        int TSaverOptions::*Stored;
        int TSceneOptions::*Drawn;
    };
    for (const TCase& C : {TCase{scTrackDollars, scLabelDollars, &TSaverOptions::DollarCount, &TSceneOptions::DollarCount},
                           TCase{scTrackBubbles, scLabelBubbles, &TSaverOptions::BubbleCount, &TSceneOptions::BubbleCount}}) {
        View.Slide(C.Bar, 25);
        EXPECT_EQ(Options.*C.Stored, 25) << int(C.Bar);
        EXPECT_EQ(Scene.SceneOptions.*C.Drawn, 25) << int(C.Bar);
        EXPECT_EQ(View.C(C.Label).Text, "25") << int(C.Bar);
    }
}

// Choosing Auto keeps index 2, which encodes as -3. Choosing the fixed theme "Fountain" clears
// Auto in the scene and sets index 1.
TEST_F(SettingsDialogTest, AutoKeepsTheLastFixedThemeAndAFixedThemeEndsAuto)
{
    Open();
    View.Select(scComboThemes, "Fishes");
    EXPECT_FALSE(Options.ThemeAuto);
    EXPECT_EQ(Options.ThemeIndex, 2);
    View.Select(scComboThemes, "Auto");
    EXPECT_TRUE(Options.ThemeAuto);
    EXPECT_EQ(Options.ThemeIndex, 2);
    EXPECT_TRUE(Scene.SceneOptions.ThemeAuto);
    EXPECT_EQ(Scene.SceneOptions.ThemeIndex, 2);
    EXPECT_EQ(EncodeTheme(Options.ThemeAuto, Options.ThemeIndex), -3);
    View.Select(scComboThemes, "Fountain");
    EXPECT_FALSE(Scene.SceneOptions.ThemeAuto);
    EXPECT_EQ(Scene.SceneOptions.ThemeIndex, 1);
}

// An automatic theme is shown as "Auto" whatever its index is.
TEST_F(SettingsDialogTest, AnAutomaticThemeIsShownAsAuto)
{
    Options.ThemeAuto = true;
    Options.ThemeIndex = 1;
    Open();
    EXPECT_EQ(View.SelectedText(scComboThemes), "Auto");
}

// The lists are filled but the options are not applied, so the dialog is not ready. The controls
// are then set directly through View.C, which raises no events.
TEST_F(SettingsDialogTest, EveryHandlerIsSilentWhileTheDialogIsNotReady)
{
    Dialog.FillColorDepths();
    Dialog.FillResolutions();
    ASSERT_FALSE(Dialog.DialogReady());
    // The user's values sit in the controls, as while the lists are filled.
    View.C(scComboDepth).Index = 1;
    View.C(scComboResolution).Index = 0;
    View.C(scCheckDesktop).Checked = true;
    View.C(scCheckRunAsExe).Checked = true;
    View.C(scTrackDollars).Position = 3;
    View.C(scTrackBubbles).Position = 4;
    View.C(scComboThemes).Index = 0;
    View.C(scCheckSound).Checked = false;
    // Writes counts the dialog's writes to the view; none may happen while the dialog is not
    // ready.
    const int Writes = View.Writes;
    const TSaverOptions Before = Options;
    // Casts each index below SettingsControlCount to a control, so that every control gets a
    // Changed event.
    for (int Control = 0; Control < SettingsControlCount; ++Control)
        Router.Changed(TSettingsControl(Control));
    View.Click(scButtonDefault);
    EXPECT_EQ(View.Writes, Writes);
    EXPECT_EQ(ModeText(Options.FullScreenMode), ModeText(Before.FullScreenMode));
    EXPECT_EQ(Mode(), "800x600x32");
    EXPECT_EQ((std::vector<int>{Options.BubbleCount, Options.DollarCount, Options.ThemeIndex}),
              (std::vector<int>{Before.BubbleCount, Before.DollarCount, Before.ThemeIndex}));
    EXPECT_EQ((std::vector<bool>{Options.ThemeAuto, Options.SoundEnabled, Options.DesktopOnly, Options.RunAsEXE}),
              (std::vector<bool>{Before.ThemeAuto, Before.SoundEnabled, Before.DesktopOnly, Before.RunAsEXE}));
    EXPECT_EQ(Scene.SoundApplied, 0);
    // The scene's bubble count must still be TSceneOptions' default, so nothing was pushed to the
    // preview.
    EXPECT_EQ(Scene.SceneOptions.BubbleCount, TSceneOptions{}.BubbleCount);
}

// Unchecking logs one stop. Checking logs a second stop before the play call, and no message box
// is shown for either.
TEST_F(SettingsDialogTest, TheSoundFollowsItsBox)
{
    Open();
    View.Check(scCheckSound, false);
    EXPECT_FALSE(Options.SoundEnabled);
    EXPECT_EQ(Out.Calls, (TLines{"stop"}));
    View.Check(scCheckSound, true);
    EXPECT_TRUE(Options.SoundEnabled);
    EXPECT_EQ(Out.Calls, (TLines{"stop", "stop", "play sbubles"}));
    EXPECT_TRUE(Windows.Boxes.empty());
}

// With Out.Fail set the output cannot start. The bound error service shows "no wave device" in a
// box, and the sound box is unchecked but left enabled.
TEST_F(SettingsDialogTest, ASoundThatCannotStartIsToldAndUnchecked)
{
    Options.SoundEnabled = false;
    Scene.SceneOptions.SoundEnabled = false;
    Open();
    Out.Fail = true;
    View.Check(scCheckSound, true);
    ASSERT_EQ(Windows.Boxes.size(), 1u);
    EXPECT_EQ(Windows.Boxes[0].Text, "no wave device");
    EXPECT_EQ(Windows.Boxes[0].Caption, "Glimmora Screen Saver Error!");
    EXPECT_EQ(Windows.Boxes[0].Style, 0x10u);
    EXPECT_FALSE(Options.SoundEnabled);
    EXPECT_FALSE(View.C(scCheckSound).Checked);
    EXPECT_TRUE(View.C(scCheckSound).Enabled) << "it may be tried again";
    EXPECT_TRUE(Dialog.DialogReady());
}

// A throw from outside the sound device disables and unchecks the sound box, turns the option off
// and shows no message box.
TEST_F(SettingsDialogTest, AnyOtherSoundFailureTakesTheBoxAway)
{
    Open();
    Scene.SoundBreaks = true;
    View.Check(scCheckSound, true);
    EXPECT_FALSE(View.C(scCheckSound).Enabled);
    EXPECT_FALSE(View.C(scCheckSound).Checked);
    EXPECT_FALSE(Options.SoundEnabled);
    EXPECT_TRUE(Dialog.DialogReady());
    EXPECT_TRUE(Windows.Boxes.empty());
}

// 24 bits is not offered. Before the options are applied the resolution list is still empty;
// applying them then selects the first depth, 32 bits, with its own list and 800x600.
TEST_F(SettingsDialogTest, ADepthTheDisplayLacksShowsTheFirstDepthWithItsOwnResolutions)
{
    Options.FullScreenMode = TOptionsMode{24, 800, 600};
    Dialog.FillColorDepths();
    Dialog.FillResolutions();
    EXPECT_TRUE(Items(scComboResolution).empty());
    Dialog.ApplyOptionsToDialog();
    EXPECT_EQ(View.SelectedText(scComboDepth), "32 bits");
    EXPECT_EQ(Items(scComboResolution), Depths32);
    EXPECT_EQ(View.SelectedText(scComboResolution), "800x600");
}

// The item texts the lists use, for one depth and one resolution.
TEST(SettingsDialogTexts, DepthAndResolutionItems)
{
    EXPECT_EQ(ColorDepthText(16), "16 bits");
    EXPECT_EQ(ResolutionText(800, 600), "800x600");
}
