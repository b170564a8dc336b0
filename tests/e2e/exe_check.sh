#!/usr/bin/env bash
# exe_check.sh OBJDUMP EXE: Ordinex.exe is a 32-bit GUI program that imports nothing
# from the common controls (TaskDialog is looked up when a message is shown) and carries
# the manifest asking for their version 6, the asInvoker level, awareness of the
# screen's resolution and of long paths.
set -euo pipefail
objdump=$1
exe=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
headers=$("$objdump" -p "$exe")
grep -q '^Magic[[:space:]]*010b' <<<"$headers" || fail "not a 32-bit (PE32) program"
grep -q 'Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a GUI program"
if grep -i 'DLL Name:.*comctl32' <<<"$headers"; then fail "imports the common controls"; fi
grep -aq 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$exe" || fail "no common controls 6 in the manifest"
grep -aq 'requestedExecutionLevel level="asInvoker"' "$exe" || fail "no asInvoker in the manifest"
# Aware of each monitor's resolution where the system can tell it, of the system's before.
grep -aq 'WindowsSettings">PerMonitorV2, System</dpiAwareness>' "$exe" || fail "no per-monitor resolution in the manifest"
grep -aq 'WindowsSettings">true</dpiAware>' "$exe" || fail "no system resolution fallback in the manifest"
grep -aq 'WindowsSettings">true</longPathAware>' "$exe" || fail "no long paths in the manifest"
echo "passed"
