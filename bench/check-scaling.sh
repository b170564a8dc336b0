#!/usr/bin/env bash
# Times ordinex-convert --check against the conversion of the same catalogue
# where one entry holds very many placeholders (a msgid of N %s translated
# with N %d: one warning that names each of them), for N growing tenfold:
# the check's time must grow as its input and its output do, not as their
# square. Then the peak memory of a check that finds two million warnings
# (one a line), against that of converting the file.
#
#   bench/check-scaling.sh [BUILD_DIR]     (default: build)
#
# Exit status 1 if ten times the placeholders take the check more than 20
# times as long, or if it takes more than 4 times the conversion's memory.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
[[ $build = /* ]] || build=$root/$build
cmake --build "$build" --target ordinex-convert -j3 >/dev/null
convert=$build/bin/ordinex-convert

work=$(mktemp -d "${TMPDIR:-/tmp}/ordinex-check-scaling-XXXXXX")
trap 'rm -rf "$work"' EXIT

seconds() { # seconds COMMAND...: wall seconds of one run, output discarded
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || (($? == 1)) # --check exits 1 when it finds something
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.3f", e - s }'
}
peak() { # peak COMMAND...: peak resident kilobytes
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$work/peak" # after a line on the exit status, if any
}

missed=0
echo "one entry with N placeholders: seconds of --check, of the conversion"
previous=
for n in 20000 200000 2000000; do
  perl -e '$n = shift; print "msgid \"", "%s " x $n, "\"\nmsgstr \"", "%d " x $n, "\"\n"' "$n" >"$work/one.po"
  check=$(seconds "$convert" --check "$work/one.po")
  conversion=$(seconds "$convert" "$work/one.po" "$work/out.po")
  echo "  N=$n: --check $check s, conversion $conversion s"
  if [[ -n $previous ]] && awk -v a="$check" -v b="$previous" 'BEGIN { exit !(a > 20 * b && a > 0.5) }'; then
    echo "  ten times the placeholders take more than 20 times as long: MISSED"; missed=1
  fi
  previous=$check
done

perl -e 'print "msgstr \"%1\$s\"\n" x 2000000' >"$work/many.po"
check=$(peak "$convert" --check "$work/many.po")
conversion=$(peak "$convert" "$work/many.po" "$work/out.po")
echo "2,000,000 warnings: peak KB of --check $check, of the conversion $conversion"
if ((check > 4 * conversion)); then echo "  more than 4 times the conversion's memory: MISSED"; missed=1; fi
exit $missed
