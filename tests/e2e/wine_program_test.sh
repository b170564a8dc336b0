#!/usr/bin/env bash
# Ordinex.exe used as a person would, under Wine on an Xvfb: both names typed,
# Enter pressed, the output checked byte for byte, the "Information" message closed;
# then a missing input: the error box titled "Ordinex" appears and the output stays as
# it was; Esc ends the program with status 0. The prefix has Wine draw the window frames
# itself (scripts/setup-wine-prefix.sh), so a window's X window holds its frame: points
# in the client area are offset by the frame's left border and caption.
# Usage: wine_program_test.sh BUILD_DIR SOURCE_DIR [--on-this-display]
# With --on-this-display it runs on the display DISPLAY names (CTest runs it on the Windows
# tests' shared Xvfb, tests/on_test_display.sh): the prefix's Wine server keeps its desktop
# on the display of the program that started it, and a desktop left on a private Xvfb that
# has ended would break the windows of every later test program of the prefix.
set -euo pipefail
build=$1
source=$2
own_display=true
[ "${3:-}" = --on-this-display ] && own_display=false
exe=$build/bin/Ordinex.exe
fixtures=$source/tests/fixtures

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

if $own_display; then
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not report a display"
  export DISPLAY=:$(head -n1 "$work/display")
fi

mkdir "$work/run"
cp "$fixtures/sq.po" "$work/run/in.po"
(cd "$work/run" && exec "$source/cmake/toolchains/wine-run.sh" "$build/wine" "$exe") &
program=$!
pids+=($program)

find_window() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n1; }
# The windows named like the main window, but for the main window itself.
other_window() {
  for _ in $(seq 200); do
    local found
    found=$(xdotool search --onlyvisible --name "$1" | grep -vx "$2" | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}
# The main window's frame: a 3-pixel dialog border and a 19-pixel caption.
frame_left=3 frame_top=22
type_into() { # WINDOW X Y TEXT: replaces the text of the edit at client point X, Y
  xdotool mousemove --window "$1" $(($2 + frame_left)) $(($3 + frame_top)) click 1
  xdotool key End shift+Home
  xdotool type --delay 20 "$4"
}

main=$(find_window '^Ordinex$')
[ -n "$main" ] || fail "the main window did not appear"
size=$(xdotool getwindowgeometry "$main" | sed -n 's/ *Geometry: //p')
[ "$size" = $((529 + 2 * frame_left))x$((138 + frame_top + frame_left)) ] ||
  fail "the main window is $size: not a 529x138 client area in a dialog frame"

type_into "$main" 300 46 in.po
type_into "$main" 300 74 out.po
xdotool key Return
message=$(find_window '^Information$')
[ -n "$message" ] || fail "no \"Information\" window appeared"
cmp "$work/run/out.po" "$fixtures/expected/sq.po" || fail "the output differs from the expected conversion"
cmp "$work/run/in.po" "$fixtures/sq.po" || fail "the input changed"
xdotool mousemove --window "$message" 10 10 key Return
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Information$' >/dev/null || break; sleep 0.1; done

type_into "$main" 300 46 missing.po
xdotool key Return
error=$(other_window '^Ordinex$' "$main")
[ -n "$error" ] || fail "no error box titled \"Ordinex\" appeared"
cmp "$work/run/out.po" "$fixtures/expected/sq.po" || fail "the output changed after the failed conversion"
xdotool mousemove --window "$error" 10 10 key Return
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Ordinex$' | grep -qvx "$main" || break; sleep 0.1; done

xdotool mousemove --window "$main" $((20 + frame_left)) $((120 + frame_top)) key Escape
for _ in $(seq 300); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not end on Esc"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "passed"
