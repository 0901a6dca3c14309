// Runs the saver (/s, the real Win32 backends) in this process and, from a
// second thread, tells its power window that the console display went off
// or came back on, as the system does: WM_POWERBROADCAST with
// PBT_POWERSETTINGCHANGE and a POWERBROADCAST_SETTING for
// GUID_CONSOLE_DISPLAY_STATE. The setting lies in this process's memory,
// which a message from another process could not carry.
//
//   PowerProbe.exe FOLDER
//
// Writes FOLDER\ready once the saver's power window exists. Whenever a
// file FOLDER\off or FOLDER\on appears, sends that state and answers with
// FOLDER\off.sent or FOLDER\on.sent (the request file is removed first).
// The exit code is the saver's; 2 on bad usage, 3 when no power window
// appears.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/saver/SaverProgram.h"
#include "platform/win32/Win32Backends.h"
#include "platform/win32/Win32Text.h"
#include "programs/win32/Win32SaverSystem.h"

namespace {

constexpr GUID ConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

std::wstring Folder;

bool Exists(const std::wstring& Name) { return GetFileAttributesW((Folder + L"\\" + Name).c_str()) != INVALID_FILE_ATTRIBUTES; }
void Touch(const std::wstring& Name)
{
    const HANDLE File = CreateFileW((Folder + L"\\" + Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File != INVALID_HANDLE_VALUE)
        CloseHandle(File);
}

HWND PowerWindow()
{
    HWND Window = nullptr;
    while ((Window = FindWindowExW(nullptr, Window, PowerWindowClassName, nullptr)) != nullptr) {
        DWORD Process = 0;
        GetWindowThreadProcessId(Window, &Process);
        if (Process == GetCurrentProcessId())
            return Window;
    }
    return nullptr;
}

void SendDisplayState(HWND Window, DWORD State)
{
    std::vector<unsigned char> Block(sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD));
    auto* Setting = reinterpret_cast<POWERBROADCAST_SETTING*>(Block.data());
    Setting->PowerSetting = ConsoleDisplayState;
    Setting->DataLength = sizeof(DWORD);
    std::memcpy(Setting->Data, &State, sizeof(State));
    SendMessageW(Window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(Setting));
}

DWORD WINAPI Switcher(void*)
{
    HWND Window = nullptr;
    for (int I = 0; I < 600 && !Window; ++I) {
        Window = PowerWindow();
        if (!Window)
            Sleep(100);
    }
    if (!Window)
        ExitProcess(3);
    Touch(L"ready");
    for (;;) {
        for (const auto& [Name, State] : {std::pair<const wchar_t*, DWORD>{L"off", 0}, {L"on", 1}}) {
            if (Exists(Name)) {
                DeleteFileW((Folder + L"\\" + Name).c_str());
                SendDisplayState(Window, State);
                Touch(std::wstring(Name) + L".sent");
            }
        }
        Sleep(50);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int Argc = 0;
    LPWSTR* Argv = CommandLineToArgvW(GetCommandLineW(), &Argc);
    if (!Argv || Argc < 2)
        return 2;
    Folder = Argv[1];
    LocalFree(Argv);

    const TWin32SaverSystem Backends;
    CloseHandle(CreateThread(nullptr, 0, Switcher, nullptr, 0, nullptr));
    return RunScreenSaver(Backends.System(), {"C:\\Probe\\PowerProbe.exe", "/s"});
}
