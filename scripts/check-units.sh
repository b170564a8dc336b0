#!/usr/bin/env bash
# Each class lives in one unit: the out-of-line member definitions of a class a header
# declares (Class::Member at the start of a line, before any call or assignment on it)
# appear only in the .cpp of the header's stem or in its per-platform halves
# (stem_posix.cpp, stem_win32.cpp). Prints every definition found elsewhere and fails
# if there is one. The sources are the files git knows or would add (every file outside
# the build folders without git); the tests are not checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The files outside tests/ whose names end in $1, one a line.
. scripts/source-files.sh
sources() { SourceFiles "$1" | grep -v '^tests/' || true; }

mapfile -t units < <(sources .cpp)
status=0
while IFS= read -r header; do
    stem=${header%.h}
    # Classes and structs the header itself declares (not forward declarations).
    classes=$(sed -nE 's/^(class|struct) +([A-Za-z_][A-Za-z0-9_]*)( +final)? *(:[^;]*)?(\{.*)?$/\2/p' "$header" | sort -u)
    [ -n "$classes" ] || continue
    # A definition names Class::Member before any "(" or "=" of the line (not a call or a use).
    pattern="^([A-Za-z_][^=(]*[ *&])?($(paste -sd'|' <<<"$classes"))::(~?[A-Za-z_][A-Za-z0-9_]*|operator[^ (]*) *[({=;]"
    while IFS=: read -r file line text; do
        case "$file" in
        "$stem.cpp" | "${stem}_posix.cpp" | "${stem}_win32.cpp") ;;
        *)
            echo "$file:$line: a member of a class of $header outside ${stem##*/}.cpp: $text"
            status=1
            ;;
        esac
    done < <(printf '%s\0' "${units[@]}" | xargs -0 grep -HnE "$pattern" || true)
done < <(sources .h)
exit "$status"
