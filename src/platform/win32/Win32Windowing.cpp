// The program's windows on Win32: plain borderless windows whose window
// procedure turns messages into the seam's events and catches whatever a
// handler raises.
#include <windows.h>

#include <string>
#include <utility>

#include "platform/win32/Win32SystemLibrary.h"
#include "platform/win32/Win32Backends.h"

namespace {

// Class names registered by TWin32WindowSystem, one for each kind of form.
const wchar_t* const MainFormClass = L"GlimmoraMainForm";
const wchar_t* const RenderFormClass = L"GlimmoraRenderForm";
const wchar_t* const ChildFormClass = L"GlimmoraChildForm";
const wchar_t* const RenderFormCaption = L"Glimmora 3D";
// The one timer StartTimer uses; WM_TIMER with any other id goes to DefWindowProcW.
constexpr UINT_PTR EventTimerId = 1;

std::wstring Wide(const std::string& Text)
{
    if (Text.empty())
        return {};
    // First call measures, second converts; both read Text.size() bytes, so no terminator is
    // needed.
    const int N = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    if (N <= 0)
        return std::wstring(Text.begin(), Text.end());   // not UTF-8: bytes as they are
    std::wstring Out(static_cast<std::size_t>(N), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Out.data(), N);
    return Out;
}

// Signed client coordinates of a mouse message (negative while captured
// outside the window).
int XOf(LPARAM L) { return static_cast<short>(LOWORD(L)); }
// Casting to short makes 0xFFFF read as -1.
int YOf(LPARAM L) { return static_cast<short>(HIWORD(L)); }

HWND AsHWND(TWindowHandle Handle) { return reinterpret_cast<HWND>(Handle); }
TWindowHandle AsHandle(HWND Wnd) { return reinterpret_cast<TWindowHandle>(Wnd); }

// The kind decides the erase and cursor handling in Handle.
enum TFormKind { fkMain, fkRender, fkChild };

class TWin32Window final : public IWindow {
public:
    TWin32Window(TFormKind Kind, IWindowEvents& Events, IMessageLoop& Loop)
        : FKind(Kind), FEvents(Events), FLoop(Loop)
    {
    }

    // The window data is cleared before DestroyWindow, so WindowProc no longer reaches this object
    // and its WM_DESTROY branch and Destroyed event do not run here.
    ~TWin32Window() override
    {
        if (!FWnd)
            return;
        HWND Wnd = std::exchange(FWnd, nullptr);
        SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);   // no more events for this object
        if (GetCapture() == Wnd)
            ReleaseCapture();
        DestroyWindow(Wnd);
    }

    bool Create(DWORD ExStyle, const wchar_t* Class, const std::wstring& Caption, DWORD Style,
                const TWindowBounds& B, HWND Parent)
    {
        // Passing this as the creation parameter lets WindowProc attach the object at WM_NCCREATE,
        // so messages sent during creation already reach Handle while FWnd is still null.
        FWnd = CreateWindowExW(ExStyle, Class, Caption.c_str(), Style, B.Left, B.Top, B.Width, B.Height, Parent,
                               nullptr, GetModuleHandleW(nullptr), this);
        return FWnd != nullptr;
    }

    TWindowHandle Handle() const override { return AsHandle(FWnd); }
    // The client origin is always 0,0, so right and bottom are the size; both are 0 without a
    // window.
    int Width() const override { return ClientRect().right; }
    int Height() const override { return ClientRect().bottom; }
    bool Visible() const override { return FWnd && IsWindowVisible(FWnd); }
    void Show() override { ShowWindow(FWnd, SW_SHOW); }
    // Capture is released first, so a hidden window doesn't keep the mouse.
    void Hide() override
    {
        if (GetCapture() == FWnd)
            ReleaseCapture();
        ShowWindow(FWnd, SW_HIDE);
    }
    void SetTopMost() override { SetWindowPos(FWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }
    void CaptureMouse() override { SetCapture(FWnd); }
    // Each call is made only when needed, so a window already in front with the focus is left
    // alone.
    void Focus() override
    {
        if (GetForegroundWindow() != FWnd)
            SetForegroundWindow(FWnd);
        if (GetFocus() != FWnd)
            SetFocus(FWnd);
    }
    // WM_PAINT is sent synchronously, and the handler's BeginPaint validates whatever region is
    // pending.
    void Paint() override { SendMessageW(FWnd, WM_PAINT, 0, 0); }
    TGLDeviceContext GetDC() override { return ::GetDC(FWnd); }
    void ReleaseDC(TGLDeviceContext DC) override { ::ReleaseDC(FWnd, static_cast<HDC>(DC)); }
    void SetPicture(TPicture Picture) override
    {
        FPicture = std::move(Picture);
        // Invalidated without erasing; DrawPicture shows the picture on the next WM_PAINT.
        InvalidateRect(FWnd, nullptr, FALSE);
    }
    // SetTimer with the same id replaces the running timer, so a second call only changes the
    // interval.
    void StartTimer(unsigned Milliseconds) override { SetTimer(FWnd, EventTimerId, Milliseconds, nullptr); }

    static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
    {
        if (Msg == WM_NCCREATE) {
            auto* Create = reinterpret_cast<CREATESTRUCTW*>(L);
            // Messages before WM_NCCREATE find no object and go to DefWindowProcW.
            SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
        }
        auto* Self = reinterpret_cast<TWin32Window*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
        if (!Self)
            return DefWindowProcW(Wnd, Msg, W, L);
        // A handler may free this object (and destroy the window): only
        // the loop, which outlives every window, is used after it.
        IMessageLoop& Loop = Self->FLoop;
        try {
            return Self->Handle(Wnd, Msg, W, L);
        } catch (...) {
            // HandleException rethrows the current exception and reports it through the
            // application hooks, so nothing leaves the window procedure.
            Loop.HandleException();
            return 0;
        }
    }

private:
    RECT ClientRect() const
    {
        RECT R{};
        if (FWnd)
            GetClientRect(FWnd, &R);
        return R;
    }

    // Ends the paint cycle even when the handler raises or frees the window.
    struct TPaintCycle {
        HWND Wnd;
        PAINTSTRUCT Ps{};
        explicit TPaintCycle(HWND W) : Wnd(W) { BeginPaint(Wnd, &Ps); }
        ~TPaintCycle() { EndPaint(Wnd, &Ps); }
    };

    void DrawPicture(HDC DC)
    {
        const TPicture& P = FPicture;
        // The pixels must be exactly 4 bytes each, e.g. 320 by 240 needs 307200 bytes; any other
        // size or an empty picture draws nothing.
        if (P.Width <= 0 || P.Height <= 0 || P.Pixels.size() != std::size_t(P.Width) * std::size_t(P.Height) * 4)
            return;
        const RECT R = ClientRect();
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        Info.bmiHeader.biWidth = P.Width;
        Info.bmiHeader.biHeight = -P.Height;   // rows top-down
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        // HALFTONE smooths the stretch to the client size, and resetting the brush origin after
        // switching to this mode is required.
        SetStretchBltMode(DC, HALFTONE);
        SetBrushOrgEx(DC, 0, 0, nullptr);
        StretchDIBits(DC, 0, 0, R.right, R.bottom, 0, 0, P.Width, P.Height, P.Pixels.data(), &Info,
                      DIB_RGB_COLORS, SRCCOPY);
    }

    LRESULT Handle(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
    {
        switch (Msg) {
        case WM_PAINT: {
            TPaintCycle Cycle(Wnd);
            // The picture goes down first, then the Paint event, which can draw over it.
            if (!FPicture.Pixels.empty())
                DrawPicture(Cycle.Ps.hdc);
            FEvents.Paint();
            return 0;
        }
        case WM_ERASEBKGND:
            // Render windows and windows showing a picture skip erasing; otherwise DefWindowProcW
            // fills with the class's black brush.
            if (FKind == fkRender || !FPicture.Pixels.empty())
                return 1;   // the frame or the picture covers everything
            break;
        case WM_SETCURSOR:
            // Only the client area of a render window hides the cursor; borders and other kinds
            // keep their default.
            if (FKind == fkRender && LOWORD(L) == HTCLIENT) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // W is the virtual-key code. System keys are reported too and not passed on, so
            // DefWindowProcW's Alt handling, Alt+F4 included, doesn't run for these windows.
            FEvents.KeyDown(static_cast<unsigned>(W));
            return 0;
        case WM_LBUTTONDOWN:
            FEvents.MouseDown(mbLeft, XOf(L), YOf(L));
            return 0;
        case WM_RBUTTONDOWN:
            FEvents.MouseDown(mbRight, XOf(L), YOf(L));
            return 0;
        case WM_MBUTTONDOWN:
            FEvents.MouseDown(mbMiddle, XOf(L), YOf(L));
            return 0;
        case WM_XBUTTONDOWN:
            FEvents.MouseDown(mbOther, XOf(L), YOf(L));
            // X buttons return TRUE, as WM_XBUTTONDOWN expects.
            return TRUE;
        case WM_MOUSEMOVE:
            FEvents.MouseMove(XOf(L), YOf(L));
            return 0;
        case WM_TIMER:
            if (W == EventTimerId) {
                FEvents.Timer();
                return 0;
            }
            break;
        case WM_DESTROY:
            // Destroyed from outside (the parent went away): the object
            // stays, without a window.
            SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);
            // With FWnd null, the destructor and ClientRect treat the object as windowless.
            FWnd = nullptr;
            FEvents.Destroyed();
            return 0;
        default:
            break;
        }
        return DefWindowProcW(Wnd, Msg, W, L);
    }

    TFormKind FKind;
    IWindowEvents& FEvents;
    IMessageLoop& FLoop;
    HWND FWnd = nullptr;
    TPicture FPicture;
};

class TWin32WindowSystem final : public IWindowSystem {
public:
    explicit TWin32WindowSystem(IMessageLoop& Loop) : FLoop(Loop)
    {
        HINSTANCE Instance = GetModuleHandleW(nullptr);
        // The executable's MAINICON resource serves main and render windows; it is null if the
        // resource is absent.
        HICON Icon = LoadIconW(Instance, L"MAINICON");
        Register(MainFormClass, 0, LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)), Icon);
        // Its own device context for the OpenGL context; no class cursor,
        // so nothing shows over a render window.
        Register(RenderFormClass, CS_OWNDC, nullptr, Icon);
        // A child window may carry an OpenGL context too (the live preview
        // inside the settings dialog): its own device context as well.
        Register(ChildFormClass, CS_OWNDC, LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)), nullptr);
    }

    std::unique_ptr<IWindow> CreateMainForm(const std::string& Caption, const TWindowBounds& Bounds,
                                            IWindowEvents& Events) override
    {
        auto W = std::make_unique<TWin32Window>(fkMain, Events, FLoop);
        // A tool window without a taskbar button that is visible but disabled, so it takes no
        // input; a failure throws.
        if (!W->Create(WS_EX_TOOLWINDOW, MainFormClass, Wide(Caption), WS_POPUP | WS_DISABLED | WS_VISIBLE,
                       Bounds, nullptr))
            throw std::runtime_error("The main window cannot be created.");
        return W;
    }

    std::unique_ptr<IWindow> CreateRenderForm(const TWindowBounds& Bounds, IWindowEvents& Events) override
    {
        auto W = std::make_unique<TWin32Window>(fkRender, Events, FLoop);
        // Created hidden, until Show; a failure throws.
        if (!W->Create(0, RenderFormClass, RenderFormCaption, WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                       Bounds, nullptr))
            throw std::runtime_error("The render window cannot be created.");
        return W;
    }

    std::unique_ptr<IWindow> CreateChildForm(TWindowHandle Parent, const TWindowBounds& Bounds,
                                             IWindowEvents& Events) override
    {
        // Unlike the other two, a bad parent or a failed creation yields null instead of throwing.
        if (!IsWindow(Parent))
            return nullptr;
        auto W = std::make_unique<TWin32Window>(fkChild, Events, FLoop);
        if (!W->Create(0, ChildFormClass, L"", WS_CHILD | WS_DISABLED | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                       Bounds,
                       AsHWND(Parent)))
            return nullptr;
        return W;
    }

    // A zero handle is rejected before the system check.
    bool IsWindow(TWindowHandle Window) override { return Window != 0 && ::IsWindow(AsHWND(Window)); }

    bool ClientRect(TWindowHandle Window, TWindowRect& Rect) override
    {
        RECT R;
        if (!IsWindow(Window) || !GetClientRect(AsHWND(Window), &R))
            return false;
        Rect = {R.left, R.top, R.right, R.bottom};
        return true;
    }
    TWindowHandle ForegroundWindow() override { return AsHandle(GetForegroundWindow()); }
    void ShowCursor(bool Show) override { ::ShowCursor(Show ? TRUE : FALSE); }
    void SetScreenSaverRunning(bool Running) override
    {
        UINT Scratch = 0;
        // Scratch receives the previous state, which is not used.
        SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, Running ? TRUE : FALSE, &Scratch, 0);
    }
    int ShowMessageBox(TWindowHandle Owner, const std::string& Text, const std::string& Caption, unsigned Style) override
    {
        // Style passes unchanged; the static_assert below ties the seam's style values to Win32's.
        return MessageBoxW(AsHWND(Owner), Wide(Text).c_str(), Wide(Caption).c_str(), Style);
    }

    TScreenInfo Screen() override
    {
        TScreenInfo S;
        S.Width = GetSystemMetrics(SM_CXSCREEN);
        S.Height = GetSystemMetrics(SM_CYSCREEN);
        if (HDC DC = ::GetDC(nullptr)) {
            // Bits per pixel times planes gives the colour depth; VREFRESH may be 0 or 1 for the
            // hardware default rate.
            S.BitsPerPixel = GetDeviceCaps(DC, BITSPIXEL) * GetDeviceCaps(DC, PLANES);
            S.RefreshRate = GetDeviceCaps(DC, VREFRESH);
            ::ReleaseDC(nullptr, DC);
        }
        return S;
    }

    TMonitorList Monitors() override
    {
        TMonitorList List;
        // Monitors are listed in the system's enumeration order.
        EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&List));
        return List;
    }

private:
    static BOOL CALLBACK AddMonitor(HMONITOR Monitor, HDC, LPRECT, LPARAM Data)
    {
        MONITORINFO Info{};
        Info.cbSize = sizeof(Info);
        // A monitor whose information can't be read is skipped, and TRUE keeps the enumeration
        // going.
        if (!GetMonitorInfoW(Monitor, &Info))
            return TRUE;
        TMonitor M;
        // Bounds hold origin and size, so right minus left is the width.
        M.Bounds = {Info.rcMonitor.left, Info.rcMonitor.top, Info.rcMonitor.right - Info.rcMonitor.left,
                    Info.rcMonitor.bottom - Info.rcMonitor.top};
        M.Primary = (Info.dwFlags & MONITORINFOF_PRIMARY) != 0;
        M.Dpi = MonitorDpi(Monitor);
        reinterpret_cast<TMonitorList*>(Data)->push_back(M);
        return TRUE;
    }

    // The monitor's own scale where the system tells it (Windows 8.1 on,
    // shcore's GetDpiForMonitor), else the desktop's.
    static int MonitorDpi(HMONITOR Monitor)
    {
        using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
        const auto GetDpi = SystemEntry<TGetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
        UINT X = 0, Y = 0;
        // Only the horizontal value is used; without the entry or on failure the desktop DPI
        // applies.
        if (GetDpi && GetDpi(Monitor, 0 /* MDT_EFFECTIVE_DPI */, &X, &Y) == S_OK && X > 0)
            return static_cast<int>(X);
        int Dpi = 96;
        if (HDC DC = ::GetDC(nullptr)) {
            Dpi = GetDeviceCaps(DC, LOGPIXELSX);
            ::ReleaseDC(nullptr, DC);
        }
        // A zero or negative answer falls back to 96.
        return Dpi > 0 ? Dpi : 96;
    }

    static void Register(const wchar_t* Name, UINT Style, HCURSOR Cursor, HICON Icon)
    {
        WNDCLASSEXW C{};
        C.cbSize = sizeof(C);
        C.style = Style;
        C.lpfnWndProc = TWin32Window::WindowProc;
        C.hInstance = GetModuleHandleW(nullptr);
        C.hIcon = Icon;
        C.hCursor = Cursor;
        // This black brush is what DefWindowProcW paints when Handle lets WM_ERASEBKGND through.
        C.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        C.lpszClassName = Name;
        RegisterClassExW(&C);   // a second window system finds the class registered
    }

    IMessageLoop& FLoop;
};

// The seam's message box style values equal Win32's, which lets ShowMessageBox pass them
// unconverted.
static_assert(mbsIconError == MB_ICONERROR && mbsOk == MB_OK);

} // namespace

std::unique_ptr<IWindowSystem> CreateWindowSystem(IMessageLoop& Loop)
{
    // Constructing the window system registers the three window classes.
    return std::make_unique<TWin32WindowSystem>(Loop);
}
