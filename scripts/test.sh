#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite: in the normal
# build, in a build with AddressSanitizer and UndefinedBehaviorSanitizer, the
# tests without a toolkit in a build with ThreadSanitizer, in the Windows build
# under Wine, and last the release files (label package, which builds them
# with scripts/package.sh).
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

# The run-time, conversion and command tests, whose code starts threads of its
# own; only their programs are built. The toolkit's tests are left out: Qt's
# threads are not instrumented, and their reports would be about Qt.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDINEX_SANITIZE_THREAD=ON
cmake --build build-tsan -j"$jobs" --target rtl_test templates_test library_test convert_tests cli_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir build-tsan --output-on-failure -j"$jobs"

JOBS=$jobs scripts/build-windows.sh build-windows
ctest --test-dir build-windows --output-on-failure -j"$jobs"

JOBS=$jobs ctest --test-dir build --output-on-failure -j"$jobs" -L package
