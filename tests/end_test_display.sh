#!/usr/bin/env bash
# end_test_display.sh [--locked] STATE_DIR WINE_PREFIX: ends what the Windows build's
# test programs shared: the prefix's Wine server (and its desktop, which belongs to the
# display), then the Xvfb that tests/test_display.sh started. Its watchdog runs it, with
# the locks already held (--locked), once no test program has used the display for a
# while; run by hand, it waits for the test programs running.
set -euo pipefail
locked=false
if [ "$1" = --locked ]; then locked=true; shift; fi
state=$1
export WINEPREFIX=$2
mkdir -p "$state"
if ! $locked; then
  # The users lock first: a test program holds it while it waits for the state lock.
  exec 8>>"$state/users"
  flock -x 8
  exec 9>"$state/lock"
  flock 9
fi
if [ -d "$WINEPREFIX" ]; then
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
fi
if [ -s "$state/pid" ]; then
  pid=$(cat "$state/pid")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
fi
rm -f "$state/display" "$state/pid"
