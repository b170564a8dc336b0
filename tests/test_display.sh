#!/usr/bin/env bash
# test_display.sh STATE_DIR WINE_PREFIX: makes sure the one Xvfb that the Windows build's
# test programs share is running (tests/on_test_display.sh calls it before each). Started
# on a display number it picks itself (-displayfd), detached; its number and process id
# are kept in STATE_DIR. Between two programs it may have no client, so it does not end
# with its last one; a watchdog started with it ends it, together with the prefix's Wine
# server (whose desktop process belongs to the display), once no test program has held
# STATE_DIR/users for a few seconds, whatever order the tests run in
# (tests/end_test_display.sh).
set -euo pipefail
state=$1
prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$state"
exec 9>"$state/lock"
flock 9
if [ -s "$state/display" ] && [ -s "$state/pid" ] && kill -0 "$(cat "$state/pid")" 2>/dev/null; then
  exit 0
fi
rm -f "$state/display" "$state/pid"
# A Wine server still running for the prefix has its desktop on another display (one
# gone, or a script's own): the windows of a desktop on a server gone cannot be made, so
# it ends first, and the next program starts one with its desktop here.
if [ -d "$prefix" ]; then
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
fi
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display.new" \
  </dev/null >/dev/null 2>&1 9>&- &
xvfb=$!
echo "$xvfb" > "$state/pid"
for _ in $(seq 200); do
  [ -s "$state/display.new" ] && break
  sleep 0.05
done
[ -s "$state/display.new" ] || { echo "test_display.sh: Xvfb did not start" >&2; exit 1; }
mv "$state/display.new" "$state/display"

# The watchdog: every second, under the state lock, whether a test program holds the
# users lock; after five idle seconds in a row it ends the server and the display.
setsid bash -c '
  state=$1 prefix=$2 xvfb=$3 here=$4 idle=0
  while sleep 1; do
    exec 9>"$state/lock"
    flock 9
    if ! [ "$(cat "$state/pid" 2>/dev/null)" = "$xvfb" ] || ! kill -0 "$xvfb" 2>/dev/null; then
      exit 0 # ended, or replaced, by someone else
    fi
    exec 8>>"$state/users"
    if flock -n -x 8; then idle=$((idle + 1)); else idle=0; fi
    if [ "$idle" -ge 5 ]; then
      exec "$here/end_test_display.sh" --locked "$state" "$prefix"
    fi
    exec 8>&- 9>&-
  done
' watchdog "$state" "$prefix" "$xvfb" "$here" </dev/null >/dev/null 2>&1 9>&- &
