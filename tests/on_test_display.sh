#!/usr/bin/env bash
# on_test_display.sh STATE_DIR COMMAND [ARG...]: runs COMMAND on the window tests'
# shared Xvfb (tests/test_display.sh), or without a display when none is running (the
# tests are then only listed).
set -euo pipefail
state=$1
shift
if [ -s "$state/display" ]; then
  export DISPLAY=:$(head -n1 "$state/display")
else
  unset DISPLAY
fi
exec "$@"
