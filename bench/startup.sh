#!/usr/bin/env bash
# Start-up benchmark: time from launch to the main window mapped, Ordinex against its
# own window written by hand, on both platforms, each under a private Xvfb server:
# - Linux: Ordinex against form-window (Qt Widgets: the same controls, fonts and icon,
#   no templates and no component layer); an empty Qt window is timed too, for information;
# - Windows, when the Windows build is there: Ordinex.exe under Wine against
#   form-window.exe (user32: the same controls, font, icon and manifest, compiled here
#   with the build's cross compiler), in a private Wine prefix.
# The two of a pair run back to back, in the order A B, then B A in the next round, so
# that neither always comes first; each round gives one ratio Ordinex / hand-written,
# and the median of these ratios (with the least and the greatest) is the result.
# Usage: bench/startup.sh [BUILD_DIR [ROUNDS [WINDOWS_BUILD_DIR]]]
# Exit status 1 if a median ratio misses the target (at most 1.05).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-30}
windows_build=${3:-$root/build-windows}
[ -d "$windows_build" ] && windows_build=$(cd "$windows_build" && pwd)
bin=$build/bin
for f in time-to-map minimal-window form-window Ordinex; do
  [ -x "$bin/$f" ] || { echo "startup.sh: $bin/$f is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
prefix=
cleanup() {
  [ -n "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work" "$work.lock"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
unset QT_QPA_PLATFORM
cd "$work"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# pairs NAME ROUNDS A-COMMAND... -- B-COMMAND...: times A and B ROUNDS times in pairs
# (A B, B A, A B...) into NAME.a, NAME.b and NAME.ratio (B / A of each pair).
pairs() {
  local name=$1 n=$2 a=() b=() i ta tb
  shift 2
  while [ "$1" != -- ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  "${a[@]}" >/dev/null; "${b[@]}" >/dev/null # warm: the file cache, and Wine's server
  : > "$name.a"; : > "$name.b"; : > "$name.ratio"
  for i in $(seq "$n"); do
    if [ $((i % 2)) = 1 ]; then ta=$("${a[@]}"); tb=$("${b[@]}"); else tb=$("${b[@]}"); ta=$("${a[@]}"); fi
    echo "$ta" >> "$name.a"; echo "$tb" >> "$name.b"
    awk -v a="$ta" -v b="$tb" 'BEGIN {printf "%.4f\n", b / a}' >> "$name.ratio"
  done
}

# report NAME A-LABEL B-LABEL: the medians and the paired ratio; false when it misses.
report() {
  local name=$1 ma mb r lo hi
  ma=$(median < "$name.a"); mb=$(median < "$name.b"); r=$(median < "$name.ratio")
  lo=$(sort -n "$name.ratio" | head -n1); hi=$(sort -n "$name.ratio" | tail -n1)
  awk -v ma="$ma" -v mb="$mb" -v r="$r" -v lo="$lo" -v hi="$hi" -v n="$rounds" -v la="$2" -v lb="$3" 'BEGIN {
    printf "  %-28s %8.1f ms (median of %d)\n", la, ma / 1000, n
    printf "  %-28s %8.1f ms (median of %d)\n", lb, mb / 1000, n
    printf "  paired ratio, median        %8.3f x  (min %.3f, max %.3f; target at most 1.05 x)\n", r, lo, hi
    exit (r <= 1.05) ? 0 : 1
  }'
}

status=0
echo "launch to window mapped, Linux (Qt Widgets)"
pairs linux "$rounds" "$bin/time-to-map" "$bin/form-window" -- "$bin/time-to-map" "$bin/Ordinex"
report linux "hand-written Qt window" "Ordinex" || status=1
for _ in $(seq "$rounds"); do "$bin/time-to-map" "$bin/minimal-window"; done > minimal.txt
awk -v m="$(median < minimal.txt)" 'BEGIN {printf "  %-28s %8.1f ms (for information)\n", "empty Qt window", m / 1000}'

if [ ! -x "$windows_build/bin/Ordinex.exe" ]; then
  echo "no Ordinex.exe in $windows_build: the Windows start-up is not timed"
  exit "$status"
fi
mingw=i686-w64-mingw32
icon=$windows_build/app/ordinex.ico
[ -f "$icon" ] || { echo "startup.sh: $icon is missing; build the Windows program first" >&2; exit 1; }
printf '1 24 "%s"\nMAINICON ICON "%s"\n' "$root/resources/Ordinex.exe.manifest" "$icon" > form-window.rc
"$mingw-windres" form-window.rc -O coff -o form-window-res.o
"$mingw-g++" -O2 -std=c++20 -municode -mwindows -static -DUNICODE -D_UNICODE \
  "$root/bench/startup/form_window_win32.cpp" form-window-res.o -o form-window.exe

# A private prefix, readied for windows as the build's is (fonts, frames drawn by Wine).
prefix=$work/wine
"$root/scripts/setup-wine-prefix.sh" "$prefix"
mkdir -p run && cp "$root/examples/default.po" run/
wine_run=("$root/cmake/toolchains/wine-run.sh" "$prefix")
echo "launch to window mapped, Windows (Wine $(wine --version 2>/dev/null))"
pairs wine "$rounds" "$bin/time-to-map" --name Ordinex "${wine_run[@]}" "$work/form-window.exe" -- \
  "$bin/time-to-map" --name Ordinex "${wine_run[@]}" "$windows_build/bin/Ordinex.exe"
report wine "hand-written user32 window" "Ordinex.exe" || status=1
exit "$status"
