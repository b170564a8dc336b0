#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARG...]: runs a Windows program under Wine in
# the private prefix PREFIX, making the prefix on first use and starting its
# wineserver detached. A wineserver started by the program itself would keep
# the caller's output pipes open after the program ends (CTest then waits for
# it), and each program would pay for starting one.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
ready=$prefix/.ready
if [ ! -f "$ready" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      setsid wineserver -p60 </dev/null >/dev/null 2>&1 || true
      wineboot -i >/dev/null 2>&1
      touch "$ready"
    fi
  ) 9>"$prefix.lock"
fi
# Returns at once when the prefix's server is running; it ends itself a minute
# after its last program.
setsid wineserver -p60 </dev/null >/dev/null 2>&1 || true
exec wine "$@"
