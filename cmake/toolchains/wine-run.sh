#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARG...]: runs a Windows program under Wine in
# the private prefix PREFIX, making the prefix on first use and starting its
# wineserver and system services detached. Started by the program itself,
# they would keep the caller's output pipes open after the program ends
# (CTest then waits for them), and each program would pay for starting them.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
# One program at a time makes the prefix or starts its server and services
# (which must not inherit the lock); the others wait for them here. The server
# returns at once (status 2) when it is running; it ends itself, and the
# services with it, a minute after its last program.
(
  flock 9
  if [ ! -f "$prefix/.ready" ]; then
    # The first boot installs the services while they already run: they
    # start with a restart (without it the COM services fail, after a wait).
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
    wineserver -k 9>&- || true
    wineserver -w 9>&- || true
    touch "$prefix/.ready"
  fi
  if setsid wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
    wineboot </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$prefix.lock"
exec wine "$@"
