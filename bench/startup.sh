#!/usr/bin/env bash
# Start-up benchmark: time from launch to the main window mapped, Ordinex
# against a minimal Qt program showing one empty window, alternating in one run
# under a private Xvfb server. A third program, one window with one measured
# label, shows what starting Qt's font system costs any window with text. Usage: bench/startup.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-30}
bin=$build/bin
for f in time-to-map minimal-window label-window Ordinex; do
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
# One warm-up launch of each, so both start from a warm file cache.
"$bin/time-to-map" "$bin/minimal-window" >/dev/null
"$bin/time-to-map" "$bin/label-window" >/dev/null
"$bin/time-to-map" "$bin/Ordinex" >/dev/null
for _ in $(seq "$rounds"); do
  "$bin/time-to-map" "$bin/minimal-window" >> minimal.txt
  "$bin/time-to-map" "$bin/label-window" >> label.txt
  "$bin/time-to-map" "$bin/Ordinex" >> ordinex.txt
done

median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
m=$(median minimal.txt)
l=$(median label.txt)
o=$(median ordinex.txt)
awk -v m="$m" -v l="$l" -v o="$o" -v n="$rounds" 'BEGIN {
  printf "launch to window mapped, median of %d runs each\n", n
  printf "  minimal Qt window  %8.1f ms\n", m / 1000
  printf "  one measured label %8.1f ms\n", l / 1000
  printf "  Ordinex            %8.1f ms\n", o / 1000
  printf "  Ordinex / minimal  %8.2f x  (target at most 1.30 x)\n", o / m
  printf "  Ordinex / label    %8.2f x\n", o / l
}'
