# Sourced by the package tests: fail, skip, a scratch folder removed at the end,
# and a private Wine prefix. Callers set dist, version and source first.
set -euo pipefail
fail() { echo "FAILED: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
work=$(mktemp -d)
cleanups=()
run_cleanups() {
  local i
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done
  rm -rf "$work"
}
trap run_cleanups EXIT

# start_wine: a prefix of its own in the scratch folder, with no menu entries or
# file associations written for the desktop (winemenubuilder), and the host's
# home out of reach; Wine draws its own window frames (there is no window manager).
start_wine() {
  export WINEPREFIX=$work/wine HOME=$work/home WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$HOME"
  cleanups+=('wineserver -k 2>/dev/null; wineserver -w 2>/dev/null')
  wineboot -i </dev/null >/dev/null 2>&1 || fail "the Wine prefix could not be made"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}

# start_display: an Xvfb of its own for the windows of the test.
start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  cleanups+=("kill $! 2>/dev/null")
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not report a display"
  exec 3>&-
  export DISPLAY=:$(head -n1 "$work/display")
}

# Text with CR LF at the end of every line, the last included.
all_crlf() { [ -s "$1" ] && ! grep -qv $'\r$' "$1" && [ "$(tail -c1 "$1" | od -An -c | tr -d ' ')" = '\n' ]; }
