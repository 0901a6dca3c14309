/*
 * Builds the window each run mode needs, starts the scene on the frame's start event, draws one
 * paced frame per idle turn, ends the run on input and tears everything down on close. Four small
 * adapter classes forward window and dialog events to the form's handlers through a reference to
 * the form, which owns them. The calls come in order: a Prepare*Form method, then
 * ScreenSaverAppStart, then idle turns, then Close. FRenderForm, FRenderDC and FPacer are shared
 * by the start, draw and release paths; ReleaseGL must run before FreeRenderForm because the
 * device context belongs to the render window.
 */
#include "app/saver/MainForm.h"

#include <utility>

#include "app/display/MonitorLayout.h"
#include "app/run/FramePacer.h"
#include "app/settings/SettingsDialog.h"
#include "gl/Errors.h"

// Shown by ButtonHelpClick only when the help file beside the program cannot be opened.
const char* const SettingsHelpText =
    "Glimmora 3D Screen Saver\r\n"
    "\r\n"
    "SETTINGS\r\n"
    "Color Depth, Resolution: the screen mode the saver switches to while it runs. 16 bits and a small "
    "resolution such as 640x480 run faster; 32 bits and a larger resolution look better.\r\n"
    "Desktop Only: the saver keeps the screen mode of your desktop and never switches it. Color Depth and "
    "Resolution are then set from the desktop and cannot be changed.\r\n"
    "Default: puts every setting back to its first value (Run As EXE stays as it is). Nothing is stored "
    "until you press OK.\r\n"
    "Run As EXE: see below.\r\n"
    "Dollar Count, Bubble Count: how many dollar bills and bubbles float in the water. Fewer run faster.\r\n"
    "Themes: the underwater scene: Immersion, Fountain or Fishes. Auto shows the next one at every start.\r\n"
    "Enable Sound: plays the bubbling sound while the saver runs.\r\n"
    "Monitors: what a desk of several monitors shows: each monitor a scene of its own, one scene across all "
    "of them, or the primary monitor only with the others black. On several monitors the saver keeps the "
    "screen mode of your desktop (switching one monitor would move the others), and the Color Depth and "
    "Resolution lists say so.\r\n"
    "Preview...: runs the saver on the whole screen now. Press a key or move the mouse to come back.\r\n"
    "OK stores the settings; Cancel (or Esc) leaves them as they were.\r\n"
    "\r\n"
    "IF THE SAVER RUNS SLOWLY\r\n"
    "When the settings say that hardware acceleration was not detected, the pictures are drawn without the "
    "help of your graphics card. Then try, in this order:\r\n"
    "1. Install the newest driver for your graphics card from its maker.\r\n"
    "2. Choose 16 bits and a smaller resolution, or turn on Desktop Only.\r\n"
    "3. Turn on Run As EXE.\r\n"
    "\r\n"
    "RUN AS EXE\r\n"
    "Some graphics drivers give no acceleration to programs started as a screen saver. With Run As EXE on, "
    "the screen saver starts its twin program Glimmora3D.exe, installed beside it, and lets it do the work. "
    "Turn it on only when the saver is slow or looks wrong without it.";

// The render window's events go to the form's Render* handlers.
class TMainForm::TRenderEvents final : public IWindowEvents {
public:
    // Each adapter keeps only a reference to the form, so it must not outlive the form that owns
    // it through a unique_ptr.
    explicit TRenderEvents(TMainForm& Form) : F(Form) {}
    void Paint() override { F.RenderFramePaint(); }
    void KeyDown(unsigned Key) override { F.RenderKeyDown(Key); }
    void MouseDown(TMouseButton Button, int X, int Y) override { F.RenderMouseDown(Button, X, Y); }
    void MouseMove(int X, int Y) override { F.RenderMouseMove(X, Y); }

private:
    TMainForm& F;
};

// The main window's own events: in the preview it follows its parent.
class TMainForm::TMainEvents final : public IWindowEvents {
public:
    explicit TMainEvents(TMainForm& Form) : F(Form) {}
    void Timer() override { F.ParentCheck(); }
    void Destroyed() override { F.Close(); }

private:
    TMainForm& F;
};

// The dialog's controls: changes go to the dialog's logic, buttons to the
// form.
class TMainForm::TSettingsEvents final : public ISettingsEvents {
public:
    explicit TSettingsEvents(TMainForm& Form) : F(Form) {}
    void Changed(TSettingsControl Control) override
    {
        // Before a dialog logic is attached, or in modes without one, control changes are dropped.
        if (F.S.Dialog)
            F.S.Dialog->Changed(Control);
    }
    void Clicked(TSettingsControl Button) override
    {
        switch (Button) {
        case scButtonDefault:
            if (F.S.Dialog)
                F.S.Dialog->ButtonDefaultClick();
            break;
        case scButtonPreview: F.ButtonPreviewClick(); break;
        case scButtonAbout: F.ButtonAboutClick(); break;
        case scButtonHelp: F.ButtonHelpClick(); break;
        case scButtonOk: F.ButtonExitClick(true); break;
        case scButtonCancel: F.ButtonExitClick(false); break;
        // Any clicked control that is not one of the six buttons above, such as a check box,
        // reaches the dialog logic as a change.
        default: Changed(Button); break;
        }
    }

private:
    TMainForm& F;
};

// The render window as the scene draws into it.
class TMainForm::TRenderTarget final : public IRenderWindow {
public:
    explicit TRenderTarget(TMainForm& Form) : F(Form) {}
    // Without a render window the scene sees a size of 0 by 0 instead of a null window.
    int Width() const override { return F.FRenderForm ? F.FRenderForm->Width() : 0; }
    int Height() const override { return F.FRenderForm ? F.FRenderForm->Height() : 0; }
    TGLDeviceContext DC() const override { return F.FRenderDC; }
    void Focus() override
    {
        if (F.FRenderForm)
            F.FRenderForm->Focus();
    }
    bool Visible() const override { return F.FRenderForm && F.FRenderForm->Visible(); }

private:
    TMainForm& F;
};

// Walks the rows from top to bottom and writes four bytes per pixel in blue, green, red, zero
// order; the size is computed in size_t, so 640x480 gives 1,228,800 bytes. A bitmap that is empty
// or has a non-positive side gives a default TPicture.
TPicture PictureOf(const TGLBitmap& Bitmap)
{
    TPicture P;
    if (Bitmap.Empty() || Bitmap.Width <= 0 || Bitmap.Height <= 0)
        return P;
    P.Width = Bitmap.Width;
    P.Height = Bitmap.Height;
    P.Pixels.resize(std::size_t(P.Width) * std::size_t(P.Height) * 4);
    std::size_t Out = 0;
    for (std::int32_t Y = 0; Y < Bitmap.Height; ++Y)
        for (std::int32_t X = 0; X < Bitmap.Width; ++X) {
            const TBitmapColor C = Bitmap.PixelColor(X, Y);
            P.Pixels[Out++] = C.B;
            P.Pixels[Out++] = C.G;
            P.Pixels[Out++] = C.R;
            P.Pixels[Out++] = 0;
        }
    return P;
}

// The event objects exist before any window is made, so every Prepare* or Start* call can hand a
// window a reference to them.
TMainForm::TMainForm(TMainFormServices Services)
    : S(Services), FRenderEvents(std::make_unique<TRenderEvents>(*this)),
      FMainEvents(std::make_unique<TMainEvents>(*this)), FRenderTarget(std::make_unique<TRenderTarget>(*this)),
      FSettingsEvents(std::make_unique<TSettingsEvents>(*this))
{
}

TMainForm::~TMainForm()
{
    // Windows go before the event objects they report to; the render
    // window lies inside the dialog's panel.
    if (S.Dialog)
        S.Dialog->SetView(nullptr);
    // The dialog logic was detached above, so it holds no pointer to the settings window freed
    // below.
    FRenderForm.reset();
    FMainWindow.reset();
    FSettingsWindow.reset();
}

// Message boxes and dialogs are owned by the settings window when there is one, else by the main
// window, else by none (0).
TWindowHandle TMainForm::FormHandle() const
{
    if (FSettingsWindow)
        return FSettingsWindow->Handle();
    return FMainWindow ? FMainWindow->Handle() : 0;
}

void TMainForm::PrepareSettingsForm()
{
    // Throws when the program was given no settings windows, so the config modes cannot run
    // without them.
    if (!S.Settings)
        throw EGlimmoraError("The settings dialog is not available.");
    TWindowHandle Owner = S.Frame.DialogOwner();
    // A handle from the command line that names no live window is dropped, and the dialog is made
    // without an owner.
    if (!S.Windows.IsWindow(Owner))
        Owner = 0;
    FSettingsWindow = S.Settings->CreateSettingsWindow(Owner, MainFormCaption, *FSettingsEvents);
    // The dialog logic is given its view before the window is shown.
    if (S.Dialog)
        S.Dialog->SetView(FSettingsWindow.get());
    FSettingsWindow->Show();
}

void TMainForm::PrepareSaverForm()
{
    FMainWindow = S.Windows.CreateMainForm(
        MainFormCaption, TWindowBounds{-MainFormDesignWidth, -MainFormDesignHeight, 0, 0}, *FMainEvents);
}

bool TMainForm::PreparePreviewForm(TWindowHandle Parent)
{
    TWindowRect Client;
    // Fails before touching FParent or making a window when the parent's client area cannot be
    // read; a client rect of 0,0,152,112 gives a child of 152 by 112.
    if (!S.Windows.ClientRect(Parent, Client))
        return false;
    FParent = Parent;
    FMainWindow = S.Windows.CreateChildForm(
        Parent, TWindowBounds{0, 0, Client.Right - Client.Left, Client.Bottom - Client.Top}, *FMainEvents);
    if (!FMainWindow)
        return false;
    // Nothing else wakes the preview: a parent destroyed in a way that
    // leaves this window alive is noticed here.
    FMainWindow->StartTimer(PreviewParentCheckMs);
    return true;
}

void TMainForm::FormShow()
{
    // Only the preview shows the still picture, and only once its window exists.
    if (S.Frame.Mode() != smPreview || !FMainWindow)
        return;
    // The picture is always the program's own embedded bitmap.
    const TGLBitmap Background = LoadBitmapResource(S.Resources, BackgroundPictureName);
    FMainWindow->SetPicture(PictureOf(Background));
}

void TMainForm::ScreenSaverAppStart()
{
    const TScreenSaverMode Mode = S.Frame.Mode();
    // The preview starts no scene: it shows only the picture set in FormShow.
    if (Mode == smPreview)
        return;
    // The lists are filled below: no handler may act on them meanwhile.
    if (S.Dialog)
        S.Dialog->SetDialogReady(false);
    const int DesktopDepth = S.Display.DesktopColorDepth();
    const bool HasDepths = S.Display.HasColorDepthModes();
    // The colour depth check comes before any option is read.
    TUnderwaterScene::CheckColorDepth(DesktopDepth, HasDepths);
    S.Options.SetDefaultOptions();
    // Defaults first, then the stored options over them, so a value missing from storage keeps its
    // default.
    S.Options.LoadOptions();
    S.Scene.Start(S.Options.SceneOptions(), S.Frame.TuningFileName());
    // After Start, which reads the tuning file, so the notes reach a log that file may have
    // switched on.
    S.Frame.WriteStartNotes();
    if (Mode == smSaver) {
        StartFullScreen();
        return;
    }
    if (S.Dialog) {
        // On several monitors no mode is switched, so none is offered.
        const TMonitorList Monitors = S.Windows.Monitors();
        // Only MaySwitchMode is used here, so the choice and the empty screen rect do not matter;
        // a layout that forbids switching counts as several monitors.
        S.Dialog->SetSeveralMonitors(!LayOutMonitors(Monitors, mcEachMonitor, TScreenRect{}).MaySwitchMode);
        S.Dialog->FillColorDepths();
        S.Dialog->FillResolutions();
        S.Dialog->ApplyOptionsToDialog();
    }
    // The config and program modes end in the live preview inside the dialog.
    StartWindowed();
}

void TMainForm::ScreenSaverAppIdle(bool& Done)
{
    (void)Done;
    if (!FRenderForm)
        return;
    // Not before the frame's time, and nothing while the display is off:
    // the loop waits for the time or the next message, whichever comes
    // first, so input still ends the run at once.
    if (FPacer) {
        if (const int64_t Wait = FPacer->Wait(PaceClock()); Wait > 0) {
            // The wait is rounded up to whole milliseconds so the loop never wakes before the
            // frame's time: 16,667 microseconds become 17 ms and 1 microsecond becomes 1 ms.
            S.Loop.WaitForMessage(static_cast<unsigned>((Wait + 999) / 1000));
            return;
        }
    }
    FRenderForm->Paint();
    if (FPacer)
        FPacer->FrameDrawn(PaceClock());
}

void TMainForm::ScreenSaverAppStop()
{
    // Only a real saver run stores the auto-rotated theme; dialog previews leave it as it was.
    if (S.Frame.Mode() != smSaver)
        return;
    const TSceneOptions& O = S.Scene.Options();
    if (O.ThemeAuto)
        S.Options.SaveAutoTheme(O.ThemeIndex);
}

void TMainForm::ScreenSaverAppException(const std::exception& E)
{
    // Each step is tried on its own: the box comes whatever fails before it.
    try {
        S.Windows.ShowCursor(true);
    } catch (...) {
    }
    try {
        S.Display.SetFullScreen(false);
    } catch (...) {
    }
    try {
        ReleaseGL();
    } catch (...) {
    }
    try {
        FreeRenderForm();
    } catch (...) {
    }
    // Shown after the render window is freed, so FormHandle gives the settings or main window;
    // Close follows once the box is dismissed.
    S.Windows.ShowMessageBox(FormHandle(), E.what(), ErrorBoxCaption, mbsOk | mbsIconError);
    Close();
}

void TMainForm::StartFullScreen()
{
    // A previous context and window are released first, since the DC came from the old render
    // window.
    ReleaseGL();
    FreeRenderForm();
    S.Scene.NextAutoTheme();
    // On a desk of several monitors the window covers them all and the
    // display mode stays: a switch of the primary would move the others.
    const TMonitorList Monitors = S.Windows.Monitors();
    const TScreenInfo Screen = S.Windows.Screen();
    const TMonitorLayout Layout = LayOutMonitors(Monitors, S.Options.Monitors(), TScreenRect{0, 0, Screen.Width, Screen.Height});
    // Full screen is asked for only when Desktop Only is off and the layout allows a switch.
    S.Display.SetFullScreen(!S.Options.DesktopOnly() && Layout.MaySwitchMode);
    TWindowBounds Bounds{Layout.Window.Left, Layout.Window.Top, Layout.Window.Width, Layout.Window.Height};
    if (Layout.MaySwitchMode) {
        // The mode in force, not the one asked for: a refused switch
        // leaves the desktop's, and the window still covers the whole
        // screen.
        const TFormDisplayMode Mode = S.Display.CurrentMode();
        Bounds = TWindowBounds{0, 0, Mode.Width, Mode.Height};
    }
    // Outside a mode switch the window takes the layout's rectangle, which can span several
    // monitors.
    S.Scene.SetViews(Layout.Views);
    FRenderForm = S.Windows.CreateRenderForm(Bounds, *FRenderEvents);
    // The window is made topmost and shown and the mouse captured before InitGL, which needs the
    // window's DC.
    FRenderForm->SetTopMost();
    S.Windows.ShowCursor(false);
    FRenderForm->Show();
    FRenderForm->CaptureMouse();
    InitGL();
    S.Scene.ResetFrameState();
    // Restarting the filter makes it ignore the first moves, so the window appearing under the
    // mouse does not end the run at once.
    S.Frame.ResetMouseFilter();
    S.Scene.SetFullScreenRunning(true);
    S.Scene.ApplySoundOption();
}

void TMainForm::StartWindowed()
{
    // Undoes a full-screen run in reverse: context, display mode, scene flag, cursor, then the
    // window.
    ReleaseGL();
    S.Display.SetFullScreen(false);
    S.Scene.SetFullScreenRunning(false);
    S.Windows.ShowCursor(true);
    FreeRenderForm();
    // No views: the whole small window is one view.
    S.Scene.SetViews({});
    // Without the dialog's panel there is no window, and InitGL says so.
    if (FSettingsWindow)
        FRenderForm = S.Windows.CreateChildForm(FSettingsWindow->PreviewPanel(), FSettingsWindow->PreviewBounds(),
                                                *FRenderEvents);
    InitGL();
    // Checked after InitGL because GenericPixelFormat describes the context bound last.
    if (S.Scene.GenericPixelFormat())
        S.Windows.ShowMessageBox(FormHandle(), SoftwareModeWarning, S.Frame.Title(), mbsOk | mbsIconError);
    S.Scene.ResetFrameState();
    S.Scene.ApplySoundOption();
    if (S.Dialog)
        S.Dialog->ReadSceneSound();
}

void TMainForm::InitGL()
{
    // Reached, for example, when StartWindowed has no settings window to put the render window in.
    if (!FRenderForm)
        throw EGlimmoraError("Init OpenGL failed: DC is not assigned!");
    FRenderDC = FRenderForm->GetDC();
    S.Scene.InitGL(FRenderDC);
    // After the scene's InitGL, because the swap interval applies to the context it has just
    // bound.
    StartPacing();
}

void TMainForm::StartPacing()
{
    FPacer.reset();
    // Without a clock there is no pacer, and ScreenSaverAppIdle draws frames back to back.
    if (!S.Clock)
        return;
    const int Cap = S.Options.MaxFps();
    const bool Unpaced = Cap < 0;
    // A cap of -1 asks for interval 0 and never counts as synced; otherwise Synced says the driver
    // accepted interval 1.
    const bool Synced = S.Scene.SetSwapInterval(Unpaced ? 0 : 1) && !Unpaced;
    int Refresh = S.Windows.Screen().RefreshRate;
    // A reported rate of 0 or 1 is taken as unknown and replaced by DefaultRefreshRate.
    if (Refresh <= 1)
        Refresh = DefaultRefreshRate;
    TFramePacing Pacing;
    // Swaps that wait need no cap unless they turn out not to wait; where
    // the driver cannot be asked the refresh is the cap from the start.
    Pacing.MaxFps = Cap > 0 ? Cap : Unpaced || Synced ? 0 : Refresh;
    Pacing.RefreshFps = Synced && Cap == 0 ? Refresh : 0;
    Pacing.BatterySaver = S.Options.BatterySaver();
    // Without a power service the form's own steady state is passed, which the pacer only borrows.
    FPacer = std::make_unique<TFramePacer>(Pacing, S.Power ? *S.Power : FSteadyPower, PaceClock());
}

int64_t TMainForm::PaceClock()
{
    // The clock gives 32-bit milliseconds; the unsigned difference survives its wrap-around: from
    // 4294967290 to 5 adds 11 ms, that is 11,000 microseconds.
    const uint32_t Now = S.Clock->Now();
    if (FClockStarted)
        FClockMicroseconds += int64_t(uint32_t(Now - FClockLast)) * 1000;
    // The first call only records the reading and returns the total so far; later pacers go on
    // from the same total, since the flag is never cleared.
    FClockStarted = true;
    FClockLast = Now;
    return FClockMicroseconds;
}

void TMainForm::ReleaseGL()
{
    S.Scene.ReleaseGL();
    // The scene lets go of the context before the DC goes back to the window it came from; the
    // handle is cleared either way, so a second call releases no DC.
    if (FRenderDC && FRenderForm)
        FRenderForm->ReleaseDC(FRenderDC);
    FRenderDC = nullptr;
}

void TMainForm::FreeRenderForm()
{
    if (!FRenderForm)
        return;
    // Hidden before it is destroyed.
    FRenderForm->Hide();
    FRenderForm.reset();
}

void TMainForm::EndSaver()
{
    const TFormDisplayMode Mode = S.Display.CurrentMode();
    // The summary reports the mode in force, which may be the desktop's after a refused switch.
    const TRunSummary Summary{Mode.Width, Mode.Height, Mode.ColorDepth, S.Scene.FramesPerSecond()};
    S.Frame.EndSaver(Summary, TEndSaverSteps{[this] { S.Scene.StopSound(); },
                                             [this] {
                                                 // Hiding the render window is also what ends
                                                 // ButtonPreviewClick's message loop.
                                                 if (FRenderForm)
                                                     FRenderForm->Hide();
                                             },
                                             [this] { Close(); }});
}

void TMainForm::Close()
{
    if (FClosed)
        return;
    // Set first, so calls made during the teardown, such as the Destroyed event, return at once.
    FClosed = true;
    // The window goes and the loop ends even when the close query fails;
    // its error then reaches the exception hook.
    struct TEnd {
        TMainForm& F;
        ~TEnd()
        {
            F.FRenderForm.reset();
            F.FMainWindow.reset();
            if (F.FSettingsWindow) {
                try {
                    // The settings window is only hidden here; an error while hiding it is
                    // swallowed so Terminate still runs.
                    F.FSettingsWindow->Hide();
                } catch (...) {
                }
            }
            F.S.Loop.Terminate();
        }
    } End{*this};
    FormCloseQuery();
}

bool TMainForm::FormCloseQuery()
{
    // The preview made no scene, context or render window, so there is nothing to undo.
    if (S.Frame.Mode() == smPreview)
        return true;
    ReleaseGL();
    S.Display.SetFullScreen(false);
    S.Scene.FreeScene();
    FreeRenderForm();
    return true;
}

void TMainForm::RenderFramePaint()
{
    // Paint events after the render window is freed draw nothing.
    if (FRenderForm)
        S.Scene.RenderFrame(*FRenderTarget);
}

void TMainForm::RenderKeyDown(unsigned Key)
{
    (void)Key;
    EndSaver();
}

void TMainForm::RenderMouseDown(TMouseButton Button, int X, int Y)
{
    (void)Button, (void)X, (void)Y;
    EndSaver();
}

void TMainForm::RenderMouseMove(int X, int Y)
{
    // Moves pass through the frame's filter; only one it judges a real move ends the run.
    if (S.Frame.MouseMoveEndsRun(X, Y))
        EndSaver();
}

void TMainForm::ButtonPreviewClick()
{
    StartFullScreen();
    if (S.Dialog)
        S.Dialog->ReadSceneTheme();
    S.Windows.ShowCursor(false);
    // The cursor is hidden again and the frame told a run is on before the nested loop starts.
    S.Frame.SetScreenSaverRunning(true);
    try {
        // Input ends the run through EndSaver, which hides the render form.
        while (FRenderForm && FRenderForm->Visible() && !FClosed && !S.Loop.Terminated())
            S.Loop.HandleMessage();
    } catch (...) {
        EndPreviewRun();
        // The windowed preview is restored before the error goes on to the exception hook.
        throw;
    }
    EndPreviewRun();
}

void TMainForm::EndPreviewRun()
{
    S.Frame.SetScreenSaverRunning(false);
    S.Windows.ShowCursor(true);
    // An error during the run may have closed the program already.
    if (!FClosed)
        StartWindowed();
}

void TMainForm::ButtonAboutClick()
{
    TAboutBoxContent Content;
    Content.Caption = AboutCaption;
    Content.ProductName = MainFormCaption;
    Content.Version = "Version " + S.Frame.VersionText();
    Content.Notice = "Made by Tarnwick Software.\r\nCopyright (C) Tarnwick Software.";
    // The GL summary of the first context the scene made.
    Content.Comments = S.Scene.GLSummaryText();
    Content.Warning =
        "This program is protected by copyright. Copying it, or passing it on in whole or in part, without the "
        "written permission of Tarnwick Software is not allowed.\r\n"
        "Whoever makes or spreads copies without that permission is liable for the damage done and may be "
        "prosecuted.";
    Content.LinkText = MakerLinkText;
    Content.LinkUrl = MakerLinkUrl;
    // The same embedded bitmap as the preview's still picture.
    Content.Picture = PictureOf(LoadBitmapResource(S.Resources, BackgroundPictureName));
    if (S.Settings)
        S.Settings->ShowAboutBox(FormHandle(), Content);
}

void TMainForm::ButtonHelpClick()
{
    if (!S.Settings)
        return;
    // ProgramPath ends in a backslash, so the help file name is appended as it stands; the
    // built-in text is the fallback.
    if (!S.Settings->OpenHelpFile(FormHandle(), S.Options.ProgramPath() + HelpFileName))
        S.Settings->ShowHelpText(FormHandle(), HelpCaption, SettingsHelpText);
}

void TMainForm::ButtonExitClick(bool Ok)
{
    // OK stores the options before closing; Cancel only closes.
    if (Ok)
        S.Frame.SaveOptions();
    Close();
}

void TMainForm::SetCaption(const std::string& Caption)
{
    if (FSettingsWindow)
        FSettingsWindow->SetCaption(Caption);
}

void TMainForm::ParentCheck()
{
    // Called by the preview's timer; once the parent window no longer exists, the form closes.
    if (!S.Windows.IsWindow(FParent))
        Close();
}
