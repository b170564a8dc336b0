#!/usr/bin/env bash
# Installs what is needed, builds, and opens Ordinex on a copy of the example
# catalogue in the build folder: pressing Process converts build/run/default.po
# into build/run/output.po at once. Nothing is written outside the build folder.
#
#   scripts/run.sh [BUILD_DIR]              (default: build)
#   scripts/run.sh --convert [BUILD_DIR]    ordinex-convert on the copy instead,
#                                           showing what changed (no display needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=window
if [ "${1:-}" = "--convert" ]; then mode=convert; shift; fi
build=${1:-build}
[[ $build = /* ]] || build=$root/$build
cd "$root"

scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target Ordinex ordinex-convert

run=$build/run
rm -rf "$run"
mkdir -p "$run"
cp -R examples/. "$run"

if [ "$mode" = window ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY is not set); converting with ordinex-convert instead." >&2
  mode=convert
fi

if [ "$mode" = window ]; then
  echo "Opening Ordinex in $run: press Process to convert default.po into output.po."
  cd "$run"
  exec "$build/bin/Ordinex"
fi

"$build/bin/ordinex-convert" "$run/default.po" "$run/output.po"
echo
echo "ordinex-convert turned $run/default.po into $run/output.po."
echo "What changed (besides this, every line now ends in CR LF, which diff is told to ignore):"
echo
diff -u --strip-trailing-cr --label default.po --label output.po "$run/default.po" "$run/output.po" || true
