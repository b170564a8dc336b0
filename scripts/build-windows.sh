#!/usr/bin/env bash
# Builds the Windows programs and their tests with the mingw-w64 cross
# compiler into BUILD_DIR (default: build-windows), statically linked, and
# makes the private Wine prefix BUILD_DIR/wine they run in. Afterwards
#   ctest --test-dir BUILD_DIR
# runs the Windows tests under Wine, and a program runs with
#   cmake/toolchains/wine-run.sh BUILD_DIR/wine BUILD_DIR/bin/ordinex-convert.exe ...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-windows}
[[ $build = /* ]] || build=$root/$build
cd "$root"

scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/i686-w64-mingw32.cmake"
# The prefix first, so that the test discovery during the build finds it made.
cmake/toolchains/wine-run.sh "$build/wine" cmd /c exit >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
# The prefix's server started above has no display, and neither has the desktop
# process it may have started: tests begun within the server's minute would find no
# display for their windows. Ended here, it starts again with the tests' first
# program, on their display.
WINEPREFIX=$build/wine wineserver -k 2>/dev/null || true
WINEPREFIX=$build/wine wineserver -w 2>/dev/null || true
