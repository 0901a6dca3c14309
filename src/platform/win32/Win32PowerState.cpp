// The power seam on Windows: a hidden window of the program's thread that
// the system tells when the console's display goes off and on, and the
// system power status for the battery.
#include <windows.h>

#include <cstring>

#include "platform/win32/Win32Backends.h"

namespace {

// GUID_CONSOLE_DISPLAY_STATE: the data is a DWORD, 0 off, 1 on, 2 dimmed.
constexpr GUID ConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

class TWin32PowerState final : public IPowerState {
public:
    TWin32PowerState()
    {
        const HINSTANCE Instance = GetModuleHandleW(nullptr);
        WNDCLASSW Class{};
        Class.lpfnWndProc = WindowProc;
        Class.hInstance = Instance;
        Class.lpszClassName = PowerWindowClassName;
        RegisterClassW(&Class);   // fails harmlessly when already registered
        // A top-level window, never shown: power notifications go to
        // top-level windows (not to message-only ones).
        FWindow = CreateWindowExW(WS_EX_TOOLWINDOW, PowerWindowClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, Instance, nullptr);
        if (!FWindow)
            return;
        SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The first notification tells the state at once.
        FNotify = RegisterPowerSettingNotification(FWindow, &ConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    ~TWin32PowerState() override
    {
        if (FNotify)
            UnregisterPowerSettingNotification(FNotify);
        if (FWindow) {
            SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
            DestroyWindow(FWindow);
        }
    }
    TWin32PowerState(const TWin32PowerState&) = delete;
    TWin32PowerState& operator=(const TWin32PowerState&) = delete;

    bool DisplayOn() override { return FDisplayOn; }
    bool OnBattery() override
    {
        SYSTEM_POWER_STATUS Status{};
        return GetSystemPowerStatus(&Status) && Status.ACLineStatus == 0;
    }

private:
    static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
    {
        if (Message == WM_POWERBROADCAST && WParam == PBT_POWERSETTINGCHANGE && LParam) {
            auto* Self = reinterpret_cast<TWin32PowerState*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
            const auto* Setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(LParam);
            if (Self && IsEqualGUID(Setting->PowerSetting, ConsoleDisplayState) &&
                Setting->DataLength >= sizeof(DWORD)) {
                DWORD State = 0;
                std::memcpy(&State, Setting->Data, sizeof(State));
                Self->FDisplayOn = State != 0;   // dimmed counts as on
            }
            return TRUE;
        }
        return DefWindowProcW(Window, Message, WParam, LParam);
    }

    HWND FWindow = nullptr;
    HPOWERNOTIFY FNotify = nullptr;
    bool FDisplayOn = true;
};

} // namespace

std::unique_ptr<IPowerState> CreateWin32PowerState() { return std::make_unique<TWin32PowerState>(); }
