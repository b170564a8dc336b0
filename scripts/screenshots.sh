#!/usr/bin/env bash
# Screenshots for docs/: the main window, the success message as a task dialog
# and as the classic dialog, and the error box, each taken under a private Xvfb.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (build first: scripts/run.sh or cmake --build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$root/docs
bin=$build/bin
[ -x "$bin/Ordinex" ] || { echo "screenshots.sh: $bin/Ordinex is missing; build first" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
unset QT_QPA_PLATFORM

# A program folder without the common-controls stand-in shows the classic dialog.
mkdir -p "$work/classic"
cp "$bin/Ordinex" "$bin/kernel32.so" "$work/classic/"

wait_for() { xdotool search --sync --onlyvisible --name "$1" | head -n1; }
shoot() { sleep 0.3; import -window "$1" "$out/$2"; echo "docs/$2"; }
start() { # start PROGRAM -> window id of the main window
  (cd "$work/run" && exec "$1" >/dev/null 2>&1) &
  pids+=($!)
  wait_for '^Ordinex$'
}
type_into() { # type_into WINDOW X Y TEXT
  xdotool mousemove --window "$1" "$2" "$3" click 1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$4"
}

rm -rf "$work/run"; cp -r "$root/examples" "$work/run"

w=$(start "$bin/Ordinex")
shoot "$w" main-window.png
xdotool mousemove --window "$w" 300 46 key Return
m=$(wait_for '^Information$')
shoot "$m" success-task-dialog.png
xdotool mousemove --window "$m" 10 10 key Return
type_into "$w" 300 46 missing.po
xdotool key Return
e=$(wait_for '^Ordinex$' | grep -v "^$w\$" || true)
for _ in $(seq 50); do
  e=$(xdotool search --onlyvisible --name '^Ordinex$' | grep -v "^$w\$" | head -n1 || true)
  [ -n "$e" ] && break; sleep 0.1
done
shoot "$e" error-box.png
xdotool mousemove --window "$e" 10 10 key Return
xdotool mousemove --window "$w" 20 120 key Escape
sleep 0.5

w=$(start "$work/classic/Ordinex")
xdotool mousemove --window "$w" 300 46 key Return
m=$(wait_for '^Information$')
shoot "$m" success-classic-dialog.png
xdotool mousemove --window "$m" 10 10 key Return
xdotool mousemove --window "$w" 20 120 key Escape
