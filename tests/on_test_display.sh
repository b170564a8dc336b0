#!/usr/bin/env bash
# on_test_display.sh STATE_DIR COMMAND [ARG...]: runs COMMAND on the Xvfb the Windows
# build's test programs share (tests/test_display.sh), starting it if it is not running. Its output goes through a file: a Wine desktop
# process that the command starts would otherwise keep the caller's pipe open after the
# command ends.
set -euo pipefail
state=$1
shift
"$(dirname "$0")/test_display.sh" "$state"
export DISPLAY=:$(head -n1 "$state/display")
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
"$@" >"$output" 2>&1 </dev/null || status=$?
cat "$output"
exit "$status"
