#!/usr/bin/env bash
# on_test_display.sh STATE_DIR WINE_PREFIX COMMAND [ARG...]: runs COMMAND on the Xvfb the
# Windows build's test programs share (tests/test_display.sh), starting it if it is not
# running. While COMMAND runs this script holds a shared lock on STATE_DIR/users, which
# tells the display's watchdog that it is in use. The output goes through a file: a Wine
# desktop process that the command starts would otherwise keep the caller's pipe open
# after the command ends.
set -euo pipefail
state=$1
prefix=$2
shift 2
mkdir -p "$state"
exec 8>>"$state/users"
flock -s 8
"$(dirname "$0")/test_display.sh" "$state" "$prefix" 8>&-
export DISPLAY=:$(head -n1 "$state/display")
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
# The lock stays with this shell: nothing the command leaves running (Wine's server) holds it.
"$@" >"$output" 2>&1 </dev/null 8>&- || status=$?
cat "$output"
exit "$status"
