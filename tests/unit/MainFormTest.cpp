// The main form's saver side against logging fakes of the windows, the
// loop, the application frame, the display, the options and the scene:
// the order of the start, the frame per idle turn, the input that ends a
// run, the close, the error box and the still picture of the preview.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/saver/MainForm.h"
#include "app/run/FramePacer.h"
#include "fakes/ErrorOf.h"
#include "fakes/FakeClock.h"
#include "fakes/FakePowerState.h"
#include "fakes/FakeSettingsWindow.h"
#include "fakes/FakeWindowing.h"
#include "fakes/SystemBackends.h"
#include "gl/Errors.h"
#include "platform/Resources.h"

namespace {

using TLines = std::vector<std::string>;

// Formats a display mode as width, height and depth joined by "x"; {800, 600, 32} gives
// "800x600x32", the text the frame's EndSaver line carries for the default display.
std::string ModeText(const TFormDisplayMode& M)
{
    return std::to_string(M.Width) + "x" + std::to_string(M.Height) + "x" + std::to_string(M.ColorDepth);
}

// Writes each frame call the form makes into the shared call log and answers every query from a
// public field, so a test can steer one answer and then read the order of all calls.
class TLoggingFrame : public IMainFormFrame {
public:
    explicit TLoggingFrame(TCallLines& Log) : L(Log) {}
    // The answer to Mode(); tests set smPreview or smConfig here before they call the form,
    // because the form reads the mode when it runs.
    TScreenSaverMode RunMode = smSaver;
    // When false, EndSaver returns at once and takes no step, so the render window stays and the
    // loop goes on.
    bool PasswordOk = true;
    // What MouseMoveEndsRun answers; with the default false, a move reaches the frame but ends
    // nothing.
    bool MoveEnds = false;
    TScreenSaverMode Mode() const override { return RunMode; }
    std::string TuningFileName() const override { return "C:\\Saver\\Glimmora3D.ini"; }
    void ResetMouseFilter() override { L.push_back("frame.ResetMouseFilter"); }
    bool MouseMoveEndsRun(int X, int Y) override
    {
        L.push_back("frame.MouseMove(" + std::to_string(X) + "," + std::to_string(Y) + ")");
        return MoveEnds;
    }
    // The component's rules (filter, password, summary line) are its own
    // tests'; here only what reaches it and which steps it takes.
    bool EndSaver(const TRunSummary& S, const TEndSaverSteps& Steps) override
    {
        // The summary is logged as mode and rate; with the default display and scene that is
        // "frame.EndSaver(800x600x32,57)".
        L.push_back("frame.EndSaver(" + ModeText({S.Width, S.Height, S.ColorDepth}) + "," +
                    std::to_string(S.FramesPerSecond) + ")");
        // A refused password returns before any step, so no sound stops and no window closes.
        if (!PasswordOk)
            return false;
        Steps.StopSound();
        Steps.CloseRenderForm();
        // Only a saver run closes the main form; in smConfig the steps stop after the render
        // window, which keeps the loop alive.
        if (RunMode == smSaver)
            Steps.CloseMainForm();
        return true;
    }
    // The handle DialogOwner returns; the dialog tests set 77, 78 and 0 to see which of them the
    // settings dialog accepts as its owner.
    TWindowHandle Owner = 0;
    // The log lines at the time the start's notes were written.
    std::vector<TLines> NotesWrittenAfter;
    // Copies the whole log at the time of the call, so a test can read the last call made before
    // the notes were written.
    void WriteStartNotes() override { NotesWrittenAfter.push_back(L); }
    std::string Title() const override { return "Glimmora 3D"; }
    std::string VersionText() const override { return "2.13"; }
    TWindowHandle DialogOwner() const override { return Owner; }
    void SaveOptions() override { L.push_back("frame.SaveOptions"); }
    void SetScreenSaverRunning(bool Running) override
    {
        L.push_back(std::string("frame.SetScreenSaverRunning(") + (Running ? "1" : "0") + ")");
    }

private:
    TCallLines& L;
};

// Logs the full-screen switch and answers depth, mode support and the mode in force from fields a
// test sets.
class TLoggingDisplay : public IMainFormDisplay {
public:
    explicit TLoggingDisplay(TCallLines& Log) : L(Log) {}
    // The desktop's colour depth; the start rejects 8, 15 and 24, and rejects any depth when
    // HasModes is false.
    int Depth = 32;
    bool HasModes = true;
    // The mode reported after a switch; the render window is sized from it, whether or not the
    // switch took effect.
    TFormDisplayMode Current{800, 600, 32};
    bool FailSwitch = false;
    int DesktopColorDepth() override { return Depth; }
    bool HasColorDepthModes() override { return HasModes; }
    void SetFullScreen(bool Value) override
    {
        L.push_back(std::string("display.SetFullScreen(") + (Value ? "1" : "0") + ")");
        // The line is logged before the throw, so a failing switch still shows up in the log as an
        // attempt.
        if (FailSwitch)
            throw EGlimmoraError("the display refuses");
    }
    TFormDisplayMode CurrentMode() override { return Current; }

private:
    TCallLines& L;
};

// Logs the option calls and answers the desktop-only flag and the monitor choice from fields a
// test sets.
class TLoggingOptions : public IMainFormOptions {
public:
    explicit TLoggingOptions(TCallLines& Log) : L(Log) {}
    // When true, StartFullScreen asks for SetFullScreen(0) instead of 1, and the window takes the
    // mode already in force.
    bool Desktop = false;
    void SetDefaultOptions() override { L.push_back("options.SetDefaultOptions"); }
    void LoadOptions() override { L.push_back("options.LoadOptions"); }
    TSceneOptions SceneOptions() override { return TSceneOptions{}; }
    bool DesktopOnly() override { return Desktop; }
    // Decides which parts of a two-monitor window the scene draws: each monitor, one scene, or the
    // primary only.
    TMonitorChoice Choice = mcEachMonitor;
    TMonitorChoice Monitors() override { return Choice; }
    void SaveAutoTheme(int ThemeIndex) override { L.push_back("options.SaveAutoTheme(" + std::to_string(ThemeIndex) + ")"); }
    std::string ProgramPath() override { return "C:\\Saver\\"; }

private:
    TCallLines& L;
};

// Logs each scene call and keeps the device context it was given and its options, so tests can
// check where it draws and what the stop saves.
class TLoggingScene : public IMainFormScene {
public:
    explicit TLoggingScene(TCallLines& Log) : L(Log) {}
    // Returned by both Options() overloads; the stop test sets ThemeAuto and ThemeIndex here.
    TSceneOptions SceneOptions;
    // The context InitGL last received; tests compare it with the address of the drawing window's
    // DCTag.
    TGLDeviceContext DC = nullptr;
    void Start(const TSceneOptions&, const std::string& Tuning) override
    {
        L.push_back("scene.Start(" + Tuning + ")");
    }
    void FreeScene() override { L.push_back("scene.FreeScene"); }
    void InitGL(TGLDeviceContext NewDC) override
    {
        L.push_back("scene.InitGL");
        DC = NewDC;
    }
    void ReleaseGL() override { L.push_back("scene.ReleaseGL"); }
    void ResetFrameState() override { L.push_back("scene.ResetFrameState"); }
    void RenderFrame(IRenderWindow& W) override
    {
        L.push_back("scene.RenderFrame(" + std::to_string(W.Width()) + "x" + std::to_string(W.Height()) + ")");
    }
    // Logged when there are views: a run on one monitor sets none.
    void SetViews(std::vector<TScreenRect> Views) override
    {
        if (Views.empty())
            return;
        std::string Text = "scene.SetViews(";
        // The first rectangle follows the "(" directly and each later one follows a space; left at
        // 800,0 and then at 0,168, this gives "scene.SetViews(800,0,1024,768 0,168,800,600)".
        for (const TScreenRect& R : Views)
            Text += (Text.back() == '(' ? "" : " ") + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                    std::to_string(R.Width) + "," + std::to_string(R.Height);
        L.push_back(Text + ")");
    }
    void NextAutoTheme() override { L.push_back("scene.NextAutoTheme"); }
    void ApplySoundOption() override { L.push_back("scene.ApplySoundOption"); }
    void StopSound() override { L.push_back("scene.StopSound"); }
    void SetFullScreenRunning(bool V) override { L.push_back(std::string("scene.SetFullScreenRunning(") + (V ? "1" : "0") + ")"); }
    // A fixed rate, so the EndSaver line always ends in ",57)".
    int FramesPerSecond() const override { return 57; }
    const TSceneOptions& Options() const override { return SceneOptions; }
    TSceneOptions& Options() override { return SceneOptions; }
    bool Generic = false;
    // Returned verbatim and expected unchanged as the About box's comments.
    std::string GLSummaryText() const override { return "Vendor:  V\r\nVideo:  R\r\nOpenGL:  1.2"; }
    // When true, a windowed start shows SoftwareModeWarning; a full-screen start never does.
    bool GenericPixelFormat() const override { return Generic; }

private:
    TCallLines& L;
};

// Every object here writes into one Log, so the order of calls across windows, loop, frame,
// display, options and scene can be checked as a single list. Members are built in declaration
// order, so Log exists before the objects that hold a reference to it, and Form is built last,
// over all of them.
class MainFormTest : public ::testing::Test {
protected:
    // The form takes these resources by reference, so they must be declared before Form and live
    // as long as it does.
    const std::unique_ptr<IEmbeddedResources> Module = CreateModuleResources();
    TCallLines Log;
    TFakeWindowSystem Windows{Log};
    TFakeMessageLoop Loop{Log};
    TLoggingFrame Frame{Log};
    TLoggingDisplay Display{Log};
    TLoggingOptions Options{Log};
    TLoggingScene Scene{Log};
    TMainForm Form{TMainFormServices{Windows, Loop, Frame, Display, Options, Scene, *Module}};

    // A saver run up to its first frame; the log starts empty after it.
    void StartSaver()
    {
        // The main form is created first, then the start runs; clearing the log afterwards leaves
        // each test only its own calls.
        Form.PrepareSaverForm();
        Form.ScreenSaverAppStart();
        Log.clear();
    }
};

// The calls of a full-screen start on one 800x600 monitor, in order: the old context is released
// and the theme moves on, the mode is switched, the render window is sized to the mode in force,
// it is made topmost with the cursor hidden and the mouse captured, then GL starts on its DC and
// the sound option is applied.
const TLines FullScreenStart = {
    "scene.ReleaseGL", "scene.NextAutoTheme", "display.SetFullScreen(1)",
    "windows.CreateRenderForm(0,0,800,600)", "render.SetTopMost", "windows.ShowCursor(0)", "render.Show",
    "render.CaptureMouse", "render.GetDC", "scene.InitGL", "scene.ResetFrameState", "frame.ResetMouseFilter",
    "scene.SetFullScreenRunning(1)", "scene.ApplySoundOption"};

// Returns a copy of A with B appended; A is taken by value so the caller's list is left as it was.
TLines Join(TLines A, const TLines& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

} // namespace

TEST_F(MainFormTest, TheSaverFormLiesOffTheScreenWithoutSize)
{
    Form.PrepareSaverForm();
    // The main form is named by its title plus " Screen Saver", lies at a position off the screen
    // and has a size of 0x0.
    EXPECT_EQ(Log, (TLines{"windows.CreateMainForm(Glimmora 3D Screen Saver,-511,-363,0,0)"}));
}

TEST_F(MainFormTest, ASaverStartRunsInItsOrderAndDrawsOnTheWindowsDeviceContext)
{
    Form.PrepareSaverForm();
    Log.clear();
    Form.ScreenSaverAppStart();
    // Defaults are set, then loaded options override them, before the scene starts with the tuning
    // file the frame names; only then does the full-screen sequence follow.
    EXPECT_EQ(Log, Join({"options.SetDefaultOptions", "options.LoadOptions",
                         "scene.Start(C:\\Saver\\Glimmora3D.ini)"},
                        FullScreenStart));
    // The scene draws on the render window's own device context, which is why InitGL's context
    // must equal that window's DCTag.
    EXPECT_EQ(Scene.DC, &Windows.Window("render").DCTag);
    EXPECT_TRUE(Windows.Window("render").Visible());
}

TEST_F(MainFormTest, TheStartsNotesAreWrittenOnceTheTuningFileIsRead)
{
    // The tuning file (read by the scene's start) may switch the log on.
    Form.PrepareSaverForm();
    Log.clear();
    Form.ScreenSaverAppStart();
    // Exactly one snapshot is taken, and it ends at the scene's start, so the notes come after the
    // tuning file is read and before the context is released.
    ASSERT_EQ(Frame.NotesWrittenAfter.size(), 1u);
    EXPECT_EQ(Frame.NotesWrittenAfter[0].back(), "scene.Start(C:\\Saver\\Glimmora3D.ini)");
}

TEST_F(MainFormTest, TheDisplaySwitchFollowsDesktopOnlyAndTheWindowTheModeInForce)
{
    // Each case gives the desktop-only flag, the mode in force after the switch, and the two log
    // lines that must appear next to each other.
    struct TCase {
        bool DesktopOnly;
        TFormDisplayMode InForce;
        std::string Switch, Window;
    };
    for (const TCase& C : {TCase{false, {800, 600, 16}, "display.SetFullScreen(1)", "windows.CreateRenderForm(0,0,800,600)"},
                           TCase{true, {1024, 768, 32}, "display.SetFullScreen(0)", "windows.CreateRenderForm(0,0,1024,768)"},
                           // The switch was refused: the desktop's mode is in force.
                           TCase{false, {1280, 1024, 32}, "display.SetFullScreen(1)", "windows.CreateRenderForm(0,0,1280,1024)"}}) {
        Log.clear();
        Options.Desktop = C.DesktopOnly;
        Display.Current = C.InForce;
        Form.StartFullScreen();
        // Window creation must come directly after the switch, because the window size is read
        // from the mode that is in force once the switch is done.
        const auto Switch = std::find(Log.begin(), Log.end(), C.Switch);
        ASSERT_NE(Switch, Log.end()) << C.Switch;
        ASSERT_NE(Switch + 1, Log.end());
        EXPECT_EQ(*(Switch + 1), C.Window);
        // The render window's real width must match the mode in force, not a requested one.
        EXPECT_EQ(Windows.Window("render").Width(), C.InForce.Width);
    }
}

// On a desk of two monitors (the second left of the primary) the window
// covers both, the mode is never switched, and the scene is told which
// parts to draw by the user's choice.
TEST_F(MainFormTest, TwoMonitorsAreCoveredWithoutAModeSwitch)
{
    // The left monitor spans x from -800 to 0 and y from 168 to 768; the primary spans 0 to 1024
    // and 0 to 768. Their union is -800,0 with size 1824x768, and inside the window the primary
    // starts at 800,0 and the left monitor at 0,168.
    TMonitor Primary, Left;
    Primary.Bounds = {0, 0, 1024, 768};
    Primary.Primary = true;
    Left.Bounds = {-800, 168, 800, 600};
    // The left monitor is listed first, yet each-monitor views put the primary first, so the order
    // of the views comes from the form and not from this list.
    Windows.MonitorList = {Left, Primary};
    struct TCase {
        TMonitorChoice Choice;
        std::string Views;   // "" when the scene draws one view
    };
    // One scene over both monitors sets no views at all; primary-only sets a single view at the
    // primary's place in the window.
    for (const TCase& C : {TCase{mcEachMonitor, "scene.SetViews(800,0,1024,768 0,168,800,600)"}, TCase{mcOneScene, ""},
                           TCase{mcPrimaryOnly, "scene.SetViews(800,0,1024,768)"}}) {
        Log.clear();
        Options.Choice = C.Choice;
        Form.StartFullScreen();
        // With two monitors the mode is never switched, whatever the choice.
        EXPECT_NE(std::find(Log.begin(), Log.end(), "display.SetFullScreen(0)"), Log.end());
        EXPECT_NE(std::find(Log.begin(), Log.end(), "windows.CreateRenderForm(-800,0,1824,768)"), Log.end());
        // rfind with position 0 matches only at the start, so this is a prefix test on each line.
        const bool HasViews = std::any_of(Log.begin(), Log.end(), [](const std::string& L) { return L.rfind("scene.SetViews", 0) == 0; });
        if (C.Views.empty())
            EXPECT_FALSE(HasViews);
        else
            EXPECT_NE(std::find(Log.begin(), Log.end(), C.Views), Log.end());
    }
}

TEST_F(MainFormTest, ARestartReleasesTheOldContextAndWindowFirst)
{
    StartSaver();
    Form.StartFullScreen();
    // The first five calls tear down the old context and window, and only then does the theme move
    // on; leaving any out would leak the first run's window and DC.
    EXPECT_EQ(TLines(Log.begin(), Log.begin() + 5),
              (TLines{"scene.ReleaseGL", "render.ReleaseDC", "render.Hide", "render.Destroy", "scene.NextAutoTheme"}));
}

TEST_F(MainFormTest, AnUnusableColourDepthStopsTheStartBeforeAnythingElse)
{
    struct TCase {
        int Depth;
        bool HasModes;
    };
    // Depths 8, 24 and 15 fail even when the display supports depth modes; 32 and 16 fail when it
    // supports none.
    for (const TCase& C : {TCase{8, true}, TCase{24, true}, TCase{15, true}, TCase{32, false}, TCase{16, false}}) {
        Log.clear();
        Display.Depth = C.Depth;
        Display.HasModes = C.HasModes;
        // The start must throw the colour-depth warning and log nothing, so the check comes even
        // before the options are set and loaded.
        EXPECT_EQ(ErrorOf([&] { Form.ScreenSaverAppStart(); }), ColorDepthWarning) << C.Depth;
        EXPECT_TRUE(Log.empty()) << C.Depth;
    }
}

// In preview mode the start and the idle turn call nothing, and they leave the idle flag as the
// caller set it.
TEST_F(MainFormTest, ThePreviewStartsNoScene)
{
    Frame.RunMode = smPreview;
    Form.ScreenSaverAppStart();
    bool Done = true;
    Form.ScreenSaverAppIdle(Done);
    EXPECT_TRUE(Log.empty());
    EXPECT_TRUE(Done);
}

// Before the start there is no render window and the idle turn draws nothing; after it, each turn
// paints once and renders one 800x600 frame.
TEST_F(MainFormTest, EachIdleTurnPaintsOneFrameSynchronously)
{
    bool Done = false;
    Form.ScreenSaverAppIdle(Done);
    EXPECT_TRUE(Log.empty()) << "no render window yet";
    StartSaver();
    Form.ScreenSaverAppIdle(Done);
    Form.ScreenSaverAppIdle(Done);
    EXPECT_EQ(Log, (TLines{"render.Paint", "scene.RenderFrame(800x600)", "render.Paint", "scene.RenderFrame(800x600)"}));
    EXPECT_FALSE(Done) << "the idle flag is left as the frame set it";
}

namespace {

// The frame options a paced run reads.
class TPacedOptions final : public TLoggingOptions {
public:
    using TLoggingOptions::TLoggingOptions;
    // The user's frame cap; 0 leaves the rate to the refresh, 24 holds it to 24 a second, and -1
    // takes every cap off.
    int Cap = 0;
    // Whether the battery saver is on; read only when the power state reports a battery.
    bool Saver = true;
    int MaxFps() override { return Cap; }
    bool BatterySaver() override { return Saver; }
};

// A scene whose frames cost FrameMs of the clock and whose driver offers
// swap control or not.
class TPacedScene final : public TLoggingScene {
public:
    TPacedScene(TCallLines& Log, TFakeClock& Clock) : TLoggingScene(Log), FClock(Clock) {}
    bool SwapControl = true;
    // The clock time each frame costs; 17 ms in the first case keeps the frames near 60 a second
    // without any pacing by the form.
    uint32_t FrameMs = 2;
    // Every swap interval the form asks for, in order; the test expects exactly one request per
    // run.
    std::vector<int> Intervals;
    std::vector<uint32_t> FrameTimes;
    // Returning false models a driver that refuses swap control, which leaves the pacing to the
    // form.
    bool SetSwapInterval(int Interval) override
    {
        Intervals.push_back(Interval);
        return SwapControl;
    }
    void RenderFrame(IRenderWindow&) override
    {
        // The time is recorded before the clock moves on, so FrameTimes holds the start time of
        // each frame.
        FrameTimes.push_back(FClock.Time);
        FClock.Time += FrameMs;
    }
    // Counts frames that start in the half-open stretch [From, To).
    int FramesBetween(uint32_t From, uint32_t To) const
    {
        return int(std::count_if(FrameTimes.begin(), FrameTimes.end(), [&](uint32_t T) { return T >= From && T < To; }));
    }

private:
    TFakeClock& FClock;
};

// A saver run whose loop waits by moving the clock on.
struct TPacedSaver {
    // The same services as the fixture, plus a clock and a power state passed by pointer, so the
    // form can pace frames and see the display and battery state.
    const std::unique_ptr<IEmbeddedResources> Module = CreateModuleResources();
    TCallLines Log;
    TFakeWindowSystem Windows{Log};
    TFakeMessageLoop Loop{Log};
    TLoggingFrame Frame{Log};
    TLoggingDisplay Display{Log};
    TPacedOptions Options{Log};
    TFakeClock Clock;
    TPacedScene Scene{Log, Clock};
    TFakePowerState Power;
    TMainForm Form{
        TMainFormServices{Windows, Loop, Frame, Display, Options, Scene, *Module, nullptr, nullptr, &Clock, &Power}};

    // A wait moves the clock by the waited milliseconds, so time passes even on turns that draw
    // nothing.
    TPacedSaver() { Loop.OnWait = [this](unsigned Ms) { Clock.Time += Ms; }; }
    void Start()
    {
        Form.PrepareSaverForm();
        Form.ScreenSaverAppStart();
    }
    // Idle turns until the clock reaches Ms; Before runs before each.
    void RunUntil(uint32_t Ms, const std::function<void()>& Before = nullptr)
    {
        // The loop ends only when the clock reaches Ms, so every turn must either draw a frame or
        // wait; a turn that does neither would never end it.
        while (Clock.Time < Ms) {
            if (Before)
                Before();
            bool Done = false;
            Form.ScreenSaverAppIdle(Done);
        }
    }
};

} // namespace

// Frames a second of a saver run over the idle loop, for each way the
// frames are paced: swaps that wait need nothing, swaps that do not are
// capped to the refresh, the user's cap stands, -1 takes every cap off.
TEST(MainFormPacing, FramesFollowTheRefreshAndTheUsersCap)
{
    // Each case gives the driver's swap control, the user's cap, the reported refresh, the frame
    // cost, the swap interval expected at the start, and the allowed frames a second.
    struct TCase {
        const char* Name;
        bool SwapControl;
        int Cap;
        int Refresh;
        uint32_t FrameMs;
        int Interval;
        int MinFps, MaxFps;
    };
    // With no swap control, 2 ms frames at 60 Hz must still be held to 59 to 61 a second. A
    // refresh of 1 counts as 60, a cap of 24 gives exactly 24, and -1 asks for interval 0, so 2 ms
    // frames run at 1000 / 2 = 500 a second.
    const TCase Cases[] = {
        {"swaps that wait", true, 0, 60, 17, 1, 58, 59},
        {"swaps accepted and not honoured", true, 0, 60, 2, 1, 59, 61},
        {"no swap control: the refresh from the start", false, 0, 60, 2, 1, 59, 61},
        {"a display of 75 Hz", false, 0, 75, 2, 1, 74, 77},
        {"a refresh the system does not tell: 60", false, 0, 1, 2, 1, 59, 61},
        {"the user's cap", true, 24, 60, 2, 1, 24, 24},
        {"no cap at all", true, -1, 60, 2, 0, 500, 500},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPacedSaver R;
        R.Scene.SwapControl = C.SwapControl;
        R.Scene.FrameMs = C.FrameMs;
        R.Options.Cap = C.Cap;
        R.Windows.ScreenInfo.RefreshRate = C.Refresh;
        R.Start();
        // The swap interval is asked for once at the start: 1 in every case except the uncapped
        // one, which asks for 0.
        EXPECT_EQ(R.Scene.Intervals, std::vector<int>{C.Interval});
        R.RunUntil(6000);
        // Five seconds after the first measured stretch, give or take a frame.
        const int Frames = R.Scene.FramesBetween(1000, 6000);
        // At 60 Hz the bounds are 5 * 59 - 1 = 294 and 5 * 61 + 1 = 306 frames.
        EXPECT_GE(Frames, 5 * C.MinFps - 1);
        EXPECT_LE(Frames, 5 * C.MaxFps + 1);
        // Only capped runs with cheap frames have to wait between frames; 17 ms frames use up the
        // period on their own.
        if (C.Cap >= 0 && C.FrameMs < 10) {
            // The loop waited for the message queue, never for longer than
            // a frame's period.
            ASSERT_FALSE(R.Loop.Waits.empty());
            // At a minimum of 59 a second, no wait may exceed 1000 / 59 + 1 = 17 ms.
            EXPECT_LE(*std::max_element(R.Loop.Waits.begin(), R.Loop.Waits.end()), 1000u / C.MinFps + 1);
        }
    }
}

// While the display is off the idle turns draw nothing and wait for the
// next message (at most DisplayOffWaitMicroseconds); when it comes back
// the frames go on at once. On battery at most 30 a second unless the
// battery saver is off.
TEST(MainFormPacing, NoFramesWhileTheDisplayIsOffAndFewerOnBattery)
{
    TPacedSaver R;
    R.Start();
    // Before each turn the display is set on below 2000 ms and from 4000 ms on, so it is off for
    // the two seconds in between.
    R.RunUntil(6000, [&] { R.Power.Display = R.Clock.Time < 2000 || R.Clock.Time >= 4000; });
    EXPECT_GT(R.Scene.FramesBetween(1000, 2000), 55);
    EXPECT_EQ(R.Scene.FramesBetween(2000, 4000), 0);
    EXPECT_GT(R.Scene.FramesBetween(4000, 5000), 55);
    // At least one wait lasted exactly the display-off wait in milliseconds.
    EXPECT_NE(std::find(R.Loop.Waits.begin(), R.Loop.Waits.end(), unsigned(DisplayOffWaitMicroseconds / 1000)),
              R.Loop.Waits.end());
    ASSERT_FALSE(R.Scene.FrameTimes.empty());
    // The first frame after the display comes back must start no later than one display-off wait
    // after 4000 ms.
    const auto FirstAfter = *std::find_if(R.Scene.FrameTimes.begin(), R.Scene.FrameTimes.end(),
                                          [](uint32_t T) { return T >= 4000; });
    EXPECT_LE(FirstAfter, 4000 + DisplayOffWaitMicroseconds / 1000);

    // On battery with the saver on, five seconds hold 5 * BatteryFps frames give or take one; with
    // the saver off, they hold about 300.
    for (const bool Saver : {true, false}) {
        SCOPED_TRACE(Saver);
        TPacedSaver B;
        B.Power.Battery = true;
        B.Options.Saver = Saver;
        B.Start();
        B.RunUntil(6000);
        const int Frames = B.Scene.FramesBetween(1000, 6000);
        if (Saver) {
            EXPECT_NEAR(Frames, 5 * BatteryFps, 1);
        } else {
            EXPECT_NEAR(Frames, 5 * 60, 2);
        }
    }
}

TEST_F(MainFormTest, InputEndsTheSaverRunAndClosesTheProgram)
{
    // The frame is asked first; then the sound stops, the render window hides, the context and DC
    // are released, the mode is restored, the scene is freed, and both windows go before the loop
    // ends. The render window is hidden twice.
    const TLines End = {"frame.EndSaver(800x600x32,57)", "scene.StopSound", "render.Hide", "scene.ReleaseGL", "render.ReleaseDC",
                        "display.SetFullScreen(0)", "scene.FreeScene", "render.Hide", "render.Destroy",
                        "main.Destroy", "loop.Terminate"};
    struct TCase {
        const char* What;
        std::function<void(IWindowEvents&)> Fire;
        TLines Before;
    };
    // A key, a right button at 3,4 and a move to 9,8; only the move asks the frame whether it ends
    // the run, which is why only it has a line before the end.
    for (const TCase& C : {TCase{"key", [](IWindowEvents& E) { E.KeyDown(0x20); }, {}},
                           TCase{"button", [](IWindowEvents& E) { E.MouseDown(mbRight, 3, 4); }, {}},
                           TCase{"move", [](IWindowEvents& E) { E.MouseMove(9, 8); }, {"frame.MouseMove(9,8)"}}}) {
        // Each case builds its own set of objects, because a finished run leaves the form closed
        // and the loop terminated.
        TCallLines L;
        const std::unique_ptr<IEmbeddedResources> Module = CreateModuleResources();
        TFakeWindowSystem W{L};
        TFakeMessageLoop Lp{L};
        TLoggingFrame F{L};
        // The move case ends the run only because the frame accepts the move.
        F.MoveEnds = true;
        TLoggingDisplay D{L};
        TLoggingOptions O{L};
        TLoggingScene S{L};
        TMainForm M{TMainFormServices{W, Lp, F, D, O, S, *Module}};
        M.PrepareSaverForm();
        M.ScreenSaverAppStart();
        L.clear();
        C.Fire(W.Window("render").Events());
        EXPECT_EQ(L, Join(C.Before, End)) << C.What;
        EXPECT_TRUE(Lp.Terminated()) << C.What;
        EXPECT_TRUE(M.Closed()) << C.What;
    }
}

TEST_F(MainFormTest, AMoveTheFilterKeepsEndsNothing)
{
    StartSaver();
    Windows.Window("render").Events().MouseMove(5, 7);
    // A move the frame does not end on is only reported to the frame.
    EXPECT_EQ(Log, (TLines{"frame.MouseMove(5,7)"}));
}

TEST_F(MainFormTest, ARefusedPasswordLetsTheRunGoOn)
{
    StartSaver();
    Frame.PasswordOk = false;
    Windows.Window("render").Events().KeyDown(13);
    // The refused run logs only the question: the window stays visible and the loop keeps running.
    EXPECT_EQ(Log, (TLines{"frame.EndSaver(800x600x32,57)"}));
    EXPECT_TRUE(Windows.Window("render").Visible());
    EXPECT_FALSE(Loop.Terminated());
}

TEST_F(MainFormTest, OutsideTheSaverInputClosesOnlyTheRenderWindowWithoutAPassword)
{
    Frame.RunMode = smConfig;
    // In smConfig a full-screen start is made directly, without the saver start.
    Form.StartFullScreen();
    Log.clear();
    Windows.Window("render").Events().KeyDown(13);
    // A key closes the render window only: the sound stops and the window hides, and without a
    // main-form close the loop goes on.
    EXPECT_EQ(Log, (TLines{"frame.EndSaver(800x600x32,57)", "scene.StopSound", "render.Hide"}));
    EXPECT_FALSE(Loop.Terminated());
}

TEST_F(MainFormTest, AnErrorCleansUpThenShowsTheBoxAndEndsTheProgram)
{
    StartSaver();
    // The handle is read first because the main window is destroyed by the time the check runs.
    const TWindowHandle Main = Windows.Window("main").Handle();
    Form.ScreenSaverAppException(EGlimmoraError("Bad thing."));
    // The cursor comes back, the mode is restored and the render window is released and destroyed
    // before the box appears. The box therefore shows on the desktop, and the program's close
    // follows it.
    EXPECT_EQ(Log, (TLines{"windows.ShowCursor(1)", "display.SetFullScreen(0)", "scene.ReleaseGL", "render.ReleaseDC",
                           "render.Hide", "render.Destroy", "windows.MessageBox(Glimmora Screen Saver Error!)",
                           "scene.ReleaseGL", "display.SetFullScreen(0)", "scene.FreeScene", "main.Destroy",
                           "loop.Terminate"}));
    ASSERT_EQ(Windows.Boxes.size(), 1u);
    EXPECT_EQ(Windows.Boxes[0].Owner, Main);
    EXPECT_EQ(Windows.Boxes[0].Text, "Bad thing.");
    // The box must use style 0x10, the same style the software-mode warning uses.
    EXPECT_EQ(Windows.Boxes[0].Style, 0x10u);
}

TEST_F(MainFormTest, TheBoxComesAndTheProgramEndsEvenWhenTheCleanUpFails)
{
    StartSaver();
    Display.FailSwitch = true;
    // The close query's own failure goes on to the exception hook.
    EXPECT_EQ(ErrorOf([&] { Form.ScreenSaverAppException(EGlimmoraError("Bad thing.")); }), "the display refuses");
    ASSERT_EQ(Windows.Boxes.size(), 1u);
    EXPECT_EQ(Windows.Boxes[0].Text, "Bad thing.");
    EXPECT_TRUE(Loop.Terminated());
    // Even when the mode switch throws during the cleanup, the box has shown and both windows are
    // gone.
    EXPECT_FALSE(Windows.Alive("main"));
    EXPECT_FALSE(Windows.Alive("render"));
}

TEST_F(MainFormTest, TheStopStoresTheRotatedThemeOnlyAfterAnAutomaticSaverRun)
{
    struct TCase {
        TScreenSaverMode Mode;
        bool Auto;
        TLines Expected;
    };
    // Only an automatic theme in a saver run stores its index; a manual theme, the settings dialog
    // and the preview store nothing.
    for (const TCase& C : {TCase{smSaver, true, {"options.SaveAutoTheme(2)"}}, TCase{smSaver, false, {}},
                           TCase{smConfig, true, {}}, TCase{smPreview, true, {}}}) {
        Log.clear();
        Frame.RunMode = C.Mode;
        Scene.SceneOptions.ThemeAuto = C.Auto;
        Scene.SceneOptions.ThemeIndex = 2;
        Form.ScreenSaverAppStop();
        EXPECT_EQ(Log, C.Expected) << int(C.Mode) << C.Auto;
    }
}

TEST_F(MainFormTest, ThePreviewCoversItsParentAndShowsTheStretchedBackground)
{
    Frame.RunMode = smPreview;
    // A window the form does not own, with the bounds 0,0,152,112; the preview asks for it by its
    // handle.
    Windows.Foreign[4660] = TWindowBounds{0, 0, 152, 112};
    ASSERT_TRUE(Form.PreparePreviewForm(4660));
    Form.FormShow();
    // The child covers its parent's full 152x112, a 500 timer starts, and the picture is 150x110,
    // a size different from the window's.
    EXPECT_EQ(Log, (TLines{"windows.CreateChildForm(4660,0,0,152,112)", "child.StartTimer(500)",
                           "child.SetPicture(150x110)"}));
    // The picture is the committed bitmap, read here from the file itself.
    const TGLBitmap File = DecodeBitmapFile(ReadFileBytes(std::string(GLIMMORA_RESOURCES_DIR) + "/Background.bmp"),
                                            "Background.bmp");
    const TPicture& P = Windows.Window("child").Picture();
    // Four bytes for each of 150 * 110 pixels.
    ASSERT_EQ(P.Pixels.size(), 150u * 110u * 4u);
    for (const auto& [X, Y] : {std::pair{0, 0}, std::pair{149, 0}, std::pair{75, 55}, std::pair{3, 109}}) {
        const TBitmapColor C = File.PixelColor(X, Y);
        // Row-major offset at four bytes a pixel; for 75,55 it is (55 * 150 + 75) * 4 = 33300.
        const std::size_t At = (std::size_t(Y) * 150 + std::size_t(X)) * 4;
        // The bytes are compared as text so a mismatch prints numbers; the picture holds blue,
        // green and red in that order.
        EXPECT_EQ((TLines{std::to_string(P.Pixels[At]), std::to_string(P.Pixels[At + 1]), std::to_string(P.Pixels[At + 2])}),
                  (TLines{std::to_string(C.B), std::to_string(C.G), std::to_string(C.R)}))
            << X << "," << Y;
    }
}

TEST_F(MainFormTest, APreviewOfSomethingThatIsNoWindowMakesNoWindow)
{
    Frame.RunMode = smPreview;
    // Without a window behind the handle, the preview returns false, creates no child and shows no
    // box.
    EXPECT_FALSE(Form.PreparePreviewForm(4660));
    EXPECT_FALSE(Windows.Alive("child"));
    EXPECT_TRUE(Windows.Boxes.empty());
}

TEST_F(MainFormTest, ThePreviewEndsWhenItsParentGoes)
{
    struct TCase {
        const char* What;
        bool ParentLeft;
        std::function<void(IWindowEvents&)> Fire;
        bool Ends;
    };
    // Destroying the child ends the preview; a timer tick ends it only if the parent is gone by
    // then.
    for (const TCase& C : {TCase{"its window destroyed", false, [](IWindowEvents& E) { E.Destroyed(); }, true},
                           TCase{"parent gone at the check", true, [](IWindowEvents& E) { E.Timer(); }, true},
                           TCase{"parent still there", false, [](IWindowEvents& E) { E.Timer(); }, false}}) {
        TCallLines L;
        const std::unique_ptr<IEmbeddedResources> Module = CreateModuleResources();
        TFakeWindowSystem W{L};
        TFakeMessageLoop Lp{L};
        TLoggingFrame F{L};
        F.RunMode = smPreview;
        TLoggingDisplay D{L};
        TLoggingOptions O{L};
        TLoggingScene S{L};
        TMainForm M{TMainFormServices{W, Lp, F, D, O, S, *Module}};
        W.Foreign[4660] = TWindowBounds{0, 0, 152, 112};
        ASSERT_TRUE(M.PreparePreviewForm(4660));
        L.clear();
        if (C.ParentLeft)
            W.Foreign.clear();
        C.Fire(W.Window("child").Events());
        // An ending preview destroys the child and then ends the loop; a preview whose parent is
        // still there logs nothing.
        EXPECT_EQ(L, (C.Ends ? TLines{"child.Destroy", "loop.Terminate"} : TLines{})) << C.What;
    }
}

TEST(PictureOf, GivesBlueGreenRedAndAPadByteFromEitherDepth)
{
    TGLBitmap Palette;
    Palette.SetSize(bf8Bit, 2, 1);
    // Only entries 1 and 7 are set, and the two pixels use 7 and then 1, so a wrong lookup shows
    // up in the bytes.
    Palette.Palette[1] = TBitmapColor{10, 20, 30};
    Palette.Palette[7] = TBitmapColor{200, 100, 50};
    Palette.Pixels = {7, 1};
    TPicture P = PictureOf(Palette);
    EXPECT_EQ(P.Width, 2);
    EXPECT_EQ(P.Height, 1);
    // Entry 7, given as {200, 100, 50}, comes out as 50, 100, 200 followed by a zero pad, and
    // entry 1 likewise.
    EXPECT_EQ(P.Pixels, (std::vector<std::uint8_t>{50, 100, 200, 0, 30, 20, 10, 0}));

    TGLBitmap Rgb;
    Rgb.SetSize(bf24Bit, 1, 2);
    Rgb.Pixels = {1, 2, 3, 4, 5, 6};
    P = PictureOf(Rgb);
    // Each 24-bit pixel's three bytes come out in reverse order with a zero pad: 1,2,3 gives
    // 3,2,1,0.
    EXPECT_EQ(P.Pixels, (std::vector<std::uint8_t>{3, 2, 1, 0, 6, 5, 4, 0}));

    // An empty bitmap gives an empty picture.
    EXPECT_TRUE(PictureOf(TGLBitmap{}).Pixels.empty());
}

namespace {

// The form of the settings dialog (smConfig) over the same fakes, with the
// dialog's windows.
class MainFormDialogTest : public MainFormTest {
protected:
    // Every test in this fixture runs with the frame answering smConfig.
    MainFormDialogTest() { Frame.RunMode = smConfig; }

    // Built over the base's Log and Windows, which already exist because base members are built
    // before derived ones.
    TFakeSettingsWindows Settings{Log, Windows};
    // A second form over the same objects with the settings windows added; the tests here drive
    // Dialog, while the base's Form goes unused.
    TMainForm Dialog{TMainFormServices{Windows, Loop, Frame, Display, Options, Scene, *Module, &Settings, nullptr}};

    // The dialog up with its live preview; the log starts empty after it.
    void Open()
    {
        Dialog.PrepareSettingsForm();
        Dialog.ScreenSaverAppStart();
        Log.clear();
    }
    // Keeps, in log order, each line that starts with any of the prefixes; the break stops a line
    // that matches two prefixes from being added twice.
    TLines Only(const TLines& Prefixes) const
    {
        TLines Out;
        for (const std::string& Line : Log)
            for (const std::string& P : Prefixes)
                if (Line.rfind(P, 0) == 0) {
                    Out.push_back(Line);
                    break;
                }
        return Out;
    }
};

// The panel child's creation line, expected both after the windowed start and after a preview run
// returns.
const std::string PanelChild = "windows.CreateChildForm(20481,2,2,316,236)";

} // namespace

TEST_F(MainFormDialogTest, TheDialogStartsTheLivePreviewInsideItsPanel)
{
    Dialog.PrepareSettingsForm();
    EXPECT_EQ(Log, (TLines{"settings.Create(0,Glimmora 3D Screen Saver)", "settings.Show"}));
    Log.clear();
    Dialog.ScreenSaverAppStart();
    // The windowed start never switches the mode, marks the scene as not running full screen,
    // shows the cursor, and starts GL on a child window inside the panel instead of a render
    // window.
    EXPECT_EQ(Log, (TLines{"options.SetDefaultOptions", "options.LoadOptions", "scene.Start(C:\\Saver\\Glimmora3D.ini)",
                           "scene.ReleaseGL", "display.SetFullScreen(0)", "scene.SetFullScreenRunning(0)",
                           "windows.ShowCursor(1)", PanelChild, "child.GetDC", "scene.InitGL",
                           "scene.ResetFrameState", "scene.ApplySoundOption"}));
    EXPECT_EQ(Scene.DC, &Windows.Window("child").DCTag);
    EXPECT_TRUE(Windows.Boxes.empty());
    bool Done = false;
    Log.clear();
    Dialog.ScreenSaverAppIdle(Done);
    // An idle turn paints the panel child and renders at the child's 316x236.
    EXPECT_EQ(Log, (TLines{"child.Paint", "scene.RenderFrame(316x236)"}));
}

TEST_F(MainFormDialogTest, SoftwareRenderingIsToldInTheWindowedStartOnly)
{
    Scene.Generic = true;
    Dialog.PrepareSettingsForm();
    Dialog.ScreenSaverAppStart();
    ASSERT_EQ(Windows.Boxes.size(), 1u);
    EXPECT_EQ(Windows.Boxes[0].Text, SoftwareModeWarning);
    EXPECT_EQ(Windows.Boxes[0].Caption, "Glimmora 3D");
    EXPECT_EQ(Windows.Boxes[0].Style, 0x10u);
    EXPECT_EQ(Windows.Boxes[0].Owner, TFakeSettingsWindows::DialogHandle);
    const auto Box = std::find(Log.begin(), Log.end(), "windows.MessageBox(Glimmora 3D)");
    ASSERT_NE(Box, Log.end());
    // The warning box comes right after InitGL and before the frame state is reset.
    EXPECT_EQ(*(Box - 1), "scene.InitGL");
    EXPECT_EQ(*(Box + 1), "scene.ResetFrameState");
    Dialog.StartFullScreen();
    EXPECT_EQ(Windows.Boxes.size(), 1u) << "never in full screen";
}

TEST_F(MainFormDialogTest, TheDialogIsOwnedByTheNamedWindowOnlyWhenItIsOne)
{
    Windows.Foreign[77] = TWindowBounds{0, 0, 40, 30};
    // 77 is a known window and becomes the owner; 78 is not, and 0 names nothing, so both fall
    // back to no owner.
    for (const auto& [Named, Owner] : {std::pair<TWindowHandle, TWindowHandle>{77, 77}, {78, 0}, {0, 0}}) {
        Frame.Owner = Named;
        // A new form for each case, so each PrepareSettingsForm reads that case's owner.
        TMainForm F{TMainFormServices{Windows, Loop, Frame, Display, Options, Scene, *Module, &Settings, nullptr}};
        F.PrepareSettingsForm();
        EXPECT_EQ(Settings.Owner, Owner) << Named;
    }
}

TEST_F(MainFormDialogTest, PreviewRunsFullScreenUntilInputThenReturnsToThePanel)
{
    Open();
    const int Cursor = Windows.CursorCount;
    // The queued message runs inside the loop the preview button starts, so its checks see the run
    // while it is going on, and its key ends the run.
    Loop.Messages.push_back([this, Cursor] {
        EXPECT_EQ(Only({"frame.SetScreenSaverRunning"}), TLines{"frame.SetScreenSaverRunning(1)"})
            << "the flag is up during the run";
        EXPECT_EQ(Windows.CursorCount, Cursor - 2) << "hidden by the start and by the button";
        Windows.Window("render").Events().KeyDown(0x20);
    });
    Dialog.ButtonPreviewClick();
    // The filtered calls show the start's cursor hide and the button's own hide, the running flag
    // raised and then lowered around EndSaver, two cursor shows, the mode restored, and the panel
    // child created again.
    EXPECT_EQ(Only({"frame.", "windows.ShowCursor", "render.Show", "windows.Create", "scene.NextAutoTheme",
                    "display.SetFullScreen"}),
              (TLines{"scene.NextAutoTheme", "display.SetFullScreen(1)", "windows.CreateRenderForm(0,0,800,600)",
                      "windows.ShowCursor(0)", "render.Show", "frame.ResetMouseFilter", "windows.ShowCursor(0)",
                      "frame.SetScreenSaverRunning(1)", "frame.EndSaver(800x600x32,57)",
                      "frame.SetScreenSaverRunning(0)", "windows.ShowCursor(1)", "display.SetFullScreen(0)",
                      "windows.ShowCursor(1)", PanelChild}));
    // The hides and shows balance, so the cursor count ends where it began.
    EXPECT_EQ(Windows.CursorCount, Cursor);
    EXPECT_FALSE(Windows.Alive("render"));
    EXPECT_TRUE(Windows.Alive("child"));
    EXPECT_FALSE(Loop.Terminated());
    EXPECT_FALSE(Dialog.Closed());
}

TEST_F(MainFormDialogTest, PreviewReturnsToThePanelAlsoWhenTheRunFails)
{
    Open();
    const int Cursor = Windows.CursorCount;
    // Makes the loop pass the thrown error on to its caller, so it leaves ButtonPreviewClick.
    Loop.RethrowFromMessages = true;
    Loop.Messages.push_back([] { throw EGlimmoraError("lost the context"); });
    EXPECT_EQ(ErrorOf([&] { Dialog.ButtonPreviewClick(); }), "lost the context");
    EXPECT_EQ(Only({"frame.SetScreenSaverRunning"}),
              (TLines{"frame.SetScreenSaverRunning(1)", "frame.SetScreenSaverRunning(0)"}));
    // Even when the run throws, the flag is lowered, the cursor count is restored and the panel
    // child comes back.
    EXPECT_EQ(Windows.CursorCount, Cursor);
    EXPECT_FALSE(Windows.Alive("render"));
    EXPECT_TRUE(Windows.Alive("child"));
}

TEST_F(MainFormDialogTest, AnErrorThatEndsTheProgramDuringPreviewStartsNoLivePreview)
{
    Open();
    // The error reaches the exception hook, as a window's handler's does.
    class THooks : public IApplicationHooks {
    public:
        explicit THooks(TMainForm& Form) : F(Form) {}
        void Idle(bool&) override {}
        // Forwards the error to the form's exception handler, as an error from a window's handler
        // reaches it.
        void Exception(const std::exception& E) override { F.ScreenSaverAppException(E); }

    private:
        TMainForm& F;
    } Hooks{Dialog};
    Loop.SetHooks(&Hooks);
    Loop.Messages.push_back([] { throw EGlimmoraError("lost the context"); });
    Dialog.ButtonPreviewClick();
    // The hooks are detached before Hooks goes out of scope at the end of the test.
    Loop.SetHooks(nullptr);
    EXPECT_TRUE(Dialog.Closed());
    EXPECT_TRUE(Loop.Terminated());
    // The error ended the program, so no panel child is created again and both windows are gone.
    EXPECT_FALSE(Windows.Alive("child"));
    EXPECT_FALSE(Windows.Alive("render"));
    EXPECT_EQ(Only({"frame.SetScreenSaverRunning"}),
              (TLines{"frame.SetScreenSaverRunning(1)", "frame.SetScreenSaverRunning(0)"}));
    ASSERT_EQ(Windows.Boxes.size(), 1u);
    EXPECT_EQ(Windows.Boxes[0].Text, "lost the context");
}

TEST_F(MainFormDialogTest, TheAboutBoxShowsVersionContextPictureAndTheMakersPage)
{
    Open();
    Dialog.ButtonAboutClick();
    // The About box is opened once, over the handle the dialog's fakes give it.
    EXPECT_EQ(Log, (TLines{"settings.ShowAboutBox(20480)"}));
    ASSERT_EQ(Settings.AboutBoxes.size(), 1u);
    const TAboutBoxContent& A = Settings.AboutBoxes[0];
    EXPECT_EQ(A.Caption, "About Glimmora 3D Screen Saver");
    EXPECT_EQ(A.ProductName, "Glimmora 3D Screen Saver");
    EXPECT_EQ(A.Version, "Version 2.13");
    EXPECT_EQ(A.Comments, "Vendor:  V\r\nVideo:  R\r\nOpenGL:  1.2");
    EXPECT_EQ(A.LinkUrl, "https://tarnwick.invalid/glimmora3d/");
    EXPECT_NE(A.Notice.find("Tarnwick Software"), std::string::npos);
    EXPECT_NE(A.Warning.find("\r\n"), std::string::npos) << "two paragraphs";
    // The About picture has the same 150x110 size as the preview's picture.
    EXPECT_EQ(A.Picture.Width, 150);
    EXPECT_EQ(A.Picture.Height, 110);
    EXPECT_EQ(A.Picture.Pixels.size(), 150u * 110u * 4u);
}

TEST_F(MainFormDialogTest, HelpOpensTheFileBesideTheProgramElseShowsItsOwnText)
{
    Open();
    // Only this exact path beside the program counts as an existing help file.
    Settings.ExistingHelpFiles = {"C:\\Saver\\GLIMMORA 3D.HLP"};
    Dialog.ButtonHelpClick();
    EXPECT_EQ(Log, (TLines{"settings.OpenHelpFile(C:\\Saver\\GLIMMORA 3D.HLP)"}));
    EXPECT_TRUE(Settings.HelpTexts.empty());

    Settings.ExistingHelpFiles.clear();
    Dialog.ButtonHelpClick();
    ASSERT_EQ(Settings.HelpTexts.size(), 1u);
    EXPECT_EQ(Settings.HelpTexts[0].Owner, TFakeSettingsWindows::DialogHandle);
    EXPECT_EQ(Settings.HelpTexts[0].Caption, "Glimmora 3D Help");
    // The fallback text must mention each of these topics.
    for (const char* Topic : {"Desktop Only", "Run As EXE", "driver", "16 bits", "Enable Sound", "Auto"})
        EXPECT_NE(Settings.HelpTexts[0].Text.find(Topic), std::string::npos) << Topic;
}

TEST_F(MainFormDialogTest, OkSavesThenClosesAndCancelClosesWithoutSaving)
{
    // Closing releases the context and the child's DC, restores the mode, frees the scene, removes
    // the child, hides the dialog and ends the loop.
    const TLines Close = {"scene.ReleaseGL", "child.ReleaseDC", "display.SetFullScreen(0)", "scene.FreeScene",
                          "child.Hide", "child.Destroy", "settings.Hide", "loop.Terminate"};
    for (const bool Ok : {true, false}) {
        TCallLines L;
        TFakeWindowSystem W{L};
        TFakeMessageLoop Lp{L};
        TLoggingFrame F{L};
        F.RunMode = smConfig;
        TLoggingDisplay D{L};
        TLoggingOptions O{L};
        TLoggingScene S{L};
        TFakeSettingsWindows Sw{L, W};
        TMainForm M{TMainFormServices{W, Lp, F, D, O, S, *Module, &Sw, nullptr}};
        M.PrepareSettingsForm();
        M.ScreenSaverAppStart();
        L.clear();
        // Enter and Escape arrive as the two buttons.
        Sw.Dialog->Click(Ok ? scButtonOk : scButtonCancel);
        // OK saves the options before the close; Cancel runs only the close.
        EXPECT_EQ(L, Ok ? Join({"frame.SaveOptions"}, Close) : Close) << Ok;
        EXPECT_TRUE(M.Closed());
        EXPECT_NE(Sw.Dialog, nullptr) << "the window stays until the form goes";
    }
}

TEST_F(MainFormDialogTest, TheSceneSetsTheDialogsCaption)
{
    Open();
    Dialog.SetCaption("Glimmora 3D Screen Saver FPS: 57");
    // Each caption set is recorded, and this one is the only entry.
    EXPECT_EQ(Settings.Dialog->Captions, (TLines{"Glimmora 3D Screen Saver FPS: 57"}));
}
