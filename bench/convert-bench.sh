#!/usr/bin/env bash
# Times ordinex-convert on a catalogue of about 58 MB built from the test
# catalogues, side by side with a durable copy of the same file
# (`cp --reflink=never IN OUT && sync OUT`: ordinex-convert flushes its output
# to disk before it reports success), a plain `cp --reflink=never`, and a
# streaming perl one-liner applying the same rule, and measures its peak
# memory; then the same for input shapes that could turn worse than linear.
#
#   bench/convert-bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
#
# Wall times are medians of RUNS runs taken in turn, after one warm-up run;
# peak memory is the maximum resident size reported by /usr/bin/time.
# Exit status 1 if a target is missed.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
runs=${2:-5}
[[ $build = /* ]] || build=$root/$build

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target ordinex-convert -j"$(nproc)" >/dev/null
convert=$build/bin/ordinex-convert

work=$(mktemp -d "${TMPDIR:-/tmp}/ordinex-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# ---- Inputs ----
catalogue=$work/catalogue.po
: >"$catalogue"
while (( $(stat -c %s "$catalogue") < 58000000 )); do
  cat "$root"/tests/fixtures/*.po >>"$catalogue"
done
tr '\n' '\r' <"$catalogue" >"$work/cr-only.po"
perl -0777 -pe 's/\n//g; $_ = substr($_, 0, 20000000)' "$catalogue" >"$work/one-line.po"
perl -e 'print "\n" x 10000000' >"$work/empty-lines.po"
perl -e 'print "%s" x 5000000, "\n"' >"$work/adjacent-placeholders.po"

perl_rule='BEGIN { $n = 1 } s/\r?\n\z//; $n = 1 if /^msg(id|str)/; s/(?<=%)[dcs]/$n++/ge; $_ .= "\r\n"'

# ---- Measuring ----
# Wall seconds of one run of "$@", output discarded.
wall() {
  local start=$EPOCHREALTIME end
  "$@" >/dev/null 2>&1
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.4f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak_kib() { /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1; cat "$work/peak"; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

run_perl() { perl -pe "$perl_rule" "$1" >"$2"; }
durable_copy() { cp --reflink=never "$1" "$2" && sync "$2"; }

missed=0
verdict() { # verdict NAME VALUE LIMIT
  if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then echo "  $1: $2 (limit $3) ok"
  else echo "  $1: $2 (limit $3) MISSED"; missed=1; fi
}

# bench NAME INPUT TIME_LIMIT_X_DURABLE_COPY MEMORY_RULE [perl]
bench() {
  local name=$1 input=$2 limit=$3 memory_rule=$4 with_perl=${5:-}
  local out=$work/out.po copy=$work/copy.po
  local -a ours=() durables=() cps=() perls=()
  "$convert" "$input" "$out"; durable_copy "$input" "$copy"   # warm-up
  for ((i = 0; i < runs; i++)); do
    ours+=("$(wall "$convert" "$input" "$out")")
    durables+=("$(wall durable_copy "$input" "$copy")")
    cps+=("$(wall cp --reflink=never "$input" "$copy")")
    sync   # untimed: what the plain copy left to write must not slow the next run
  done
  # perl after the others: its long runs would disturb their timing.
  if [[ -n $with_perl ]]; then
    for ((i = 0; i < runs; i++)); do perls+=("$(wall run_perl "$input" "$work/perl.po")"); done
  fi
  local t_ours t_durable t_cp in_bytes out_bytes peak
  t_ours=$(printf '%s\n' "${ours[@]}" | median)
  t_durable=$(printf '%s\n' "${durables[@]}" | median)
  t_cp=$(printf '%s\n' "${cps[@]}" | median)
  in_bytes=$(stat -c %s "$input"); out_bytes=$(stat -c %s "$out")
  peak=$(( $(peak_kib "$convert" "$input" "$out") * 1024 ))
  echo "$name: input $(mib "$in_bytes") MiB, output $(mib "$out_bytes") MiB"
  printf '  wall s: ordinex-convert %s, durable copy %s, cp %s' "$t_ours" "$t_durable" "$t_cp"
  if [[ -n $with_perl ]]; then
    printf ', perl %s' "$(printf '%s\n' "${perls[@]}" | median)"
    cmp -s "$out" "$work/perl.po" && printf ' (same output)' || { printf ' (OUTPUT DIFFERS)'; missed=1; }
  fi
  echo
  verdict "time / durable copy" "$(awk -v a="$t_ours" -v b="$t_durable" 'BEGIN { printf "%.2f", a / b }')" "$limit"
  echo "  time / cp: $(awk -v a="$t_ours" -v b="$t_cp" 'BEGIN { printf "%.2f", a / b }')"
  local limit_bytes
  if [[ $memory_rule = input ]]; then
    limit_bytes=$(awk -v i="$in_bytes" 'BEGIN { printf "%d", 2.2 * i + 16 * 1048576 }')
    verdict "peak MiB (2.2 x input + 16)" "$(mib "$peak")" "$(mib "$limit_bytes")"
  else
    limit_bytes=$(awk -v i="$in_bytes" -v o="$out_bytes" 'BEGIN { printf "%d", 3 * (i + o) + 16 * 1048576 }')
    verdict "peak MiB (3 x (input + output) + 16)" "$(mib "$peak")" "$(mib "$limit_bytes")"
  fi
}

echo "ordinex-convert benchmark: $runs runs each, $(nproc) processors, files in $work"
bench "catalogue" "$catalogue" 1.5 input perl
bench "CR-only catalogue" "$work/cr-only.po" 5 both
bench "one 20 MB line" "$work/one-line.po" 5 both
bench "10 million empty lines" "$work/empty-lines.po" 5 both
bench "5 million adjacent %s" "$work/adjacent-placeholders.po" 5 both
exit $missed
