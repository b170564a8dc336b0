#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite: in the normal
# build, in a build with AddressSanitizer and UndefinedBehaviorSanitizer, in
# the Windows build under Wine, and last the release files (label package,
# which builds them with scripts/package.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}

scripts/install-deps.sh

# Quick checks of the sources, before anything is built.
scripts/check-units.sh
scripts/check-format.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" -LE package

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORDINEX_SANITIZE=ON
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE e2e

JOBS=$jobs scripts/build-windows.sh build-windows
ctest --test-dir build-windows --output-on-failure -j"$jobs"

JOBS=$jobs ctest --test-dir build --output-on-failure -j"$jobs" -L package
