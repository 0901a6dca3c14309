; The Windows installer: one program for 32-bit and 64-bit Windows that
; puts the saver of the system's own kind into the system folder, for every
; account of the computer.
;
;   makensis -DVERSION=1.7 -DSAVER32=DIR -DSAVER64=DIR -DREADME=FILE
;            -DICON=FILE -DOUTFILE=FILE Glimmora3D.nsi
;
; SAVER32 and SAVER64 are folders holding Glimmora3D.scr and Glimmora3D.exe
; of the win32 and win64 builds; an installer made with only one of them
; refuses the other kind of Windows (the tests make such installers from
; one build).
;
; On 64-bit Windows the 64-bit saver goes into the real System32 (this
; 32-bit installer turns the file-system redirection to SysWOW64 off while
; it copies), on 32-bit Windows the 32-bit saver into System32. The
; uninstaller, the read-me and the icon go to "Program Files\Glimmora 3D",
; the entry of the installed programs to HKLM's Uninstall key (the 64-bit
; view on 64-bit Windows).
;
; Command line (besides NSIS's own /S, silent, and /D=FOLDER):
;   setup.exe /S /CURRENT          silent, and make it the current saver
;   Uninstall.exe /S /REMOVEOPTIONS silent, and remove the saver's options
;                                  (HKCU\Software\Tarnwick Software\Glimmora 3D);
;                                  without it a silent uninstall keeps them.
; Interactively the finish page offers "make it the current screen saver"
; and "open the screen-saver settings"; the uninstaller asks whether to
; remove the options.

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include x64.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Glimmora 3D"
!define COMPANY "Tarnwick Software"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimmora 3D"
!define OPTIONS_KEY "Software\${COMPANY}\${PRODUCT}"
!define DESKTOP_KEY "Control Panel\Desktop"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
BrandingText "${COMPANY}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Screen Saver Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${COMPANY}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Make ${PRODUCT} the current screen saver"
!define MUI_FINISHPAGE_RUN_FUNCTION MakeCurrent
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the screen-saver settings"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION OpenSettings

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The saver's folder and name as Windows stores them (SCRNSAVE.EXE); the
; same string on 32-bit and 64-bit Windows, which sees the real System32.
!define SAVER_PATH "$WINDIR\System32\Glimmora3D.scr"

; Every account's system folder and HKLM: an administrator only (the
; elevation prompt makes one where Windows has it).
!macro NEED_ADMIN
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP "${PRODUCT} is installed for every account of the computer: this needs an administrator." /SD IDOK
    SetErrorLevel 740   ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro NEED_ADMIN
  ${If} ${RunningX64}
!ifndef SAVER64
    MessageBox MB_ICONSTOP "This installer holds the saver for 32-bit Windows only." /SD IDOK
    Abort
!endif
    SetRegView 64
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${Else}
!ifndef SAVER32
    MessageBox MB_ICONSTOP "This installer holds the saver for 64-bit Windows only." /SD IDOK
    Abort
!endif
  ${EndIf}
  ; /D=FOLDER on the command line wins over the default above.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/D=" $1
  ${IfNot} ${Errors}
    StrCpy $INSTDIR $1
  ${EndIf}
FunctionEnd

Section "${PRODUCT}" SecSaver
  SectionIn RO
  ${If} ${RunningX64}
!ifdef SAVER64
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "${SAVER64}\Glimmora3D.scr"
    File "${SAVER64}\Glimmora3D.exe"
    ${EnableX64FSRedirection}
!endif
  ${Else}
!ifdef SAVER32
    SetOutPath "$WINDIR\System32"
    File "${SAVER32}\Glimmora3D.scr"
    File "${SAVER32}\Glimmora3D.exe"
!endif
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=README.txt" "${README}"
  File "/oname=Glimmora3D.ico" "${ICON}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} Screen Saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${SAVER_PATH},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size in KiB: the saver, its twin and this folder.
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  ${GetSize} "$WINDIR\System32" "/M=Glimmora3D.* /S=0K /G=0" $0 $1 $2
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $3 $1 $2
  IntOp $0 $0 + $3
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CURRENT" $1
  ${IfNot} ${Errors}
    Call MakeCurrent
  ${EndIf}
SectionEnd

Function MakeCurrent
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "${SAVER_PATH}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
FunctionEnd

Function OpenSettings
  ; Screen Saver Settings on Windows 7 and later; desk.cpl's own page
  ; before.
  ExecShell "" "$WINDIR\System32\control.exe" "desk.cpl,,@screensaver"
FunctionEnd

; --- the uninstaller ---------------------------------------------------------


Section "un.${PRODUCT}" UnSecSaver
  SectionIn RO
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  Delete "$WINDIR\System32\Glimmora3D.scr"
  Delete "$WINDIR\System32\Glimmora3D.exe"
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
  ; Windows would go on starting a saver that is no longer there.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "${SAVER_PATH}"
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "0"
  ${EndIf}
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Glimmora3D.ico"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Your settings (the saver's options)" UnSecOptions
  DeleteRegKey HKCU "${OPTIONS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\${COMPANY}"
SectionEnd

Function un.onInit
  !insertmacro NEED_ADMIN
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ; The options stay unless asked: the box on the components page, or
  ; /REMOVEOPTIONS (the only way in a silent uninstall).
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEOPTIONS" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${UnSecOptions} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
