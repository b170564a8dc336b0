#!/usr/bin/env bash
# Screenshots for docs/: the main window, the success message as a task dialog
# and as the classic dialog, and the error box, each taken under a private Xvfb;
# then the same windows of Ordinex.exe under Wine (windows-*.png) when the Windows
# build is there.
# Usage: scripts/screenshots.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]
#   (build first: scripts/run.sh or cmake --build, and scripts/build-windows.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
windows_build=${2:-$root/build-windows}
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
  xdotool key --clearmodifiers End shift+Home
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

[ -x "$windows_build/bin/Ordinex.exe" ] || { echo "screenshots.sh: no Ordinex.exe in $windows_build; Windows shots skipped"; exit 0; }
windows_build=$(cd "$windows_build" && pwd)
# Wine draws the window frames itself in the Windows build's prefix
# (scripts/setup-wine-prefix.sh): the main window's client area starts 3, 22 into it.
win() { "$root/cmake/toolchains/wine-run.sh" "$windows_build/wine" "$@"; }
win_type() { # WINDOW X Y TEXT, X and Y in the client area
  xdotool mousemove --window "$1" $(($2 + 3)) $(($3 + 22)) click 1
  xdotool key --clearmodifiers End shift+Home
  xdotool type --delay 5 "$4"
}
rm -rf "$work/run"; cp -r "$root/examples" "$work/run"
(cd "$work/run" && exec "$root/cmake/toolchains/wine-run.sh" "$windows_build/wine" "$windows_build/bin/Ordinex.exe" >/dev/null 2>&1) &
pids+=($!)
w=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ordinex$' | head -n1)
shoot "$w" windows-main-window.png
xdotool key Return
m=$(timeout 60 xdotool search --sync --onlyvisible --name '^Information$' | head -n1)
shoot "$m" windows-task-dialog.png
xdotool key Return
sleep 0.3
win_type "$w" 300 46 missing.po
xdotool key Return
e=
for _ in $(seq 100); do
  e=$(xdotool search --onlyvisible --name '^Ordinex$' | grep -v "^$w\$" | head -n1 || true)
  [ -n "$e" ] && break; sleep 0.1
done
shoot "$e" windows-error-box.png
xdotool key Return
sleep 0.3
xdotool key Escape
sleep 1

# The main window at 96, 120, 144 and 192 pixels per inch (windows-main-window-<dpi>.png),
# in a private prefix whose screen resolution (LogPixels) is set before each start, on a
# screen as large as one of 192 pixels per inch is.
[ "${ORDINEX_SCREENSHOTS_DPI:-yes}" = yes ] || exit 0
dpi_prefix=$work/wine-dpi
exec 4> "$work/display-dpi"
Xvfb -displayfd 4 -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display-dpi" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display-dpi")
"$root/scripts/setup-wine-prefix.sh" "$dpi_prefix"
for dpi in 96 120 144 192; do
  "$root/cmake/toolchains/wine-run.sh" "$dpi_prefix" reg add 'HKCU\Control Panel\Desktop' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  WINEPREFIX=$dpi_prefix wineserver -k || true
  WINEPREFIX=$dpi_prefix wineserver -w || true
  (cd "$work/run" && exec "$root/cmake/toolchains/wine-run.sh" "$dpi_prefix" "$windows_build/bin/Ordinex.exe" >/dev/null 2>&1) &
  pids+=($!)
  w=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ordinex$' | head -n1)
  shoot "$w" "windows-main-window-$dpi.png"
  xdotool key Escape
  sleep 1
done
WINEPREFIX=$dpi_prefix wineserver -k || true
