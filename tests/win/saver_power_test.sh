#!/bin/bash
# The saver while the display is off: PowerProbe.exe runs the saver (/s) in
# its own process and sends its power window the display state as the
# system does (WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
# GUID_CONSOLE_DISPLAY_STATE). While the display is off the run draws
# nothing (its CPU time drops to almost none), when it comes back the
# frames go on, and a key ends the run at once even while it is dark.
. "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init
unmanaged_windows

BOX=$HARNESS_TMP/power
mkdir -p "$BOX"
HZ=$(getconf CLK_TCK)
# CPU time of the run over three seconds, in hundredths of a second.
cpu_over_3s() {
  local T0 T1
  T0=$(cpu_ticks "$WIN_PID")
  sleep 3
  T1=$(cpu_ticks "$WIN_PID")
  echo $(((T1 - T0) * 100 / HZ))
}
# Asks the probe for a display state and waits until it was sent.
display() {
  rm -f "$BOX/$1.sent"
  touch "$BOX/$1"
  for _ in $(seq 1 100); do [ -e "$BOX/$1.sent" ] && return 0; sleep 0.1; done
  return 1
}

win_start PowerProbe.exe "$(win_path "$BOX")"
check "the saver draws" wait_frame 90
check "its power window is there" test -e "$BOX/ready"
sleep 2
LIT=$(cpu_over_3s)
check "the display goes off" display off
sleep 1
DARK=$(cpu_over_3s)
screenshot "$HARNESS_TMP/dark1.png"
sleep 1
screenshot "$HARNESS_TMP/dark2.png"
check "the display comes back" display on
sleep 1
RELIT=$(cpu_over_3s)
screenshot "$HARNESS_TMP/lit1.png"
sleep 0.5
screenshot "$HARNESS_TMP/lit2.png"
echo "CPU over 3 s: lit $LIT, dark $DARK, lit again $RELIT (hundredths of a second)"
check "while dark the run costs almost nothing" test $((DARK * 5)) -lt "$LIT"
check "... and the picture stands still" test "$(compare -metric AE "$HARNESS_TMP/dark1.png" "$HARNESS_TMP/dark2.png" null: 2>&1 | cut -d' ' -f1)" = 0
check "back on, the frames go on" test $((RELIT * 2)) -gt "$LIT"
check "... and the picture moves" test "$(compare -metric AE "$HARNESS_TMP/lit1.png" "$HARNESS_TMP/lit2.png" null: 2>&1 | cut -d' ' -f1)" != 0

check "dark again" display off
sleep 1
START=$(date +%s%N)
send_keys space
wait_exit 10
check "a key ends the dark run" test "$EXIT_CODE" = 0
check "... within a second" test $((($(date +%s%N) - START) / 1000000)) -lt 1000
finish
