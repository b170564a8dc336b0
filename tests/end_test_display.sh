#!/usr/bin/env bash
# end_test_display.sh STATE_DIR WINE_PREFIX: ends what the Windows build's test programs
# shared: the prefix's Wine server (and its desktop, which belongs to the display), then
# the Xvfb that tests/test_display.sh started. Run alone, after the window tests.
set -euo pipefail
state=$1
export WINEPREFIX=$2
mkdir -p "$state"
exec 9>"$state/lock"
flock 9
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
