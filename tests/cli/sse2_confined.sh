#!/usr/bin/env bash
# sse2_confined.sh OBJDUMP PROGRAM: the 32-bit program uses SSE registers in
# the SSE2 forms of the conversion (and of its look at the parts ahead), of
# the check's line cutting and of the string list's line-break scan only,
# which it runs after checking the processor, so that it still starts,
# converts and checks on a processor without SSE2.
set -euo pipefail
objdump=$1 program=$2
users=$("$objdump" -d --no-show-raw-insn "$program" |
  awk '/^[0-9a-f]+ <.*>:$/ { name = $2 } /%xmm[0-9]/ { seen[name] = 1 } END { for (n in seen) print n }')
[[ -n $users ]] || { echo "no SSE2 code at all in $program"; exit 1; }
strays=$(grep -v 'ByteScan5TSse2\|RenumberTextSse2\|CountAheadSse2\|LastFreshStartSse2\|SplitLinesSse2\|FindBreakEndsSse2' <<<"$users" || true)
if [[ -n $strays ]]; then
  echo "SSE registers outside the SSE2 forms:"
  echo "$strays"
  exit 1
fi
echo "SSE registers only in: $(tr '\n' ' ' <<<"$users")"
