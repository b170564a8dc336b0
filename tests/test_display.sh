#!/usr/bin/env bash
# test_display.sh STATE_DIR: makes sure the one Xvfb that the Windows build's test
# programs share is running (tests/on_test_display.sh calls it before each). Started on
# a display number it picks itself (-displayfd), detached; its number and process id
# are kept in STATE_DIR. It does not end with its last client: between two programs
# it may have none, and a Wine desktop started on a server just gone leaves every later
# window of the prefix unable to be made. tests/end_test_display.sh ends it, with the
# prefix's server, after the window tests (a CTest cleanup fixture).
set -euo pipefail
state=$1
mkdir -p "$state"
exec 9>"$state/lock"
flock 9
if [ -s "$state/display" ] && [ -s "$state/pid" ] && kill -0 "$(cat "$state/pid")" 2>/dev/null; then
  exit 0
fi
rm -f "$state/display" "$state/pid"
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display.new" \
  </dev/null >/dev/null 2>&1 9>&- &
echo $! > "$state/pid"
for _ in $(seq 200); do
  [ -s "$state/display.new" ] && break
  sleep 0.05
done
[ -s "$state/display.new" ] || { echo "test_display.sh: Xvfb did not start" >&2; exit 1; }
mv "$state/display.new" "$state/display"
