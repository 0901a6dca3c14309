// The Linux program's runs on a screen over fakes: an event window that
// ends the run after a few frames, the recording GL table, the options file
// in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "app/linux/LinuxProgram.h"
#include "app/linux/LinuxWindowRun.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeEventWindow.h"
#include "fakes/FakeGLContext.h"
#include "fakes/FakePowerState.h"
#include "fakes/FakeLibraries.h"
#include "fakes/FakePictureFile.h"
#include "fakes/FakeProcess.h"
#include "fakes/FakeSound.h"
#include "fakes/RecordingGL.h"
#include "fakes/TempDir.h"

namespace {

// A window with a device context for the scene's OpenGL.
std::unique_ptr<IEventWindow> DrawableWindow()
{
    static int Target = 0;
    auto Window = std::make_unique<TFakeEventWindow>();
    Window->Device = &Target;
    return Window;
}

const std::string OptionsPath = "/config/glimmora3d/glimmora3d.ini";

// The clear colour of each theme's frames: its fog colour.
const std::string ThemeClearColor[3] = {"glClearColor(0,0.6,0.6824,1)", "glClearColor(0,0.416,0.612,1)",
                                        "glClearColor(0,0.624,0.459,1)"};

class ScreenRunTest : public ::testing::Test {
protected:
    TRecordingGL GL;
    TFakeGLContext Context, WindowGL;
    TFakeLibraryLoader Libraries;
    TFakeProcessControl Process;
    TFakeSound Sound, ScreenSound;
    TFakeClock Clock;
    TFakePictureFile Pictures;
    const std::unique_ptr<IEmbeddedResources> Module = CreateModuleResources();
    TTempDir Dir;
    std::map<std::string, std::string> Files;
    int Polls = 0;
    TScreenWindowRequest Requested;
    TScreenHost Screen{
        [this](const TScreenWindowRequest& R) {
            Requested = R;
            return DrawableWindow();
        },
        WindowGL,
        [](uint64_t) { return DrawableWindow(); },
        WindowGL,
        ScreenSound,
        [](const std::string&) { return std::string(); },
        OptionsPath,
        [this](const std::string& Path, std::string&) -> std::optional<std::string> {
            const auto F = Files.find(Path);
            return F == Files.end() ? std::nullopt : std::optional<std::string>(F->second);
        },
        [this](const std::string& Path, const std::string& Text, std::string&) {
            Files[Path] = Text;
            return true;
        },
        // Three frames, then a stop as SIGTERM would ask for it.
        TWindowLoopServices{nullptr, [this] { return ++Polls > 3; }, [] { return int64_t(0); }, [](int64_t) {}},
        nullptr};
    TLinuxHost Host{Context, Libraries, Process, Sound, *Module, Clock, nullptr, Dir.File(""),
                    std::chrono::steady_clock::now(), [] { return 1.0; }, Pictures, "", nullptr, &Screen};
    std::ostringstream Out, Err;

    // The theme of the run's last frame, by its clear colour; -1 when none.
    int Run(std::vector<std::string> Args)
    {
        Polls = 0;
        GL.Clear();
        EXPECT_EQ(RunLinuxProgram(Args, Host, Out, Err), 0) << Err.str();
        const std::vector<std::string> Clears = GL.CallsOf("glClearColor");
        for (int T = 0; T < 3; ++T)
            if (!Clears.empty() && Clears.back() == ThemeClearColor[T])
                return T;
        ADD_FAILURE() << "no theme's clear colour: " << (Clears.empty() ? "none" : Clears.back());
        return -1;
    }
};

// A run with the theme Auto shows the theme after the stored one and
// stores it, whether Auto comes from the file or from --theme auto; a fixed
// theme on the command line is shown and nothing is stored.
TEST_F(ScreenRunTest, TheAutoThemeRotatesAndIsStoredFromTheFileOrTheCommandLine)
{
    const struct {
        std::string File;
        std::vector<std::string> Args;
        int Shown;
        std::string Stored;   // the theme value after the run
        bool Kept;            // the file is left as it was
    } Cases[] = {
        {"Theme=-1\n", {}, 1, "-2", false},
        {"Theme=-3\n", {}, 0, "-1", false},
        {"Theme=-1\n", {"--theme", "auto"}, 1, "-2", false},
        {"Theme=1\n", {"--theme", "auto"}, 2, "-3", false},
        {"Theme=2\n", {"--theme", "auto"}, 0, "-1", false},
        {"", {"--theme", "auto"}, 1, "-2", false},
        {"Theme=-1\n", {"--theme", "2"}, 2, "-1", true},
        {"Theme=1\n", {}, 1, "1", true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File + (C.Args.empty() ? "" : " " + C.Args[0] + " " + C.Args[1]));
        Files = {{OptionsPath, C.File}};
        EXPECT_EQ(Run(C.Args), C.Shown);
        const std::string& Text = Files[OptionsPath];
        const std::size_t At = Text.find("Theme=");
        EXPECT_EQ(At == std::string::npos ? "none" : Text.substr(At + 6, Text.find('\n', At) - At - 6), C.Stored);
        if (C.Kept) {
            EXPECT_EQ(Text, C.File);
        }
    }
}

// Two runs with --theme auto (as XScreenSaver starts the hack when Auto is
// picked in its settings) show two different themes.
TEST_F(ScreenRunTest, TwoRunsWithThemeAutoShowTheNextThemeEachTime)
{
    Files = {{OptionsPath, "[Glimmora 3D]\nBubbles=20\n"}};
    const std::vector<std::string> Args = {"--theme", "auto", "--root"};
    const int First = Run(Args);
    const int Second = Run(Args);
    const int Third = Run(Args);
    EXPECT_EQ(First, 1);
    EXPECT_EQ(Second, 2);
    EXPECT_EQ(Third, 0);
    EXPECT_EQ(Files[OptionsPath], "[Glimmora 3D]\nBubbles=20\nTheme=-1\n");
}

// The frame options of the file (MaxFps, BatterySaver) and the flags that
// override them: the swap interval asked for, and the frames of two
// seconds on battery power with frames that cost nothing (swaps that do
// not wait: the refresh, 60 a second, or the battery's 30).
TEST_F(ScreenRunTest, TheFrameOptionsOfTheFileAndTheFlagsPaceTheRun)
{
    const struct {
        std::string File;
        std::vector<std::string> Args;
        int Interval;
        int Frames;
    } Cases[] = {
        {"", {}, 1, 2 * BatteryFps},
        // The first measured stretch is not held back yet.
        {"BatterySaver=0\n", {}, 1, RefreshCheckFrames + 120},
        {"", {"--no-battery-saver"}, 1, RefreshCheckFrames + 120},
        {"MaxFps=20\n", {}, 1, 40},
        {"MaxFps=20\n", {"--max-fps", "50", "--no-battery-saver"}, 1, 100},
        {"MaxFps=-1\nBatterySaver=0\n", {}, 0, -1},
    };
    TFakePowerState Power;
    Power.Battery = true;
    int64_t Now = 0;
    int Turns = 0;
    std::vector<int> Intervals;
    Screen.Loop.Power = &Power;
    Screen.Loop.NowMicroseconds = [&] { return Now; };
    Screen.Loop.SleepMicroseconds = [&](int64_t Us) { Now += Us; };
    // Two seconds, or 300 turns of the loop when nothing holds the frames
    // back (the clock then stands still).
    Screen.Loop.StopRequested = [&] { return Now >= 2000000 || ++Turns > 300; };
    Screen.OpenWindow = [&](const TScreenWindowRequest&) {
        auto W = DrawableWindow();
        static_cast<TFakeEventWindow&>(*W).SwapIntervals = &Intervals;
        return W;
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File + (C.Args.empty() ? "" : C.Args[0]));
        Files = {{OptionsPath, C.File}};
        Now = 0;
        Turns = 0;
        Intervals.clear();
        GL.Clear();
        EXPECT_EQ(RunLinuxProgram(C.Args, Host, Out, Err), 0) << Err.str();
        const int Frames = int(GL.CallsOf("glClearColor").size());
        EXPECT_EQ(Intervals, std::vector<int>{C.Interval});
        if (C.Frames < 0) {
            EXPECT_EQ(Frames, 300) << "no cap";
        } else {
            EXPECT_NEAR(Frames, C.Frames, 2);
        }
    }
}

// --sound and --no-sound override the file's sound for one run.
TEST_F(ScreenRunTest, TheSoundFlagsOverrideTheFileForOneRun)
{
    const struct {
        std::string File;
        std::vector<std::string> Args;
        bool Plays;
    } Cases[] = {
        {"Sound=0\n", {}, false},
        {"Sound=0\n", {"--sound"}, true},
        {"Sound=1\n", {}, true},
        {"Sound=1\n", {"--no-sound"}, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File + (C.Args.empty() ? "" : C.Args[0]));
        Files = {{OptionsPath, C.File}};
        ScreenSound.Calls.clear();
        Run(C.Args);
        const bool Played = std::any_of(ScreenSound.Calls.begin(), ScreenSound.Calls.end(),
                                        [](const std::string& Call) { return Call.rfind("play ", 0) == 0; });
        EXPECT_EQ(Played, C.Plays);
        EXPECT_EQ(Files[OptionsPath], C.File);
    }
}

} // namespace

// Full screen on a desk of two monitors (the second left of the primary):
// one window over both, without a mode switch, the scene drawn in a view
// per monitor, across both, or on the primary alone, as the options file
// or --monitors say. The root window (the daemon's hack on one X screen)
// gets the same views; a window of our own is one view.
TEST_F(ScreenRunTest, SeveralMonitorsAreCoveredAsTheMonitorsOptionSays)
{
    TMonitor Primary, Left;
    Primary.Bounds = {0, 0, 1024, 768};
    Primary.Primary = true;
    Left.Bounds = {-800, 0, 800, 600};
    Screen.Monitors = [&] { return TMonitorList{Left, Primary}; };
    const struct {
        std::string File;
        std::vector<std::string> Args;
        std::size_t Views;   // scissored views a frame
        bool Spans;          // the window request covers both monitors
    } Cases[] = {
        {"", {"--fullscreen"}, 2, true},
        {"Monitors=2\n", {"--fullscreen"}, 1, true},
        {"Monitors=2\n", {"--fullscreen", "--monitors", "span"}, 0, true},
        {"", {"--mode", "640x480x16"}, 2, true},
        {"", {"--root"}, 2, false},
        {"", {}, 0, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File + " " + (C.Args.empty() ? "" : C.Args[0]) + (C.Args.size() > 2 ? " " + C.Args[2] : ""));
        Files = {{OptionsPath, C.File}};
        Requested = {};
        Run(C.Args);
        // Three frames.
        EXPECT_EQ(GL.CallsOf("glScissor").size(), 3 * C.Views);
        EXPECT_EQ(Requested.Span, C.Spans ? (TScreenRect{-800, 0, 1824, 768}) : TScreenRect{});
        EXPECT_EQ(Requested.ModeWidth, 0) << "no mode switch on two monitors";
    }
    EXPECT_NE(Err.str().find("the display mode stays as it is on a desk of several monitors"), std::string::npos);
}
