#!/bin/bash
# The saver's frame pace under Wine in Xvfb with a driver that accepts the
# swap interval and does not honour it (Mesa with vblank_mode=0; without
# it Xvfb's own 60 Hz pace of presented frames would hide the cap): by
# default the frames are held to the display's refresh (at most about 60
# a second) and cost less CPU time than the same run with the cap off
# (MaxFps -1); a cap of the user's own (MaxFps 20) holds too. The frames a
# second come from the run's log line, the CPU time from /proc over four
# seconds of the run.
HARNESS_SCREEN_SIZE=${HARNESS_SCREEN_SIZE:-160x120}
export vblank_mode=${vblank_mode:-0}
. "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
harness_init
unmanaged_windows

install_saver "$HARNESS_TMP/saver"
DIR=$SAVER_DIR
printf '[System]\r\nLog=1\r\n' >"$DIR/Glimmora3D.ini"
reg_set "$KEY" DesktopOnly REG_DWORD 1

# One run with MaxFps $1: prints "FRAMES_A_SECOND CPU_PERCENT".
paced_run() {
  # As a DWORD: -1 is 0xffffffff.
  reg_set "$KEY" MaxFps REG_DWORD "$(printf "0x%x" $(($1 & 0xffffffff)))"
  rm -f "$DIR/Glimmora3D.log"
  win_start "$SCR" /s
  wait_frame 90 || { echo "0 0"; return; }
  sleep 2
  local T0 T1 HZ
  HZ=$(getconf CLK_TCK)
  T0=$(cpu_ticks "$WIN_PID")
  sleep 4
  T1=$(cpu_ticks "$WIN_PID")
  send_keys space
  wait_exit 15
  local FPS
  FPS=$(tr -d '\0' <"$DIR/Glimmora3D.log" | tr -d '\r' | sed -n 's/^Full Screen mode: .*FPS: *//p' | tail -n 1)
  echo "${FPS:-0} $(((T1 - T0) * 100 / HZ / 4))"
}

read -r CAPPED_FPS CAPPED_CPU <<<"$(paced_run 0)"
read -r FREE_FPS FREE_CPU <<<"$(paced_run -1)"
read -r USER_FPS USER_CPU <<<"$(paced_run 20)"
echo "capped to the refresh: $CAPPED_FPS frames/s, $CAPPED_CPU% CPU; no cap: $FREE_FPS frames/s, $FREE_CPU% CPU;" \
  "MaxFps 20: $USER_FPS frames/s, $USER_CPU% CPU"
check "by default the frames are held to the refresh" test "$CAPPED_FPS" -ge 20 -a "$CAPPED_FPS" -le 62
# A busy machine may not draw much more than the refresh even without the
# cap; the comparison then says nothing.
if [ "$FREE_FPS" -gt 75 ]; then
  check "without the cap they come faster" test "$FREE_FPS" -gt $((CAPPED_FPS + CAPPED_FPS / 4))
  check "... and cost more CPU time" test "$FREE_CPU" -gt "$CAPPED_CPU"
else
  echo "skipped: without the cap this machine drew only $FREE_FPS frames a second now"
fi
check "a cap of the user's own holds" test "$USER_FPS" -ge 15 -a "$USER_FPS" -le 21
finish
