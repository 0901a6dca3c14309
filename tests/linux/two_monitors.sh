# Sourced by the tests that need a desk of two monitors: an X server whose
# clients see two monitors side by side (Xephyr inside the X server of
# $DISPLAY, one -screen each, joined by Xinerama), the left one the
# primary and larger than the right one, which is shorter (the part under
# it is on no monitor).
#
#   start_two_monitors TMPDIR     sets DISPLAY to it, TWO_MONITORS_PID to
#                                 its process; returns 1 when it did not
#                                 come up
# The monitors, as LEFT_W x LEFT_H at 0,0 and RIGHT_W x RIGHT_H at LEFT_W,0.
LEFT_W=320 LEFT_H=240 RIGHT_W=256 RIGHT_H=192
start_two_monitors() {
  local DIR=$1 I
  Xephyr -displayfd 5 -screen ${LEFT_W}x${LEFT_H} -screen ${RIGHT_W}x${RIGHT_H} +xinerama -ac -noreset \
    -nolisten tcp 5>"$DIR/xephyr.display" >"$DIR/xephyr.log" 2>&1 &
  TWO_MONITORS_PID=$!
  for I in $(seq 100); do [ -s "$DIR/xephyr.display" ] && break; sleep 0.1; done
  [ -s "$DIR/xephyr.display" ] || return 1
  export DISPLAY=:$(head -1 "$DIR/xephyr.display")
  xdpyinfo -ext XINERAMA 2>/dev/null | grep -q "head #1: ${RIGHT_W}x${RIGHT_H} @ ${LEFT_W},0"
}
# The part of a root-window picture on each monitor: crop_monitor IN left|right OUT
crop_monitor() {
  case $2 in
    left) convert "$1" -crop ${LEFT_W}x${LEFT_H}+0+0 +repage "$3" ;;
    right) convert "$1" -crop ${RIGHT_W}x${RIGHT_H}+${LEFT_W}+0 +repage "$3" ;;
  esac
}
