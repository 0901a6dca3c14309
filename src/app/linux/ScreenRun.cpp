// The Linux program's runs on a screen: options from the options file and
// the command line, the scene on a window (own, full screen or foreign),
// the frame loop, the Auto theme stored after the run.
#include <filesystem>
#include <ostream>

#include "app/display/MonitorLayout.h"
#include "app/run/FpsOverlay.h"
#include "app/linux/LinuxProgram.h"
#include "app/linux/LinuxWindowRun.h"
#include "app/run/SceneHost.h"
#include "app/options/Options.h"
#include "app/options/OptionsFile.h"
#include "app/options/OptionsKey.h"
#include "app/saver/ScrSaverApp.h"
#include "gl/Errors.h"
#include "scene/Scene.h"

namespace {

// Opens the options file as the options key; a missing file reads as an
// empty key and is created by the first write.
TRegistryOpener OptionsFileOpener(TScreenHost& Screen)
{
    return [&Screen](TRegistryRoot, const std::string&, TRegistryAccess) -> std::unique_ptr<IRegistryKey> {
        const std::string Path = Screen.OptionsFile;
        if (Path.empty())
            return nullptr;
        std::string Error;
        const std::optional<std::string> Text = Screen.ReadFile(Path, Error);
        if (!Text && !Error.empty())
            throw EGlimmoraError(Error);
        // A failed save says the system's reason.
        const auto Save = [&Screen, Path](const std::string& NewText) {
            std::string SaveError;
            if (!Screen.ReplaceFile(Path, NewText, SaveError))
                throw EGlimmoraError(SaveError.empty() ? "the file was not replaced" : SaveError);
            return true;
        };
        try {
            return std::make_unique<TOptionsFileKey>(Text.value_or(""), Save);
        } catch (const EGlimmoraError& E) {
            throw EGlimmoraError(std::string(E.what()));
        }
    };
}

// The options of a run: the file, then the flags of the command line.
// The desktop's mode as the options' defaults see it: the primary
// monitor's size (800 x 600 when no monitor is known) at 32 bits.
TOptionsMode DesktopMode(const TMonitorList& Monitors)
{
    for (const TMonitor& M : Monitors)
        if (M.Primary && M.Bounds.Width > 0 && M.Bounds.Height > 0)
            return TOptionsMode{32, M.Bounds.Width, M.Bounds.Height};
    return TOptionsMode{32, 800, 600};
}

TSaverOptions LoadRunOptions(const TLinuxRunOptions& O, TScreenHost& Screen, const TOptionsMode& Desktop,
                             TOptionsKey& Key, std::ostream& Err)
{
    TSaverOptions Options;
    SetDefaultOptions(Options, Desktop);
    try {
        Key.SetReadOnlyRegistry(true);
        LoadSaverOptions(Options, Key, Desktop, std::span<const TOptionsMode>(&Desktop, 1));
    } catch (const std::exception& E) {
        Err << "glimmora3d: the options file " << Screen.OptionsFile << " cannot be used (" << E.what()
            << "); running with the default options\n";
        Options = {};
        SetDefaultOptions(Options, Desktop);
    }
    Key.CloseRegistry();
    if (O.Theme) {
        // "auto" goes on from the stored theme, as the file's Auto does.
        Options.ThemeAuto = O.Theme->Auto;
        if (!O.Theme->Auto)
            Options.ThemeIndex = O.Theme->Index;
    }
    if (O.DollarCount)
        Options.DollarCount = *O.DollarCount;
    if (O.BubbleCount)
        Options.BubbleCount = *O.BubbleCount;
    if (O.Sound)
        Options.SoundEnabled = *O.Sound;
    if (O.Monitors)
        Options.Monitors = *O.Monitors;
    return Options;
}

} // namespace

int RunOnScreen(const TLinuxRunOptions& O, TLinuxHost& Host, std::ostream&, std::ostream& Err)
{
    if (!Host.Screen)
        throw EGlimmoraError("This program cannot open a window (see --help for --snapshot and --bench)");
    TScreenHost& Screen = *Host.Screen;
    if (Screen.CatchStopSignals)
        Screen.CatchStopSignals();

    // Where to draw: --window-id; else the daemon's window from the
    // environment (it starts its hacks with -root and means that window);
    // else the root window for --root; otherwise a window of our own.
    std::optional<uint64_t> Foreign;
    const std::string Env = Screen.GetEnv("XSCREENSAVER_WINDOW");
    if (O.WindowId)
        Foreign = O.WindowId;
    else if (!Env.empty() && !O.FullScreen)
        Foreign = ParseWindowId("XSCREENSAVER_WINDOW", Env);
    else if (O.Root)
        Foreign = 0;
    const TWindowRunMode Mode = Foreign ? wmForeign : O.FullScreen ? wmFullScreen : wmWindow;

    // The monitors matter to a full-screen run and to the root window,
    // which spans them all; a window of our own or of the daemon's lies on
    // one.
    const bool Covers = Mode == wmFullScreen || (Foreign && *Foreign == 0);
    const TMonitorList Monitors = Covers && Screen.Monitors ? Screen.Monitors() : TMonitorList{};
    TOptionsKey Key(OptionsFileOpener(Screen));
    TSaverOptions Options = LoadRunOptions(O, Screen, DesktopMode(Monitors), Key, Err);
    // In another program's window the sound is off unless asked for.
    if (Mode == wmForeign && !O.Sound)
        Options.SoundEnabled = false;

    std::unique_ptr<IEventWindow> Window;
    IGLContextBackend& WindowGL = Foreign ? Screen.ForeignGL : Screen.WindowGL;
    // --fps: the frame rate drawn before each swap.
    const TUnderwaterScene* Counted = nullptr;
    TFpsOverlayBackend Overlay(WindowGL, [&Counted] { return Counted ? Counted->FramesPerSecond() : 0; });
    IGLContextBackend& GL = O.ShowFps ? static_cast<IGLContextBackend&>(Overlay) : WindowGL;
    TSceneHostParts Parts = SceneHostParts(Host, Host.Clock, GL, Screen.Sound, Err);
    Parts.SetCaption = [&Window](const std::string& Caption) {
        if (Window)
            Window->SetTitle(Caption);
    };
    TSceneHost Run(Parts);
    TUnderwaterScene& Scene = Run.Scene;
    TLogFile& Log = Run.Log;
    Counted = &Scene;
    TSceneOptions SceneOptions;
    SceneOptions.BubbleCount = Options.BubbleCount;
    SceneOptions.DollarCount = Options.DollarCount;
    SceneOptions.ThemeAuto = Options.ThemeAuto;
    SceneOptions.ThemeIndex = Options.ThemeIndex;
    SceneOptions.SoundEnabled = Options.SoundEnabled;
    Run.Start(SceneOptions, RunTuningFile(O, Host.ProgramDir), O.Seed);

    // Full screen on several monitors covers them all, as the option
    // says, and keeps the display's mode: a switch of one monitor would
    // move the others.
    TMonitorLayout Layout = LayOutMonitors(Monitors, Options.Monitors, TScreenRect{});
    if (!Layout.MaySwitchMode && Mode == wmFullScreen && O.ModeWidth > 0)
        Err << "glimmora3d: the display mode stays as it is on a desk of several monitors\n";

    if (Foreign) {
        Window = Screen.OpenForeignWindow(*Foreign);
        if (!Layout.MaySwitchMode) {
            // Views relative to the root window's corner, which is the
            // virtual screen's.
            for (TScreenRect& View : Layout.Views) {
                View.Left += Layout.Window.Left;
                View.Top += Layout.Window.Top;
            }
            Scene.SetViews(Layout.Views);
        }
    } else {
        TScreenWindowRequest R;
        R.Title = TUnderwaterScene::FpsCaption(0);
        R.Width = O.Width;
        R.Height = O.Height;
        R.FullScreen = O.FullScreen;
        R.ModeWidth = O.ModeWidth;
        R.ModeHeight = O.ModeHeight;
        R.ModeBitsPerPixel = O.ModeBitsPerPixel;
        if (!Layout.MaySwitchMode) {
            R.Span = Layout.Window;
            R.ModeWidth = R.ModeHeight = R.ModeBitsPerPixel = 0;
            Scene.SetViews(Layout.Views);
        }
        Window = Screen.OpenWindow(R);
    }
    Scene.NextAutoTheme();
    Scene.SetFullScreenRunning(Mode != wmWindow);
    Scene.InitGL(Window->DC());

    // Wait for the display's refresh unless told otherwise; without it a
    // saver would burn a core, so the frames are then capped. A cap of the
    // options file (MaxFps; -1: none) holds unless --max-fps is given.
    TWindowLoopSettings Settings;
    Settings.Mode = Mode;
    Settings.DelayMicroseconds = O.DelayMicroseconds;
    std::optional<int> MaxFps = O.MaxFps;
    if (!MaxFps && Options.MaxFps != 0)
        MaxFps = Options.MaxFps < 0 ? 0 : Options.MaxFps;
    const bool Unpaced = MaxFps && *MaxFps == 0;
    const bool Synced = Window->SetSwapInterval(Unpaced ? 0 : 1) && !Unpaced;
    Settings.MaxFps = MaxFps ? *MaxFps : Synced || O.DelayMicroseconds > 0 ? 0 : 60;
    // The refresh rate is not asked of the display: 60 Hz is what nearly
    // every display runs at, and a faster one only loses frames above 60.
    Settings.RefreshFps = Synced && !MaxFps ? 60 : 0;
    Settings.BatterySaver = O.BatterySaver.value_or(Options.BatterySaver);

    Scene.ResetFrameState();
    Scene.ApplySoundOption();
    TWindowLoopServices Loop = Screen.Loop;
    Loop.RenderFrame = [&] { Scene.RenderFrame(*Window); };
    try {
        RunWindowLoop(*Window, Settings, Loop);
    } catch (...) {
        Scene.StopSound();
        Scene.ReleaseGL();
        throw;
    }
    Scene.StopSound();
    if (Mode == wmFullScreen)
        Log.WriteLog(FullScreenSummary(Window->Width(), Window->Height(), O.ModeBitsPerPixel > 0 ? O.ModeBitsPerPixel : 32,
                                       Scene.FramesPerSecond()));
    Scene.ReleaseGL();
    Window.reset();

    // The next run shows the next theme, whether Auto came from the file or
    // from --theme auto; a fixed theme on the command line holds for this
    // run only and stores nothing.
    if (Scene.Options().ThemeAuto && !Screen.OptionsFile.empty()) {
        Options.ThemeAuto = true;
        Options.ThemeIndex = Scene.Options().ThemeIndex;
        try {
            Key.SetReadOnlyRegistry(false);
            SaveAutoTheme(Options, Key);
        } catch (const std::exception& E) {
            Err << "glimmora3d: the theme was not stored in " << Screen.OptionsFile << " (" << E.what() << ")\n";
        }
        Key.CloseRegistry();
    }
    return 0;
}
