#!/bin/bash
# Glimmora3D.scr /s on a desk of two monitors (Xephyr with two screens
# joined by Xinerama, inside the harness's Xvfb): in every choice of the
# Monitors value the run covers both monitors from its first frame and
# keeps the display's mode; each monitor its own scene shows different
# pictures, one scene spans both, primary only leaves the second black. A
# button on the second monitor ends the run. The settings dialog on this
# desk offers no mode and shows the stored choice.
. "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init
. "$GLIMMORA_SOURCE/tests/linux/two_monitors.sh"
check "two monitors are up" start_two_monitors "$HARNESS_TMP"
read -r W H <<<"$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')"
size() { xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p'; }
unmanaged_windows
# Xephyr's RandR shows one output for both screens; Wine then sees one
# monitor. Without RandR it asks Xinerama, which shows both (a real X
# server of several monitors shows them both ways).
# The desktop process that the first Wine command started has read the
# monitors already: it starts again with the setting.
reg_set 'HKCU\Software\Wine\X11 Driver' UseXRandR REG_SZ N
/usr/lib/wine/wineserver -k
/usr/lib/wine/wineserver -w
install_saver "$HARNESS_TMP/saver"

many_colours() { [ "$(convert "$1" -format %k info:)" -gt 200 ]; }
black() { [ "$(convert "$1" -format '%[fx:maxima]' info:)" = 0 ]; }
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }

for C in 0 1 2; do
  NAME=$(echo "each span primary" | cut -d' ' -f$((C + 1)))
  reg_set "$KEY" Monitors REG_DWORD $C
  win_start "$SCR" /s
  check "$NAME: the first frame appears" wait_frame 90
  sleep 2
  screenshot "$HARNESS_TMP/$NAME.png"
  crop_monitor "$HARNESS_TMP/$NAME.png" left "$HARNESS_TMP/$NAME-left.png"
  crop_monitor "$HARNESS_TMP/$NAME.png" right "$HARNESS_TMP/$NAME-right.png"
  check "$NAME: the primary monitor shows the scene" many_colours "$HARNESS_TMP/$NAME-left.png"
  if [ $C = 2 ]; then
    check "$NAME: the second monitor is black" black "$HARNESS_TMP/$NAME-right.png"
  else
    check "$NAME: the second monitor shows the scene" many_colours "$HARNESS_TMP/$NAME-right.png"
  fi
  check "$NAME: the display keeps its size" test "$(size)" = "$W $H"
  xdotool mousemove $((LEFT_W + 60)) 60 click 1
  check "$NAME: a button on the second monitor ends the run within 2 s" wait_exit 2
done
convert "$HARNESS_TMP/each-left.png" -crop ${RIGHT_W}x${RIGHT_H}+0+0 +repage "$HARNESS_TMP/each-corner.png"
check "each: the two monitors show different pictures" differ "$HARNESS_TMP/each-corner.png" "$HARNESS_TMP/each-right.png"
# --- the settings dialog on two monitors ---------------------------------------
TITLE="Glimmora 3D Screen Saver"
win_start "$SCR" /c
check "/c shows the settings dialog" wait_window "$TITLE" 90
sleep 1
probe "$TITLE" >"$HARNESS_TMP/dialog.txt"
check "the colour depth list says the desktop's is kept" grep -q "^ComboBox|Desktop's|.*enabled 0|" "$HARNESS_TMP/dialog.txt"
check "the resolution list says so too" grep -q '^ComboBox|Kept|.*enabled 0|' "$HARNESS_TMP/dialog.txt"
check "the monitors list shows the stored choice" grep -q '^ComboBox|Primary Only|' "$HARNESS_TMP/dialog.txt"
send_keys Escape
check "Escape closes it" wait_exit 10
finish
