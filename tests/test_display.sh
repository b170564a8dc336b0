#!/usr/bin/env bash
# test_display.sh start|stop STATE_DIR: the one Xvfb the Windows build's window tests
# share (a CTest fixture). Wine's desktop process lives on the display of the first
# window it serves; one display for the whole run keeps it alive from test to test.
# start: Xvfb on a display number it picks itself (-displayfd), detached; its number
# and process id go into STATE_DIR. stop: ends that Xvfb.
set -euo pipefail
state=$2
case $1 in
start)
  mkdir -p "$state"
  rm -f "$state/display" "$state/pid"
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display.new" </dev/null >/dev/null 2>&1 &
  echo $! > "$state/pid"
  for _ in $(seq 200); do
    [ -s "$state/display.new" ] && break
    sleep 0.05
  done
  [ -s "$state/display.new" ] || { echo "test_display.sh: Xvfb did not start" >&2; exit 1; }
  mv "$state/display.new" "$state/display"
  ;;
stop)
  [ -f "$state/pid" ] && kill "$(cat "$state/pid")" 2>/dev/null || true
  rm -f "$state/display" "$state/pid"
  ;;
*)
  echo "usage: test_display.sh start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
