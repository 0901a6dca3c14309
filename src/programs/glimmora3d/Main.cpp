// glimmora3d: the Linux program. Picks the backends of a run without a
// display (an EGL pbuffer, silent sound, PNG files) and of runs on a screen (an SDL
// window and its GL context, EGL on a foreign X window, SDL audio) and
// hands them to the portable runs (app/HeadlessRun.h).
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/LinuxProgram.h"
#include "app/linux/LinuxWindowRun.h"
#include "app/options/OptionsFile.h"
#include "scene/LogFile.h"
#include "platform/headless/EGLPbufferContext.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/PngFile.h"
#include "platform/headless/SilentSound.h"
#include "platform/linux/ForeignWindow.h"
#include "platform/linux/LinuxSystem.h"
#include "platform/linux/SDLWindow.h"
#include "platform/linux/TextFiles.h"
#include "platform/linux/X11Monitors.h"
#include "platform/linux/X11PowerState.h"

namespace {

// Reads the /proc/self/exe link to find the executable's folder; if the link cannot be read, it
// falls back to ".", so paths resolve against the working directory instead.
std::string ProgramDir()
{
    std::error_code Ec;
    const auto Exe = std::filesystem::read_symlink("/proc/self/exe", Ec);
    return Ec ? std::string(".") : Exe.parent_path().string();
}

// ru_maxrss is the peak resident size in kilobytes, so dividing by 1024 gives MiB: 51200 becomes
// 50.0. Usage starts zeroed.
double PeakMemoryMiB()
{
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_maxrss / 1024.0;   // kilobytes on Linux
}

// Only the handler writes this, and only the stop test given to the window loop reads it; volatile
// sig_atomic_t is the type a handler may write.
volatile std::sig_atomic_t StopSignal = 0;

void OnStopSignal(int) { StopSignal = 1; }

// SIGTERM and SIGINT end a run on a screen at its next frame; a blocked
// sleep returns early (no SA_RESTART).
void CatchStopSignals()
{
    // sa_flags stays zero from the value initialisation, and the empty mask blocks no other signal
    // while the handler runs.
    struct sigaction Action {};
    Action.sa_handler = OnStopSignal;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGTERM, &Action, nullptr);
    sigaction(SIGINT, &Action, nullptr);
}

std::string Env(const std::string& Name)
{
    // An unset variable and one set to "" both come back as "", so callers cannot tell them apart.
    const char* Value = std::getenv(Name.c_str());
    return Value ? Value : "";
}

int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepMicroseconds(int64_t Us)
{
    // Splits the wait into whole seconds and the rest in nanoseconds, so 1500000 becomes 1 s and
    // 500000000 ns. The remaining time is not asked for, so an interrupted sleep is not resumed.
    timespec T{static_cast<time_t>(Us / 1000000), static_cast<long>(Us % 1000000) * 1000};
    nanosleep(&T, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // Taken before any backend is made, so the start time handed to the host counts their setup
    // too.
    const auto ProcessStart = std::chrono::steady_clock::now();
    // The backends of both kinds of run are made here whichever run the arguments pick. They are
    // declared before Screen and Host, so they are destroyed after the hosts that take them by
    // reference.
    const auto GLContext = CreateEGLPbufferContext();
    const auto GLLibraries = CreateSystemLibraryLoader();
    const auto Process = CreateProcessControl();
    const auto Sound = CreateSilentSoundOutput();
    const auto Clock = CreateSystemClock();
    const auto Resources = CreateModuleResources();
    const auto Pictures = CreatePngFileWriter();
    const auto WindowGL = CreateSDLGLContext();
    const auto ForeignGL = CreateEGLWindowContext();
    const auto Power = CreateX11PowerState();
    // Each line this sound backend reports goes to stderr with the program's name in front.
    const auto Audible = CreateSDLSound(*Resources, [](const std::string& Line) { std::cerr << "glimmora3d: " << Line << '\n'; });
    // Copies the portable window request field by field into SDL's request, so the screen host
    // never sees SDL types.
    TScreenHost Screen{[](const TScreenWindowRequest& R) {
                           TSDLWindowRequest S;
                           S.Title = R.Title;
                           S.Width = R.Width;
                           S.Height = R.Height;
                           S.FullScreen = R.FullScreen;
                           S.ModeWidth = R.ModeWidth;
                           S.ModeHeight = R.ModeHeight;
                           S.ModeBitsPerPixel = R.ModeBitsPerPixel;
                           S.Span = R.Span;
                           return CreateSDLWindow(S);
                       },
                       *WindowGL,
                       OpenForeignWindow,
                       *ForeignGL,
                       *Audible,
                       Env,
                       OptionsFilePath(Env("XDG_CONFIG_HOME"), Env("HOME")),
                       ReadTextFile,
                       ReplaceFileAtomically,
                       TWindowLoopServices{nullptr, [] { return StopSignal != 0; }, NowMicroseconds, SleepMicroseconds,
                                           Power.get()},
                       CatchStopSignals,
                       [] {
                           // X's own list where there is one (SDL sees
                           // RandR outputs only); else what SDL sees.
                           TMonitorList List = X11Monitors();
                           return List.empty() ? SDLMonitors() : List;
                       }};
    // The headless host: windows it makes are THeadlessWindow of the asked size, and &Screen lets
    // it hand a run on a screen to the screen host.
    TLinuxHost Host{*GLContext,
                       *GLLibraries,
                       *Process,
                       *Sound,
                       *Resources,
                       *Clock,
                       [](int Width, int Height) { return std::make_unique<THeadlessWindow>(Width, Height); },
                       ProgramDir(),
                       ProcessStart,
                       PeakMemoryMiB,
                       *Pictures,
                       XdgStateFolder([](const char* Name) -> const char* { return std::getenv(Name); }),
                       [] { return isatty(STDERR_FILENO) == 1; },
                       &Screen};
    // The arguments go on without the program name, and the run's result becomes the exit status.
    return RunLinuxProgram(std::vector<std::string>(argv + 1, argv + argc), Host, std::cout, std::cerr);
}
