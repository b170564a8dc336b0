#!/usr/bin/env bash
# Installs what is needed, builds, and runs Ordinex on a copy of the example
# catalogue: ordinex-convert turns build/run/default.po into build/run/output.po
# and the differences are shown. Nothing is written outside the build folder.
#
#   scripts/run.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
[[ $build = /* ]] || build=$root/$build
cd "$root"

scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target ordinex-convert

run=$build/run
rm -rf "$run"
mkdir -p "$run"
cp -R examples/. "$run"

"$build/bin/ordinex-convert" "$run/default.po" "$run/output.po"
echo
echo "ordinex-convert turned $run/default.po into $run/output.po."
echo "What changed (besides this, every line now ends in CR LF, which diff is told to ignore):"
echo
diff -u --strip-trailing-cr --label default.po --label output.po "$run/default.po" "$run/output.po" || true
