#!/usr/bin/env bash
# Times ordinex-convert against yardsticks, run by run in pairs: on a
# catalogue of about 58 MB built from the test catalogues, each into a new
# file and over an existing one, against a durable copy of the same file
# (`cp --reflink=never IN OUT && sync OUT`: the command flushes its output to
# disk before it reports success); on input shapes that could turn worse than
# linear against a durable copy of a file the size of their output (which is
# up to four times the input's); --in-place over 1014
# catalogues against the same run with every flush made a no-op (a library
# preloaded into it, bench/tools/nosync.c); and, where the Windows build is
# there, ordinex-convert.exe against a flushed Win32 copy
# (bench/tools/flushed_copy.c) under the same Wine, on the catalogue and on
# one of 1.5 GB, and its peak memory on 1 MB, 58 MB and 1.5 GB, into a new
# file, onto itself and --check, above its peak on an empty input; --check on
# the catalogue against its conversion; and a catalogue of 1.5 GB, made in the
# temporary folder where 4 GiB are free there. Peak memory is the maximum
# resident size reported by /usr/bin/time, shown for every row.
#
#   bench/convert-bench.sh [BUILD_DIR] [PAIRS] [WINDOWS_BUILD_DIR]
#                                        (defaults: build, 15, build-windows)
#
# Each comparison runs PAIRS pairs after one warm-up run of each side, the
# measured command first in one pair and second in the next; the verdict is
# the median of the per-pair ratios, shown with their minimum and maximum,
# so that a busy machine slows both sides of a pair alike. Every run starts
# from a flushed file system, its files made afresh where it changes them.
# BENCH_ONLY=REGEX runs only the rows whose name matches (e.g. 'catalogue$|Wine').
# Exit status 1 if a target is missed, 2 if a command fails.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
pairs=${2:-15}
windows_build=${3:-build-windows}
[[ $build = /* ]] || build=$root/$build
[[ $windows_build = /* ]] || windows_build=$root/$windows_build

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target ordinex-convert -j"$(nproc)" >/dev/null
convert=$build/bin/ordinex-convert

work=$(mktemp -d "${TMPDIR:-/tmp}/ordinex-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/nosync.so" "$root/bench/tools/nosync.c"

windows_convert=$windows_build/bin/ordinex-convert.exe
wine_run=$root/cmake/toolchains/wine-run.sh
with_windows=
if [[ -x $windows_convert ]]; then
  with_windows=1
  i686-w64-mingw32-gcc -O2 -municode -static -o "$work/flushed_copy.exe" "$root/bench/tools/flushed_copy.c"
  # Timed as it is shipped (scripts/package.sh), without its debug information,
  # which Wine would read in at every start, as the copy has none.
  i686-w64-mingw32-objcopy --strip-all "$windows_convert" "$work/ordinex-convert.exe"
  windows_convert=$work/ordinex-convert.exe
fi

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
mkdir "$work/batch-template"
for ((i = 0; i < 338; i++)); do
  for f in "$root"/tests/fixtures/*.po; do cp "$f" "$work/batch-template/$i-${f##*/}"; done
done
batch_count=$(find "$work/batch-template" -name '*.po' | wc -l)

perl_rule='BEGIN { $n = 1 } s/\r?\n\z//; $n = 1 if /^msg(id|str)/; s/(?<=%)[dcs]/$n++/ge; $_ .= "\r\n"'

# ---- Measuring ----
input= # what the sides below work on
out=$work/out.po
copy=$work/copy.po

# Wall seconds of one run of "$@", after `prepare` and a flush of the file
# system (both untimed); ends the benchmark if the command fails.
timed() {
  local prepare=$1 start end
  shift
  "$prepare"
  sync
  start=$EPOCHREALTIME
  if ! "$@" >/dev/null 2>"$work/stderr"; then
    echo "convert-bench: command failed: $*" >&2
    cat "$work/stderr" >&2
    exit 2
  fi
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}

# pair PREPARE_A A PREPARE_B B: PAIRS pairs of runs, A then B, then B then A,
# and so on; the times of A and B go to $work/a and $work/b, the ratios A / B
# to $work/ratio.
pair() {
  local prepare_a=$1 a=$2 prepare_b=$3 b=$4 ta tb
  : >"$work/a"; : >"$work/b"; : >"$work/ratio"
  timed "$prepare_a" "$a" >/dev/null; timed "$prepare_b" "$b" >/dev/null # warm-up
  for ((i = 0; i < pairs; i++)); do
    if ((i % 2 == 0)); then
      ta=$(timed "$prepare_a" "$a"); tb=$(timed "$prepare_b" "$b")
    else
      tb=$(timed "$prepare_b" "$b"); ta=$(timed "$prepare_a" "$a")
    fi
    echo "$ta" >>"$work/a"; echo "$tb" >>"$work/b"
    awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/ratio"
  done
}
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "min %.2f, max %.2f", v[1], v[NR] }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
# Peak resident bytes of one run of "$@".
peak_of() { echo $(($(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1) * 1024)); }

missed=0
# judge NAME LIMIT: the verdict on the median ratio of the last pair().
judge() {
  local ratio
  ratio=$(median "$work/ratio")
  if awk -v v="$ratio" -v l="$2" 'BEGIN { exit !(v <= l) }'; then
    echo "  $1: $ratio x ($(spread "$work/ratio")), limit $2 ok"
  else
    echo "  $1: $ratio x ($(spread "$work/ratio")), limit $2 MISSED"
    missed=1
  fi
}
# inform NAME: the median ratio of the last pair(), for information.
inform() { echo "  $1: $(median "$work/ratio") x ($(spread "$work/ratio"))"; }
times_of() { echo "  median s: $1 $(median "$work/a"), $2 $(median "$work/b")"; }

# The sides.
fresh_output() { rm -f "$out"; }
fresh_copy() { rm -f "$copy"; }
existing_output() { cp "$input" "$out"; }
existing_copy() { cp "$input" "$copy"; }
fresh_batch() { rm -rf "$work/batch"; cp -r "$work/batch-template" "$work/batch"; }
ours() { "$convert" "$input" "$out"; }
# --check exits 1 when it finds something: only 2 and above is a failure.
ours_check() { "$convert" --check "$input" >/dev/null || (($? == 1)); }
durable_copy() { cp --reflink=never "$input" "$copy" && sync "$copy"; }
durable_copy_of_sized() { cp --reflink=never "$work/sized.po" "$copy" && sync "$copy"; }
plain_copy() { cp --reflink=never "$input" "$copy"; }
ours_in_place() { "$convert" --in-place "$work"/batch/*.po; }
ours_in_place_no_flush() { LD_PRELOAD=$work/nosync.so "$convert" --in-place "$work"/batch/*.po; }
ours_windows() { "$wine_run" "$windows_build/wine" "$windows_convert" "Z:$input" "Z:$out"; }
flushed_copy_windows() { "$wine_run" "$windows_build/wine" "$work/flushed_copy.exe" "Z:$input" "Z:$copy"; }

# bench NAME INPUT TIME_LIMIT YARDSTICK [perl]: the time judged
# against a durable copy of the input (YARDSTICK input) or of a file the size
# of the output (output); with perl, replacing an output is judged too.
wanted() { [[ -z ${BENCH_ONLY:-} || $1 =~ $BENCH_ONLY ]]; }

bench() {
  local name=$1 limit=$3 yardstick=$4 with_perl=${5:-}
  wanted "$name" || return 0
  input=$2
  local in_bytes out_bytes peak limit_bytes
  in_bytes=$(stat -c %s "$input")
  if [[ $yardstick = input ]]; then
    pair fresh_output ours fresh_copy durable_copy
    out_bytes=$(stat -c %s "$out")
    echo "$name: input $(mib "$in_bytes") MiB, output $(mib "$out_bytes") MiB"
    times_of ordinex-convert "durable copy"
    judge "time / durable copy, new output" "$limit"
  else
    fresh_output
    "$convert" "$input" "$out"
    cp "$out" "$work/sized.po"
    pair fresh_output ours fresh_copy durable_copy_of_sized
    out_bytes=$(stat -c %s "$out")
    echo "$name: input $(mib "$in_bytes") MiB, output $(mib "$out_bytes") MiB"
    times_of ordinex-convert "durable copy of the output's size"
    judge "time / durable copy of a file the output's size, new output" "$limit"
    rm -f "$work/sized.po"
  fi
  pair fresh_output ours fresh_copy plain_copy
  inform "time / cp"
  fresh_output
  peak=$(peak_of "$convert" "$input" "$out")
  # Read and written a few MiB at a time: the same bound whatever the size.
  limit_bytes=$((16 * 1048576))
  if (( peak <= limit_bytes )); then
    echo "  peak $(mib "$peak") MiB, limit 16 ok"
  else
    echo "  peak $(mib "$peak") MiB, limit 16 MISSED"
    missed=1
  fi
  if [[ -n $with_perl ]]; then
    pair existing_output ours existing_copy durable_copy
    judge "time / durable copy, replacing an output" 1.15
    local start=$EPOCHREALTIME
    perl -pe "$perl_rule" "$input" >"$work/perl.po"
    printf '  perl one-liner: %.2f s' "$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { print e - s }')"
    cmp -s "$out" "$work/perl.po" && echo ' (same output)' || { echo ' (OUTPUT DIFFERS)'; missed=1; }
  fi
}

batch_row() {
  echo "--in-place over $batch_count catalogues, made afresh for each run"
  pair fresh_batch ours_in_place fresh_batch ours_in_place_no_flush
  times_of flushed "no flushes"
  judge "time / the same without flushes" 1.2
  if ! cmp -s "$work/batch/0-sq.po" "$root/tests/fixtures/expected/sq.po"; then
    echo "  OUTPUT DIFFERS from tests/fixtures/expected/sq.po"; missed=1
  fi
}

# wine_time_row NAME INPUT LIMIT: ordinex-convert.exe on INPUT into a new
# file against the flushed Win32 copy of it.
wine_time_row() {
  wanted "$1" || return 0
  input=$2
  echo "$1: ordinex-convert.exe under Wine into a new file, input $(mib "$(stat -c %s "$input")") MiB"
  pair fresh_output ours_windows fresh_copy flushed_copy_windows
  times_of ordinex-convert.exe "flushed Win32 copy"
  judge "time / flushed Win32 copy" "$3"
  "$convert" "$input" "$copy"
  cmp -s "$out" "$copy" || { echo "  OUTPUT DIFFERS from the Linux build's"; missed=1; }
}

# wine_peak PATH INPUT: the peak resident bytes of ordinex-convert.exe under
# Wine on INPUT, into a new file, onto itself (a fresh copy) or --check. The
# prefix's server runs already (started detached by wine-run.sh), so the
# peak is the program's own process: Wine's loader and libraries, and the
# program.
wine_peak() {
  local target=$work/wine-in-place.po
  case $1 in
    new)
      rm -f "$out"
      peak_of "$wine_run" "$windows_build/wine" "$windows_convert" "Z:$2" "Z:$out"
      ;;
    in-place)
      cp "$2" "$target"
      peak_of "$wine_run" "$windows_build/wine" "$windows_convert" --in-place "Z:$target"
      rm -f "$target"
      ;;
    check) peak_of sh -c '"$@" || [ $? = 1 ]' sh "$wine_run" "$windows_build/wine" "$windows_convert" --check "Z:$2" ;;
  esac
}

# Each path's peak above the same path's on an empty input, for inputs of
# 1 MB, 58 MB and (where it could be made) 1.5 GB: at most 16 MiB above.
wine_memory_row() {
  wanted "Wine memory" || return 0
  echo "Wine memory: peak of ordinex-convert.exe above its peak on an empty input, limit 16 MiB"
  local path size peak
  local -A base
  : >"$work/empty.po"
  for path in new in-place check; do base[$path]=$(wine_peak "$path" "$work/empty.po"); done
  printf '  %-8s %9s %14s %14s %14s\n' input "size MiB" "new file" "in place" "--check"
  printf '  %-8s %9s %10s MiB %10s MiB %10s MiB\n' empty 0 "$(mib "${base[new]}")" "$(mib "${base[in-place]}")" \
    "$(mib "${base[check]}")"
  for size in 1MB 58MB 1.5GB; do
    case $size in
      1MB) input=$work/1mb.po ;;
      58MB) input=$catalogue ;;
      1.5GB) input=$work/large.po ;;
    esac
    [[ -f $input ]] || continue
    local row=()
    for path in new in-place check; do
      peak=$(($(wine_peak "$path" "$input") - ${base[$path]}))
      local above
      above=$(awk -v b="$peak" 'BEGIN { printf "%+.1f", b / 1048576 }')
      if ((peak <= 16 * 1048576)); then row+=("$above ok"); else row+=("$above MISSED"); missed=1; fi
    done
    printf '  %-8s %9s %14s %14s %14s\n' "$size" "$(mib "$(stat -c %s "$input")")" "${row[@]}"
  done
}

# The 1.5 GB catalogue of large_row, made again where that row removed it
# or did not run; false where 4 GiB are not free.
wine_large() {
  [[ -f $work/large.po ]] && return 0
  if (($(df -Pk "$work" | awk 'NR == 2 { print $4 }') < 4 * 1048576)); then
    echo "(less than 4 GiB free under $work: the Wine rows of 1.5 GB are left out)"
    return 1
  fi
  : >"$work/large.po"
  while (($(stat -c %s "$work/large.po") < 1500000000)); do cat "$catalogue" >>"$work/large.po"; done
}

windows_rows() {
  if [[ -z $with_windows ]]; then
    echo "(no $windows_build/bin/ordinex-convert.exe: the Windows rows are left out)"
    return
  fi
  head -c 1000000 "$catalogue" >"$work/1mb.po"
  wine_time_row "Wine, catalogue" "$catalogue" 1.4
  if wanted "Wine, 1.5 GB catalogue" || wanted "Wine memory"; then
    wine_large || true
  fi
  if [[ -f $work/large.po ]]; then wine_time_row "Wine, 1.5 GB catalogue" "$work/large.po" 1.6; fi
  wine_memory_row
  rm -f "$work/large.po" "$out" "$copy"
}

echo "ordinex-convert benchmark: $pairs pairs each, $(nproc) processors, files in $work"
bench "catalogue" "$catalogue" 1.15 input perl
bench "CR-only catalogue" "$work/cr-only.po" 2 output
bench "one 20 MB line" "$work/one-line.po" 2 output
bench "10 million empty lines" "$work/empty-lines.po" 2 output
bench "5 million adjacent %s" "$work/adjacent-placeholders.po" 2 output
check_row() {
  input=$catalogue
  echo "--check on the catalogue"
  pair fresh_output ours_check fresh_output ours
  times_of "--check" conversion
  judge "time / its conversion" 1.3
  local peak
  peak=$(peak_of sh -c '"$1" --check "$2" || [ $? = 1 ]' sh "$convert" "$input")
  if ((peak <= 16 * 1048576)); then
    echo "  peak $(mib "$peak") MiB, limit 16 ok"
  else
    echo "  peak $(mib "$peak") MiB, limit 16 MISSED"
    missed=1
  fi
}

large_row() {
  local free
  free=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
  if ((free < 4 * 1048576)); then
    echo "(less than 4 GiB free under $work: the 1.5 GB row is left out)"
    return
  fi
  local large=$work/large.po
  : >"$large"
  while (($(stat -c %s "$large") < 1500000000)); do cat "$catalogue" >>"$large"; done
  bench "1.5 GB catalogue" "$large" 1.25 input
  input=$large
  echo "--check on the 1.5 GB catalogue"
  pair fresh_output ours_check fresh_output ours
  times_of "--check" conversion
  inform "time / its conversion"
  echo "  peak $(mib "$(peak_of sh -c '"$1" --check "$2" || [ $? = 1 ]' sh "$convert" "$input")") MiB"
  rm -f "$large" "$out" "$copy"
}

if wanted "check"; then check_row; fi
if wanted "1.5 GB"; then large_row; fi
if wanted "in-place"; then batch_row; fi
windows_rows
exit $missed
