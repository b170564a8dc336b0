# Sourced by the source checks: SourceFiles SUFFIX... prints, one a line, the
# files whose names end in one of the suffixes, of those git knows or would add
# (without git, every such file outside the build folders), that exist now.
SourceFiles()
{
    local patterns=() suffix
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        for suffix in "$@"; do patterns+=("*$suffix"); done
        git ls-files --cached --others --exclude-standard -- "${patterns[@]}"
    else
        for suffix in "$@"; do patterns+=(-o -name "*$suffix"); done
        find . -path './build*' -prune -o -path ./dist -prune -o \
            -type f \( "${patterns[@]:1}" \) -print | sed 's|^\./||'
    fi | while IFS= read -r file; do
        [ -f "$file" ] && printf '%s\n' "$file" # deleted, not yet committed
    done
}
