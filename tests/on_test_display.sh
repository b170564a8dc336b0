#!/usr/bin/env bash
# on_test_display.sh STATE_DIR COMMAND [ARG...]: runs COMMAND on the window tests'
# shared Xvfb (tests/test_display.sh), or without a display when none is running (the
# tests are then only listed). Its output goes through a file: a Wine desktop process
# that the command starts would otherwise keep the caller's pipe open after the
# command ends.
set -euo pipefail
state=$1
shift
if [ -s "$state/display" ]; then
  export DISPLAY=:$(head -n1 "$state/display")
else
  unset DISPLAY
fi
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
"$@" >"$output" 2>&1 </dev/null || status=$?
cat "$output"
exit "$status"
