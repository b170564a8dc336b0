#!/usr/bin/env bash
# Checks that every C and C++ source is laid out as .clang-format says; prints
# the places that are not and fails if there is one. With --fix, lays them out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mode=(--dry-run --Werror)
if [ "${1:-}" = --fix ]; then
    mode=(-i)
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o -path ./dist -prune -o \
        -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi
existing=()
for f in "${files[@]}"; do
    [ -f "$f" ] && existing+=("$f") # deleted, not yet committed
done
clang-format "${mode[@]}" "${existing[@]}"
