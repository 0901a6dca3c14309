#!/bin/bash
# The Windows installer (packaging/windows/Glimmora3D.nsi) as an
# administrator runs it silently in a fresh prefix: the saver of the
# system's kind lands in the real System32 (from this 32-bit installer on
# 64-bit Windows too), the read-me and the uninstaller in Program Files, the
# entry of the installed programs in HKLM; /CURRENT makes it the current
# saver, and the installed saver runs /s. The uninstaller then removes the
# files and the entry and keeps the options, and with /REMOVEOPTIONS leaves
# nothing of the program behind. Installed once more through its pages, its
# finish page makes it the current saver.
#
# The installer is GLIMMORA_INSTALLER (the one tools/package-windows.sh
# makes from both builds) or, without it, one made here from this build
# alone. Such a one-build installer for 32-bit Windows, run on 64-bit
# Windows (GLIMMORA_WINDOWS=wow64), must refuse and install nothing.
. "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init
unmanaged_windows

# The installer and uninstaller are 32-bit programs on either Windows.
WINE32=/usr/lib/wine/wine
SYS32=$WINEPREFIX/drive_c/windows/system32
INSTDIR="$WINEPREFIX/drive_c/Program Files/Glimmora 3D"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimmora 3D'
DESKTOP_KEY='HKCU\Control Panel\Desktop'
SAVER_PATH='C:\windows\System32\Glimmora3D.scr'

SETUP=${GLIMMORA_INSTALLER:-}
if [ -z "$SETUP" ]; then
  SETUP=$HARNESS_TMP/Glimmora3D-$HARNESS_VERSION-setup.exe
  if [ "$GLIMMORA_WINDOWS" = win64 ]; then KIND=SAVER64; else KIND=SAVER32; fi
  sed -e "s/@VERSION@/$HARNESS_VERSION/g" -e 's/\r*$/\r/' "$HARNESS_SOURCE/packaging/windows/README.txt" \
    >"$HARNESS_TMP/README.txt"
  makensis -V2 -DVERSION="$HARNESS_VERSION" -D$KIND="$HARNESS_BUILD" -DREADME="$HARNESS_TMP/README.txt" \
    -DICON="$HARNESS_SOURCE/resources/program/Glimmora3D.ico" -DOUTFILE="$SETUP" \
    "$HARNESS_SOURCE/packaging/windows/Glimmora3D.nsi" >"$HARNESS_TMP/makensis.log" 2>&1 \
    || { cat "$HARNESS_TMP/makensis.log"; echo "makensis failed"; exit 1; }
fi

# Every value of a registry key's value, blanks included ("" when absent).
reg_value() {
  "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v v="$2" '$1 == v { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]*/, ""); print }'
}
key_absent() { ! "$WINE" reg query "$1" >/dev/null 2>&1; }
# What of the program the prefix holds: files under C: (the prefix's own
# temporary files aside) and the registry's lines that name it.
traces() {
  (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -path './windows/temp' -prune -o -print | sort)
  local ROOT
  for ROOT in HKLM HKCU; do
    "$WINE" reg export "$ROOT" "$(win_path "$HARNESS_TMP/$ROOT.reg")" /y >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$HARNESS_TMP/$ROOT.reg" | tr -d '\r' | grep -i 'glimmora\|tarnwick' | sed "s/^/$ROOT: /"
  done
}
# Runs the uninstaller as Add/Remove Programs does; it copies itself away
# to delete its own folder, so the wait is for the folder to go.
uninstall() {
  "$WINE32" "$(win_path "$INSTDIR/Uninstall.exe")" /S "$@" >"$HARNESS_TMP/uninstall.log" 2>&1
  for _ in $(seq 1 300); do
    [ -e "$INSTDIR" ] || { sleep 0.5; return 0; }
    sleep 0.1
  done
  return 1
}

if [ "$GLIMMORA_WINDOWS" = wow64 ]; then
  traces >"$HARNESS_TMP/before.txt"
  "$WINE32" "$(win_path "$SETUP")" /S >"$HARNESS_TMP/setup.log" 2>&1
  CODE=$?
  check "an installer of the 32-bit saver alone refuses 64-bit Windows (exit code $CODE)" test "$CODE" -ne 0
  traces >"$HARNESS_TMP/after.txt"
  check "... and installs nothing" diff "$HARNESS_TMP/before.txt" "$HARNESS_TMP/after.txt"
  finish
fi

traces >"$HARNESS_TMP/before.txt"
"$WINE32" "$(win_path "$SETUP")" /S /CURRENT >"$HARNESS_TMP/setup.log" 2>&1
check "the silent install ends with 0" test $? -eq 0

# --- the files ----------------------------------------------------------------
check "the saver in the real System32, this build's" cmp "$HARNESS_BUILD/Glimmora3D.scr" "$SYS32/Glimmora3D.scr"
check "its .exe twin beside it" cmp "$HARNESS_BUILD/Glimmora3D.exe" "$SYS32/Glimmora3D.exe"
if [ "$GLIMMORA_WINDOWS" = win64 ]; then
  check "nothing in SysWOW64" bash -c "! ls '$WINEPREFIX/drive_c/windows/syswow64' | grep -qi glimmora"
  check "the folder in the 64-bit Program Files" test -d "$WINEPREFIX/drive_c/Program Files/Glimmora 3D"
fi
check "the read-me in the program's folder" grep -q "Glimmora 3D Screen Saver $HARNESS_VERSION" "$INSTDIR/README.txt"
check "... in CR LF lines" grep -q $'\r$' "$INSTDIR/README.txt"
check "the uninstaller in the program's folder" test -s "$INSTDIR/Uninstall.exe"

# --- the entry of the installed programs --------------------------------------
check "DisplayName" test "$(reg_value "$UNINSTALL_KEY" DisplayName)" = "Glimmora 3D Screen Saver"
check "DisplayVersion: the project's version" test "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$HARNESS_VERSION"
check "Publisher" test "$(reg_value "$UNINSTALL_KEY" Publisher)" = "Tarnwick Software"
check "DisplayIcon: the installed saver's icon" test "$(reg_value "$UNINSTALL_KEY" DisplayIcon)" = "$SAVER_PATH,0"
check "UninstallString: the uninstaller, quoted" \
  test "$(reg_value "$UNINSTALL_KEY" UninstallString)" = '"C:\Program Files\Glimmora 3D\Uninstall.exe"'
SIZE_KB=$(($(reg_value "$UNINSTALL_KEY" EstimatedSize)))
FILES_KB=$(( ($(stat -c %s "$SYS32/Glimmora3D.scr") + $(stat -c %s "$SYS32/Glimmora3D.exe")) / 1024 ))
check "EstimatedSize ($SIZE_KB KiB) counts the saver and its twin ($FILES_KB KiB)" \
  bash -c "[ $SIZE_KB -ge $FILES_KB ] && [ $SIZE_KB -le $((FILES_KB * 2)) ]"
check "/CURRENT: it is the current screen saver" test "$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)" = "$SAVER_PATH"
check "... and screen saving is on" test "$(reg_value "$DESKTOP_KEY" ScreenSaveActive)" = 1

# --- the installed saver runs -------------------------------------------------
win_start "$SAVER_PATH" /s
check "the installed saver's first frame appears" wait_frame 90
send_keys q
check "a key ends it" wait_exit 30
check "... with 0" test "$EXIT_CODE" = 0

# --- uninstalling ---------------------------------------------------------------
reg_set "$KEY" Sound REG_DWORD 0
check "the silent uninstall ends" uninstall
check "the saver is gone" test ! -e "$SYS32/Glimmora3D.scr"
check "its twin is gone" test ! -e "$SYS32/Glimmora3D.exe"
check "the program's folder is gone" test ! -e "$INSTDIR"
check "the entry of the installed programs is gone" key_absent "$UNINSTALL_KEY"
check "it is no longer the current saver" test -z "$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)"
check "without /REMOVEOPTIONS the options stay" test "$(reg_value "$KEY" Sound)" = 0x0

"$WINE32" "$(win_path "$SETUP")" /S >"$HARNESS_TMP/setup.log" 2>&1
check "installed again" test -s "$SYS32/Glimmora3D.scr"
check "... without /CURRENT the current saver is left alone" test -z "$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)"

# Once more as a user installs, over the installed one: Next, Install, and
# Finish with the finish page's boxes as they come (both ticked).
"$WINE32" "$(win_path "$SETUP")" >"$HARNESS_TMP/setup-gui.log" 2>&1 &
SETUP_PID=$!
HARNESS_PIDS+=("$SETUP_PID")
check "the installer's window opens" wait_window "Glimmora 3D $HARNESS_VERSION Setup" 60
sleep 1
send_keys Return   # the welcome page's Next
sleep 2
send_keys Return   # the folder page's Install
sleep 5            # copying takes about a second
send_keys Return   # Finish
check "Finish closes the installer" wait_gone "$SETUP_PID" 30
check "... and, ticked, makes it the current screen saver" \
  test "$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)" = "$SAVER_PATH"
check "the uninstall with /REMOVEOPTIONS ends" uninstall /REMOVEOPTIONS
check "the options are gone" key_absent "$KEY"
traces >"$HARNESS_TMP/after.txt"
check "nothing of the program is left in the prefix" diff "$HARNESS_TMP/before.txt" "$HARNESS_TMP/after.txt"
finish
