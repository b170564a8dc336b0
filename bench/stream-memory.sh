#!/usr/bin/env bash
# Peak memory and time of one or two builds of ordinex-convert on catalogues
# of about 1 MB, 58 MB and 1.5 GB, each into a new file, --in-place, and
# --in-place overwritten where it is (the file has a second name), alone and
# with a backup and entries judged whole (-b --keep-no-c-format); and
# the time of a new file against a durable copy of the same input
# (`cp --reflink=never IN OUT && sync OUT`), run in pairs A,B then B,A.
#
#   bench/stream-memory.sh CONVERT [OTHER_CONVERT] [PAIRS]   (PAIRS: 5)
#
# Peak memory is the maximum resident size /usr/bin/time reports. A pair's
# ratio is its conversion's time over its copy's; shown: the median of the
# ratios, with their minimum and maximum.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
converts=("$1")
[[ ${2:-} && $2 != [0-9]* ]] && converts+=("$2") && shift
pairs=${2:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/ordinex-stream-XXXXXX")
trap 'rm -rf "$work"' EXIT

make_input() { # NAME BYTES
  local file=$work/$1.po
  : >"$file"
  while (($(stat -c %s "$file") < $2)); do cat "$root"/tests/fixtures/*.po >>"$file"; done
  if (($2 > 100000000)); then # doubled, not built a fixture at a time
    while (($(stat -c %s "$file") < $2)); do cat "$file" "$file" >"$file.2" && mv "$file.2" "$file"; done
  fi
}
make_input 1MB 1000000
make_input 58MB 58000000
make_input 1.5GB 1500000000

peak() { # COMMAND...: the maximum resident size in KiB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
seconds() { # COMMAND...
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
summary() { # RATIOS...: median (min-max)
  printf '%s\n' "$@" | sort -g | awk '{ r[NR] = $1 } END {
    m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
    printf "%.3f (%.3f-%.3f)", m, r[1], r[NR] }'
}

copy() { rm -f "$work/out.po"; sync; cp --reflink=never "$1" "$work/out.po" && sync "$work/out.po"; }
convert() { rm -f "$work/out.po"; sync; "$1" "$2" "$work/out.po"; }

printf '%-8s %-40s %10s %10s %10s %10s %s\n' input program "new KiB" "inplace KiB" "linked KiB" "-b -k KiB" \
  "time / durable copy"
for size in 1MB 58MB 1.5GB; do
  input=$work/$size.po
  for c in "${converts[@]}"; do
    new=$(peak "$c" "$input" "$work/out.po")
    cp "$input" "$work/inplace.po"
    inplace=$(peak "$c" --in-place "$work/inplace.po")
    ln "$work/inplace.po" "$work/second.po"
    cp "$input" "$work/inplace.po"
    linked=$(peak "$c" --in-place "$work/inplace.po")
    cp "$input" "$work/inplace.po"
    entries=$(peak "$c" --in-place -b --keep-no-c-format "$work/inplace.po")
    rm -f "$work/inplace.po" "$work/second.po" "$work/inplace.po~"
    ratios=()
    for ((p = 0; p < pairs; p++)); do
      if ((p % 2 == 0)); then
        a=$(seconds convert "$c" "$input"); b=$(seconds copy "$input")
      else
        b=$(seconds copy "$input"); a=$(seconds convert "$c" "$input")
      fi
      ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
    done
    printf '%-8s %-40s %10s %10s %10s %10s %s\n' "$size" "$c" "$new" "$inplace" "$linked" "$entries" \
      "$(summary "${ratios[@]}")"
  done
done
