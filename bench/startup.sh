#!/usr/bin/env bash
# Start-up benchmark: time from launch to the main window mapped, Ordinex against
# its own window written by hand on Qt Widgets (form-window: the same controls,
# fonts and icon, no templates and no component layer), alternating in one run
# under a private Xvfb server. An empty Qt window is timed too, for information.
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS]   Exit status 1 if the target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-30}
bin=$build/bin
for f in time-to-map minimal-window form-window Ordinex; do
  [ -x "$bin/$f" ] || { echo "startup.sh: $bin/$f is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
unset QT_QPA_PLATFORM

cd "$work"
# One warm-up launch of each, so all start from a warm file cache.
"$bin/time-to-map" "$bin/minimal-window" >/dev/null
"$bin/time-to-map" "$bin/form-window" >/dev/null
"$bin/time-to-map" "$bin/Ordinex" >/dev/null
for _ in $(seq "$rounds"); do
  "$bin/time-to-map" "$bin/form-window" >> form.txt
  "$bin/time-to-map" "$bin/Ordinex" >> ordinex.txt
  "$bin/time-to-map" "$bin/minimal-window" >> minimal.txt
done

median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
f=$(median form.txt)
o=$(median ordinex.txt)
m=$(median minimal.txt)
awk -v f="$f" -v o="$o" -v m="$m" -v n="$rounds" 'BEGIN {
  printf "launch to window mapped, median of %d runs each\n", n
  printf "  hand-written Qt window %8.1f ms\n", f / 1000
  printf "  Ordinex                %8.1f ms\n", o / 1000
  printf "  empty Qt window        %8.1f ms\n", m / 1000
  printf "  Ordinex / hand-written %8.2f x  (target at most 1.05 x)\n", o / f
  printf "  Ordinex / empty        %8.2f x\n", o / m
  exit (o <= 1.05 * f) ? 0 : 1
}'
