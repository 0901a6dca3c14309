/*
 * Makes each Windows backend once and bundles references to them into a TSaverSystem that the
 * saver borrows. The members are built in their declaration order, so the message loop exists
 * before the window system and settings windows that are made from it. The TSaverSystem comes last
 * because it refers to every other member.
 */
#include "programs/win32/Win32SaverSystem.h"

#include "platform/win32/Win32AppServices.h"
#include "platform/win32/Win32Backends.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32System.h"

// The power state is passed as a pointer, and the registry as a plain function rather than an
// owned object.
TWin32SaverSystem::TWin32SaverSystem()
    : FLoop(CreateMessageLoop()),
      FWindows(CreateWindowSystem(*FLoop)),
      FClock(CreateSystemClock()),
      FGLBackend(CreateWGLContext()),
      FGLLibraries(CreateSystemLibraryLoader()),
      FProcess(CreateProcessControl()),
      FSound(CreatePlaySoundOutput()),
      FResources(CreateModuleResources()),
      FSystemInfo(CreateWin32SystemInfo()),
      FInstance(CreateWin32SingleInstance()),
      FPasswords(CreateWin32PasswordServices()),
      FLauncher(CreateWin32ProcessLauncher()),
      FDisplay(CreateWin32DisplaySettings()),
      FSettings(CreateSettingsWindows(*FLoop)),
      FPower(CreateWin32PowerState()),
      FSystem(std::make_unique<TSaverSystem>(TSaverSystem{
          *FLoop, *FWindows, *FClock, *FGLBackend, *FGLLibraries, *FProcess, *FSound, *FResources, *FSystemInfo,
          *FInstance, *FPasswords, *FLauncher, *FDisplay, OpenWin32RegistryKey, *FSettings, FPower.get()}))
{
}

// The backends go in the reverse order of their making: the windows and
// dialog windows before the message loop they report to.
TWin32SaverSystem::~TWin32SaverSystem() = default;
