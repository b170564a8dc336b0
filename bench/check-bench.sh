#!/usr/bin/env bash
# Times ordinex-convert --check against --in-place over the same batch of
# 1014 catalogues (the test catalogues copied 338 times, as convert-bench.sh
# makes its batch), run by run in pairs: the check must take no longer than
# converting them. Rows: the catalogues as they are (not converted: every
# file has findings), the same with --positional, the same with the line
# breaks and entry options judged, and the converted catalogues (the check
# finds nothing).
#
#   bench/check-bench.sh [BUILD_DIR] [PAIRS]     (defaults: build, 7)
#
# Each comparison runs PAIRS pairs after one warm-up run of each side, the
# check first in one pair and second in the next; the verdict is the median
# of the per-pair ratios check / in-place, with their minimum and maximum.
# Every run starts from a flushed file system, with the batch made afresh.
# Exit status 1 if a target is missed, 2 if a command fails.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
pairs=${2:-7}
[[ $build = /* ]] || build=$root/$build

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target ordinex-convert -j"$(nproc)" >/dev/null
convert=$build/bin/ordinex-convert

work=$(mktemp -d "${TMPDIR:-/tmp}/ordinex-check-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir "$work/template" "$work/converted"
for ((i = 0; i < 338; i++)); do
  for f in "$root"/tests/fixtures/*.po; do
    cp "$f" "$work/template/$i-${f##*/}"
    cp "$root/tests/fixtures/expected/${f##*/}" "$work/converted/$i-${f##*/}"
  done
done
count=$(find "$work/template" -name '*.po' | wc -l)

# Wall seconds of one run of "$@" after a fresh batch and a flush (untimed).
# --check exits 1 when it finds something: only 2 and above is a failure.
timed() {
  local start end status=0
  rm -rf "$work/batch"; cp -r "$work/$source" "$work/batch"; sync
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>"$work/stderr" || status=$?
  end=$EPOCHREALTIME
  if ((status >= 2)) || { ((status == 1)) && [[ $1 != check ]]; }; then
    echo "check-bench: command failed ($status): $*" >&2; cat "$work/stderr" >&2; exit 2
  fi
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}
check() { "$convert" --check "$@" "$work"/batch/*.po; }
in_place() { "$convert" --in-place "$@" "$work"/batch/*.po; }

# pair ARGS...: PAIRS pairs of check and in-place runs with ARGS, alternating
# which goes first; ratios check / in-place to $work/ratio.
pair() {
  local ta tb
  : >"$work/a"; : >"$work/b"; : >"$work/ratio"
  timed check "$@" >/dev/null; timed in_place "$@" >/dev/null # warm-up
  for ((i = 0; i < pairs; i++)); do
    if ((i % 2 == 0)); then ta=$(timed check "$@"); tb=$(timed in_place "$@")
    else tb=$(timed in_place "$@"); ta=$(timed check "$@"); fi
    echo "$ta" >>"$work/a"; echo "$tb" >>"$work/b"
    awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/ratio"
  done
}
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "min %.3f, max %.3f", v[1], v[NR] }'; }

missed=0
row() { # row NAME SOURCE ARGS...
  local name=$1 ratio
  source=$2
  shift 2
  pair "$@"
  ratio=$(median "$work/ratio")
  echo "$name"
  echo "  median s: --check $(median "$work/a"), --in-place $(median "$work/b")"
  if awk -v v="$ratio" 'BEGIN { exit !(v <= 1) }'; then
    echo "  --check / --in-place: $ratio x ($(spread "$work/ratio")), limit 1 ok"
  else
    echo "  --check / --in-place: $ratio x ($(spread "$work/ratio")), limit 1 MISSED"; missed=1
  fi
}

echo "ordinex-convert --check against --in-place over $count catalogues: $pairs pairs each, $(nproc) processors"
row "catalogues as they are" template
row "catalogues as they are, --positional" template --positional
row "catalogues as they are, --line-breaks=lf --keep-no-c-format --format-flags" template --line-breaks=lf \
  --keep-no-c-format --format-flags
row "converted catalogues" converted
exit $missed
