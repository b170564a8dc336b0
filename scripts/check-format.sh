#!/usr/bin/env bash
# Checks that every C and C++ source is laid out as .clang-format says; prints
# the places that are not and fails if there is one. With --fix, lays them out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/source-files.sh

mode=(--dry-run --Werror)
if [ "${1:-}" = --fix ]; then
    mode=(-i)
fi

mapfile -t files < <(SourceFiles .c .cpp .h)
clang-format "${mode[@]}" "${files[@]}"
